/*
 * Writes a switcher's settings to disk as they are read and finds, among the kept states, one
 * worth recalling. At a new start OnRecordRead first has the last state copied to a numbered file;
 * after that the current file is written whenever the settings differ from those last written.
 * KeptStates loads the files back, the current one first, and ChooseLastKnown takes from them.
 * Both sides build their paths with LastKnownFolder and LastKnownName, so changing either loses
 * sight of files already kept.
 */
#include "last_known.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "link/terminal_text.h"
#include "scene_folder.h"

namespace scene {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNameBytesKept = 32;
// Sequence numbers of set-aside files: far beyond any count of power cycles.
constexpr std::size_t kMaxSequenceDigits = 18;

fs::path CurrentFile(const fs::path& folder, const std::string& name) {
    return folder / (name + ".json");
}

// An earlier version kept one state set aside, under this name; it counts
// as older than any numbered one.
fs::path EarlierVersionsFile(const fs::path& folder, const std::string& name) {
    return folder / (name + ".before.json");
}

fs::path SetAsideFile(const fs::path& folder, const std::string& name, std::uint64_t sequence) {
    return folder / (name + ".before-" + std::to_string(sequence) + ".json");
}

struct SetAside {
    std::uint64_t sequence;  // higher is newer; 0 for an earlier version's
    fs::path file;
};

// The sequence number of a set-aside file of the switcher, read from the
// name in the system's own form (a name of another's need not convert).
std::optional<std::uint64_t> SequenceOf(const fs::path& file, const std::string& name) {
    const fs::path::string_type found = file.filename().native();
    const fs::path::string_type head = fs::path(name + ".before-").native();
    const fs::path::string_type tail = fs::path(".json").native();
    // At least one digit must stand between head and tail, and the length test keeps the two from
    // overlapping. For the name "Cam-01", the file "Cam-01.before-12.json" leaves "12".
    if (found.size() <= head.size() + tail.size() || !found.starts_with(head) ||
        !found.ends_with(tail)) {
        return std::nullopt;
    }
    const std::size_t digits = found.size() - head.size() - tail.size();
    // Eighteen digits stay below 10^18, so neither the sum below nor the next number, one higher,
    // can overflow 64 bits.
    if (digits > kMaxSequenceDigits) return std::nullopt;
    std::uint64_t sequence = 0;
    for (std::size_t i = head.size(); i < head.size() + digits; ++i) {
        if (found[i] < '0' || found[i] > '9') return std::nullopt;
        sequence = sequence * 10 + static_cast<std::uint64_t>(found[i] - '0');
    }
    return sequence;
}

// The switcher's set-aside files, newest first.
std::vector<SetAside> SetAsideFiles(const fs::path& folder, const std::string& name) {
    std::vector<SetAside> files;
    std::error_code error;
    if (fs::is_regular_file(EarlierVersionsFile(folder, name), error)) {
        files.push_back({0, EarlierVersionsFile(folder, name)});
    }
    // A folder that is missing or cannot be read ends the walk through error; what was found until
    // then is still returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (!fs::is_regular_file(it->symlink_status(kind_error))) continue;
        if (const auto sequence = SequenceOf(it->path(), name); sequence && *sequence > 0) {
            files.push_back({*sequence, it->path()});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const SetAside& a, const SetAside& b) { return a.sequence > b.sequence; });
    return files;
}

std::optional<Scene> Loaded(const fs::path& file) {
    auto loaded = LoadScene(file);
    if (auto* scene = std::get_if<Scene>(&loaded)) return std::move(*scene);
    return std::nullopt;
}

}  // namespace

fs::path LastKnownFolder(const fs::path& data) {
    return data / "last-known";
}

std::string LastKnownName(const devlink::DeviceRecord& device) {
    std::string name;
    for (std::size_t i = 0; i < device.name.size() && i < kMaxNameBytesKept; ++i) {
        const auto c = static_cast<unsigned char>(device.name[i]);
        // Any other byte, '%' included, becomes % and two hex digits, so no path separator or dot
        // gets into the file name: "Cam 1" of type 2 gives "Cam%201-02".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            name += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    char type[8];
    std::snprintf(type, sizeof type, "-%02X", device.devType);
    return name + type;
}

std::vector<Scene> KeptStates(const fs::path& data, const devlink::DeviceRecord& device) {
    const fs::path folder = LastKnownFolder(data);
    const std::string name = LastKnownName(device);
    std::vector<Scene> states;
    if (auto current = Loaded(CurrentFile(folder, name))) states.push_back(std::move(*current));
    for (const SetAside& file : SetAsideFiles(folder, name)) {
        // Leaves room for the current state and kKeptStates set-aside ones; a file that does not
        // load takes no place.
        if (states.size() > kKeptStates) break;
        if (auto state = Loaded(file.file)) states.push_back(std::move(*state));
    }
    return states;
}

LastKnownChoice ChooseLastKnown(const fs::path& data, const devlink::DeviceRecord& device,
                                const devlink::SwitcherAllData& now, const RecallOptions& options) {
    LastKnownChoice choice;
    for (Scene& kept : KeptStates(data, device)) {
        ++choice.kept;
        // States come newest first, so the newest whose recall would change something wins; later
        // ones are only counted, without planning a recall.
        if (!choice.scene && !PlanRecall(kept, now, options).changes.empty()) {
            choice.scene = std::move(kept);
        }
    }
    return choice;
}

LastKnownKeeper::LastKnownKeeper(session::SwitcherSession& session, fs::path data, Log log)
    : session_(session),
      data_(std::move(data)),
      folder_(LastKnownFolder(data_)),
      log_(std::move(log)) {
    session_.AddObserver(*this);
}

LastKnownKeeper::~LastKnownKeeper() {
    session_.RemoveObserver(*this);
}

std::optional<std::string> LastKnownKeeper::SetAsideUnlike(const std::string& name,
                                                           const Scene& now) {
    const std::optional<Scene> last = Loaded(CurrentFile(folder_, name));
    // Nothing readable kept: the read is all there is to keep.
    if (!last) return std::nullopt;
    // The file already holds these settings: nothing is set aside, and noting them as written
    // spares the caller a save.
    if (SameSettings(*last, now)) {
        written_ = last;
        return std::nullopt;
    }
    const std::vector<SetAside> files = SetAsideFiles(folder_, name);
    // The front file has the highest number: after 7 and 5 comes 8, and after the earlier
    // version's file alone, which counts as 0, comes 1.
    const std::uint64_t sequence = files.empty() ? 1 : files.front().sequence + 1;
    const fs::path file = SetAsideFile(folder_, name, sequence);
    if (auto failed = SaveScene(file, *last)) return PathText(file) + ": " + *failed;
    // Distinct states only, and only the newest few.
    std::size_t kept = 1;
    for (const SetAside& older : files) {
        const std::optional<Scene> state = Loaded(older.file);
        // The count starts at 1 for the copy just saved. An older file goes when it does not load,
        // repeats that copy or is beyond the limit; were kKeptStates 3, the two newest that differ
        // from the copy would stay.
        if (state && !SameSettings(*state, *last) && kept < kKeptStates) {
            ++kept;
            continue;
        }
        std::error_code ignored;  // one left over is set aside again or trimmed next time
        fs::remove(older.file, ignored);
    }
    return std::nullopt;
}

void LastKnownKeeper::OnRecordRead(const session::RecordRead& read) {
    if (!session_.has_switcher()) return;
    if (read.outcome != devlink::StateRead::kTaken) {
        // Only silence counts towards a new start; any other outcome without a record changes
        // nothing here.
        if (read.outcome == devlink::StateRead::kNoAnswer) unanswered_since_ = true;
        return;
    }
    const std::uint32_t now = session_.system().TickMs();
    const std::string name = LastKnownName(session_.switcher());
    // A long gap is not enough by itself: a read must also have gone unanswered since the last
    // answer.
    const bool back_from_silence =
        unanswered_since_ && last_answer_ms_ && now - *last_answer_ms_ >= kSilenceBeforeNewStartMs;
    last_answer_ms_ = now;
    unanswered_since_ = false;
    const Scene scene =
        SceneOf(read.record, devlink::Utf8FromLatin1(session_.switcher().name), TimeOfSaving());
    const bool new_start = name != kept_for_ || back_from_silence;
    std::optional<std::string> failure;
    // Ordinary reads skip this; after a failure the folder is tried again, since its absence may
    // have been the reason.
    if (new_start || !failure_.empty()) {
        if (auto failed = MakeOwnFolder(folder_)) failure = PathText(folder_) + ": " + *failed;
    }
    if (!failure && new_start) {
        // This may describe another switcher's file; left in place, equal settings would keep this
        // switcher's file from being written.
        written_.reset();
        failure = SetAsideUnlike(name, scene);
        // Set aside first or not at all: until then the state last read stays.
        if (!failure) kept_for_ = name;
    }
    // Unchanged settings are not written again. As written_ is set only after a successful save, a
    // failed one is repeated at the next taken read.
    if (!failure && !(written_ && SameSettings(*written_, scene))) {
        const fs::path file = CurrentFile(folder_, name);
        if (auto failed = SaveScene(file, scene)) {
            failure = PathText(file) + ": " + *failed;
        } else {
            written_ = scene;
        }
    }
    Note(failure);
}

void LastKnownKeeper::Note(std::optional<std::string> failure) {
    const std::string who = devlink::ShownName(session_.switcher().name);
    // Only a change between failing and working is logged: three failed reads and then a good one
    // give two lines.
    if (failure && failure_.empty()) {
        log_("last known settings of " + who + " not kept: " + devlink::TerminalSafe(*failure));
    } else if (!failure && !failure_.empty()) {
        log_("last known settings of " + who + " kept again");
    }
    failure_ = failure.value_or("");
}

}  // namespace scene
