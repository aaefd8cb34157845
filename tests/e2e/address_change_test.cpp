// The gear key opens the Configure window; a new address typed into its
// four fields and "change" move the first switcher there, and a new search
// finds it at its new address.
#include <sstream>

#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "link/frame.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eAddressChange = E2eTest;

constexpr const char* kConfigureTitle = "Configure";
// The confirmation box is titled with the program's name.
constexpr const char* kMessageBoxTitle = "VA_ZERIDIVE";

std::vector<std::uint8_t> AddressBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream fields(text);
    for (std::string field; std::getline(fields, field, '.');) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(field)));
    }
    return bytes;
}

TEST_F(E2eAddressChange, ChangeMovesTheSwitcherAndTheNextSearchFindsItThere) {
    const std::string& new_address = lab::Lab().spare_ip;
    SearchAndOpenFirstPanel();

    ASSERT_TRUE(Click(layout::kGear.rect.Centre()));
    std::optional<XWindow> configure;
    ASSERT_TRUE(WaitUntil([&] { return (configure = ProgramWindow(kConfigureTitle)).has_value(); }))
        << "the Configure window did not open";
    EXPECT_EQ(trace_.Count("set ip \n"), 1u);
    const auto placed = GeometryOf(*configure);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->x, layout::kConfigureX);
    EXPECT_EQ(placed->y, layout::kConfigureY);
    EXPECT_EQ(placed->width, 480);
    EXPECT_EQ(placed->height, 400);

    // Into the first field; a dot moves on to the next.
    const ScreenRect& field = layout::kAddressField.rect;
    ASSERT_TRUE(Click({field.x + field.width / 8, field.y + field.height / 2}));
    ASSERT_TRUE(Keys({"ctrl+a"}));
    ASSERT_TRUE(Type(new_address));
    ASSERT_TRUE(Click(layout::kChange.rect.Centre()));

    ASSERT_TRUE(WaitForReceived(devlink::CMD_SET_IP, 1)) << "no address change was sent";
    const ReceivedFrame change = Received(devlink::CMD_SET_IP)[0];
    EXPECT_EQ(change.to, Ip(0));
    std::vector<std::uint8_t> payload = AddressBytes(new_address);
    payload.resize(devlink::kSetIpPayloadLength, 0);
    EXPECT_EQ(change.Payload(), payload);
    const std::string moved = " ADDRESS device=" + Name(0) + " " + Ip(0) + " -> " + new_address;
    EXPECT_TRUE(WaitUntil([&] { return sim_log_.Count(moved) == 1; }))
        << "the switcher did not move";
    ASSERT_TRUE(WaitUntil([&] { return ProgramWindow(kMessageBoxTitle).has_value(); }))
        << "no confirmation";
    ASSERT_TRUE(Keys({"Return"}));
    ASSERT_TRUE(WaitUntil([&] { return !ProgramWindow(kMessageBoxTitle).has_value(); }))
        << "the confirmation stayed open";

    // A new search lists the switcher at its new address.
    const std::size_t reads = Received(devlink::CMD_READ_STATE).size();
    ASSERT_TRUE(Click(layout::kScanning.rect.Centre()));
    ASSERT_TRUE(WaitForTrace("search  over \n", 2)) << "the second search never ended";
    ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, reads + 1));
    EXPECT_EQ(Received(devlink::CMD_READ_STATE).back().to, new_address);
}

}  // namespace
}  // namespace e2e
