// Appending to a file: a new file is made, an old one kept and added to;
// a link, a dangling one included, or a folder at the target is refused and
// nothing is made or changed.
#include "files/appended_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Link(const fs::path& to, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(to, link, error);
    return !error;
}

class AppendedFileTest : public testing::Test {
  protected:
    AppendedFileTest() { fs::create_directories(folder_); }
    ~AppendedFileTest() override { fs::remove_all(folder_); }

    // Why the file was refused; empty when it was opened.
    std::string Refusal(const fs::path& file) {
        auto opened = platform::AppendedFile::Open(file);
        const auto* refused = std::get_if<std::string>(&opened);
        return refused != nullptr ? *refused : std::string();
    }

    fs::path folder_ =
        fs::temp_directory_path() / ("vaz-appended-" + std::to_string(std::random_device{}()));
    fs::path file_ = folder_ / "day.jsonl";
};

TEST_F(AppendedFileTest, LinesGoAtTheEndOfANewFileOrOfOneThatIsThere) {
    {
        auto opened = platform::AppendedFile::Open(file_);
        auto& file = std::get<platform::AppendedFile>(opened);
        EXPECT_EQ(file.Size(), 0u);
        EXPECT_FALSE(file.Append("one\n"));
        EXPECT_EQ(file.Size(), 4u);
    }
    auto opened = platform::AppendedFile::Open(file_);
    auto& file = std::get<platform::AppendedFile>(opened);
    EXPECT_EQ(file.Size(), 4u);
    // Another writer's line, between ours: ours still go at the end.
    std::ofstream(file_, std::ios::binary | std::ios::app) << "other\n";
    EXPECT_FALSE(file.Append("two\n"));
    EXPECT_EQ(Contents(file_), "one\nother\ntwo\n");
    EXPECT_EQ(file.Size(), 14u);
}

TEST_F(AppendedFileTest, ALinkOrAFolderIsRefusedAndNothingChanges) {
    fs::create_directory(file_);
    EXPECT_EQ(Refusal(file_), "is a folder");
    fs::remove(file_);

    const fs::path victim = folder_ / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "mine\n";
    if (!Link(victim, file_)) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(Refusal(file_), "is a symbolic link");
    EXPECT_EQ(Contents(victim), "mine\n");
    fs::remove(file_);

    // A link to nothing yet: the file it names is not made.
    const fs::path planted = folder_ / "planted.txt";
    ASSERT_TRUE(Link(planted, file_));
    EXPECT_EQ(Refusal(file_), "is a symbolic link");
    EXPECT_FALSE(fs::exists(planted));
}

}  // namespace
