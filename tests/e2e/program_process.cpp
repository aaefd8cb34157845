#include "program_process.h"

#include <cstdlib>

namespace e2e {

bool ProgramProcess::Start(const std::string& trace_path, const std::string& errors_path) {
    const char* program = std::getenv("VAZ_PROGRAM");
    if (program == nullptr || *program == '\0') return false;
    return process_.Start({program}, trace_path, errors_path);
}

}  // namespace e2e
