// The broadcast search: what it sends, which answers it records, and the
// device list it leaves behind.
#include "link/discovery.h"

#include <gtest/gtest.h>

#include "hex.h"
#include "link_harness.h"

namespace {

using testing_support::FromHex;
using testing_support::kDeviceA;
using testing_support::kDeviceB;
using testing_support::LinkHarness;
using testing_support::ListedDevices;
using testing_support::SearchAnswer;

// Turns a literal into raw bytes, taken from the view's length, so no terminating zero ends up in
// the datagram.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The scan starts after the 18 bytes of head, and a length is the distance from there to a
// pattern's first dash. In "CAM-x-ssA" the dashes stand at bytes 21 and 23, so the length is 21 -
// 18 = 3.
TEST(SearchAnswerNameLengths, FindsEveryDashAnyDashPattern) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> answer;
        std::vector<std::size_t> lengths;
    };
    std::vector<std::uint8_t> head(18, 0);
    const auto with = [&](std::string_view tail) {
        auto bytes = head;
        for (const char c : tail) bytes.push_back(static_cast<std::uint8_t>(c));
        return bytes;
    };
    // The two limits differ. 22 bytes is the least that can hold a pattern, since it takes bytes
    // 18 to 20 and the last byte must stay outside it; "AB-x-" has 23 bytes but its second dash is
    // the last one, so it gives nothing. A dash may close one pattern and open the next, which is
    // how "A-x-B-y-zzA" gives 1, 3 and 5.
    const Case cases[] = {
        {"plain name", with("CAM-x-ssA"), {3}},
        {"22 bytes, pattern at 18 only", with("-x-A"), {0}},
        {"21 bytes is too short", with("-x-"), {}},
        {"pattern may not reach the last byte", with("AB-x-"), {}},
        {"every position counts", with("A-x-B-y-zzA"), {1, 3, 5}},
        {"overlapping dashes", with("-----AA"), {0, 1, 2}},
        {"no pattern", with("CAMERA1234"), {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(devlink::SearchAnswerNameLengths(c.answer), c.lengths) << c.name;
    }
}

// Three bytes are enough: A5, 6C and a closing AE, whatever lies between. A true result therefore
// says nothing about a name, which SearchAnswerNameLengths has to find by itself. One byte and no
// bytes must give false without reading past the end.
TEST(IsSearchAnswer, ChecksStartMarkerAndEndOnly) {
    EXPECT_TRUE(devlink::IsSearchAnswer(FromHex("A5 6C AE")));
    EXPECT_TRUE(devlink::IsSearchAnswer(SearchAnswer("X", 1, 2, 3)));
    EXPECT_FALSE(devlink::IsSearchAnswer(FromHex("A5 6D 00 AE")));
    EXPECT_FALSE(devlink::IsSearchAnswer(FromHex("A4 6C 00 AE")));
    EXPECT_FALSE(devlink::IsSearchAnswer(FromHex("A5 6C 00 AF")));
    EXPECT_FALSE(devlink::IsSearchAnswer(FromHex("A5")));
    EXPECT_FALSE(devlink::IsSearchAnswer({}));
}

TEST(SearchDevices, RecordsAndListsEveryAnsweringDevice) {
    LinkHarness h;
    h.system.SetLocalTime({2024, 3, 15, 5, 9, 7, 5});
    h.system.DeliverIn(10, kDeviceA, SearchAnswer("CAM_1", 0x42, 0x07, 0x21));
    // The name holds one byte above 0x7F, to tell the stored bytes from the listed text: the table
    // keeps E9 as it came, while the list shows the same letter as UTF-8.
    h.system.DeliverIn(12, kDeviceB, SearchAnswer("Stud\xE9o", 0xA5, 0x01, 0x22));

    const devlink::SearchResult result = h.link.SearchDevices();

    ASSERT_EQ(h.system.sent().size(), 1u);
    const auto& request = h.system.sent()[0];
    // The local time goes out with its decimal digits read as hex: day 15 becomes 15, not 0F, and
    // of the year 2024 just 24 is sent.
    EXPECT_EQ(testing_support::ToHex(request.bytes),
              "A5 6C 1B 00 81 FF 01 00 00 00 00 00 00 00 00 00 FF 24 03 15 05 09 07 05 02 04 AE");
    EXPECT_EQ(request.to, (net::Endpoint{0xFFFFFFFF, 7000}));
    EXPECT_TRUE(request.broadcast_enabled);
    EXPECT_TRUE(request.from_bound_port);

    EXPECT_EQ(ListedDevices(h.link),
              (std::vector<std::string>{"CAM_1_10.77.0.11", "Stud\u00e9o_10.77.0.12"}));
    EXPECT_EQ(h.link.device_table()[1].name, "Stud\xE9o");  // the bytes as they came
    EXPECT_TRUE(result.socket_opened);
    EXPECT_EQ(result.found, 2);
    EXPECT_EQ(h.link.device_count(), 2);
    // A search that finds something leaves the first entry chosen, while the peer follows whoever
    // answered last, so the two point at different devices here.
    EXPECT_EQ(h.link.chosen_index(), 0);
    EXPECT_EQ(devlink::IpTextOf(h.link.device_table()[1]), "10.77.0.12");
    EXPECT_EQ(h.link.device_table()[1].devType, 0xA5);
    EXPECT_EQ(h.link.device_table()[1].devId, 0x01);
    EXPECT_EQ(h.link.device_table()[1].devVariant, 0x22);
    EXPECT_EQ(h.link.peer(), kDeviceB);  // the last sender
    EXPECT_FALSE(h.link.socket_open());
    EXPECT_EQ(h.system.open_socket_count(), 0u);
    EXPECT_EQ(h.trace.lines(), (std::vector<std::string>{
                                   "create socket success \n", "recvBuf[4] = 42 \n ",
                                   "nameLength = 5  \n", "recvBuf[4] = a5 \n ",
                                   "nameLength = 6  \n", "time over \n", "m_device_index = 0 \n"}));
}

TEST(SearchDevices, WithoutAnswersFindsNothing) {
    LinkHarness h;
    // A stale record shows whether the table is wiped: after a search without answers its type
    // must read 0 again, or an old device could still be picked.
    devlink::LinkTestAccess::State(h.link).m_device_table[0].devType =
        0x42;  // left from an earlier search

    const devlink::SearchResult result = h.link.SearchDevices();

    EXPECT_TRUE(result.socket_opened);
    EXPECT_EQ(result.found, 0);
    EXPECT_EQ(h.link.chosen_index(), -1);
    EXPECT_EQ(h.link.device_count(), 0);
    EXPECT_EQ(h.link.device_table()[0].devType, 0);
    // With no answer to overwrite it, the peer is still the broadcast address the request went to.
    EXPECT_EQ(h.link.peer(), (net::Endpoint{0xFFFFFFFF, 7000}));
    EXPECT_EQ(h.trace.Count("m_device_index = -1 \n"), 1);
    EXPECT_GT(h.system.elapsed_ms(), 2000u);
}

TEST(SearchDevices, IgnoresWhatIsNotAnAnswer) {
    LinkHarness h;
    const devlink::Frame own_request = devlink::BuildSearchRequest({2024, 3, 15, 5, 9, 7, 5});
    // A broadcast can come back to its sender. This request starts with A5 6C and ends with AE, so
    // IsSearchAnswer accepts it; it has no dash from byte 18 on, and so yields no name and no
    // entry.
    h.system.DeliverIn(1, {0x0A4D0001, 7000},
                       {own_request.bytes.begin(), own_request.bytes.begin() + own_request.size});
    h.system.DeliverIn(2, kDeviceA, Bytes("garbage that is no frame"));
    h.system.DeliverIn(3, kDeviceA, std::vector<std::uint8_t>(129, 0x2D));  // too large
    std::vector<std::uint8_t> too_short = SearchAnswer("", 1, 2, 3);        // 21 bytes
    too_short.resize(21);
    // Cutting the answer to 21 bytes removes its end marker. Putting AE back lets it pass
    // IsSearchAnswer, so it is the length, one byte under the least a name needs, that keeps it
    // off the list.
    too_short.back() = 0xAE;
    h.system.DeliverIn(4, kDeviceA, too_short);

    h.link.SearchDevices();

    EXPECT_TRUE(ListedDevices(h.link).empty());
    EXPECT_EQ(h.link.device_count(), 0);
}

TEST(SearchDevices, PausesFiftyMillisecondsAfterEachDatagram) {
    LinkHarness h;
    // Three answers at the same instant are read 50 ms apart; the last one
    // arrives too late to be read before the window closes.
    h.system.DeliverIn(1920, kDeviceA, SearchAnswer("A", 1, 1, 0));
    h.system.DeliverIn(1920, kDeviceA, SearchAnswer("B", 1, 1, 0));
    h.system.DeliverIn(1920, kDeviceA, SearchAnswer("C", 1, 1, 0));
    h.link.SearchDevices();
    EXPECT_EQ(ListedDevices(h.link), (std::vector<std::string>{"A_10.77.0.11", "B_10.77.0.11"}));
}

// Nothing is merged: the same device answering twice takes two records. "X-y-Z" has dashes of its
// own, which together with those after the name match at lengths 1, 3 and 5, so one answer gives
// three entries and the total is 2 + 3 = 5.
TEST(SearchDevices, RepeatedAnswersAndPatternsAreListedEachTime) {
    LinkHarness h;
    h.system.DeliverIn(1, kDeviceA, SearchAnswer("CAM", 0x42, 1, 0));
    h.system.DeliverIn(2, kDeviceA, SearchAnswer("CAM", 0x42, 1, 0));
    h.system.DeliverIn(3, kDeviceB, SearchAnswer("X-y-Z", 0x42, 2, 0));
    h.link.SearchDevices();
    EXPECT_EQ(ListedDevices(h.link),
              (std::vector<std::string>{"CAM_10.77.0.11", "CAM_10.77.0.11", "X_10.77.0.12",
                                        "X-y_10.77.0.12", "X-y-Z_10.77.0.12"}));
    EXPECT_EQ(h.link.device_count(), 5);
}

TEST(SearchDevices, StopsRecordingAtTheTableSize) {
    LinkHarness h;
    // One answer of 128 bytes yields 107 entries ("-" everywhere); two of them
    // overflow the 128-record table.
    std::vector<std::uint8_t> dashes(128, 0x2D);
    // Start, marker and end make the dashes a valid answer. Patterns can then begin at bytes 18 to
    // 124, as the last must end at 126, before the AE: 107 in all.
    dashes[0] = 0xA5;
    dashes[1] = 0x6C;
    dashes[127] = 0xAE;
    h.system.DeliverIn(1, kDeviceA, dashes);
    h.system.DeliverIn(2, kDeviceB, dashes);

    h.link.SearchDevices();

    EXPECT_EQ(ListedDevices(h.link).size(), 128u);
    EXPECT_EQ(h.link.device_count(), 128);
    // The first answer fills records 0 to 106 and the second the remaining 21, so the last record
    // belongs to the second device. The search still ends by the clock, with its one "time over"
    // line.
    EXPECT_EQ(devlink::IpTextOf(h.link.device_table()[127]), "10.77.0.12");
    EXPECT_EQ(h.trace.Count("time over \n"), 1);
}

TEST(SearchDevices, SearchingAgainReplacesTheList) {
    LinkHarness h;
    h.system.DeliverIn(1, kDeviceA, SearchAnswer("A", 0x42, 1, 0));
    h.system.DeliverIn(2, kDeviceB, SearchAnswer("B", 0x42, 2, 0));
    h.link.SearchDevices();
    h.system.DeliverIn(1, kDeviceB, SearchAnswer("B", 0x42, 2, 0));
    h.link.SearchDevices();
    EXPECT_EQ(ListedDevices(h.link), std::vector<std::string>{"B_10.77.0.12"});
    EXPECT_EQ(h.link.device_count(), 1);
    // The second list is shorter than the first, so record 1 must be cleared and not merely left
    // beyond the count.
    EXPECT_EQ(h.link.device_table()[1].devType, 0);
}

TEST(SearchDevices, FailedOpenReportsAndEndsWithoutSelection) {
    LinkHarness h;
    // A device is chosen beforehand, so the -1 below proves that a failed open drops the old
    // selection too.
    devlink::LinkTestAccess::State(h.link).m_device_index = 0;
    h.system.fail_open = true;

    const devlink::SearchResult result = h.link.SearchDevices();

    ASSERT_EQ(h.windows.boxes.size(), 1u);
    EXPECT_EQ(h.windows.boxes[0].text, "Create socket err");
    EXPECT_EQ(h.windows.boxes[0].caption, "Err");
    EXPECT_FALSE(result.socket_opened);
    EXPECT_EQ(result.found, 0);
    EXPECT_EQ(h.link.chosen_index(), -1);
    EXPECT_TRUE(h.system.sent().empty());
    // One trace line means the search returned at once: neither the end of the window nor the
    // final index is logged.
    EXPECT_EQ(h.trace.lines(), std::vector<std::string>{"create socket fail \n"});
}

// A failed bind leaves its socket open, as the exchange tests show. The search has to close that
// one and send from a socket with broadcast switched on; a count of 0 at the end covers both
// sockets.
TEST(SearchDevices, ClosesASocketLeftOpenBeforeSearching) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.fail_bind = true;
    h.link.OpenDeviceSocket();  // leaves the socket open
    h.system.fail_bind = false;
    h.link.SearchDevices();
    EXPECT_EQ(h.system.open_socket_count(), 0u);
    EXPECT_TRUE(h.system.sent()[0].broadcast_enabled);
}

}  // namespace
