#include "link/device_record.h"

#include <gtest/gtest.h>

namespace {

TEST(IsPanelDevice, AcceptsByTypeAndVariant) {
    struct Case {
        std::uint8_t type;
        std::uint8_t variant;
        bool accepted;
    };
    const Case cases[] = {
        {0x81, 0x21, false},  // the search request's own type
        {0xA5, 0x21, true},  {0xA5, 0x22, true}, {0xA5, 0x20, false}, {0xA5, 0x23, false},
        {0x42, 0x00, true},  {0x42, 0xFF, true}, {0x00, 0x00, true},
    };
    for (const Case& c : cases) {
        devlink::DeviceRecord record;
        record.devType = c.type;
        record.devVariant = c.variant;
        EXPECT_EQ(devlink::IsPanelDevice(record), c.accepted)
            << std::hex << int(c.type) << "/" << int(c.variant);
    }
}

TEST(DeviceEntryText, ReadsNameBytesAsLatin1) {
    const std::uint8_t cam[] = {'C', 'A', 'M'};
    EXPECT_EQ(devlink::DeviceEntryText(cam, "192.168.1.20"), "CAM_192.168.1.20");
    const std::uint8_t accented[] = {'C', 0xE9, 0xFF};
    EXPECT_EQ(devlink::DeviceEntryText(accented, "10.0.0.1"), "C\u00e9\u00ff_10.0.0.1");
    EXPECT_EQ(devlink::DeviceEntryText({}, "10.0.0.1"), "_10.0.0.1");
}

TEST(DeviceRecord, KeepsTheNineteenByteLayout) {
    EXPECT_EQ(offsetof(devlink::DeviceRecord, devId), 16u);
    EXPECT_EQ(offsetof(devlink::DeviceRecord, devType), 17u);
    EXPECT_EQ(offsetof(devlink::DeviceRecord, devVariant), 18u);
}

}  // namespace
