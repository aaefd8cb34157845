/*
 * Each read the session reports passes through OnRecordRead, which renames the current file to the
 * before-file when the switcher is new or back from silence, and then writes the record if it
 * changed. LastKnownScene goes the other way and loads a scene from those two files. Both build
 * their paths with LastKnownName, so a change to the naming cuts existing files off.
 */
#include "last_known.h"

#include <cstdio>
#include <system_error>

#include "link/terminal_text.h"
#include "scene_folder.h"

namespace scene {
namespace {

namespace fs = std::filesystem;

// Counted before escaping, so a kept name can grow to 96 characters. Names of one type that share
// their first 32 bytes share a file.
constexpr std::size_t kMaxNameBytesKept = 32;

fs::path CurrentFile(const fs::path& folder, const std::string& name) {
    return folder / (name + ".json");
}

fs::path BeforeFile(const fs::path& folder, const std::string& name) {
    return folder / (name + ".before.json");
}

}  // namespace

fs::path LastKnownFolder(const fs::path& data) {
    return data / "last-known";
}

// "Cam 1" of type 1 gives "Cam%201-01". The percent sign is itself escaped, as %25.
std::string LastKnownName(const devlink::DeviceRecord& device) {
    std::string name;
    for (std::size_t i = 0; i < device.name.size() && i < kMaxNameBytesKept; ++i) {
        const auto c = static_cast<unsigned char>(device.name[i]);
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

std::optional<Scene> LastKnownScene(const fs::path& data, const devlink::DeviceRecord& device) {
    const fs::path folder = LastKnownFolder(data);
    const std::string name = LastKnownName(device);
    // The before-file comes first; the current one serves when it is absent or does not load.
    for (const fs::path& file : {BeforeFile(folder, name), CurrentFile(folder, name)}) {
        std::error_code error;
        if (!fs::exists(file, error)) continue;
        auto loaded = LoadScene(file);
        if (auto* scene = std::get_if<Scene>(&loaded)) return std::move(*scene);
    }
    return std::nullopt;
}

LastKnownKeeper::LastKnownKeeper(session::SwitcherSession& session, fs::path data)
    : session_(session), folder_(LastKnownFolder(data)) {
    session_.AddObserver(*this);
}

LastKnownKeeper::~LastKnownKeeper() {
    session_.RemoveObserver(*this);
}

void LastKnownKeeper::OnRecordRead(const session::RecordRead& read) {
    if (!session_.has_switcher()) return;
    if (read.outcome != devlink::StateRead::kTaken) {
        // Outcomes other than kNoAnswer leave the flag alone.
        if (read.outcome == devlink::StateRead::kNoAnswer) unanswered_since_ = true;
        return;
    }
    const std::uint32_t now = session_.system().TickMs();
    const std::string name = LastKnownName(session_.switcher());
    // Unsigned subtraction survives the tick's wrap: from 0xFFFFFF00 to 0x1400 is 5376 ms.
    const bool back_from_silence =
        unanswered_since_ && last_answer_ms_ && now - *last_answer_ms_ >= kSilenceBeforeNewStartMs;
    if (name != kept_for_ || back_from_silence) {
        kept_for_ = name;
        // The current file is about to move away, so even an unchanged record must be written
        // again.
        written_.reset();
        std::error_code error;
        if (fs::exists(CurrentFile(folder_, name), error)) {
            fs::remove(BeforeFile(folder_, name), error);
            fs::rename(CurrentFile(folder_, name), BeforeFile(folder_, name), error);
        }
    }
    last_answer_ms_ = now;
    unanswered_since_ = false;
    if (written_ == read.record) return;
    const Scene scene =
        SceneOf(read.record, devlink::Utf8FromLatin1(session_.switcher().name), TimeOfSaving());
    const auto failed = SaveScene(CurrentFile(folder_, name), scene);
    failure_ = failed.value_or("");
    // After a failure written_ keeps its old value, so the next read that differs from it tries
    // again.
    if (!failed) written_ = read.record;
}

}  // namespace scene
