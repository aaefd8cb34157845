// Files written whole or not at all, never through a link: a plain file is
// replaced and nothing is left beside it; anything else at the target, or a
// folder that is not there, is refused with the reason and nothing changes.
#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    // A file that is missing or cannot be opened gives empty text here, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Put(const fs::path& file, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(file, std::ios::binary) << text;
}

// Each entry becomes one string, its path under the folder and then "link", "folder" or the file's
// text, as in "victim.txt victim". Two equal listings therefore mean that nothing was added,
// removed, rewritten or swapped for another kind. The link check comes first because
// is_directory() and Contents() would both follow the link.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).generic_string() + " " +
                     (fs::is_symlink(entry.symlink_status()) ? "link"
                      : entry.is_directory()                 ? "folder"
                                                             : Contents(entry.path())));
    }
    return names;
}

// A link, where the file system makes them (Windows needs a privilege).
bool Link(const fs::path& to, const fs::path& link) {
    std::error_code error;
    // With an error_code a failure is returned instead of thrown, so a test can skip its link
    // cases.
    fs::create_symlink(to, link, error);
    return !error;
}

class AtomicFileTest : public testing::Test {
  protected:
    ~AtomicFileTest() override { fs::remove_all(folder_); }

    // Must stay declared before victim_, whose initializer reads it. The random number keeps runs
    // at the same time out of each other's folder.
    fs::path folder_ = [] {
        const fs::path folder =
            fs::temp_directory_path() / ("vaz-atomic-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        return folder;
    }();
    fs::path victim_ = folder_ / "victim.txt";
};

TEST_F(AtomicFileTest, APlainFileIsReplacedAndNothingIsLeftBesideIt) {
    const fs::path file = folder_ / "scene.json";
    // An empty result means written; otherwise it holds the reason for the refusal.
    ASSERT_FALSE(platform::WriteFileAtomically(file, "first"));
    EXPECT_EQ(Contents(file), "first");
    // The name is taken by now, so this write has to replace a file, where the first one created
    // it.
    ASSERT_FALSE(platform::WriteFileAtomically(file, std::string(100000, 'x')));
    EXPECT_EQ(Contents(file), std::string(100000, 'x'));
    EXPECT_EQ(Listing(folder_), std::set<std::string>{"scene.json " + std::string(100000, 'x')});
}

TEST_F(AtomicFileTest, ALinkPlantedAtTheNameAnEarlierVersionWroteFirstIsNotFollowed) {
    Put(victim_, "victim");
    // The link's target is relative and so resolves in the link's own folder, to victim_. A write
    // that followed it would leave "scene" in the victim.
    if (!Link("victim.txt", folder_ / "scene.json.new")) GTEST_SKIP() << "no symbolic links here";
    ASSERT_FALSE(platform::WriteFileAtomically(folder_ / "scene.json", "scene"));
    EXPECT_EQ(Contents(victim_), "victim");
    EXPECT_EQ(Contents(folder_ / "scene.json"), "scene");
}

struct Refused {
    const char* what;
    // Sets the scene and returns the path to write to; an empty path means that the link could not
    // be made and the case is skipped.
    std::function<fs::path(const fs::path& folder)> target;  // made in the folder
    const char* reason;
};

TEST_F(AtomicFileTest, AnythingButAPlainFileOrAMissingFolderIsRefusedAndNothingChanges) {
    const Refused cases[] = {
        {"a folder",
         [](const fs::path& folder) {
             fs::create_directories(folder / "scene.json");
             return folder / "scene.json";
         },
         "is a folder"},
        {"a missing parent",
         [](const fs::path& folder) { return folder / "no" / "such" / "scene.json"; },
         "no such folder"},
        {"a file where the parent should be",
         [](const fs::path& folder) {
             Put(folder / "plain", "plain");
             return folder / "plain" / "scene.json";
         },
         "no such folder"},
        {"a link to a file",
         [](const fs::path& folder) {
             return Link("victim.txt", folder / "scene.json") ? folder / "scene.json" : fs::path();
         },
         "is a symbolic link"},
        {"a link to nothing yet",
         [](const fs::path& folder) {
             // Nothing exists at made.txt, so a write through the link would create it and show up
             // in the listing as "made.txt scene".
             return Link("made.txt", folder / "scene.json") ? folder / "scene.json" : fs::path();
         },
         "is a symbolic link"},
    };
    for (const Refused& refused : cases) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Put(victim_, "victim");
        const fs::path target = refused.target(folder_);
        if (target.empty()) continue;  // no symbolic links here
        // Taken after the target is set up, so that only what the write itself changes can make
        // the listings differ.
        const std::set<std::string> before = Listing(folder_);
        const auto reason = platform::WriteFileAtomically(target, "scene");
        ASSERT_TRUE(reason) << refused.what;
        EXPECT_EQ(*reason, refused.reason) << refused.what;
        EXPECT_EQ(Listing(folder_), before) << refused.what;
    }
}

}  // namespace
