/*
 * Turns the stored show-control settings into bridge options and lets the operator edit them.
 * StoredOptions reads leniently, so that the dialog can open on settings that are no longer
 * usable; StoredShowControl adds the check and gives nothing when it finds a problem.
 * EditShowControl puts what was typed through the same parser and check, and writes to QSettings
 * only after the dialog was accepted. The web panel's share is read, edited and stored by the
 * functions of show_control_web.h.
 */
#include "show_control_settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStringList>

#include "show_control_web.h"

namespace {

// The reader and the dialog share these keys. A renamed key would leave the operator's stored
// value unread and bring back the default.
const char* const kEnabled = "bridge/enabled";
const char* const kOscPort = "bridge/oscPort";
const char* const kFeedback = "bridge/feedback";
const char* const kTally = "bridge/tsl";

// "A.B.C.D:PORT" entries separated by blanks or commas; nothing when one of
// them is no such target.
std::optional<std::vector<net::Endpoint>> ParseTargets(const QString& text) {
    std::vector<net::Endpoint> targets;
    for (const QString& entry : text.split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts)) {
        const auto target = bridge::ParseTarget(entry.toStdString());
        // One bad entry rejects the whole text, so a typing error is reported and not quietly left
        // out.
        if (!target) return std::nullopt;
        targets.push_back(*target);
    }
    return targets;
}

QString FormatTargets(const std::vector<net::Endpoint>& targets) {
    QStringList entries;
    for (const net::Endpoint& target : targets) {
        entries << QString::fromStdString(bridge::FormatEndpoint(target));
    }
    // Joined by a blank, which ParseTargets splits at again.
    return entries.join(' ');
}

bridge::BridgeOptions StoredOptions(const QSettings& settings) {
    bridge::BridgeOptions options;
    options.osc_port =
        static_cast<std::uint16_t>(settings.value(kOscPort, bridge::kDefaultOscPort).toUInt());
    // A stored text that does not parse counts as no targets here; the dialog then shows an empty
    // field.
    options.feedback =
        ParseTargets(settings.value(kFeedback).toString()).value_or(std::vector<net::Endpoint>{});
    options.tsl =
        ParseTargets(settings.value(kTally).toString()).value_or(std::vector<net::Endpoint>{});
    ApplyWebPanel(StoredWebPanel(settings), options);
    return options;
}

}  // namespace

std::optional<bridge::BridgeOptions> StoredShowControl() {
    const QSettings settings;
    if (!settings.value(kEnabled, false).toBool()) return std::nullopt;
    const bridge::BridgeOptions options = StoredOptions(settings);
    // CheckOptions returns a text when something is wrong, so a value here means the settings
    // cannot be used.
    if (bridge::CheckOptions(options)) return std::nullopt;
    return options;
}

bool EditShowControl(QWidget* parent) {
    QSettings settings;
    const bridge::BridgeOptions stored = StoredOptions(settings);

    QDialog dialog(parent);
    dialog.setWindowTitle("Show control");
    auto* form = new QFormLayout(&dialog);
    auto* enabled = new QCheckBox("Take OSC commands, send OSC feedback and TSL tally");
    enabled->setChecked(settings.value(kEnabled, false).toBool());
    auto* port = new QSpinBox;
    // The range keeps the value within 16 bits, so the cast on OK loses nothing.
    port->setRange(1, 65535);
    port->setValue(stored.osc_port);
    auto* feedback = new QLineEdit(FormatTargets(stored.feedback));
    feedback->setPlaceholderText("e.g. 10.0.0.5:12321 (blank-separated)");
    auto* tally = new QLineEdit(FormatTargets(stored.tsl));
    tally->setPlaceholderText("e.g. 10.0.0.9:8900");
    // Adding the widgets to the form makes the dialog their parent, and they are destroyed with
    // it.
    form->addRow(enabled);
    form->addRow("OSC port", port);
    form->addRow("OSC feedback to", feedback);
    form->addRow("TSL tally to", tally);
    // A working copy. The web panel's own dialog changes only this, so cancelling the outer dialog
    // drops those changes too, even if the inner one was accepted.
    WebPanelSettings web = StoredWebPanel(settings);
    auto* web_button = new QPushButton("Web panel...");
    QObject::connect(web_button, &QPushButton::clicked, &dialog,
                     [&dialog, &web] { EditWebPanel(&dialog, web); });
    form->addRow(web_button);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Capturing the locals by reference works because exec below returns before they go out of
    // scope.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const auto feedback_targets = ParseTargets(feedback->text());
        const auto tally_targets = ParseTargets(tally->text());
        bridge::BridgeOptions options;
        options.osc_port = static_cast<std::uint16_t>(port->value());
        options.feedback = feedback_targets.value_or(std::vector<net::Endpoint>{});
        options.tsl = tally_targets.value_or(std::vector<net::Endpoint>{});
        ApplyWebPanel(web, options);
        std::optional<std::string> problem;
        // Tested first, because a list that failed to parse has been replaced by an empty one in
        // options, and CheckOptions could not tell.
        if (!feedback_targets || !tally_targets) {
            problem = "Targets are written A.B.C.D:PORT, separated by blanks.";
        } else {
            // Checked whether or not show control is ticked, so settings kept while it is off are
            // held to the same rules.
            problem = bridge::CheckOptions(options);
        }
        if (problem) {
            QMessageBox::warning(&dialog, "Show control", QString::fromStdString(*problem));
            // Without accept the dialog stays open, with everything typed still in it.
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    settings.setValue(kEnabled, enabled->isChecked());
    settings.setValue(kOscPort, port->value());
    // Kept as typed apart from its blanks, which are trimmed at the ends and reduced to one in
    // between.
    settings.setValue(kFeedback, feedback->text().simplified());
    settings.setValue(kTally, tally->text().simplified());
    StoreWebPanel(settings, web);
    return true;
}
