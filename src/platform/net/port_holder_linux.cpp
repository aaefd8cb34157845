// Which process holds a UDP port, from /proc: the socket's inode from
// /proc/net/udp, then the process whose descriptors name that socket. The
// number of processes and descriptors looked at is bounded.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "port_holder.h"

namespace net {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxProcesses = 4096;
constexpr std::size_t kMaxDescriptorsEach = 1024;

// The inode of the socket bound to the port, from lines like
// "  12: 00000000:1B58 00000000:0000 07 ... 0 123456 2 ...".
std::optional<std::string> SocketInode(std::uint16_t port) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);  // the heading
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
              timeout >> inode)) {
            continue;
        }
        if (local.size() >= 5 && local.compare(local.size() - 5, 5, wanted) == 0 && inode != "0") {
            return inode;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UdpPortHolder(std::uint16_t port) {
    const auto inode = SocketInode(port);
    if (!inode) return std::nullopt;
    const std::string target = "socket:[" + *inode + "]";
    std::error_code error;
    std::size_t processes = 0;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        if (++processes > kMaxProcesses) break;
        const std::string pid = process.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::size_t descriptors = 0;
        std::error_code fd_error;
        for (const fs::directory_entry& fd :
             fs::directory_iterator(process.path() / "fd", fd_error)) {
            if (++descriptors > kMaxDescriptorsEach) break;
            std::error_code link_error;
            if (fs::read_symlink(fd.path(), link_error).string() != target) continue;
            std::string name;
            std::getline(std::ifstream(process.path() / "comm"), name);
            return name + " (process " + pid + ")";
        }
    }
    return std::nullopt;
}

}  // namespace net
