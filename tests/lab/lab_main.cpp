// The end-to-end tests run only inside scripts/lab: the link's real sockets
// and broadcasts must never reach the machine's own network.
#include <gtest/gtest.h>

#include <cstdio>

#include "lab_environment.h"

namespace {

constexpr int kNotInLab = 77;  // the skip status CTest is told about

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto environment = lab::ReadLabEnvironment();
    if (!environment || !lab::InLabPanelNamespace()) {
        std::fprintf(stderr,
                     "vaz_lab_tests: not inside the lab; run it as "
                     "scripts/lab run [--devices N] [--sim ARGS] -- vaz_lab_tests\n");
        return kNotInLab;
    }
    lab::SetLab(std::move(*environment));
    return RUN_ALL_TESTS();
}
