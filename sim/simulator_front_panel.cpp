// The simulator's front panel at work: each command line read changes the
// devices it is meant for, logged as PANEL with the STATE lines it causes.
// The work of one turn is bounded: the rest waits for the next turns.
#include <algorithm>

#include "simulator.h"

namespace sim {

// Needs front_panel_ in place once the test below passes, since FrontPanelTurn resets it after the
// input has ended.
void Simulator::ReadFrontPanel() {
    // Nothing more is read while lines wait: the FIFO holds the writer back.
    if (!panel_backlog_.empty() || front_panel_ended_) return;
    FrontPanelInput::Batch batch = front_panel_->Read();
    QueueFrontPanelLines(std::move(batch.lines));
    // The end is only noted here, as the same batch may carry the last lines. FrontPanelTurn acts
    // on it once those have run.
    front_panel_ended_ = batch.ended;
}

void Simulator::QueueFrontPanelLines(std::vector<PanelLine> lines) {
    for (PanelLine& line : lines) panel_backlog_.push_back(std::move(line));
}

// Runs the oldest lines first. Both log counters restart here, so the limit PanelLog keeps is one
// for each turn.
void Simulator::FrontPanelTurn(std::uint64_t now_ms) {
    panel_lines_logged_ = 0;
    panel_lines_held_ = 0;
    for (std::size_t i = 0; i < kMaxPanelCommandsPerTurn && !panel_backlog_.empty(); ++i) {
        const PanelLine line = std::move(panel_backlog_.front());
        panel_backlog_.pop_front();
        OnFrontPanelLine(line, now_ms);
    }
    // Written straight to the log: by the time lines are held the limit is reached, and PanelLog
    // would hold this summary back too.
    if (panel_lines_held_ != 0) {
        log_.Write("PANEL", std::to_string(panel_lines_held_) +
                                " more lines about front-panel commands not logged");
    }
    // An ended input may still have lines queued for several turns, so both must hold. Clearing
    // the flag makes the message appear once.
    if (front_panel_ended_ && panel_backlog_.empty()) {
        log_.Write("PANEL", "the command input has ended");
        front_panel_.reset();
        front_panel_ended_ = false;
    }
}

void Simulator::PanelLog(std::string_view event, const std::string& text) {
    if (panel_lines_logged_ == kMaxPanelLogLinesPerTurn) {
        ++panel_lines_held_;
        return;
    }
    ++panel_lines_logged_;
    log_.Write(event, text);
}

void Simulator::OnFrontPanelLine(const PanelLine& line, std::uint64_t now_ms) {
    // As read: the log shows its control characters escaped, once.
    const std::string shown = "\"" + std::string(line.text) + "\"";
    if (line.too_long) {
        PanelLog("PANEL", "ignored, longer than " + std::to_string(kMaxPanelLineLength) +
                              " bytes: " + shown + "...");
        return;
    }
    const ParsedPanelLine parsed = ParseFrontPanelLine(line.text);
    if (!parsed.error.empty()) {
        PanelLog("PANEL", "ignored, " + parsed.error + ": " + shown);
        return;
    }
    // A line with neither an error nor a command is passed over without a log entry.
    if (!parsed.command) return;
    const FrontPanelCommand& command = *parsed.command;
    if (command.kind == FrontPanelCommand::Kind::kDevice) {
        // An empty name stands for every device and needs no lookup. An unknown name leaves the
        // earlier choice in force.
        const bool known =
            command.device.empty() ||
            std::any_of(devices_.begin(), devices_.end(),
                        [&command](const Device& d) { return d.config.name == command.device; });
        if (!known) {
            PanelLog("PANEL", "ignored, no such device: " + shown);
            return;
        }
        front_panel_device_ = command.device;
        PanelLog("PANEL",
                 "commands now change " + (command.device.empty() ? std::string("every device")
                                                                  : "device=" + command.device));
        return;
    }
    for (Device& device : devices_) {
        if (front_panel_device_.empty() || device.config.name == front_panel_device_) {
            ApplyFrontPanel(device, command, now_ms);
        }
    }
}

void Simulator::ApplyFrontPanel(Device& device, const FrontPanelCommand& command,
                                std::uint64_t now_ms) {
    const std::string& name = device.config.name;
    PanelLog("PANEL", "device=" + name + " " + command.text);
    // A copy, because state() refers to the live record, and comparing that with itself would show
    // no change.
    const devlink::SwitcherAllData before = device.model.state();
    switch (command.kind) {
        case FrontPanelCommand::Kind::kPress: {
            // Only the note is used here: the reply kind, the value and any new address in the
            // outcome have no effect from the front panel.
            const Outcome outcome = device.model.Apply(command.press, now_ms);
            if (!outcome.note.empty()) PanelLog("NOTE", "device=" + name + " " + outcome.note);
            break;
        }
        case FrontPanelCommand::Kind::kSet:
            device.model.Set(command.field->member, command.value);
            break;
        case FrontPanelCommand::Kind::kSilent:
            // This flag lies outside the model's state, so it causes no STATE line.
            device.silent = command.silent;
            break;
        // OnFrontPanelLine handles this kind and returns before it gets here.
        case FrontPanelCommand::Kind::kDevice:
            break;
    }
    // Setting a field to the value it already has logs the PANEL line but no STATE line.
    for (const std::string& change : DescribeChanges(before, device.model.state())) {
        PanelLog("STATE", "device=" + name + " " + change);
    }
}

}  // namespace sim
