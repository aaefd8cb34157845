// A FIFO planted where a day file goes is refused at once, reader or not:
// the open never waits for one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "files/appended_file.h"

namespace {

namespace fs = std::filesystem;

TEST(AppendedFilePosixTest, AFifoIsRefusedWithoutWaiting) {
    const fs::path folder =
        fs::temp_directory_path() / ("vaz-appended-fifo-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const fs::path fifo = folder / "day.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto opened = platform::AppendedFile::Open(fifo);
    const auto* refused = std::get_if<std::string>(&opened);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(*refused, "is a FIFO");
    fs::remove_all(folder);
}

}  // namespace
