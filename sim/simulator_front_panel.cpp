// The simulator's front panel at work: each command line read changes the
// devices it is meant for, logged as PANEL with the STATE lines it causes.
#include <algorithm>

#include "simulator.h"

namespace sim {

void Simulator::ReadFrontPanel(std::uint64_t now_ms) {
    FrontPanelInput::Batch batch = front_panel_->Read();
    for (const PanelLine& line : batch.lines) OnFrontPanelLine(line, now_ms);
    if (batch.ended) {
        log_.Write("PANEL", "the command input has ended");
        front_panel_.reset();
    }
}

void Simulator::OnFrontPanelLine(const PanelLine& line, std::uint64_t now_ms) {
    // As read: the log shows its control characters escaped, once.
    const std::string shown = "\"" + std::string(line.text) + "\"";
    if (line.too_long) {
        log_.Write("PANEL", "ignored, longer than " + std::to_string(kMaxPanelLineLength) +
                                " bytes: " + shown + "...");
        return;
    }
    const ParsedPanelLine parsed = ParseFrontPanelLine(line.text);
    if (!parsed.error.empty()) {
        log_.Write("PANEL", "ignored, " + parsed.error + ": " + shown);
        return;
    }
    if (!parsed.command) return;
    const FrontPanelCommand& command = *parsed.command;
    if (command.kind == FrontPanelCommand::Kind::kDevice) {
        const bool known =
            command.device.empty() ||
            std::any_of(devices_.begin(), devices_.end(),
                        [&command](const Device& d) { return d.config.name == command.device; });
        if (!known) {
            log_.Write("PANEL", "ignored, no such device: " + shown);
            return;
        }
        front_panel_device_ = command.device;
        log_.Write("PANEL",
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
    log_.Write("PANEL", "device=" + name + " " + command.text);
    const devlink::SwitcherAllData before = device.model.state();
    switch (command.kind) {
        case FrontPanelCommand::Kind::kPress: {
            const Outcome outcome = device.model.Apply(command.press, now_ms);
            if (!outcome.note.empty()) log_.Write("NOTE", "device=" + name + " " + outcome.note);
            break;
        }
        case FrontPanelCommand::Kind::kSet:
            device.model.Set(command.field->member, command.value);
            break;
        case FrontPanelCommand::Kind::kSilent:
            device.silent = command.silent;
            break;
        case FrontPanelCommand::Kind::kDevice:
            break;
    }
    LogChanges(device, before);
}

}  // namespace sim
