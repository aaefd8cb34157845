/*
 * Connects the show-control bridges to the panel's event loop. Start opens the OSC bridge and,
 * when a web port is set, the web server; socket notifiers then turn arriving traffic into calls
 * on the bridges. Both bridges are given the same intake, and an unconfirmed take is passed back
 * out to each that is running.
 */
#include "show_control.h"

#include <cstdio>

PanelShowControl::PanelShowControl(bridge::SessionIntake& intake, bool real_sockets,
                                   const bridge::BridgeOptions& options)
    : intake_(intake),
      real_sockets_(real_sockets),
      options_(options),
      log_([this](std::string_view line) {
          // A string_view need not end in a null, so its length is passed with it.
          std::fprintf(stderr, "bridge: %.*s\n", static_cast<int>(line.size()), line.data());
          last_line_ = line;
      }),
      bridge_(intake_, options, log_) {}

PanelShowControl::~PanelShowControl() = default;

bool PanelShowControl::Start() {
    if (!bridge_.Open()) return false;
    if (real_sockets_) {
        osc_readable_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(bridge_.OscSocket()),
                                                          QSocketNotifier::Read);
        QObject::connect(osc_readable_.get(), &QSocketNotifier::activated, this,
                         [this] { PollOsc(); });
    }
    if (options_.web_port != 0) {
        web_ = std::make_unique<bridge::WebBridge>(
            intake_, web::WebOptions{options_.web_bind, options_.web_port, options_.web_pin}, log_);
        if (!web_->Open()) {
            // A non-null web_ stands for an open server: web_port() and OnUnconfirmed test nothing
            // else.
            web_.reset();
            return false;
        }
        web_wake_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(web_->WakeSocket()),
                                                      QSocketNotifier::Read);
        QObject::connect(web_wake_.get(), &QSocketNotifier::activated, this,
                         [this] { web_->CarryWaiting(); });
    }
    return true;
}

void PanelShowControl::PollOsc() {
    bridge_.OnOscReadable();
}

void PanelShowControl::OnUnconfirmed(const session::Unconfirmed& take) {
    bridge_.OnUnconfirmed(take.request);
    if (web_) web_->OnUnconfirmed(take.text);
}
