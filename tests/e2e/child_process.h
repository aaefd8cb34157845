// Runs the helper programs the scenarios drive (Xvfb, the program under
// test, xdotool, ImageMagick's import) as child processes, without a shell.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
    int exit_status = -1;  // -1 when it did not end by itself in time
    std::string output;    // what it wrote to its standard output
};

// Runs a command to its end, at most ten seconds, and collects its output.
CommandResult RunCommand(const std::vector<std::string>& argv);

// A process left running in the background until Stop (or destruction).
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Starts argv with its standard output and error sent to the given
    // files (empty: /dev/null). False when it could not be started.
    bool Start(const std::vector<std::string>& argv, const std::string& stdout_path,
               const std::string& stderr_path);
    // SIGTERM, then SIGKILL if it has not ended within five seconds.
    void Stop();

  private:
    pid_t pid_ = -1;
};

}  // namespace e2e
