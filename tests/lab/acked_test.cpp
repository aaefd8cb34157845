// Acknowledged commands store the value the simulated device reports.
#include <functional>
#include <vector>

#include "lab_fixture.h"

namespace lab {
namespace {

using devlink::SwitcherAllData;
using LabAcked = LabTest;

// One command and its expected outcome. The stored value is read through a function because a
// position comes from PipX or PipY, not from a single byte field.
struct AckedCase {
    const char* name;
    std::uint8_t code;
    std::uint16_t sent;
    std::uint16_t in_force;  // what the device reports and the link stores
    std::uint8_t status;
    std::function<std::uint16_t(const devlink::DeviceLink&)> stored;
};

std::uint16_t Stored(std::uint8_t SwitcherAllData::*field, const devlink::DeviceLink& link) {
    return link.record().*field;
}

// In order: the size sets the range of the positions that follow.
TEST_F(LabAcked, StoresTheValueTheDeviceReports) {
    using S = SwitcherAllData;
    // The inner lambda captures the member pointer by value, as it is called long after this one
    // has returned.
    auto field = [](std::uint8_t S::*member) {
        return [member](const devlink::DeviceLink& link) { return Stored(member, link); };
    };
    auto xpos = [](const devlink::DeviceLink& link) { return PipX(link.record()); };
    auto ypos = [](const devlink::DeviceLink& link) { return PipY(link.record()); };
    // Each row starts from the state the rows before it left. X 1440 is kept at size 0 but becomes
    // 960 at size 2, and the refused format 0x02 reports 1 only because the row before set it.
    const std::vector<AckedCase> cases = {
        {"size small", devlink::CMD_PIP_SIZE, 0, 0, 0, field(&S::PIP_Size)},
        {"X 1440", devlink::CMD_PIP_X, 1440, 1440, 0, xpos},
        {"X past the picture", devlink::CMD_PIP_X, 2000, 1440, 0, xpos},
        {"Y 300", devlink::CMD_PIP_Y, 300, 300, 0, ypos},
        {"size large", devlink::CMD_PIP_SIZE, 2, 2, 0, field(&S::PIP_Size)},
        {"X inside the large window's range", devlink::CMD_PIP_X, 1440, 960, 0, xpos},
        {"border off", devlink::CMD_PIP_BOR_EN, 0, 0, 0, field(&S::PIP_Bor_En)},
        {"border on", devlink::CMD_PIP_BOR_EN, 1, 1, 0, field(&S::PIP_Bor_En)},
        {"colour blue", devlink::CMD_PIP_BOR_COLOR, 2, 2, 0, field(&S::PIP_Bor_Color)},
        {"width 5", devlink::CMD_PIP_BOR_WIDTH, 5, 5, 0, field(&S::PIP_Bor_Width)},
        {"width 9 is clamped", devlink::CMD_PIP_BOR_WIDTH, 9, 7, 0, field(&S::PIP_Bor_Width)},
        {"1080i50", devlink::CMD_OUTPUT_RESO, 0x01, 1, 0, field(&S::outputReso)},
        {"unknown format keeps 1080i50", devlink::CMD_OUTPUT_RESO, 0x02, 1, 1,
         field(&S::outputReso)},
    };
    SelectDevice(0);
    for (const AckedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of one below covers this send alone.
        trace_.Clear();
        // Positions need the 16-bit call: 1440 is 0x5A0, and a cast to one byte would send 0xA0,
        // or 160.
        const auto ack = c.code == devlink::CMD_PIP_X || c.code == devlink::CMD_PIP_Y
                             ? link_.SendAckedPosition(c.code, c.sent)
                             : link_.SendAckedCommand(c.code, static_cast<std::uint8_t>(c.sent));
        ASSERT_TRUE(ack.has_value());
        EXPECT_EQ(ack->code, c.code);
        EXPECT_EQ(ack->status, c.status);
        // A refusal is still an answer: the acknowledgement is present with status 1, and only the
        // trace line differs.
        EXPECT_EQ(trace_.Count(c.status == 0 ? "send ok \n" : "send error \n"), 1);
        // Checked before the state is read, so the value can only have come from the
        // acknowledgement.
        EXPECT_EQ(c.stored(link_), c.in_force);
        EXPECT_FALSE(link_.socket_open());

        // The full read then replaces the record with the device's own state, which shows that the
        // acknowledged value is the one it holds.
        ASSERT_TRUE(link_.ReadState());
        EXPECT_EQ(link_.record(), SimState(0));
        EXPECT_EQ(c.stored(link_), c.in_force) << "the device holds another value";
    }
}

}  // namespace
}  // namespace lab
