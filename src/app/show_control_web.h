// The web panel's part of the show-control settings: its TCP port (0: off,
// as it is until asked for), the address it listens on and its PIN, kept
// with QSettings beside the OSC settings, and the "Web panel..." dialog.
#pragma once

#include <QString>
#include <cstdint>

#include "bridge/bridge_options.h"

class QSettings;
class QWidget;

struct WebPanelSettings {
    std::uint16_t port = 0;  // 0: off
    std::uint32_t bind = 0;  // host order; 0 for every IPv4 address
    QString pin_verifier;    // empty: no PIN asked (pin_verifier.h)
};

WebPanelSettings StoredWebPanel(const QSettings& settings);
// Kept in the user's own settings: of the PIN only its salted, stretched
// digest, which is all the server needs to tell the right PIN. Where the
// settings are a file, only its owner may read it once a PIN is set.
void StoreWebPanel(QSettings& settings, const WebPanelSettings& web);
void ApplyWebPanel(const WebPanelSettings& web, bridge::BridgeOptions& options);

// Lets the operator change them; true when kept (stored by the caller).
bool EditWebPanel(QWidget* parent, WebPanelSettings& web);
