// The web panel's part of the show-control settings: its TCP port (0: off,
// as it is until asked for), the address it listens on and its PIN, kept
// with QSettings beside the OSC settings, and the "Web panel..." dialog.
#pragma once

#include <cstdint>
#include <string>

#include "bridge_options.h"

class QSettings;
class QWidget;

struct WebPanelSettings {
    std::uint16_t port = 0;  // 0: off
    std::uint32_t bind = 0;  // host order; 0 for every IPv4 address
    std::string pin;         // empty: none asked
};

WebPanelSettings StoredWebPanel(const QSettings& settings);
// Kept in the user's own settings, the PIN as given: the server compares it
// with what a page sends, so a hash would not do. Where the settings are a
// file, only its owner may read it once a PIN is in it.
void StoreWebPanel(QSettings& settings, const WebPanelSettings& web);
void ApplyWebPanel(const WebPanelSettings& web, bridge::BridgeOptions& options);

// Lets the operator change them; true when kept (stored by the caller).
bool EditWebPanel(QWidget* parent, WebPanelSettings& web);
