// The program under test ($VAZ_PROGRAM) on the scenario's X server, its
// trace lines (standard output) sent to a file.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

class ProgramProcess {
  public:
    bool Start(const std::string& trace_path, const std::string& errors_path,
               const std::vector<std::string>& arguments = {});
    void Stop() { process_.Stop(); }

  private:
    ChildProcess process_;
};

}  // namespace e2e
