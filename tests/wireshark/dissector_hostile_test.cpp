// The dissector over what anyone on the LAN could send, and over captures
// cut by their snap length: a seeded set of random and mutated datagrams,
// the all-"-" giant search answer and cut frames, through tshark with bounded
// memory and time. No Lua error, and every cut frame marked as cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <regex>

#include "link/command_catalogue.h"
#include "link/frame.h"
#include "link_harness.h"
#include "pcap_file.h"
#include "tshark_fields.h"

namespace wireshark_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Addresses are plain host-order numbers. The top byte comes first on the wire, so 0x0A4D0001 is
// written as 0A 4D 00 01.
constexpr std::uint32_t kPanelAddress = 0x0A4D0001;   // 10.77.0.1
constexpr std::uint32_t kDeviceAddress = 0x0A4D000B;  // 10.77.0.11
constexpr std::uint16_t kPort = 7000;
// A fixed seed makes each run of the same build send the same datagrams, so a failing frame number
// can be looked up again.
constexpr std::uint32_t kSeed = 6284;
constexpr int kRandomCount = 200;
constexpr int kMutatedCount = 200;
constexpr std::size_t kMaxRandomLength = 300;
// Large, yet within the 16-bit length fields: with 8 bytes of UDP and 20 of IPv4 header the total
// is 60,028.
constexpr std::size_t kGiantLength = 60'000;

Bytes FromFrame(const devlink::Frame& frame) {
    return {frame.view().begin(), frame.view().end()};
}

// Well-formed frames of every kind the dissector decodes.
std::vector<Bytes> SoundFrames() {
    devlink::DeviceRecord device;
    device.devType = 0x42;
    device.devId = 7;
    std::vector<Bytes> frames;
    // The search and set-IP commands are matched by code before the length tests, because they
    // have builders of their own. The other commands pick a builder by their catalogue length, and
    // each remaining length gets a request without a value.
    for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
        if (command.code == devlink::CMD_SEARCH) {
            frames.push_back(FromFrame(devlink::BuildSearchRequest(net::LocalDateTime{})));
        } else if (command.code == devlink::CMD_SET_IP) {
            frames.push_back(FromFrame(devlink::BuildSetIpRequest(
                device, std::array<std::uint8_t, devlink::kSetIpPayloadLength>{10, 0, 0, 7})));
        } else if (command.length == 22) {
            frames.push_back(FromFrame(devlink::BuildPositionRequest(device, command.code, 640)));
        } else if (command.length == 21) {
            frames.push_back(FromFrame(devlink::BuildRequest(device, command.code, 1)));
        } else {
            frames.push_back(FromFrame(devlink::BuildRequest(device, command.code)));
        }
        // An acknowledged command adds its reply as a second frame, so the list is longer than the
        // catalogue and its indices do not follow it.
        if (command.exchange == devlink::Exchange::kAcked) {
            frames.push_back(testing_support::AckDatagram(command.code, 0, 0x80, 0x02));
        }
    }
    frames.push_back(testing_support::SearchAnswer("CAM1", 0x42, 1, 0x21));
    // This name contains the "-" mark itself and an escape sequence that clears a terminal.
    frames.push_back(testing_support::SearchAnswer("AB-x-CD-y-\x1b[2J", 0xA5, 2, 0x22));
    frames.push_back(testing_support::StateReply(devlink::SwitcherAllData{}));
    return frames;
}

// The length is drawn from 0 to 300 inclusive, so empty payloads occur too.
Bytes RandomDatagram(std::mt19937& random) {
    Bytes datagram(std::uniform_int_distribution<std::size_t>(0, kMaxRandomLength)(random));
    for (auto& byte : datagram) byte = static_cast<std::uint8_t>(random());
    // Most of them look like frames, so the dissector takes them up.
    if (datagram.size() >= 2 && random() % 4 != 0) {
        // Both header bytes need room, so datagrams of 0 or 1 byte stay as they are. About three
        // in four of the others get the header.
        datagram[0] = devlink::kFrameStart;
        datagram[1] = devlink::kFrameMarker;
    }
    return datagram;
}

// Works on its own copy, so the caller's sound frame can be picked again. One to four changes are
// applied in turn, each to the result of the one before.
Bytes Mutated(Bytes frame, std::mt19937& random) {
    const int mutations = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < mutations && !frame.empty(); ++i) {
        // The position is drawn anew in each round because the size changes. The loop's check for
        // an empty frame keeps this remainder from dividing by zero.
        const std::size_t at = random() % frame.size();
        switch (random() % 5) {
            case 0:
                frame[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                // Keeps the bytes before the position. At position 0 nothing is left and the loop
                // ends early.
                frame.resize(at);
                break;
            case 2:
                // Appends 0 to 199 copies of one random byte, behind what was the end of the
                // frame.
                frame.insert(frame.end(), random() % 200, static_cast<std::uint8_t>(random()));
                break;
            case 3:  // a length field that lies
                // Hits byte 2 or 3, the low and high byte of the length, so the frame must have at
                // least four bytes.
                if (frame.size() > 3) frame[2 + random() % 2] = static_cast<std::uint8_t>(random());
                break;
            default:  // the name mark where it does not belong
                frame[at] = '-';
                break;
        }
    }
    return frame;
}

// A search answer of 60,000 bytes, all "-" between its header and end byte:
// every position looks like the end of a name.
Bytes AllDashGiant() {
    // The parentheses ask for that many copies of "-"; braces would mean a list of two elements.
    Bytes giant(kGiantLength, '-');
    giant[0] = devlink::kFrameStart;
    giant[1] = devlink::kFrameMarker;
    // The length goes low byte first: 60,000 is 0xEA60, so byte 2 is 0x60 and byte 3 is 0xEA.
    giant[2] = static_cast<std::uint8_t>(kGiantLength);
    giant[3] = static_cast<std::uint8_t>(kGiantLength >> 8);
    giant[devlink::kCodeOffset] = devlink::CMD_SEARCH;
    giant.back() = devlink::kFrameEnd;
    return giant;
}

// Takes the payload by value and moves it on. No captured length is set, so the whole payload is
// kept unless the caller sets one afterwards.
Datagram ToPanel(Bytes payload) {
    return {kDeviceAddress, kPanelAddress, kPort, kPort, std::move(payload), std::nullopt};
}

// The dissection text of each packet, by frame number from 1.
std::vector<std::string> PacketBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    // The multiline flag lets ^ match at each line start; without it only the start of the text
    // could match.
    const std::regex frame_line(R"(^Frame \d+: )", std::regex::multiline);
    std::vector<std::size_t> starts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frame_line);
         it != std::sregex_iterator(); ++it) {
        starts.push_back(static_cast<std::size_t>(it->position()));
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A block runs to the next heading, the last one to the end of the text. Block i therefore
        // belongs to frame i + 1.
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        blocks.push_back(text.substr(starts[i], end - starts[i]));
    }
    return blocks;
}

// The search resumes one character after each hit, so overlapping hits count as well: "--" occurs
// twice in "---".
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(DissectorHostile, BoundedAndWithoutLuaErrorsOnWhateverArrives) {
    ASSERT_STRNE(VAZ_TSHARK, "") << "tshark was not found when the build was configured";
    std::mt19937 random(kSeed);
    std::vector<Datagram> datagrams;
    for (int i = 0; i < kRandomCount; ++i) datagrams.push_back(ToPanel(RandomDatagram(random)));
    const std::vector<Bytes> sound = SoundFrames();
    for (int i = 0; i < kMutatedCount; ++i) {
        datagrams.push_back(ToPanel(Mutated(sound[random() % sound.size()], random)));
    }
    // Taken before the push, so it is the giant's own position: 400 after the two sets of 200.
    const std::size_t giant_index = datagrams.size();
    datagrams.push_back(ToPanel(AllDashGiant()));

    // Every sound frame cut after each of its bytes, and the giant after 100.
    struct Cut {
        // Position in datagrams, which is also the position of its block in the dissection.
        std::size_t index;
        std::size_t kept;
        std::size_t length;
    };
    std::vector<Cut> cuts;
    const auto add_cut = [&](const Bytes& frame, std::size_t kept) {
        cuts.push_back({datagrams.size(), kept, frame.size()});
        Datagram datagram = ToPanel(frame);
        // Only the capture is cut. The payload stays whole, so the packet's headers still announce
        // the full length.
        datagram.captured_payload = kept;
        datagrams.push_back(std::move(datagram));
    };
    for (const Bytes& frame : sound) {
        // Starts with the two header bytes kept and goes on in steps of three: a frame of 22 bytes
        // is cut at 2, 5, 8, 11, 14, 17 and 20. The bound leaves at least one byte missing.
        for (std::size_t kept = 2; kept < frame.size(); kept += 3) add_cut(frame, kept);
    }
    add_cut(AllDashGiant(), 100);

    // The process id keeps test processes running side by side from writing to the same file.
    const std::string capture = (std::filesystem::temp_directory_path() /
                                 ("vaz6284_hostile_" + std::to_string(getpid()) + ".pcap"))
                                    .string();
    ASSERT_TRUE(WritePcap(capture, datagrams));
    const TsharkDetails result = RunTsharkDetails(VAZ_TSHARK, VAZ_DISSECTOR, capture);
    // Removed before the next assertions, because a failed ASSERT leaves the test at once.
    std::filesystem::remove(capture);

    ASSERT_EQ(result.exit_code, 0) << "124: out of time; otherwise out of memory or a crash\n"
                                   << result.error_output;
    EXPECT_EQ(result.text.find("Lua Error"), std::string::npos);
    EXPECT_EQ(result.error_output.find("Lua"), std::string::npos) << result.error_output;
    const std::vector<std::string> blocks = PacketBlocks(result.text);
    // Must hold before any block is looked up by a datagram's index, so it ends the test when it
    // fails.
    ASSERT_EQ(blocks.size(), datagrams.size());

    const std::string& giant = blocks[giant_index];
    EXPECT_NE(giant.find("Longer than 128 bytes: the program records no entry"), std::string::npos);
    // Nearly every byte of the giant could end a name, so the number of entries shown has to be
    // bounded.
    EXPECT_LE(Occurrences(giant, "    Device name: "), 128);

    for (const Cut& cut : cuts) {
        const std::string marked = "Captured " + std::to_string(cut.kept) + " of " +
                                   std::to_string(cut.length) + " bytes: the rest is not dissected";
        // EXPECT lets the loop go on, so one run reports every cut frame that lacks its mark.
        EXPECT_NE(blocks[cut.index].find(marked), std::string::npos)
            << "frame " << cut.index + 1 << "\n"
            << blocks[cut.index];
    }
}

}  // namespace
}  // namespace wireshark_test
