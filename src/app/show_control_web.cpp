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

namespace {

const char* const kWebPort = "bridge/webPort";
const char* const kWebBind = "bridge/webBind";
const char* const kWebPin = "bridge/webPin";

}  // namespace

WebPanelSettings StoredWebPanel(const QSettings& settings) {
    WebPanelSettings web;
    const uint port = settings.value(kWebPort, 0).toUInt();
    web.port = port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
    web.bind = net::ParseIpv4(settings.value(kWebBind).toString().toStdString()).value_or(0);
    web.pin = settings.value(kWebPin).toString().toStdString();
    return web;
}

void StoreWebPanel(QSettings& settings, const WebPanelSettings& web) {
    settings.setValue(kWebPort, web.port);
    settings.setValue(
        kWebBind, web.bind == 0 ? QString() : QString::fromStdString(net::FormatIpv4(web.bind)));
    if (web.pin.empty()) {
        settings.remove(kWebPin);
        return;
    }
    settings.setValue(kWebPin, QString::fromStdString(web.pin));
    settings.sync();
    // The registry on Windows is the user's own already; this fails there.
    QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void ApplyWebPanel(const WebPanelSettings& web, bridge::BridgeOptions& options) {
    options.web_port = web.port;
    options.web_bind = web.bind;
    options.web_pin = web.pin;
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
    port->setValue(web.port != 0 ? web.port : 8080);
    auto* bind = new QLineEdit(web.bind == 0 ? QString()
                                             : QString::fromStdString(net::FormatIpv4(web.bind)));
    bind->setPlaceholderText("every IPv4 address");
    auto* pin = new QLineEdit(QString::fromStdString(web.pin));
    pin->setEchoMode(QLineEdit::Password);
    pin->setPlaceholderText("none: anyone on the network may control");
    form->addRow(enabled);
    form->addRow("TCP port", port);
    form->addRow("Listen on", bind);
    form->addRow("PIN", pin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    WebPanelSettings chosen;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        chosen.port = enabled->isChecked() ? static_cast<std::uint16_t>(port->value()) : 0;
        const QString bind_text = bind->text().trimmed();
        const auto bind_ip = net::ParseIpv4(bind_text.toStdString());
        chosen.bind = bind_ip.value_or(0);
        chosen.pin = pin->text().toStdString();
        bridge::BridgeOptions options;
        ApplyWebPanel(chosen, options);
        std::optional<std::string> problem = bridge::CheckOptions(options);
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
