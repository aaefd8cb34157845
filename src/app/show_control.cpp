#include "show_control.h"

#include <cstdio>

PanelShowControl::PanelShowControl(session::SwitcherSession& session, bool real_sockets,
                                   const bridge::BridgeOptions& options)
    : real_sockets_(real_sockets), bridge_(session, options, [this](std::string_view line) {
          std::fprintf(stderr, "bridge: %.*s\n", static_cast<int>(line.size()), line.data());
          last_line_ = line;
      }) {
    tick_.setSingleShot(true);
    QObject::connect(&tick_, &QTimer::timeout, this, [this] { RunTick(); });
}

PanelShowControl::~PanelShowControl() = default;

bool PanelShowControl::Start() {
    if (!bridge_.Open()) return false;
    if (real_sockets_) {
        osc_readable_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(bridge_.OscSocket()),
                                                          QSocketNotifier::Read);
        QObject::connect(osc_readable_.get(), &QSocketNotifier::activated, this,
                         [this] { PollOsc(); });
    }
    RunTick();
    return true;
}

void PanelShowControl::PollOsc() {
    bridge_.OnOscReadable();
}

void PanelShowControl::RunTick() {
    bridge_.Tick();
    tick_.start(static_cast<int>(bridge_.MsUntilDue()));
}
