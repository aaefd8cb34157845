// The last states a read showed of each switcher, kept in the program's
// data folder, so that a switcher back from a power cycle with its defaults
// can be given its settings again. Each switcher (by its name and type) has
// the state as last read, rewritten when a read shows a change, and the
// states set aside when it was lost from sight: when this program first
// reads it, or when it answers again after reads went unanswered for a
// while, a read that differs from the state last read sets that one aside.
// The last kKeptStates distinct states set aside are kept, each with the
// time it was read. A restore takes the newest kept state that would change
// something on the switcher now.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/device_record.h"
#include "recall_plan.h"
#include "scene.h"
#include "session/session_observer.h"
#include "session/switcher_session.h"

namespace scene {

// A switcher that answered nothing for this long, then answers, may have
// been switched off and on.
inline constexpr std::uint32_t kSilenceBeforeNewStartMs = 5000;
inline constexpr std::size_t kKeptStates = 5;

std::filesystem::path LastKnownFolder(const std::filesystem::path& data);
// The file name a switcher's state is kept under: its name, every byte but
// letters, digits, dash and underscore written as %XX, and its type.
std::string LastKnownName(const devlink::DeviceRecord& device);

// The states kept of a switcher, newest first: the one last read, then those
// set aside. Each scene's saved is the time it was read.
std::vector<Scene> KeptStates(const std::filesystem::path& data,
                              const devlink::DeviceRecord& device);

struct LastKnownChoice {
    // The newest kept state a recall with the options would change anything
    // toward from now; nothing when none would.
    std::optional<Scene> scene;
    std::size_t kept = 0;  // states kept of the switcher
};
LastKnownChoice ChooseLastKnown(const std::filesystem::path& data,
                                const devlink::DeviceRecord& device,
                                const devlink::SwitcherAllData& now, const RecallOptions& options);

class LastKnownKeeper final : private session::SessionObserver {
  public:
    // Told once when the states cannot be written, and once when they can be
    // again.
    using Log = std::function<void(std::string_view line)>;

    LastKnownKeeper(session::SwitcherSession& session, std::filesystem::path data, Log log);
    ~LastKnownKeeper() override;
    LastKnownKeeper(const LastKnownKeeper&) = delete;
    LastKnownKeeper& operator=(const LastKnownKeeper&) = delete;

    // Why the last write failed; empty while writing works.
    const std::string& failure() const { return failure_; }

  private:
    void OnRequestSent(const devlink::OperatorRequest&, bool) override {}
    void OnRecordRead(const session::RecordRead& read) override;
    // The state last read set aside if the switcher now shows another.
    std::optional<std::string> SetAsideUnlike(const std::string& name, const Scene& now);
    void Note(std::optional<std::string> failure);

    session::SwitcherSession& session_;
    std::filesystem::path data_;
    std::filesystem::path folder_;
    Log log_;
    std::string kept_for_;  // the file name of the switcher last read
    std::optional<Scene> written_;
    std::optional<std::uint32_t> last_answer_ms_;
    bool unanswered_since_ = false;  // a read went unanswered since the last answer
    std::string failure_;
};

}  // namespace scene
