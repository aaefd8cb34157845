#include "session_bridge.h"

#include <algorithm>
#include <string>

#include "scene/scene_folder.h"
#include "session/connection_doctor.h"

namespace bridge {
namespace {

constexpr std::uint32_t kDropLineMs = 1000;

}  // namespace

SessionBridge::SessionBridge(session::SwitcherSession& session, BridgeOptions options,
                             BridgeLog log)
    : session_(session),
      log_(BoundedLog(log)),
      bridge_(session.system(), *this, options, log),
      scenes_(
          session, scene::ScenesFolder(),
          [this](bool saved, const std::string& name, int set, int total,
                 const std::vector<std::string>& not_confirmed) {
              bridge_.OnSceneDone(saved, name, set, total, not_confirmed);
          },
          [this](const std::string& name, const std::string& reason) {
              bridge_.OnSceneFailed(name, reason);
          },
          log_) {
    session_.AddObserver(*this);
    // Feedback and tally follow the switcher as the session reads it.
    session_.Follow(this, options.follow_ms);
}

void SessionBridge::Scene(bool save, const std::string& name) {
    if (save) {
        scenes_.Save(name);
    } else {
        scenes_.Recall(name);
    }
}

SessionBridge::~SessionBridge() {
    session_.Follow(this, 0);
    session_.RemoveObserver(*this);
}

void SessionBridge::SendRequest(const devlink::OperatorRequest& request) {
    if (!session_.has_switcher()) {
        ++not_sent_;
        return;
    }
    session_.SubmitBridgeRequest(request);
}

void SessionBridge::OnRecordRead(const session::RecordRead& read) {
    bridge_.OnStateRead(read.outcome, read.record);
    if (read.outcome == devlink::StateRead::kTaken) silent_ = false;
    if (read.outcome != devlink::StateRead::kNoAnswer || silent_ || !session_.has_switcher()) {
        return;
    }
    silent_ = true;
    LogWhySilent();
}

void SessionBridge::LogWhySilent() {
    for (const session::DoctorFinding& finding : session::DiagnoseSilence(
             session_.system(), session_.switcher(), session_.system().Now())) {
        log_("doctor: " + finding.cause + ": " + finding.detail + "; fix: " + finding.fix);
    }
}

void SessionBridge::Tick() {
    bridge_.Tick();
    const session::ExchangeQueue::Dropped now = session_.TakeDropped();
    dropped_.full += now.full;
    dropped_.stale += now.stale;
    const std::uint32_t tick = session_.system().TickMs();
    if ((dropped_.total() == 0 && not_sent_ == 0) ||
        (last_drop_line_ms_ &&
         static_cast<std::uint32_t>(tick - *last_drop_line_ms_) < kDropLineMs)) {
        return;
    }
    if (dropped_.total() > 0) {
        log_(std::to_string(dropped_.full) + " commands dropped (" +
             std::to_string(session::kMaxWaitingRequests) + " waiting already), " +
             std::to_string(dropped_.stale) + " dropped after waiting over " +
             std::to_string(session::kStaleAfterMs) + " ms");
    }
    if (not_sent_ > 0) log_(std::to_string(not_sent_) + " commands not sent: no switcher yet");
    dropped_ = {};
    not_sent_ = 0;
    last_drop_line_ms_ = tick;
}

std::uint32_t SessionBridge::MsUntilDue() {
    // Drops are reported within a second of the first.
    const std::uint32_t due = bridge_.MsUntilDue();
    return session_.queue().waiting_requests() > 0 || not_sent_ > 0 ? std::min(due, kDropLineMs)
                                                                    : due;
}

}  // namespace bridge
