#include "parent_console.h"

namespace platform {

void UseParentConsole() {}  // standard output is already wherever it was sent

}  // namespace platform
