// A Windows error as the files' refusals say it: "cannot write: Access is
// denied", in UTF-8. Windows builds only.
#pragma once

#include <string>

namespace platform {

// error is a Windows error code (a DWORD).
std::string Because(const std::string& what, unsigned long error);

}  // namespace platform
