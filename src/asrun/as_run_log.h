// The as-run log: what went on air, as the switcher's state reads showed
// it, one line for each change of the program source, fade to black, still
// and PIP, and for each AUTO begun and ended, with who asked for it. Whoever
// holds a switcher session keeps one while it runs.
//
// A change is put down to the most recent of our requests sent within
// kAttributionWindowMs whose effect sets that field (a value request only if
// it sets the value read), as asked by whoever the session named when it
// announced it; a change none of ours explains was made by kSwitcherAsker
// (its own panel, another program). The first read of a switcher is where
// its changes are counted from; nothing is written for it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "as_run_time.h"
#include "day_files.h"
#include "link/command_effects.h"
#include "session/session_observer.h"
#include "session/switcher_session.h"

namespace asrun {

inline constexpr std::uint32_t kAttributionWindowMs = 10000;
inline constexpr std::size_t kMaxRecentRequests = 32;

class AsRunLog final : private session::SessionObserver {
  public:
    using Log = DayFileWriter::Log;

    // Lines go to AsRunFolder(data); log hears of a file that cannot be
    // written or is full.
    AsRunLog(session::SwitcherSession& session, const std::filesystem::path& data, Log log,
             Clock clock = platform::LocalTimeNow);
    ~AsRunLog() override;
    AsRunLog(const AsRunLog&) = delete;
    AsRunLog& operator=(const AsRunLog&) = delete;

    // Lines not written: past a day's bound, or a write that failed.
    std::uint64_t unwritten() const { return files_.unwritten(); }

  private:
    struct Sent {
        devlink::OperatorRequest request;
        std::string asker;
        std::uint32_t at_ms;
    };

    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override;
    void OnRecordRead(const session::RecordRead& read) override;
    // The request that explains the field's change, taken with those older
    // of the same field; nothing when none does.
    std::optional<Sent> TakeCause(devlink::RecordField field,
                                  const devlink::SwitcherAllData& before,
                                  const devlink::SwitcherAllData& now);
    void ForgetOlderThanWindow(std::uint32_t now_ms);
    void Write(const AsRunTime& time, std::string_view change, std::string value, std::string by,
               bool confirmed);

    session::SwitcherSession& session_;
    Clock clock_;
    DayFileWriter files_;
    std::deque<Sent> recent_;  // oldest first
    std::optional<devlink::SwitcherAllData> last_read_;
    std::string last_read_of_;  // the switcher last_read_ is of
    std::string format_;        // the output format last_read_ shows
};

}  // namespace asrun
