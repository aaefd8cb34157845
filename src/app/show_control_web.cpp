/*
 * Reads, edits and stores the web panel's settings and puts them into the bridge's options. Zero
 * has a meaning in two fields: port 0 is a panel switched off, and bind 0 is every IPv4 address. A
 * typed PIN becomes a verifier in EditWebPanel, and the bridge receives only a function that tests
 * a PIN against it. EditWebPanel changes the caller's struct alone; nothing reaches QSettings
 * until StoreWebPanel is called.
 */
#include "show_control_web.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>

#include "net/ipv4_text.h"
#include "pin_verifier.h"

namespace {

const char* const kWebPort = "bridge/webPort";
const char* const kWebBind = "bridge/webBind";
const char* const kWebPinVerifier = "bridge/webPinVerifier";

}  // namespace

WebPanelSettings StoredWebPanel(const QSettings& settings) {
    WebPanelSettings web;
    const uint port = settings.value(kWebPort, 0).toUInt();
    // Checked before the cast, which would turn 65537 into port 1. A number out of range switches
    // the panel off instead.
    web.port = port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
    web.bind = net::ParseIpv4(settings.value(kWebBind).toString().toStdString()).value_or(0);
    web.pin_verifier = settings.value(kWebPinVerifier).toString();
    return web;
}

void StoreWebPanel(QSettings& settings, const WebPanelSettings& web) {
    settings.setValue(kWebPort, web.port);
    // Address 0 is stored as empty text, the form in which the dialog shows it too.
    settings.setValue(
        kWebBind, web.bind == 0 ? QString() : QString::fromStdString(net::FormatIpv4(web.bind)));
    if (web.pin_verifier.isEmpty()) {
        // Removed, not just left alone, or the PIN that was turned off would be asked for again at
        // the next load.
        settings.remove(kWebPinVerifier);
        return;
    }
    settings.setValue(kWebPinVerifier, web.pin_verifier);
    // Writes the settings out now, so that the file exists with its new content when its
    // permissions are set.
    settings.sync();
    // The registry on Windows is the user's own already; this fails there.
    QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void ApplyWebPanel(const WebPanelSettings& web, bridge::BridgeOptions& options) {
    options.web_port = web.port;
    options.web_bind = web.bind;
    // Cleared first, so that a test already in options does not stay when no PIN is set.
    options.web_pin = {};
    if (!web.pin_verifier.isEmpty()) {
        // The function holds its own copy of the verifier and may outlive web.
        options.web_pin = [verifier = web.pin_verifier](std::string_view given) {
            return PinMatches(verifier, given);
        };
    }
}

bool EditWebPanel(QWidget* parent, WebPanelSettings& web) {
    QDialog dialog(parent);
    dialog.setWindowTitle("Web panel");
    auto* form = new QFormLayout(&dialog);
    auto* enabled =
        new QCheckBox("Serve the web panel, tally pages and API while show control is on");
    enabled->setChecked(web.port != 0);
    auto* port = new QSpinBox;
    port->setRange(1, 65535);
    // A panel that is off has port 0, which the range would raise to 1, so 8080 is offered
    // instead. The port used before switching off is not remembered.
    port->setValue(web.port != 0 ? web.port : 8080);
    auto* bind = new QLineEdit(web.bind == 0 ? QString()
                                             : QString::fromStdString(net::FormatIpv4(web.bind)));
    bind->setPlaceholderText("every IPv4 address");
    // The PIN itself is not kept, so it is never shown: a new one replaces
    // it, a blank field keeps it.
    auto* ask_pin = new QCheckBox("Ask for a PIN (without one, anyone on the network may control)");
    ask_pin->setChecked(!web.pin_verifier.isEmpty());
    auto* pin = new QLineEdit;
    pin->setEchoMode(QLineEdit::Password);
    pin->setPlaceholderText(web.pin_verifier.isEmpty() ? "letters and digits"
                                                       : "blank: keep the PIN set");
    form->addRow(enabled);
    form->addRow("TCP port", port);
    form->addRow("Listen on", bind);
    form->addRow(ask_pin);
    form->addRow("PIN", pin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    // Collects the result apart from web, so cancelling leaves the caller's settings as they were.
    // A press of OK that gets as far as accept has set all three fields.
    WebPanelSettings chosen;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        chosen.port = enabled->isChecked() ? static_cast<std::uint16_t>(port->value()) : 0;
        const QString bind_text = bind->text().trimmed();
        const auto bind_ip = net::ParseIpv4(bind_text.toStdString());
        chosen.bind = bind_ip.value_or(0);
        const std::string typed = pin->text().toStdString();
        std::optional<std::string> problem;
        // The unticked box outweighs the field: a PIN typed there is ignored and the old verifier
        // dropped.
        if (!ask_pin->isChecked()) {
            chosen.pin_verifier.clear();
        } else if (!typed.empty()) {
            problem = bridge::CheckWebPin(typed);
            // Made only from a PIN that passed the check, since stretching it takes kPinIterations
            // rounds.
            if (!problem) chosen.pin_verifier = MakePinVerifier(typed);
        } else if (web.pin_verifier.isEmpty()) {
            problem = "Type the PIN to ask for.";
        } else {
            chosen.pin_verifier = web.pin_verifier;
        }
        // An empty field is allowed and means every address. Other text must parse, or a typing
        // error would become 0 and open the panel on every address. This message replaces one
        // about the PIN, so the operator sees one problem at a time.
        if (!bind_text.isEmpty() && !bind_ip) problem = "Listen on an IPv4 address: A.B.C.D.";
        if (problem) {
            QMessageBox::warning(&dialog, "Web panel", QString::fromStdString(*problem));
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    web = chosen;
    return true;
}
