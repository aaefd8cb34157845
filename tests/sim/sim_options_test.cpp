// The simulator's command line.
#include "sim_options.h"

#include <gtest/gtest.h>

namespace {

// Feeds argument lists to sim::ParseOptions and checks the options, error or warnings that come
// back. Accepted input yields options, where warnings may still be present; refused input yields
// no options and a reason. Devices are described by comma-separated items, and some rules, such as
// those on addresses, hold between devices rather than within one.
sim::ParsedOptions Parse(std::vector<std::string_view> args) {
    return sim::ParseOptions(args);
}

TEST(SimOptions, DevicesTakeTheirItemsAndDefaults) {
    const auto parsed = Parse({"--device", "name=CAM1,ip=10.77.0.11,type=0xA5,variant=0x22",
                               "--device", "name=CAM2,ip=10.77.0.12,id=9"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& devices = parsed.options->devices;
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "CAM1");
    EXPECT_EQ(devices[0].address, 0x0A4D000Bu);
    EXPECT_EQ(devices[0].identity.dev_type, 0xA5);
    EXPECT_EQ(devices[0].identity.dev_id, 1);  // its position
    EXPECT_EQ(devices[0].identity.dev_variant, 0x22);
    EXPECT_EQ(devices[1].identity.dev_type, 0x42);
    EXPECT_EQ(devices[1].identity.dev_id, 9);
    EXPECT_EQ(devices[1].identity.dev_variant, 0x21);
}

TEST(SimOptions, TwoDevicesShareAnAddressOnlyWhenToldTo) {
    const auto parsed = Parse({"--device", "name=CAM1,ip=10.77.0.11", "--device",
                               "name=CAM2,ip=10.77.0.11,conflict=yes"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& devices = parsed.options->devices;
    ASSERT_EQ(devices.size(), 2u);
    // The flag marks the device that declared the conflict, not the one listed before it.
    EXPECT_FALSE(devices[0].address_conflict);
    EXPECT_TRUE(devices[1].address_conflict);
    EXPECT_EQ(devices[1].address, devices[0].address);
}

TEST(SimOptions, WithoutDevicesOneAnswersOnAnyAddress) {
    const auto parsed = Parse({});
    ASSERT_TRUE(parsed.options);
    ASSERT_EQ(parsed.options->devices.size(), 1u);
    // An absent address, not a zero one, stands for answering on any address.
    EXPECT_FALSE(parsed.options->devices[0].address.has_value());
    EXPECT_EQ(parsed.options->initial_state, sim::DefaultSwitcherState());
    EXPECT_EQ(parsed.options->auto_durations, sim::kDefaultAutoDurations);
    EXPECT_EQ(parsed.options->control_path, "") << "no front panel unless asked for";
}

TEST(SimOptions, FaultsStateAndTimes) {
    const auto parsed = Parse({"--silent",
                               "--delay-ms",
                               "40",
                               "--drop",
                               "0.25",
                               "--seed",
                               "9",
                               "--status",
                               "0x02",
                               "--wrong-code-first",
                               "--other-address-first",
                               "10.77.0.250",
                               "--junk",
                               "30",
                               "--auto-ms",
                               "10,20,30",
                               "--log",
                               "/tmp/x.log",
                               "--control",
                               "/tmp/x.fifo",
                               "--state",
                               "0304010003640564040600010302020580032A01020B09"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const sim::SimOptions& o = *parsed.options;
    EXPECT_TRUE(o.faults.silent);
    EXPECT_EQ(o.faults.delay_ms, 40u);
    EXPECT_DOUBLE_EQ(o.faults.drop, 0.25);
    EXPECT_EQ(o.faults.seed, 9u);
    EXPECT_EQ(o.faults.status, 2);
    EXPECT_TRUE(o.faults.wrong_code_first);
    EXPECT_EQ(o.faults.other_address, 0x0A4D00FAu);
    EXPECT_EQ(o.faults.junk, 30u);
    EXPECT_EQ(o.auto_durations, (sim::AutoDurations{10, 20, 30}));
    EXPECT_EQ(o.log_path, "/tmp/x.log");
    EXPECT_EQ(o.control_path, "/tmp/x.fifo");
    // The 46 hex digits fill the record's 23 bytes in field order: the first is 03, those at index
    // 15 and 16 are 05 and 80, and the last is 09. The horizontal position is thus 0x0580, or
    // 1408, high byte first.
    EXPECT_EQ(o.initial_state.pgmCh, 3);
    EXPECT_EQ(o.initial_state.PIP_Rect_X_H, 0x05);
    EXPECT_EQ(o.initial_state.PIP_Rect_X_L, 0x80);
    EXPECT_EQ(o.initial_state.RtdSource, 0x09);
}

TEST(SimOptions, RejectsBadInputWithAReason) {
    // Many cases sit just past a limit: 10001 junk datagrams, a status of 256, two or four
    // durations instead of three. One state string has the right 46 characters but ends in a Z.
    // With several devices an address is required from the first one too, and conflict=yes on the
    // second doesn't lift that. A lone device can't declare a conflict, and conflict=no doesn't
    // permit a shared address.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"--delay-ms"},
        {"--delay-ms", "-1"},
        {"--delay-ms", "12ms"},
        {"--junk", "10001"},
        {"--drop", "1.5"},
        {"--drop", "x"},
        {"--status", "0"},
        {"--status", "256"},
        {"--state", "0102"},
        {"--state", "0102000750083C0100000001000200028001680000070Z"},
        {"--auto-ms", "1,2"},
        {"--auto-ms", "1,2,3,4"},
        {"--other-address-first", "10.77.0"},
        {"--control"},
        {"--control", ""},
        {"--device", "name=A,ip=10.77.0.300"},
        {"--device", "name=A,colour=red"},
        {"--device", "name=A,type=0x100"},
        {"--device", "nameA"},
        {"--device", "name=A,ip=10.77.0.11", "--device", "name=B,ip=10.77.0.11"},
        {"--device", "name=A", "--device", "name=B,ip=10.77.0.12"},
        {"--device", "name=A", "--device", "name=B,ip=10.77.0.12,conflict=yes"},
        {"--device", "name=A,ip=10.77.0.11", "--device", "name=B,ip=10.77.0.11,conflict=no"},
        {"--device", "name=A,conflict=yes"},
    };
    for (const auto& args : cases) {
        // Joins the arguments for the trace, so that a failure shows which command line caused it.
        std::string joined;
        for (const auto arg : args) joined += std::string(arg) + " ";
        SCOPED_TRACE(joined);
        const auto parsed = sim::ParseOptions(args);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(SimOptions, JunkIsCappedAtTenThousand) {
    // The highest count still accepted; 10001 is among the refused cases above.
    const auto parsed = Parse({"--junk", "10000"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->faults.junk, 10'000u);
}

TEST(SimOptions, WarnsOfNamesThePanelListsMoreThanOnce) {
    struct Case {
        const char* name;
        bool warned;
    };
    // A hyphen with a letter after it brings the warning, as in "CAM-A" or "X-Y". A hyphen
    // followed by digits, as in "STUDIO-12", or by nothing, as in "X-", does not.
    for (const Case& c :
         {Case{"CAM1", false}, Case{"CAM-A", true}, Case{"A-B-C", true}, Case{"STUDIO-12", false},
          Case{"X-Y", true}, Case{"X-", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        const std::string device = std::string("name=") + c.name;
        const auto parsed = Parse({"--device", device});
        ASSERT_TRUE(parsed.options) << parsed.error;
        // A doubtful name is only warned about: the options are still returned and the device is
        // usable.
        EXPECT_EQ(!parsed.warnings.empty(), c.warned);
    }
}

TEST(SimOptions, HelpIsAsked) {
    const auto parsed = Parse({"--help"});
    // Asking for help is a successful parse with a flag set, so the caller must look at the flag
    // before using the other options.
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->help);
    EXPECT_NE(sim::HelpText().find("--other-address-first"), std::string::npos);
}

}  // namespace
