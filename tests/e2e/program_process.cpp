/*
 * Starts the program that VAZ_PROGRAM points to, with its path as the first argument and the
 * caller's after it; an unset or empty variable counts as a failed start.
 */
#include "program_process.h"

#include <cstdlib>

namespace e2e {

bool ProgramProcess::Start(const std::string& trace_path, const std::string& errors_path,
                           const std::vector<std::string>& arguments) {
    const char* program = std::getenv("VAZ_PROGRAM");
    if (program == nullptr || *program == '\0') return false;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return process_.Start(argv, trace_path, errors_path);
}

}  // namespace e2e
