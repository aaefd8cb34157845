// The window scenarios run only inside scripts/lab (the program's broadcasts
// must never reach the machine's own network), on an X server of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "lab_environment.h"
#include "x_server.h"

namespace {

constexpr int kNotInLab = 77;  // the skip status CTest is told about
constexpr int kNoSetUp = 2;

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto environment = lab::ReadLabEnvironment();
    if (!environment || !lab::InLabPanelNamespace()) {
        std::fprintf(stderr,
                     "vaz_e2e_tests: not inside the lab; run it as "
                     "scripts/lab run --devices 2 -- vaz_e2e_tests\n");
        return kNotInLab;
    }
    const char* program = std::getenv("VAZ_PROGRAM");
    if (program == nullptr || *program == '\0') {
        std::fprintf(stderr, "vaz_e2e_tests: set VAZ_PROGRAM to the VA_ZERIDIVE binary\n");
        return kNoSetUp;
    }
    lab::SetLab(std::move(*environment));
    e2e::XServer x_server;
    if (!x_server.Start()) {
        std::fprintf(stderr, "vaz_e2e_tests: Xvfb did not start\n");
        return kNoSetUp;
    }
    // Every child (the program, xdotool, import) uses this server.
    ::setenv("DISPLAY", x_server.Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Settings the program remembers (following the switcher) start empty,
    // whatever this machine's user chose.
    char settings_dir[] = "/tmp/vaz-e2e-settings-XXXXXX";
    if (::mkdtemp(settings_dir) == nullptr) {
        std::fprintf(stderr, "vaz_e2e_tests: no folder for the program's settings\n");
        return kNoSetUp;
    }
    ::setenv("XDG_CONFIG_HOME", settings_dir, 1);
    const int status = RUN_ALL_TESTS();
    x_server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(settings_dir, ignored);
    return status;
}
