/*
 * Runs other programs for the tests in two ways. RunCommand starts one, gathers its standard
 * output until it ends or the time is up, and reaps it before returning. ChildProcess keeps one
 * running from Start to Stop, with its output going to files. Both look the program up in PATH and
 * pass on the environment, and both leave a child that is still running to EndProcess.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

constexpr auto kCommandLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr auto kReapPause = std::chrono::milliseconds(10);

// The pointers lead into the caller's strings, so argv must outlive the result and stay unchanged.
// The null marks the end of the list for the spawn call.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Waits for the child to end until the deadline; its exit status, or
// nothing while it still runs.
std::optional<int> ReapBy(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A child ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives
        // 137.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return -1;
        // Checked after waitpid, so a child that has already ended is reaped even when the
        // deadline has passed.
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(kReapPause);
    }
}

void EndProcess(pid_t pid) {
    ::kill(pid, SIGTERM);
    // SIGTERM leaves the child five seconds to end by itself. SIGKILL cannot be caught or ignored,
    // so the wait after it needs no limit.
    if (!ReapBy(pid, std::chrono::steady_clock::now() + kStopLimit)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv) {
    CommandResult result;
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that adddup2 makes
    // as its standard output stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    std::vector<char*> args = ArgvOf(argv);
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + kCommandLimit;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // One deadline covers all the reads, so a child that keeps writing cannot extend it.
        if (left.count() <= 0) break;
        pollfd readable{out[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        // End of file can only be seen because the parent closed its own write end after the
        // spawn.
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    // The reaping shares the deadline of the reads. A child that has to be ended here leaves
    // exit_status at its initial value, and the output gathered so far is kept.
    if (const auto status = ReapBy(pid, deadline)) {
        result.exit_status = *status;
    } else {
        EndProcess(pid);
    }
    return result;
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& stdout_path,
                         const std::string& stderr_path) {
    // Ends an earlier child first, as its pid would otherwise be overwritten and the process never
    // reaped.
    Stop();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto target = [](const std::string& path) {
        return path.empty() ? std::string("/dev/null") : path;
    };
    const std::string out = target(stdout_path);
    const std::string err = target(stderr_path);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args = ArgvOf(argv);
    const int spawned = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // After a failed spawn the pid is unspecified, so it is reset before Stop could signal it.
    if (spawned != 0) pid_ = -1;
    return spawned == 0;
}

void ChildProcess::Stop() {
    // For kill, 0 and -1 mean groups of processes, so neither may reach EndProcess. This also
    // makes a second Stop do nothing.
    if (pid_ <= 0) return;
    EndProcess(pid_);
    pid_ = -1;
}

}  // namespace e2e
