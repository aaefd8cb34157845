/*
 * Carries MIDI messages from the inbox to the show-control intake, and lamp messages from the
 * session's reads to the output. CarryWaiting applies the budget and gives each message to Carry,
 * which notes level moves in moved_ and queues a request. OnRecordRead makes lamp messages for
 * Send, which parks in held_ those for a control the hand is on; MsUntilDue and RunDue release
 * them later and write the line about drops. The input's callback touches just the inbox, so the
 * other state stays on the session's thread without a lock.
 */
#include "midi_bridge.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "link/terminal_text.h"
#include "midi/lamps.h"
#include "midi/requests.h"

namespace bridge {
namespace {

constexpr std::uint32_t kDropLineMs = 1000;
constexpr std::uint32_t kBudgetSecondMs = 1000;

// The message as the log shows it: "note 36 ch 1", "cc 7 ch 1 = 64".
std::string Shown(const midi::MidiMessage& message) {
    const std::string channel = " ch " + std::to_string(message.channel);
    const std::string value = " = " + std::to_string(message.value);
    switch (message.kind) {
        case midi::MessageKind::kNoteOn:
        case midi::MessageKind::kNoteOff:
            return "note " + std::to_string(message.number) + channel;
        case midi::MessageKind::kControlChange:
            return "cc " + std::to_string(message.number) + channel + value;
        case midi::MessageKind::kProgramChange:
            return "program " + std::to_string(message.number) + channel;
        case midi::MessageKind::kPitchBend:
            return "pitch-bend" + channel + value;
    }
    return {};
}

ShowRequest RequestOf(const midi::MidiRequest& asked, const midi::MidiMessage& message,
                      const std::string& from) {
    std::vector<std::string> words{asked.word};
    words.insert(words.end(), asked.arguments.begin(), asked.arguments.end());
    ShowRequest request = RequestOfWords(words, from);
    request.origin = Origin::kMidi;
    request.shown = Shown(message);
    return request;
}

void Add(std::string& line, std::uint64_t count, const std::string& what) {
    if (count == 0) return;
    line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

}  // namespace

// from_ is built from the member names_, as the parameter has been moved from by then; this relies
// on names_ being declared before from_.
MidiBridge::MidiBridge(SessionIntake& intake, midi::MidiMap map, midiport::Ports& ports,
                       MidiPortNames names, BridgeLog log, std::function<void()> wake)
    : session_(intake.session()),
      intake_(intake.intake()),
      map_(std::move(map)),
      ports_(ports),
      names_(std::move(names)),
      from_("midi " + devlink::TerminalSafe(names_.input.empty() ? names_.output : names_.input)),
      log_(BoundedLog(std::move(log))),
      inbox_(std::move(wake)) {
    session_.AddObserver(*this);
}

MidiBridge::~MidiBridge() {
    // The input goes first, so that no push arrives while the rest is taken down. Withdraw comes
    // while the members still exist, because the queued answers capture this. The inbox's last
    // count is then added, and kNo writes the line without waiting for the pause.
    input_.reset();
    intake_.Withdraw(this);
    session_.RemoveObserver(*this);
    dropped_.inbox += inbox_.Take().dropped;
    LogDropped(Wait::kNo);
}

bool MidiBridge::Open() {
    if (!names_.input.empty()) {
        auto opened = ports_.OpenInput(
            names_.input, [this](std::span<const std::uint8_t> bytes) { inbox_.Push(bytes); });
        if (auto* why = std::get_if<std::string>(&opened)) {
            log_("the MIDI input cannot be opened: " + devlink::TerminalSafe(*why));
            return false;
        }
        input_ = std::move(std::get<std::unique_ptr<midiport::Input>>(opened));
    }
    if (!names_.output.empty()) {
        auto opened = ports_.OpenOutput(names_.output);
        if (auto* why = std::get_if<std::string>(&opened)) {
            // Closes the input opened above, so that a failed Open leaves neither port open.
            input_.reset();
            log_("the MIDI output cannot be opened: " + devlink::TerminalSafe(*why));
            return false;
        }
        output_ = std::move(std::get<std::unique_ptr<midiport::Output>>(opened));
    }
    log_(from_ + ": map " + devlink::TerminalSafe(map_.name) +
         (input_ ? ", input open" : ", no input") + (output_ ? ", output open" : ", no output"));
    return true;
}

void MidiBridge::CarryWaiting() {
    midiport::MessageInbox::Taken taken = inbox_.Take();
    dropped_.inbox += taken.dropped;
    const std::uint32_t now = session_.system().TickMs();
    // Unsigned subtraction stays right when the tick count wraps. A new window starts with the
    // first call at least 1000 ms after the last start: of 250 messages within one window, 200 are
    // carried and 50 counted as over budget.
    if (now - second_start_ms_ >= kBudgetSecondMs) {
        second_start_ms_ = now;
        taken_this_second_ = 0;
    }
    for (const midiport::MidiMessage& message : taken.messages) {
        if (taken_this_second_ >= kMidiMessagesPerSecond) {
            ++dropped_.over_budget;
            continue;
        }
        // Counted before decoding, so messages that Carry ignores use up the budget too.
        ++taken_this_second_;
        Carry(message, now);
    }
    if (dropped_.total() > 0) timing_.DueSooner();
}

void MidiBridge::Carry(const midiport::MidiMessage& bytes, std::uint32_t now) {
    const std::optional<midi::MidiMessage> message = midi::DecodeMidi(bytes.view());
    if (!message) return;
    const midi::ControlAddress address = midi::AddressOf(*message);
    const std::optional<midi::MidiRequest> asked = midi::RequestOf(map_, *message);
    // Noted even when the message asks for nothing, as the hand is on the control all the same.
    if (IsLevelControl(address)) moved_[address] = {now, asked};
    if (!asked) return;
    intake_.Take(
        RequestOf(*asked, *message, from_),
        [this](const IntakeAnswer& answer) {
            if (answer.status == 503) ++dropped_.not_queued;
        },
        this);
}

bool MidiBridge::IsLevelControl(const midi::ControlAddress& address) const {
    // A control whose bound request has no value_at never gets into moved_, so Send passes its
    // messages on at once.
    const midi::Binding* binding = map_.Find(address);
    return binding != nullptr && binding->request && binding->request->value_at.has_value();
}

bool MidiBridge::HandOn(const midi::ControlAddress& address, std::uint32_t now) const {
    const auto moved = moved_.find(address);
    // A move at 1000 ms counts as the hand being on until 1499; at 1500 it is off.
    return moved != moved_.end() && now - moved->second.ms < kHandOnMs;
}

void MidiBridge::Send(const midi::MidiMessage& message, std::uint32_t now) {
    const midi::ControlAddress address = midi::AddressOf(message);
    if (HandOn(address, now)) {
        // One message is kept for each control: a newer level replaces the waiting one, so just
        // the latest can go out.
        held_[address] = message;
        return;
    }
    // Clears an older level still waiting, which would otherwise go out after this newer one and
    // undo it.
    held_.erase(address);
    if (!output_) return;
    if (!output_->Send(midi::EncodeMidi(message))) ++dropped_.not_sent;
}

void MidiBridge::OnRecordRead(const session::RecordRead& read) {
    if (read.outcome != devlink::StateRead::kTaken) return;
    const std::uint32_t now = session_.system().TickMs();
    // The first record gives the full set of lamps, later ones just the changes from lamps_of_,
    // which is therefore replaced only after the comparison. A message held back is not made again
    // by the next comparison if the record stays the same, so held_ has to keep it.
    const std::vector<midi::MidiMessage> lamps =
        lamps_of_ ? midi::LampChanges(map_, *lamps_of_, read.record)
                  : midi::Lamps(map_, read.record);
    lamps_of_ = read.record;
    for (const midi::MidiMessage& lamp : lamps) Send(lamp, now);
    if (!held_.empty()) timing_.DueSooner();
}

std::optional<std::uint32_t> MidiBridge::MsUntilDue() {
    const std::uint32_t now = session_.system().TickMs();
    std::optional<std::uint32_t> due;
    const auto sooner = [&due](std::uint32_t ms) { due = std::min(due.value_or(ms), ms); };
    for (const auto& [address, message] : held_) {
        const auto moved = moved_.find(address);
        // With a move at 1000 and now at 1200, gone is 200 and the wait is 300 ms.
        const std::uint32_t gone = moved == moved_.end() ? kHandOnMs : now - moved->second.ms;
        sooner(gone >= kHandOnMs ? 0 : kHandOnMs - gone);
    }
    if (dropped_.total() > 0) {
        // No line written yet counts as a pause already over, so the first one is due at once.
        const std::uint32_t gone = last_drop_line_ms_ ? now - *last_drop_line_ms_ : kDropLineMs;
        sooner(gone >= kDropLineMs ? 0 : kDropLineMs - gone);
    }
    return due;
}

void MidiBridge::RunDue() {
    const std::uint32_t now = session_.system().TickMs();
    // Collected here and sent after the loop, because Send erases from held_ and would invalidate
    // the iterator in use.
    std::vector<midi::MidiMessage> due;
    for (const auto& [address, message] : held_) {
        if (HandOn(address, now)) continue;
        // A level that asks what the hand last asked is where the hand left
        // the control: it shows it already (the scalings round alike).
        const auto moved = moved_.find(address);
        if (moved == moved_.end() || midi::RequestOf(map_, message) != moved->second.asked) {
            due.push_back(message);
        }
    }
    // Takes out the levels to be sent and the unneeded ones alike. Using the same now as the loop
    // makes both pick the same entries, so none is lost between them.
    std::erase_if(held_, [&](const auto& held) { return !HandOn(held.first, now); });
    for (const midi::MidiMessage& message : due) Send(message, now);
    LogDropped(Wait::kForTheLinesPause);
}

void MidiBridge::LogDropped(Wait wait) {
    if (dropped_.total() == 0) return;
    const std::uint32_t now = session_.system().TickMs();
    if (wait == Wait::kForTheLinesPause && last_drop_line_ms_ &&
        now - *last_drop_line_ms_ < kDropLineMs) {
        return;
    }
    std::string line;
    Add(line, dropped_.over_budget,
        "messages dropped (over " + std::to_string(kMidiMessagesPerSecond) + " a second)");
    Add(line, dropped_.inbox,
        "messages dropped (" + std::to_string(midiport::MessageInbox::kCapacity) +
            " waiting already)");
    Add(line, dropped_.not_queued, "requests not taken (too many waiting, or no switcher)");
    Add(line, dropped_.not_sent, "lamp messages not sent");
    log_(from_ + ": " + line);
    dropped_ = {};
    last_drop_line_ms_ = now;
}

}  // namespace bridge
