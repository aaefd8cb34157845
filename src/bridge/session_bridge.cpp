/*
 * Ties the bridge to a switcher session and its intake. Reads the session announces go to the
 * bridge, changes of the cue show become feedback messages, and commands dropped or not sent are
 * added up into log lines at a limited pace. The constructor hooks the object into the session and
 * the intake, and the destructor takes those hooks back. RunDue and MsUntilDue share the same
 * counts and times: one does the work, the other says how long it can wait.
 */
#include "session_bridge.h"

#include <string>

#include "session/connection_doctor.h"

namespace bridge {
namespace {

constexpr std::uint32_t kDropLineMs = 1000;

}  // namespace

// The intake and its session are held by reference and used again in the destructor, so both must
// outlive this object.
SessionBridge::SessionBridge(SessionIntake& intake, BridgeOptions options, BridgeLog log)
    : session_(intake.session()),
      intake_(intake),
      log_(BoundedLog(log)),
      bridge_(session_.system(), *this, intake.intake(), options, log),
      cue_listening_(intake.AddCueListener([this] { TellCueNews(); }, {})) {
    intake_.TellScenes(
        [this](bool saved, const std::string& name, int set, int total,
               const std::vector<std::string>& not_confirmed) {
            bridge_.OnSceneDone(saved, name, set, total, not_confirmed);
        },
        [this](const std::string& name, const std::string& reason) {
            bridge_.OnSceneFailed(name, reason);
        });
    session_.AddObserver(*this);
    // Feedback and tally follow the switcher as the session reads it.
    session_.Follow(this, options.follow_ms);
}

SessionBridge::~SessionBridge() {
    // The hooks capture this, so they are taken back here, while every member still exists.
    cue_listening_ = {};
    intake_.TellScenes({}, {});
    session_.Follow(this, 0);
    session_.RemoveObserver(*this);
}

void SessionBridge::OnRecordRead(const session::RecordRead& read) {
    bridge_.OnStateRead(read.outcome, read.record);
    // Only a read that was taken ends the silence. After three unanswered reads in a row the
    // doctor has been logged once; a taken read makes the next unanswered one log again.
    if (read.outcome == devlink::StateRead::kTaken) silent_ = false;
    if (read.outcome != devlink::StateRead::kNoAnswer || silent_ || !session_.has_switcher()) {
        return;
    }
    silent_ = true;
    LogWhySilent();
}

void SessionBridge::TellCueNews() {
    const cue::CueShow& show = intake_.cues();
    // CueFeedback also updates cue_told_, so a second call with nothing changed finds no news.
    const std::vector<OscMessage> news =
        CueFeedback(cue_told_, show.state(), show.CurrentName(), show.NextName());
    if (!news.empty()) bridge_.TellFeedbackTargets(news);
}

void SessionBridge::LogWhySilent() {
    for (const session::DoctorFinding& finding : session::DiagnoseSilence(
             session_.system(), session_.switcher(), session_.system().Now())) {
        log_("doctor: " + finding.cause + ": " + finding.detail + "; fix: " + finding.fix);
    }
}

void SessionBridge::RunDue() {
    const std::uint32_t tick = session_.system().TickMs();
    last_drop_look_ms_ = tick;
    // Added to the totals rather than assigned: a look that comes too soon for a line returns
    // early and must keep what it found.
    not_sent_ += intake_.intake().TakeNotSent();
    const session::ExchangeQueue::Dropped now = session_.TakeDropped();
    dropped_.full += now.full;
    dropped_.stale += now.stale;
    if ((dropped_.total() == 0 && not_sent_ == 0) ||
        (last_drop_line_ms_ &&
         static_cast<std::uint32_t>(tick - *last_drop_line_ms_) < kDropLineMs)) {
        // The unsigned difference holds when the tick wraps: a line at 4294967196 and a tick of
        // 400 are 500 ms apart, so the line waits.
        return;
    }
    if (dropped_.total() > 0) {
        log_(std::to_string(dropped_.full) + " commands dropped (" +
             std::to_string(session::kMaxWaitingRequests) + " waiting already), " +
             std::to_string(dropped_.stale) + " dropped after waiting over " +
             std::to_string(session::kStaleAfterMs) + " ms");
    }
    if (not_sent_ > 0) log_(std::to_string(not_sent_) + " commands not sent: no switcher yet");
    // Cleared only once told, so each line counts what came since the line before.
    dropped_ = {};
    not_sent_ = 0;
    last_drop_line_ms_ = tick;
}

// With a line logged at 5000 and drops counted at 5300, 700 ms are left. A time never set means
// due at once.
std::optional<std::uint32_t> SessionBridge::MsUntilDue() {
    const std::uint32_t now = session_.system().TickMs();
    const auto left = [now](const std::optional<std::uint32_t>& since) {
        if (!since) return std::uint32_t{0};
        const auto gone = static_cast<std::uint32_t>(now - *since);
        return gone >= kDropLineMs ? 0 : kDropLineMs - gone;
    };
    // Drops already counted wait out the line's pause; any others are
    // reported within a second of the first.
    if (dropped_.total() > 0 || not_sent_ > 0) return left(last_drop_line_ms_);
    return left(last_drop_look_ms_);
}

}  // namespace bridge
