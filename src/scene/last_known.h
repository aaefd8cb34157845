// The last state a read showed of each switcher, kept in the program's data
// folder, so that a switcher back from a power cycle with its defaults can
// be given its settings again. Each switcher (by its name and type) has two
// files: the state as last read, rewritten when a read shows a change, and
// the state it had when it was last lost from sight: when this program
// first reads it, and when it answers again after reads went unanswered for
// a while, the first file becomes the second before anything else is
// written. Restoring takes the second.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "link/device_record.h"
#include "scene.h"
#include "session/session_observer.h"
#include "session/switcher_session.h"

namespace scene {

// A switcher that answered nothing for this long, then answers, may have
// been switched off and on.
inline constexpr std::uint32_t kSilenceBeforeNewStartMs = 5000;

std::filesystem::path LastKnownFolder(const std::filesystem::path& data);
// The file name a switcher's state is kept under: its name, every byte but
// letters, digits, dash and underscore written as %XX, and its type.
std::string LastKnownName(const devlink::DeviceRecord& device);
// The scene to restore for a switcher; nothing when none was kept.
std::optional<Scene> LastKnownScene(const std::filesystem::path& data,
                                    const devlink::DeviceRecord& device);

class LastKnownKeeper final : private session::SessionObserver {
  public:
    LastKnownKeeper(session::SwitcherSession& session, std::filesystem::path data);
    ~LastKnownKeeper() override;
    LastKnownKeeper(const LastKnownKeeper&) = delete;
    LastKnownKeeper& operator=(const LastKnownKeeper&) = delete;

    // Why the last write failed; empty while writing works.
    const std::string& failure() const { return failure_; }

  private:
    void OnRequestSent(const devlink::OperatorRequest&, bool) override {}
    void OnRecordRead(const session::RecordRead& read) override;

    session::SwitcherSession& session_;
    std::filesystem::path folder_;
    std::string kept_for_;  // the file name of the switcher last read
    std::optional<devlink::SwitcherAllData> written_;
    std::optional<std::uint32_t> last_answer_ms_;
    bool unanswered_since_ = false;  // a read went unanswered since the last answer
    std::string failure_;
};

}  // namespace scene
