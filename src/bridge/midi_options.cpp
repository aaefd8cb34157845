/*
 * Checks the MIDI options against each other, reads the chosen map and returns either a setup or a
 * message saying what is wrong; it also lists the ports as text. MidiSetupOf refuses bad
 * combinations before MapOf touches a file, and MapOf puts the text from FileText or from a
 * built-in profile through the same ReadMidiMap. Errors travel as the string side of a variant, or
 * as FileRead's why. Option values and port names pass through TerminalSafe before they are shown.
 */
#include "midi_options.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "link/terminal_text.h"
#include "midi/midi_map_file.h"
#include "midi/profiles.h"

namespace bridge {
namespace {

namespace fs = std::filesystem;

std::string Shown(std::string_view text) {
    return "\"" + devlink::TerminalSafe(text) + "\"";
}

// The file's text, one byte past the map file's bound at most, so that the
// reader refuses a longer one; or why it cannot be read.
struct FileRead {
    std::string text;
    std::string why;
};

FileRead FileText(const std::string& name) {
    const fs::path file = fs::u8path(name);
    // The error_code form returns false rather than throwing, so a missing file gets the same
    // answer as a directory.
    std::error_code error;
    // A FIFO or a device would never end.
    if (!fs::is_regular_file(file, error)) return {{}, "is not a file that can be read"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, "cannot be read"};
    std::string text(midi::kMaxMapFileBytes + 1, '\0');
    // A file shorter than the buffer makes read set its fail state, which is expected here: gcount
    // tells how much came, so a file of 100 bytes leaves a text of 100.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return {std::move(text), {}};
}

// map_file is looked at first; MidiSetupOf has already refused a choice that names a profile as
// well.
std::variant<midi::MidiMap, std::string> MapOf(const MidiChoice& choice) {
    if (choice.map_file) {
        const std::string shown = "--midi-map " + Shown(*choice.map_file);
        const FileRead file = FileText(*choice.map_file);
        if (!file.why.empty()) return shown + " " + file.why;
        auto read = midi::ReadMidiMap(file.text);
        if (const auto* error = std::get_if<midi::MapError>(&read)) {
            return shown + ": " + midi::Describe(*error);
        }
        return std::get<midi::MidiMap>(std::move(read));
    }
    const std::string name = choice.profile.value_or(std::string(kDefaultMidiProfile));
    const midi::BuiltInProfile* profile = midi::FindBuiltInProfile(name);
    if (profile == nullptr) {
        std::string known;
        for (const midi::BuiltInProfile& built_in : midi::BuiltInProfiles()) {
            known += (known.empty() ? "" : ", ") + std::string(built_in.name);
        }
        return "--midi-profile " + Shown(name) + " is not built in (" + known + ")";
    }
    auto read = midi::ReadMidiMap(profile->text);
    if (const auto* error = std::get_if<midi::MapError>(&read)) {
        return "the built-in map " + Shown(name) + ": " + midi::Describe(*error);
    }
    return std::get<midi::MidiMap>(std::move(read));
}

}  // namespace

std::variant<std::optional<MidiSetup>, std::string> MidiSetupOf(const MidiChoice& choice) {
    if (choice.map_file && choice.profile)
        return std::string("--midi-map or --midi-profile, not both");
    const bool ports = choice.input || choice.output;
    if (!ports) {
        if (choice.map_file || choice.profile) {
            return std::string("--midi-map and --midi-profile go with --midi-in or --midi-out");
        }
        // An empty optional is the valid answer when no MIDI is asked for, distinct from the error
        // strings.
        return std::optional<MidiSetup>();
    }
    for (const auto* name : {&choice.input, &choice.output}) {
        // An empty name would later read as no port at all, since MidiPortNames marks an absent
        // port by an empty string.
        if (*name && name->value().empty()) return std::string("a MIDI port's name is empty");
    }
    auto map = MapOf(choice);
    if (auto* why = std::get_if<std::string>(&map)) return std::move(*why);
    return std::optional<MidiSetup>(
        MidiSetup{{choice.input.value_or(""), choice.output.value_or("")},
                  std::get<midi::MidiMap>(std::move(map))});
}

std::string ListedPorts(midiport::Ports& ports) {
    const midiport::PortNames names = ports.List();
    // A problem replaces the whole list, even if some names came with it.
    if (!names.problem.empty())
        return "no MIDI ports: " + devlink::TerminalSafe(names.problem) + "\n";
    std::string text;
    for (const std::string& name : names.inputs)
        text += "input: " + devlink::TerminalSafe(name) + "\n";
    for (const std::string& name : names.outputs)
        text += "output: " + devlink::TerminalSafe(name) + "\n";
    if (text.empty()) text = "no MIDI ports\n";
    return text;
}

}  // namespace bridge
