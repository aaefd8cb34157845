/*
 * Runs the exchanges with the switcher over one link and tells the observers what was sent and
 * read. A request is noted in sending_ before its frame goes; the link's sent listener then takes
 * it, applies it to expected_ and announces it. Bridge requests, repairs and background reads wait
 * in the queue, and RunDue works through them: follow read, one exchange or a task's turn, then
 * periodic work. Calls that add waiting work wake the host, which asks MsUntilDue when to run
 * RunDue again.
 */
#include "switcher_session.h"

#include <algorithm>
#include <utility>

#include "link/command_catalogue.h"
#include "link/command_effects.h"
#include "link/trace.h"
#include "take_confirmation.h"

namespace session {
namespace {

// An operator's request travels in a control frame with no payload or a
// one-byte one; other frames (positions, the address change) are no request.
std::optional<devlink::OperatorRequest> OperatorRequestOf(std::uint8_t code,
                                                          std::span<const std::uint8_t> payload) {
    if (payload.size() > 1) return std::nullopt;
    devlink::OperatorRequest request{code, std::nullopt};
    // No argument and an argument of 0 stay distinct: an empty payload leaves nullopt, a payload
    // of one zero byte gives 0.
    if (!payload.empty()) request.argument = payload.front();
    return request;
}

// A raw frame tells its request only through its bytes.
std::optional<devlink::OperatorRequest> OperatorRequestIn(const devlink::Frame& frame) {
    // Only these two sizes leave a payload of 0 or 1 bytes, and a shorter frame would take the
    // subtraction below under zero.
    if (frame.size != devlink::kControlFrameLength &&
        frame.size != devlink::kControlFrameLength + 1) {
        return std::nullopt;
    }
    return OperatorRequestOf(
        frame.bytes[devlink::kCodeOffset],
        frame.view().subspan(devlink::kPayloadOffset, frame.size - devlink::kControlFrameLength));
}

}  // namespace

SwitcherSession::SwitcherSession(net::System& system, devlink::LinkMessages& messages)
    : system_(system), link_(system, messages) {
    link_.SetSentListener([this](int sent) {
        // Emptied before the announcement, so a request is announced once and an observer that
        // sends in turn can fill sending_ anew.
        const auto request = std::exchange(sending_, std::nullopt);
        if (request) AnnounceSent(*request, sent);
    });
    confirmation_ = std::make_unique<TakeConfirmation>(*this);
}

// Defaulted here because unique_ptr needs the complete TakeConfirmation to delete it, and the
// header only declares that class.
SwitcherSession::~SwitcherSession() = default;

std::span<const devlink::DeviceRecord> SwitcherSession::found() const {
    // The smaller of the two keeps the span inside the table even if the count exceeds its size.
    const std::size_t count =
        std::min<std::size_t>(link_.device_count(), link_.device_table().size());
    return {link_.device_table().data(), count};
}

void SwitcherSession::Choose(int index) {
    link_.Choose(index);
}

bool SwitcherSession::has_switcher() const {
    // The index is checked against the count too: index 2 with 2 devices found is no switcher.
    return link_.chosen_index() >= 0 && link_.chosen_index() < link_.device_count();
}

bool SwitcherSession::OpenLink() {
    if (link_.OpenDeviceSocket()) return true;
    link_.CloseLinkSocket();
    return false;
}

int SwitcherSession::Send(const devlink::OperatorRequest& request,
                          const std::function<void(int)>& before_close) {
    const devlink::DeviceRecord& device = link_.SelectedDevice();
    const devlink::Frame frame =
        request.argument ? devlink::BuildRequest(device, request.code, *request.argument)
                         : devlink::BuildRequest(device, request.code);
    // Must be set before SendCommand, because the sent listener reads it while the frame goes out.
    sending_ = request;
    return link_.SendCommand(frame, before_close);
}

int SwitcherSession::SendFrame(const devlink::Frame& frame) {
    // A frame that is no request stores nullopt, which also clears any leftover that would
    // otherwise be announced for this frame.
    sending_ = OperatorRequestIn(frame);
    return link_.SendCommand(frame);
}

std::optional<devlink::Acknowledgement> SwitcherSession::SendAcked(
    std::uint8_t code, std::span<const std::uint8_t> payload) {
    sending_ = OperatorRequestOf(code, payload);
    // The link call is an argument, so the exchange has ended before Acknowledged copies from the
    // record.
    return Acknowledged(code, link_.SendAckedCommand(code, payload));
}

std::optional<devlink::Acknowledgement> SwitcherSession::SendAcked(std::uint8_t code,
                                                                   std::uint8_t argument) {
    sending_ = devlink::OperatorRequest{code, argument};
    return Acknowledged(code, link_.SendAckedCommand(code, argument));
}

std::optional<devlink::Acknowledgement> SwitcherSession::SendAckedPosition(std::uint8_t code,
                                                                           std::uint16_t position) {
    // A position is a page's setting, never announced.
    sending_.reset();
    return Acknowledged(code, link_.SendAckedPosition(code, position));
}

std::optional<devlink::Acknowledgement> SwitcherSession::Acknowledged(
    std::uint8_t code, std::optional<devlink::Acknowledgement> acknowledgement) {
    // Only the fields this code affects are copied, so what other requests left in expected_
    // stays. This happens without an acknowledgement too: the fields then fall back to what the
    // record holds, undoing what AnnounceSent assumed.
    if (const devlink::CommandEffect* effect = devlink::FindEffect(code)) {
        for (const devlink::RecordField field : devlink::FieldsOf(*effect)) {
            expected_.*field = record().*field;
        }
    }
    return acknowledgement;
}

void SwitcherSession::ClearRecord() {
    link_.ClearRecord();
    expected_ = {};
}

devlink::StateRead SwitcherSession::Read() {
    return ReadAndAnnounce(false);
}

void SwitcherSession::WakeUp() const {
    if (wake_up_) wake_up_();
}

ExchangeQueue::Added SwitcherSession::SubmitBridgeRequest(const devlink::OperatorRequest& request,
                                                          std::string asker) {
    const ExchangeQueue::Added added = queue_.Add(request, system_.TickMs(), std::move(asker));
    // A replaced request still wakes the host; a dropped one leaves nothing new to run.
    if (added != ExchangeQueue::Added::kDropped) WakeUp();
    return added;
}

bool SwitcherSession::SubmitRepair(const devlink::OperatorRequest& request) {
    if (!queue_.AddRepair(request)) return false;
    WakeUp();
    return true;
}

void SwitcherSession::AskRead() {
    queue_.AskRead();
    WakeUp();
}

// Joins a sync that is already waiting, or else queues a read or defers it. With the last sync's
// read begun at 1000 ms, an ask at 1030 is deferred and its read is queued by the first turn from
// 1050 on.
SwitcherSession::ReadAsk SwitcherSession::AskSync() {
    if (sync_deferred_) return ReadAsk::kJoined;
    // A read queued, but not begun, answers the sync as well as its own.
    if (queue_.read_asked()) {
        // Marks the waiting read as a sync's, so that its start counts for the spacing of the next
        // one.
        sync_queued_ = true;
        return ReadAsk::kJoined;
    }
    if (SyncTooSoon()) {
        sync_deferred_ = true;
    } else {
        queue_.AskRead();
        sync_queued_ = true;
    }
    // Also when deferred: the host learns when the read falls due.
    WakeUp();
    return ReadAsk::kAsked;
}

bool SwitcherSession::SyncTooSoon() const {
    // Before the first sync nothing is too soon. The unsigned difference holds across the tick
    // counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return last_sync_ms_ &&
           static_cast<std::uint32_t>(system_.TickMs() - *last_sync_ms_) < kMinReadIntervalMs;
}

void SwitcherSession::QueueDeferredSync() {
    // No wake-up is needed here, as RunNext calls this just before it looks at the queue.
    if (!sync_deferred_ || SyncTooSoon()) return;
    sync_deferred_ = false;
    queue_.AskRead();
    sync_queued_ = true;
}

void SwitcherSession::Follow(const void* who, std::uint32_t period_ms) {
    follow_.Follow(who, period_ms, system_.TickMs());
    WakeUp();
}

void SwitcherSession::FollowNow() {
    if (has_switcher() && host_->FollowsNow()) AskRead();
}

void SwitcherSession::ConfirmTakes(std::function<void(const Unconfirmed&)> report) {
    // Read before the move, which leaves report in an unspecified state.
    const bool on = static_cast<bool>(report);
    confirmation_->SetReport(std::move(report));
    confirmation_->SetEnabled(on);
}

bool SwitcherSession::confirming_takes() const {
    return confirmation_->enabled();
}

bool SwitcherSession::takes_settled() const {
    return confirmation_->idle();
}

std::optional<std::uint32_t> SwitcherSession::MsUntilDue() const {
    if (!queue_.empty()) return 0;
    std::optional<std::uint32_t> due = follow_.MsUntilDue(system_.TickMs());
    if (task_ != nullptr) {
        if (const std::optional<std::uint32_t> task_due = task_->MsUntilTurn()) {
            // An absent due takes the task's value, otherwise the smaller wins: nothing and 30
            // give 30, 20 and 30 give 20.
            due = std::min(due.value_or(*task_due), *task_due);
        }
    }
    if (sync_deferred_) {
        // last_sync_ms_ has a value here, since a sync is deferred only when SyncTooSoon found
        // one. With 30 ms gone 20 are left; with 60 gone the result is 0 instead of wrapping.
        const auto gone = static_cast<std::uint32_t>(system_.TickMs() - *last_sync_ms_);
        const std::uint32_t left = gone >= kMinReadIntervalMs ? 0 : kMinReadIntervalMs - gone;
        due = std::min(due.value_or(left), left);
    }
    for (PeriodicWork* work : periodic_) {
        if (const std::optional<std::uint32_t> work_due = work->MsUntilDue()) {
            due = std::min(due.value_or(*work_due), *work_due);
        }
    }
    return due;
}

bool SwitcherSession::RunDue() {
    // Nested (an exchange of the turn runs the host's event loop): the
    // session's own part only.
    if (in_turn_) return RunTurn();
    in_turn_ = true;
    const bool ran = RunTurn();
    // Lowered before RunPeriodicWork, which raises it again for its own span.
    in_turn_ = false;
    RunPeriodicWork();
    return ran;
}

bool SwitcherSession::RunTurn() {
    // TakeDue starts the next period even if FollowNow then asks for nothing, so a skipped read is
    // not made up on the next turn.
    if (follow_.TakeDue(system_.TickMs())) FollowNow();
    // One exchange a turn: the task comes on only when the queue gave nothing to run.
    if (RunNext()) return true;
    // A task reads as well as sends: only at a moment when anything may run.
    if (task_ == nullptr || task_->MsUntilTurn() != std::optional<std::uint32_t>{0} ||
        host_->CalmNow() != Calm::kQuiet) {
        return false;
    }
    // Kept in a local because the turn itself may stop the task or start another; task_ is cleared
    // below only if it still points to this one.
    SessionTask* task = task_;
    std::string asker = task->asker();
    AskedBy(asker.empty() ? std::string(task->what()) : std::move(asker), [&] {
        if (!task->Turn(*this) && task_ == task) task_ = nullptr;
    });
    return true;
}

void SwitcherSession::AskedBy(std::string asker, const std::function<void()>& what) {
    // Nested: a task's turn may run the host's event loop, and with it the queue.
    std::string outer = std::exchange(asker_, std::move(asker));
    what();
    // A turn asked by "scene:sermon" may run an "osc" request nested inside it; what it sends
    // afterwards is again its own.
    asker_ = std::move(outer);
}

void SwitcherSession::AddPeriodicWork(PeriodicWork& work) {
    periodic_.push_back(&work);
    WakeUp();
}

void SwitcherSession::RemovePeriodicWork(const PeriodicWork& work) {
    std::erase(periodic_, &work);
}

void SwitcherSession::RunPeriodicWork() {
    // An operator's exchange runs outside RunDue: its socket is open and the
    // host busy meanwhile. (A tool may open the socket ahead of any exchange.)
    if (link_open() && host_->CalmNow() == Calm::kBusy) return;
    // While this is set, a RunDue called from within the work runs a turn only and does not start
    // the periodic work again.
    in_turn_ = true;
    // Work may be removed by work done before it.
    for (PeriodicWork* work : std::vector(periodic_)) {
        // The loop runs over a copy, so periodic_ may change meanwhile; this check keeps it from
        // calling work whose owner has removed it and may have destroyed it.
        if (std::find(periodic_.begin(), periodic_.end(), work) == periodic_.end()) continue;
        if (work->MsUntilDue() == std::optional<std::uint32_t>{0}) work->RunDue();
    }
    in_turn_ = false;
}

bool SwitcherSession::StartTask(SessionTask& task) {
    if (task_ != nullptr) return false;
    task_ = &task;
    WakeUp();
    return true;
}

void SwitcherSession::StopTask(const SessionTask& task) {
    // Any other task is ignored, so an owner may call this after its own has ended.
    if (task_ == &task) task_ = nullptr;
}

void SwitcherSession::Submit(const devlink::OperatorRequest& request) {
    // Goes out at once under the asker already in force, whereas RunNext sets the asker for a
    // queued request.
    if (!host_->Submit(request)) Send(request);
}

std::optional<devlink::Acknowledgement> SwitcherSession::SubmitAcked(const AckedRequest& request) {
    if (request.code == devlink::CMD_PIP_X || request.code == devlink::CMD_PIP_Y) {
        return SendAckedPosition(request.code, request.value);
    }
    // Other codes carry one byte, so value must lie within 0 to 255; 300 would go out as 44.
    return SendAcked(request.code, static_cast<std::uint8_t>(request.value));
}

bool SwitcherSession::RunNext() {
    // Comes before the empty check, so that a deferred sync whose interval has passed can run in
    // this same turn.
    QueueDeferredSync();
    if (queue_.empty()) return false;
    const Exchange next = queue_.Take(host_->CalmNow(), system_.TickMs());
    if (const auto* asked = std::get_if<Asked>(&next)) {
        // Nothing to send to before a switcher is chosen.
        if (!has_switcher()) return true;
        AskedBy(asked->asker, [&] {
            if (!host_->Submit(asked->request)) Send(asked->request);
        });
        return true;
    }
    if (const auto* repair = std::get_if<Repair>(&next)) {
        if (has_switcher()) AskedBy(std::string(kRepairAsker), [&] { Send(repair->request); });
        return true;
    }
    if (std::holds_alternative<ReadAsked>(next)) {
        // Stamped as the read begins, so the interval runs from start to start. The flag is
        // cleared before the read because a sync asked during it may set the flag for another.
        if (sync_queued_) {
            last_sync_ms_ = system_.TickMs();
            sync_queued_ = false;
        }
        if (has_switcher()) {
            ReadAndAnnounce(true);
        } else {
            // Observers hear of the read even with no switcher, so whoever waits for its end is
            // not left waiting. The copy keeps the loop valid if one changes the list.
            for (SessionObserver* observer : std::vector(observers_)) {
                observer->OnRecordRead({devlink::StateRead::kNoLink, true, false, record(), 0});
            }
        }
        return true;
    }
    // What waits is not allowed at this moment, or the requests were stale and dropped.
    return false;
}

devlink::StateRead SwitcherSession::ReadAndAnnounce(bool background) {
    // A copy, because record() refers to the link's own record, which the read may overwrite;
    // comparing the two gives changed.
    const devlink::SwitcherAllData before = record();
    const std::uint32_t start_ms = system_.TickMs();
    devlink::StateRead outcome = devlink::StateRead::kNoAnswer;
    if (background) {
        host_->BeginAbandonableRead();
        outcome = link_.ReadStateUnless([this] { return host_->ReadAbandoned(); });
        host_->EndAbandonableRead();
    } else {
        outcome = link_.ReadState() ? devlink::StateRead::kTaken : devlink::StateRead::kNoAnswer;
    }
    // A read, whoever asked for it, is as good as a follow read.
    follow_.Restart(system_.TickMs());
    // Only a read taken replaces the assumptions; after a failed or abandoned one expected_
    // stands. It is updated before the observers run, so they see the new state.
    if (outcome == devlink::StateRead::kTaken) expected_ = record();
    const RecordRead read{outcome, background, record() != before, record(),
                          system_.TickMs() - start_ms};
    for (SessionObserver* observer : std::vector(observers_)) observer->OnRecordRead(read);
    return outcome;
}

void SwitcherSession::AnnounceSent(const devlink::OperatorRequest& request, int sent) {
    // Applied first, so that an observer asking for expected_record() finds this request already
    // in it.
    expected_ = devlink::AppliedAsSent(expected_, request);
    for (SessionObserver* observer : std::vector(observers_)) {
        observer->OnRequestSent(request, sent >= 0);
    }
}

void SwitcherSession::AddObserver(SessionObserver& observer) {
    // Observers are called in the order added. Only the pointer is kept, so an observer must be
    // removed before it is destroyed.
    observers_.push_back(&observer);
}

void SwitcherSession::RemoveObserver(SessionObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

// Hands the pointer back unchanged, so a caller can trace and test it in one expression, as
// ReadSwitcherState does.
SwitcherSession* SessionOrTrace(SwitcherSession* session) {
    if (session == nullptr) devlink::Trace("main dlg p is null ,return \n");
    return session;
}

devlink::StateRead ReadSwitcherState(SwitcherSession* session) {
    if (SessionOrTrace(session) == nullptr) return devlink::StateRead::kNoLink;
    return session->Read();
}

}  // namespace session
