#include "switcher_session.h"

#include <algorithm>

#include "link/trace.h"

namespace session {

SwitcherSession::SwitcherSession(net::System& system, devlink::LinkMessages& messages)
    : system_(system), link_(system, messages) {
    link_.SetSentListener(
        [this](const devlink::Frame& frame, int sent) { AnnounceSent(frame, sent); });
}

std::span<const devlink::DeviceRecord> SwitcherSession::found() const {
    const std::size_t count =
        std::min<std::size_t>(link_.m_device_count, link_.m_device_table.size());
    return {link_.m_device_table.data(), count};
}

void SwitcherSession::Choose(int index) {
    link_.m_device_index = static_cast<std::int8_t>(index & 0xFF);
    link_.CloseLinkSocket();
}

bool SwitcherSession::has_switcher() const {
    return link_.m_device_index >= 0 && link_.m_device_index < link_.m_device_count;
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
    return link_.SendCommand(frame, before_close);
}

int SwitcherSession::SendFrame(const devlink::Frame& frame) {
    return link_.SendCommand(frame);
}

std::optional<devlink::Acknowledgement> SwitcherSession::SendAcked(
    std::uint8_t code, std::span<const std::uint8_t> payload) {
    return link_.SendAckedCommand(code, payload);
}

std::optional<devlink::Acknowledgement> SwitcherSession::SendAcked(std::uint8_t code,
                                                                   std::uint8_t argument) {
    return link_.SendAckedCommand(code, argument);
}

std::optional<devlink::Acknowledgement> SwitcherSession::SendAckedPosition(std::uint8_t code,
                                                                           std::uint16_t position) {
    return link_.SendAckedPosition(code, position);
}

devlink::StateRead SwitcherSession::Read() {
    return ReadAndAnnounce(false);
}

void SwitcherSession::NoteFtbToggled() {
    link_.m_switcher_all_data.FTB = devlink::FtbAfterToggle(link_.m_switcher_all_data.FTB);
}

ExchangeQueue::Added SwitcherSession::SubmitBridgeRequest(const devlink::OperatorRequest& request) {
    const ExchangeQueue::Added added = queue_.Add(request, system_.TickMs());
    if (added != ExchangeQueue::Added::kDropped && wake_up_) wake_up_();
    return added;
}

bool SwitcherSession::SubmitRepair(const devlink::OperatorRequest& request) {
    if (!queue_.AddRepair(request)) return false;
    if (wake_up_) wake_up_();
    return true;
}

void SwitcherSession::AskRead() {
    queue_.AskRead();
    if (wake_up_) wake_up_();
}

bool SwitcherSession::RunNext() {
    if (queue_.empty()) return false;
    const Exchange next = queue_.Take(host_->CalmNow(), system_.TickMs());
    if (const auto* request = std::get_if<devlink::OperatorRequest>(&next)) {
        // Nothing to send to before a switcher is chosen.
        if (has_switcher() && !host_->PerformAsOperator(*request)) Send(*request);
        return true;
    }
    if (const auto* repair = std::get_if<Repair>(&next)) {
        if (has_switcher()) Send(repair->request);
        return true;
    }
    if (std::holds_alternative<ReadAsked>(next)) {
        if (has_switcher()) {
            ReadAndAnnounce(true);
        } else {
            for (SessionObserver* observer : std::vector(observers_)) {
                observer->OnRecordRead({devlink::StateRead::kNoLink, true, false, record(), 0});
            }
        }
        return true;
    }
    return false;
}

devlink::StateRead SwitcherSession::ReadAndAnnounce(bool background) {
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
    const RecordRead read{outcome, background, record() != before, record(),
                          system_.TickMs() - start_ms};
    for (SessionObserver* observer : std::vector(observers_)) observer->OnRecordRead(read);
    return outcome;
}

void SwitcherSession::AnnounceSent(const devlink::Frame& frame, int sent) {
    // Operator requests: a control frame with no payload or a one-byte one.
    if (frame.size != devlink::kControlFrameLength &&
        frame.size != devlink::kControlFrameLength + 1) {
        return;
    }
    devlink::OperatorRequest request{frame.bytes[devlink::kCodeOffset], std::nullopt};
    if (frame.size > devlink::kControlFrameLength) {
        request.argument = frame.bytes[devlink::kPayloadOffset];
    }
    for (SessionObserver* observer : std::vector(observers_)) {
        observer->OnRequestSent(request, sent >= 0);
    }
}

void SwitcherSession::AddObserver(SessionObserver& observer) {
    observers_.push_back(&observer);
}

void SwitcherSession::RemoveObserver(SessionObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

SwitcherSession* SessionOrTrace(SwitcherSession* session) {
    if (session == nullptr) devlink::Trace("main dlg p is null ,return \n");
    return session;
}

devlink::StateRead ReadSwitcherState(SwitcherSession* session) {
    if (SessionOrTrace(session) == nullptr) return devlink::StateRead::kNoLink;
    return session->Read();
}

}  // namespace session
