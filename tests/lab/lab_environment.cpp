/*
 * Reads the lab's settings from environment variables and keeps one copy for the process. The
 * caller checks the settings and the network namespace first, then stores them with SetLab, after
 * which Lab hands out the shared copy.
 */
#include "lab_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

namespace lab {
namespace {

// An empty variable counts as missing, so it fails the check in ReadLabEnvironment too.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Lab and SetLab share this object, which is built on first use and holds empty lists until SetLab
// replaces it.
LabEnvironment& Current() {
    static LabEnvironment environment;
    return environment;
}

}  // namespace

std::optional<LabEnvironment> ReadLabEnvironment() {
    const auto ips = Variable("VAZ_DEVICE_IPS");
    const auto names = Variable("VAZ_DEVICE_NAMES");
    const auto log = Variable("VAZ_SIM_LOG");
    const auto pid = Variable("VAZ_SIM_PID");
    const auto panel = Variable("VAZ_PANEL_IP");
    const auto other = Variable("VAZ_OTHER_HOST_IP");
    const auto spare = Variable("VAZ_SPARE_IP");
    const auto control = Variable("VAZ_SIM_CONTROL");
    if (!ips || !names || !log || !pid || !panel || !other || !spare || !control) {
        return std::nullopt;
    }
    // The values are positional and must follow the member order of LabEnvironment; swapped
    // strings would still compile.
    LabEnvironment environment{Words(*ips), Words(*names), *log,   std::atoi(pid->c_str()),
                               *panel,      *other,        *spare, *control};
    // Names and addresses are paired by index, so lists of different lengths are refused.
    if (environment.device_ips.size() != environment.device_names.size()) return std::nullopt;
    return environment;
}

bool InLabPanelNamespace() {
    const auto name = Variable("VAZ_LAB_PANEL_NS");
    // A slash could make the path below leave /run/netns.
    if (!name || name->find('/') != std::string::npos) return false;
    // ip netns keeps each namespace as a file under /run/netns.
    const std::string lab_namespace = "/run/netns/" + *name;
    struct stat lab {};
    struct stat own {};
    if (::stat(lab_namespace.c_str(), &lab) != 0 || ::stat("/proc/self/ns/net", &own) != 0) {
        return false;
    }
    // Inode and device number together identify a namespace; both must match.
    return own.st_ino == lab.st_ino && own.st_dev == lab.st_dev;
}

const LabEnvironment& Lab() {
    return Current();
}

void SetLab(LabEnvironment environment) {
    Current() = std::move(environment);
}

}  // namespace lab
