// Opening and closing the socket, the send-only and the acknowledged exchange,
// on the fake network and clock.
#include <gtest/gtest.h>

#include "hex.h"
#include "link_harness.h"

namespace {

using devlink::SwitcherAllData;
using testing_support::AckDatagram;
using testing_support::kDeviceA;
using testing_support::kStranger;
using testing_support::LinkHarness;

// The failure is reported twice over: by the false result and by a single box, whose caption is
// empty where the other errors use "Err".
TEST(StartNetwork, ReportsAFailedStartInTheApplicationBox) {
    LinkHarness h;
    h.system.fail_startup = true;
    EXPECT_FALSE(h.link.StartNetwork());
    ASSERT_EQ(h.windows.boxes.size(), 1u);
    EXPECT_EQ(h.windows.boxes[0].text, "WSAStartup failed with error\n");
    EXPECT_EQ(h.windows.boxes[0].caption, "");
}

// The box is the operator's only sign of the refusal, and no socket may stay behind, since a later
// open would take it for a live one.
TEST(OpenDeviceSocket, RefusesWithoutASelectedDeviceAndLeavesNoSocket) {
    LinkHarness h;
    EXPECT_FALSE(h.link.OpenDeviceSocket());
    ASSERT_EQ(h.windows.boxes.size(), 1u);
    EXPECT_EQ(h.windows.boxes[0].text, "Please choose a device");
    EXPECT_EQ(h.windows.boxes[0].caption, "Err");
    EXPECT_FALSE(h.link.socket_open());
    EXPECT_EQ(h.system.open_socket_count(), 0u);
}

TEST(OpenDeviceSocket, RefusesAnIndexWithoutARecordBehindIt) {
    LinkHarness h;
    // An index of 0 or more is not proof of a device: the record behind it must be filled as well.
    // Both calls below meet the same refusal, hence two boxes and a result of -1 from SendCommand.
    devlink::LinkTestAccess::State(h.link).m_device_index =
        0;  // "No Device Found" chosen: the table is empty
    EXPECT_FALSE(h.link.OpenDeviceSocket());
    EXPECT_EQ(h.link.SendCommand(devlink::CMD_CUT), -1);
    EXPECT_TRUE(h.system.sent().empty());
    ASSERT_EQ(h.windows.boxes.size(), 2u);
    EXPECT_EQ(h.windows.boxes[1].text, "Please choose a device");
    EXPECT_EQ(h.system.open_socket_count(), 0u);
}

// With a device selected the refusal comes from the system, and it is answered by one cleanup and
// a trace line.
TEST(OpenDeviceSocket, CreationFailureCleansUpAndLogs) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.fail_open = true;
    EXPECT_FALSE(h.link.OpenDeviceSocket());
    EXPECT_EQ(h.system.cleanup_count(), 1);
    EXPECT_EQ(h.trace.lines(), std::vector<std::string>{"socket fun err \n"});
}

TEST(OpenDeviceSocket, BindFailureKeepsTheSocketForTheNextExchange) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.fail_bind = true;
    EXPECT_FALSE(h.link.OpenDeviceSocket());
    EXPECT_EQ(h.trace.lines(), std::vector<std::string>{"bind err\n"});
    EXPECT_TRUE(h.link.socket_open());
    // The bind is still set to fail here, yet the open succeeds: a socket that is already live is
    // reused without a new bind. True therefore means that a socket exists, not that it has the
    // expected port.
    EXPECT_TRUE(h.link.OpenDeviceSocket());
    EXPECT_EQ(h.trace.Count("m_udpSockfd have on live \n"), 1);
    EXPECT_EQ(h.system.open_socket_count(), 1u);
}

// The callback gets the send result, 20 bytes for a command without a value, while the socket is
// still open. After it come the 10 ms pause and the close, so anything that needs the open socket
// belongs in the callback.
TEST(SendCommand, SendsOnceToTheDevicePausesAndCloses) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    int seen_before_close = 0;
    const int sent = h.link.SendCommand(
        devlink::BuildRequest(h.link.SelectedDevice(), devlink::CMD_CUT), [&](int result) {
            seen_before_close = result;
            EXPECT_TRUE(h.link.socket_open());
        });
    EXPECT_EQ(sent, 20);
    EXPECT_EQ(seen_before_close, 20);
    ASSERT_EQ(h.system.sent().size(), 1u);
    EXPECT_EQ(h.system.sent()[0].to, kDeviceA);
    EXPECT_TRUE(h.system.sent()[0].from_bound_port);
    EXPECT_EQ(h.system.elapsed_ms(), 10u);
    EXPECT_FALSE(h.link.socket_open());
    EXPECT_EQ(h.system.open_socket_count(), 0u);
}

// The value makes no difference: with no device the open is refused, which shows one box, and the
// send ends with -1.
TEST(SendCommand, SendsNothingWithoutASelectedDevice) {
    LinkHarness h;
    EXPECT_EQ(h.link.SendCommand(devlink::CMD_PGM, std::uint8_t{9}), -1);
    EXPECT_TRUE(h.system.sent().empty());
    EXPECT_EQ(h.windows.boxes.size(), 1u);
}

// A failed bind does not stop the send, because the socket exists. The datagram just leaves from a
// port other than the bound one, unlike the case without a device, where nothing goes out.
TEST(SendCommand, WithAFailedBindStillSends) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.fail_bind = true;
    h.link.SendCommand(devlink::CMD_STILL);
    ASSERT_EQ(h.system.sent().size(), 1u);
    EXPECT_FALSE(h.system.sent()[0].from_bound_port);
}

// One scripted datagram of an acknowledged exchange.
struct Arrival {
    // Milliseconds on the fake clock, counted from the delivery call, which each case makes just
    // before it sends.
    std::uint64_t at_ms;
    net::Endpoint from;
    std::vector<std::uint8_t> bytes;
};

struct AckCase {
    const char* name;
    std::vector<Arrival> arrivals;
    bool answered;
    // The border width in the record afterwards. It starts at 2, so 2 means nothing was stored;
    // every answered case uses another value.
    std::uint8_t stored_width;
    // The complete trace in order, so a datagram that is skipped without a word shows by the line
    // it does not add.
    std::vector<std::string> trace;
};

TEST(SendAckedCommand, WaitsForTheDevicesAnswerWithTheAwaitedCode) {
    const auto ack = [](std::uint8_t status, std::uint8_t value) {
        return AckDatagram(devlink::CMD_PIP_BOR_WIDTH, status, value);
    };
    // An answer counts when both its sender and its code match. A wrong code from the device is
    // logged and waiting goes on; a stranger's datagram, an empty one and one over the buffer size
    // leave no line. A nonzero status changes the trace to "send error" but the value is stored
    // all the same. The deadline is inclusive: 500 ms is in time, 501 is not.
    const AckCase cases[] = {
        {"prompt answer", {{3, kDeviceA, ack(0, 5)}}, true, 5, {"send ok \n", "5 \n"}},
        {"failed status still stores",
         {{3, kDeviceA, ack(1, 6)}},
         true,
         6,
         {"send error \n", "6 \n"}},
        {"silence", {}, false, 2, {"wait time over \n"}},
        {"answer exactly at the deadline",
         {{500, kDeviceA, ack(0, 7)}},
         true,
         7,
         {"send ok \n", "7 \n"}},
        {"answer just after the deadline",
         {{501, kDeviceA, ack(0, 7)}},
         false,
         2,
         {"wait time over \n"}},
        {"other code first",
         {{2, kDeviceA, AckDatagram(devlink::CMD_PIP_SIZE, 0, 1)}, {4, kDeviceA, ack(0, 3)}},
         true,
         3,
         {"the cmd is not right \n", "send ok \n", "3 \n"}},
        {"right code from another host first",
         {{2, kStranger, ack(0, 7)}, {4, kDeviceA, ack(0, 4)}},
         true,
         4,
         {"send ok \n", "4 \n"}},
        {"datagram too large for the buffer",
         {{2, kDeviceA, std::vector<std::uint8_t>(129, 0x9F)}},
         false,
         2,
         {"wait time over \n"}},
        {"empty datagram",
         {{2, kDeviceA, {}}, {3, kDeviceA, ack(0, 6)}},
         true,
         6,
         {"send ok \n", "6 \n"}},
    };
    for (const AckCase& c : cases) {
        LinkHarness h;
        h.SelectDevice(0, kDeviceA);
        devlink::LinkTestAccess::State(h.link).m_switcher_all_data.PIP_Bor_Width = 2;
        // A field the awaited command does not own, to show that storing the answer leaves the
        // rest of the record alone.
        devlink::LinkTestAccess::State(h.link).m_switcher_all_data.pgmCh = 3;
        for (const Arrival& a : c.arrivals) h.system.DeliverIn(a.at_ms, a.from, a.bytes);

        const auto answer = h.link.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH, std::uint8_t{5});

        EXPECT_EQ(answer.has_value(), c.answered) << c.name;
        EXPECT_EQ(h.link.record().PIP_Bor_Width, c.stored_width) << c.name;
        EXPECT_EQ(h.link.record().pgmCh, 3) << c.name;
        EXPECT_EQ(h.trace.lines(), c.trace) << c.name;
        EXPECT_EQ(h.system.sent().size(), 1u) << c.name;
        EXPECT_EQ(h.system.open_socket_count(), 0u) << c.name;
        if (!c.answered) {
            // The wait gives up at the first millisecond past 500, and the pause before closing
            // adds 10.
            EXPECT_EQ(h.system.elapsed_ms(), 501u + 10u) << c.name;
        }
    }
}

TEST(SendAckedCommand, ShortAnswerReadsZerosNotAnEarlierDatagramsBytes) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    // This answer has the wrong code, so it is passed over, but it leaves 77, 55 and 66 in the
    // places where the next one has its status and values. The short answer ends at its code, byte
    // 16, and must read as zeros there.
    std::vector<std::uint8_t> long_other = AckDatagram(devlink::CMD_PIP_SIZE, 0x77, 0x55, 0x66);
    std::vector<std::uint8_t> short_ack(17, 0);
    short_ack[16] = devlink::CMD_PIP_X;  // nothing after the code
    h.system.DeliverIn(1, kDeviceA, long_other);
    h.system.DeliverIn(2, kDeviceA, short_ack);
    // A nonzero start value makes the stored zero visible; without it, an answer that was never
    // stored would look the same.
    devlink::LinkTestAccess::State(h.link).m_switcher_all_data.PIP_Rect_X_L = 9;

    const auto answer = h.link.SendAckedPosition(devlink::CMD_PIP_X, 300);

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(h.link.record().PIP_Rect_X_L, 0);
    EXPECT_EQ(h.link.record().PIP_Rect_X_H, 0);
    EXPECT_EQ(devlink::PipX(h.link.record()), 0);
}

// The record takes the position the device answers with, not the one asked for. 1440 is 0x05A0 and
// goes out low byte first as A0 05; the answer 80 02 is 0x0280, so 640 is kept.
TEST(SendAckedCommand, PositionAnswerSetsBothBytesAndThePosition) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.DeliverIn(5, kDeviceA, AckDatagram(devlink::CMD_PIP_X, 0, 0x80, 0x02));
    h.link.SendAckedPosition(devlink::CMD_PIP_X, 1440);

    EXPECT_EQ(testing_support::ToHex({h.system.sent()[0].bytes.data() + 17, 2}), "A0 05");
    EXPECT_EQ(devlink::PipX(h.link.record()), 640);
    EXPECT_EQ(h.link.record().PIP_Rect_X_L, 0x80);
    EXPECT_EQ(h.link.record().PIP_Rect_X_H, 0x02);
    EXPECT_EQ(h.trace.lines(),
              (std::vector<std::string>{"send ok \n", "80 \n", "2 \n", "XPOS = 640 \n"}));

    h.trace.Clear();
    h.system.DeliverIn(5, kDeviceA, AckDatagram(devlink::CMD_PIP_Y, 0, 0x2A, 0x03));
    h.link.SendAckedPosition(devlink::CMD_PIP_Y, 810);
    // 2A 03 is 0x032A, or 810. X must stay at the 640 of the first exchange, as each axis has its
    // own pair of bytes.
    EXPECT_EQ(devlink::PipY(h.link.record()), 810);
    EXPECT_EQ(devlink::PipX(h.link.record()), 640);
    EXPECT_EQ(h.trace.lines(),
              (std::vector<std::string>{"send ok \n", "2a \n", "3 \n", "YPOS = 810 \n"}));
}

// For this command the value has a labelled line of its own in place of the bare number the others
// log.
TEST(SendAckedCommand, ResolutionAnswerIsLoggedAsReso) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.DeliverIn(5, kDeviceA, AckDatagram(devlink::CMD_OUTPUT_RESO, 0, 0x01));
    h.link.SendAckedCommand(devlink::CMD_OUTPUT_RESO, std::uint8_t{0x01});
    EXPECT_EQ(h.link.record().outputReso, 1);
    EXPECT_EQ(h.trace.lines(), (std::vector<std::string>{"send ok \n", "RESO = 1 \n"}));
}

TEST(SendAckedCommand, KeepsItsDeadlineAcrossTheTickWrap) {
    // The three starts put the wrap of the 32-bit tick 1, 256 and 500 ms ahead, the last exactly
    // on the deadline. From 0xFFFFFF00 the deadline would be tick 0xF4, so comparing tick values
    // directly would end the wait at once; elapsed time has to be taken by unsigned difference.
    for (const std::uint32_t start : {0xFFFFFFFFu, 0xFFFFFF00u, 0xFFFFFE0Cu}) {
        LinkHarness h(start);
        h.SelectDevice(0, kDeviceA);
        h.system.DeliverIn(400, kDeviceA, AckDatagram(devlink::CMD_PIP_SIZE, 0, 2));
        EXPECT_TRUE(h.link.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{2}).has_value());

        LinkHarness silent(start);
        silent.SelectDevice(0, kDeviceA);
        EXPECT_FALSE(silent.link.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{2}));
        EXPECT_EQ(silent.system.elapsed_ms(), 511u) << std::hex << start;
    }
}

// Unlike SendCommand, which returns at once with -1, the acknowledged form still runs through its
// whole wait: 501 ms and the 10 ms pause. Callers are held up that long even when nothing could be
// sent.
TEST(SendAckedCommand, WithoutADeviceWaitsOutTheDeadlineAndSendsNothing) {
    LinkHarness h;
    EXPECT_FALSE(h.link.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{1}));
    EXPECT_TRUE(h.system.sent().empty());
    EXPECT_EQ(h.trace.lines(), std::vector<std::string>{"wait time over \n"});
    EXPECT_EQ(h.system.elapsed_ms(), 511u);
}

// The stranger sends the right code and value, so just its address tells it apart. A search lets
// the peer follow the last sender; an acknowledged exchange must not.
TEST(SendAckedCommand, AfterADeviceExchangeThePeerIsStillTheDevice) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.DeliverIn(1, kStranger, AckDatagram(devlink::CMD_PIP_SIZE, 0, 2));
    h.link.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{2});
    EXPECT_EQ(h.link.peer(), kDeviceA);
}

}  // namespace
