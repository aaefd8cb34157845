// vaz-ctl serve's MIDI options: off unless a port is named, the built-in
// maps by name, a map file read strictly (its line and reason), and the
// ports listed terminal-safe.
#include "bridge/midi_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include "midiport/fake_ports.h"

namespace {

namespace fs = std::filesystem;

// A map file of the test's own, removed at the end.
class MapFile {
  public:
    // The object's own address goes into the file name, so two of these alive at once in one
    // process cannot share a path.
    explicit MapFile(const std::string& text)
        : path_(fs::temp_directory_path() /
                ("vaz-midi-map-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                 ".json")) {
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the code under test opens it. Binary mode keeps each \n as one byte on
        // every platform.
        std::ofstream(path_, std::ios::binary) << text;
    }
    // The path overload throws on a real file system error but only returns false when the file is
    // already gone.
    ~MapFile() { fs::remove(path_); }
    std::string name() const { return path_.string(); }

  private:
    fs::path path_;
};

// At most one of map_name and refused is set in a row. Both null means that the choice is taken
// and MIDI stays off.
struct OptionsCase {
    // GoogleTest takes this as the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The rows fill this by position: input port, output port, map file, built-in profile. An
    // empty pair of braces leaves a place unset, which is not the same as "": an empty port name
    // counts as given and is refused.
    bridge::MidiChoice choice;
    // The map's name when the setup is made; null when off.
    const char* map_name;
    // Words of the complaint when refused; null when taken.
    const char* refused;
};

class MidiOptions : public testing::TestWithParam<OptionsCase> {};

// The result has three outcomes in one variant: a string is the complaint, an empty optional is
// MIDI off, and a filled optional is the setup. The branches below take them in that order.
TEST_P(MidiOptions, AreTakenOrRefused) {
    const OptionsCase& c = GetParam();
    const auto setup = bridge::MidiSetupOf(c.choice);
    if (c.refused != nullptr) {
        ASSERT_TRUE(std::holds_alternative<std::string>(setup));
        // Only some words of the complaint are looked for, so its wording can grow around them
        // without breaking the row.
        EXPECT_NE(std::get<std::string>(setup).find(c.refused), std::string::npos)
            << std::get<std::string>(setup);
        // Going on would read the optional out of a variant that holds a string, and std::get
        // would throw.
        return;
    }
    // The streamed std::get runs only when the assertion fails, which is when the variant holds
    // the complaint.
    ASSERT_TRUE((std::holds_alternative<std::optional<bridge::MidiSetup>>(setup)))
        << std::get<std::string>(setup);
    const auto& taken = std::get<std::optional<bridge::MidiSetup>>(setup);
    if (c.map_name == nullptr) {
        EXPECT_FALSE(taken.has_value()) << "no port, no MIDI";
        return;
    }
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->map.name, c.map_name);
    // A port left out comes through as an empty string: for the output alone, input is expected to
    // be "" and output "Lamps".
    EXPECT_EQ(taken->ports.input, c.choice.input.value_or(""));
    EXPECT_EQ(taken->ports.output, c.choice.output.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MidiOptions,
    testing::Values(
        OptionsCase{"none_is_off", {}, nullptr, nullptr},
        OptionsCase{
            "an_input_takes_the_default_map", {"Pads", {}, {}, {}}, "Any controller", nullptr},
        OptionsCase{"an_output_alone_too", {{}, "Lamps", {}, {}}, "Any controller", nullptr},
        OptionsCase{"a_profile_by_name",
                    {"X-TOUCH", "X-TOUCH", {}, "xtouch-mini"},
                    "X-Touch Mini (standard mode)",
                    nullptr},
        OptionsCase{"a_profile_not_built_in", {"Pads", {}, {}, "nope"}, nullptr, "is not built in"},
        OptionsCase{"a_map_without_a_port",
                    {{}, {}, {}, "default"},
                    nullptr,
                    "go with --midi-in or --midi-out"},
        OptionsCase{
            "a_file_and_a_profile", {"Pads", {}, "map.json", "default"}, nullptr, "not both"},
        OptionsCase{"an_empty_port_name", {"", {}, {}, {}}, nullptr, "is empty"},
        OptionsCase{"a_folder_for_a_map",
                    {"Pads", {}, ".", {}},
                    nullptr,
                    "is not a file that can be read"}),
    [](const testing::TestParamInfo<OptionsCase>& param) { return param.param.name; });

TEST(MidiMapFile, IsReadStrictlyWithItsLineAndReason) {
    const MapFile file(
        "{\"version\": 1, \"name\": \"Mine\", \"bindings\": [\n"
        "  {\"note\": 36, \"channel\": 17, \"pgm\": \"3\"}\n"
        "]}\n");
    const auto setup = bridge::MidiSetupOf({"Pads", {}, file.name(), {}});
    ASSERT_TRUE(std::holds_alternative<std::string>(setup));
    const std::string& why = std::get<std::string>(setup);
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
    EXPECT_NE(why.find("channel"), std::string::npos) << why;
}

TEST(MidiMapFile, AGoodOneIsTaken) {
    const MapFile file(
        "{\"version\": 1, \"name\": \"Mine\", \"bindings\": [\n"
        "  {\"note\": 36, \"channel\": 1, \"pgm\": \"3\"}\n"
        "]}\n");
    const auto setup = bridge::MidiSetupOf({"Pads", {}, file.name(), {}});
    ASSERT_TRUE((std::holds_alternative<std::optional<bridge::MidiSetup>>(setup)))
        << std::get<std::string>(setup);
    const auto& taken = std::get<std::optional<bridge::MidiSetup>>(setup);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->map.name, "Mine");
    // The name alone would not show that the binding itself was read.
    EXPECT_EQ(taken->map.bindings.size(), 1u);
}

TEST(MidiMapFile, ALongerOneIsRefusedUnread) {
    // This is 204800 blanks, which would fail as JSON too. The words "longer than" are what show
    // that the length refused it and not the parser.
    const MapFile file(std::string(200 * 1024, ' '));
    const auto setup = bridge::MidiSetupOf({"Pads", {}, file.name(), {}});
    ASSERT_TRUE(std::holds_alternative<std::string>(setup));
    EXPECT_NE(std::get<std::string>(setup).find("longer than"), std::string::npos)
        << std::get<std::string>(setup);
}

TEST(MidiPortsListed, AreTerminalSafe) {
    // The escape byte must come out as the four visible characters \x1b, so that it cannot clear
    // the screen, and the newline as \x0a, so that a port name cannot start a line of its own in
    // the list.
    midiport::FakePorts ports({{"Pads\x1b[2J"}, {"Lamps\nout"}, {}});
    EXPECT_EQ(bridge::ListedPorts(ports), "input: Pads\\x1b[2J\noutput: Lamps\\x0aout\n");
    // The third place is the reason why there are no ports. It is added after a colon when there
    // is one, and left out with its colon when it is empty, as in the last case.
    ports.ports = {{}, {}, "no MIDI system answers"};
    EXPECT_EQ(bridge::ListedPorts(ports), "no MIDI ports: no MIDI system answers\n");
    ports.ports = {};
    EXPECT_EQ(bridge::ListedPorts(ports), "no MIDI ports\n");
}

}  // namespace
