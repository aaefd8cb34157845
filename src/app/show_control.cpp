#include "show_control.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "panel_read.h"

namespace {

constexpr int kRetryMs = 5;

void LogLine(std::string_view line) {
    std::fprintf(stderr, "bridge: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

PanelShowControl::PanelShowControl(devlink::DeviceLink& link, EventLoopSystem& system,
                                   FollowTarget& target, const bridge::BridgeOptions& options)
    : link_(link), system_(system), target_(target), bridge_(system, *this, options, LogLine) {
    tick_.setSingleShot(true);
    QObject::connect(&tick_, &QTimer::timeout, this, [this] { RunTick(); });
}

PanelShowControl::~PanelShowControl() = default;

bool PanelShowControl::Start() {
    if (!bridge_.Open()) return false;
    if (system_.real_sockets()) {
        osc_readable_ =
            std::make_unique<QSocketNotifier>(bridge_.OscSocket(), QSocketNotifier::Read);
        QObject::connect(osc_readable_.get(), &QSocketNotifier::activated, this,
                         [this] { PollOsc(); });
    }
    RunTick();
    return true;
}

void PanelShowControl::PollOsc() {
    bridge_.OnOscReadable();
    Drain();
}

void PanelShowControl::RunTick() {
    bridge_.Tick();
    Drain();
    tick_.start(static_cast<int>(bridge_.MsUntilDue()));
}

void PanelShowControl::SendRequest(const devlink::OperatorRequest& request) {
    waiting_.push_back(request);
}

void PanelShowControl::ReadState() {
    waiting_.push_back(ReadAsked{});
}

void PanelShowControl::Drain() {
    if (draining_ || waiting_.empty()) return;
    const QWidget* modal = QApplication::activeModalWidget();
    VA_ZERIDIVE_6284* panel = target_.FollowedPanel();
    if (system_.input().holding() ||
        (modal != nullptr && panel != nullptr && modal != panel->window())) {
        QTimer::singleShot(kRetryMs, this, [this] { Drain(); });
        return;
    }
    draining_ = true;
    while (!waiting_.empty() && !system_.input().holding()) {
        const Exchange next = waiting_.front();
        waiting_.pop_front();
        panel = target_.FollowedPanel();
        if (panel == nullptr || link_.m_device_index < 0) {
            // No switcher chosen yet: nothing to send to, nothing to learn.
            if (std::holds_alternative<ReadAsked>(next)) {
                bridge_.OnStateRead(devlink::StateRead::kNoLink, link_.m_switcher_all_data);
            }
            continue;
        }
        if (const auto* request = std::get_if<devlink::OperatorRequest>(&next)) {
            const int sent = request->argument
                                 ? link_.SendCommand(request->code, *request->argument)
                                 : link_.SendCommand(request->code);
            bridge_.OnCommandSent(*request, sent >= 0);
            continue;
        }
        // The same read as following's, at the same quiet moments.
        if (!QuietForRead(*panel, system_)) {
            waiting_.push_front(next);
            break;
        }
        const devlink::StateRead read = ReadIntoPanel(link_, system_, *panel);
        bridge_.OnStateRead(read, link_.m_switcher_all_data);
    }
    draining_ = false;
    if (!waiting_.empty()) QTimer::singleShot(kRetryMs, this, [this] { Drain(); });
}
