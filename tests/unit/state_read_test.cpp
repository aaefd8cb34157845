// The whole-state read: request, which datagrams it takes, its log.
#include <gtest/gtest.h>

#include "hex.h"
#include "link_harness.h"

namespace {

using devlink::SwitcherAllData;
using testing_support::kDeviceA;
using testing_support::kStranger;
using testing_support::LinkHarness;
using testing_support::StateReply;

// A state whose values differ from a default record in many fields, so that a reply that was not
// taken, or was taken in part, shows in a comparison of whole records.
SwitcherAllData SampleState() {
    SwitcherAllData s;
    s.pgmCh = 1;
    s.pvwCh = 9;
    s.AudioType = 1;
    s.AudioCh1 = 7;
    s.AudioVol1 = 80;
    s.AudioCh2 = 0;
    s.AudioVol2 = 100;
    s.TransType = 4;
    s.WipeType = 6;
    s.FTB = 1;
    s.PIP_State = 1;
    s.PIP_Bor_En = 1;
    s.PIP_Bor_Color = 2;
    s.PIP_Bor_Width = 5;
    s.PIP_Size = 1;
    s.PIP_Rect_X_H = 0x05;
    s.PIP_Rect_X_L = 0xA0;
    s.PIP_Rect_Y_H = 0x01;
    s.PIP_Rect_Y_L = 0x2C;
    s.StillState = 1;
    s.Rate = 2;
    s.outputReso = 11;
    s.RtdSource = 3;
    return s;
}

// One line for each field, in the order the log must have them. The bases differ: the PIP_Rect
// bytes are in hex without a leading zero (0xA0 as a0, 0x05 as 5), while the volume 80 and
// outputReso 11 are decimal.
const std::vector<std::string> kSampleFieldLines = {
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pgmCh = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pvwCh = 9 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.AudioType = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.AudioCh1 = 7 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.AudioVol1 = 80 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.AudioCh2 = 0 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.AudioVol2 = 100 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.TransType = 4 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.WipeType = 6 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.FTB = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_State = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Bor_En = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Bor_Color = 2 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Bor_Width = 5 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Size = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Rect_X_H = 5 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Rect_X_L = a0 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Rect_Y_H = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.PIP_Rect_Y_L = 2c \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.StillState = 1 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.Rate = 2 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.outputReso = 11 \n",
    "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.RtdSource = 3 \n",
};

// The literal is split because a \x escape takes in every hex digit that follows: joined up, the c
// of "continue" would become part of \x8C.
const std::string kNotRight =
    "the cmd is not right\xEF\xBC\x8C"
    "continue \n";

TEST(StateRead, TakesTheReplyAndLogsEveryField) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.DeliverIn(4, kDeviceA, StateReply(SampleState()));

    // A condition that stays false lets the read run to its end, here until the reply is taken.
    EXPECT_EQ(h.link.ReadStateUnless([] { return false; }), devlink::StateRead::kTaken);

    ASSERT_EQ(h.system.sent().size(), 1u);
    // The third byte, 0x14, is the frame's length of 20. The 17 bytes up to 0x49 add up to 440, or
    // 0x01B8, which follows low byte first as B8 01 before the closing AE.
    EXPECT_EQ(testing_support::ToHex(h.system.sent()[0].bytes),
              "A5 6C 14 00 42 07 01 00 00 00 00 00 00 00 00 00 49 B8 01 AE");
    EXPECT_EQ(h.link.record(), SampleState());
    std::vector<std::string> expected{"rev sucess \n"};
    expected.insert(expected.end(), kSampleFieldLines.begin(), kSampleFieldLines.end());
    EXPECT_EQ(h.trace.lines(), expected);
    // The read gives back the socket it opened, on success here and on a timeout in the silence
    // test.
    EXPECT_EQ(h.system.open_socket_count(), 0u);
}

TEST(StateRead, SkipsOtherDatagramsUntilTheReply) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.DeliverIn(1, kDeviceA, testing_support::AckDatagram(0x9D, 0, 1));
    h.system.DeliverIn(2, kStranger, StateReply({}));  // another host: not even counted
    // Just the first two bytes of a frame: it is counted as received and then refused like the
    // acknowledgement before it.
    h.system.DeliverIn(3, kDeviceA, testing_support::FromHex("A5 6C"));
    h.system.DeliverIn(5, kDeviceA, StateReply(SampleState()));

    h.link.ReadStateUnless([] { return false; });

    // The acknowledgement, the two-byte datagram and the reply make three; the first two of them
    // are the ones logged as not right.
    EXPECT_EQ(h.trace.Count("rev sucess \n"), 3);
    EXPECT_EQ(h.trace.Count(kNotRight), 2);
    EXPECT_EQ(h.link.record(), SampleState());
    // Three receipts and two refusals make 5 lines, and the 23 field lines follow once, for the
    // reply that was taken.
    EXPECT_EQ(h.trace.lines().size(), 5u + 23u);
}

TEST(StateRead, AcceptsAReplyByItsCodeAloneWhateverItsChecksum) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    std::vector<std::uint8_t> reply = StateReply(SampleState());
    // Spoils a checksum byte, third from the end as in the request's B8 01 AE, and then the
    // closing byte. The record must be taken all the same.
    reply[reply.size() - 3] ^= 0xFF;
    reply.back() = 0x00;
    h.system.DeliverIn(4, kDeviceA, reply);
    h.link.ReadStateUnless([] { return false; });
    EXPECT_EQ(h.link.record(), SampleState());
}

TEST(StateRead, RefusesAReplyTooShortForTheRecord) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    // The record starts out different from the default state the short reply carries, so copying
    // even a part of that reply would show.
    devlink::LinkTestAccess::State(h.link).m_switcher_all_data = SampleState();
    std::vector<std::uint8_t> short_reply = StateReply({});
    short_reply.resize(55);  // one byte short of RtdSource
    h.system.DeliverIn(4, kDeviceA, short_reply);

    h.link.ReadStateUnless([] { return false; });

    EXPECT_EQ(h.link.record(), SampleState());
    // A size_t in the trace's format, which every C library must print alike.
    EXPECT_EQ(h.trace.Count("state reply too short (55 bytes), continue \n"), 1);
    // A refused reply does not end the read: it goes on waiting for a better one until its time
    // runs out.
    EXPECT_EQ(h.trace.Count("wait time over \n"), 1);
}

TEST(StateRead, SilenceKeepsTheRecordAfterThreeHundredMilliseconds) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    devlink::LinkTestAccess::State(h.link).m_switcher_all_data = SampleState();
    EXPECT_EQ(h.link.ReadStateUnless([] { return false; }), devlink::StateRead::kNoAnswer);
    EXPECT_EQ(h.link.record(), SampleState());
    EXPECT_EQ(h.trace.lines(), std::vector<std::string>{"wait time over \n"});
    // The read gives up once more than 300 ms have passed, which on the fake clock is the reading
    // 301.
    EXPECT_EQ(h.system.elapsed_ms(), 301u);
    EXPECT_EQ(h.system.open_socket_count(), 0u);
}

// With no device there is nobody to ask, yet the caller sees the same result and log line as for a
// silent switcher; what sets it apart is the one message box.
TEST(StateRead, WithoutASelectedDeviceSendsNothingAndTimesOut) {
    LinkHarness h;
    EXPECT_EQ(h.link.ReadStateUnless([] { return false; }), devlink::StateRead::kNoAnswer);
    EXPECT_TRUE(h.system.sent().empty());
    EXPECT_EQ(h.windows.boxes.size(), 1u);
    EXPECT_EQ(h.trace.lines(), std::vector<std::string>{"wait time over \n"});
}

TEST(StateRead, TakesTheRecordFromALongReply) {
    LinkHarness h;
    h.SelectDevice(0, kDeviceA);
    std::vector<std::uint8_t> reply = StateReply(SampleState());
    // The filler comes after the whole reply, its checksum and closing byte included, so the
    // record must be found by counting from the front and not from the end.
    reply.resize(1024, 0xEE);
    h.system.DeliverIn(4, kDeviceA, reply);
    h.link.ReadState();
    EXPECT_EQ(h.link.record(), SampleState());
}

}  // namespace
