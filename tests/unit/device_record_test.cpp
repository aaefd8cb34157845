/*
 * Pins how a device record is judged, shown in the list and laid out in memory. Each test builds
 * its records by hand, so neither socket nor clock takes part.
 */
#include "link/device_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(IsPanelDevice, AcceptsByTypeAndVariant) {
    struct Case {
        std::uint8_t type;
        std::uint8_t variant;
        bool accepted;
    };
    // Type 0xA5 counts only with variant 0x21 or 0x22, and 0x81 is refused; the other types tried
    // pass with variants as far apart as 0x00 and 0xFF.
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
    const auto record = [](const char* name, const char* ip) {
        devlink::DeviceRecord r;
        r.name = name;
        std::strncpy(r.ipText, ip, sizeof r.ipText - 1);
        return r;
    };
    EXPECT_EQ(devlink::DeviceEntryText(record("CAM", "192.168.1.20")), "CAM_192.168.1.20");
    // Latin-1 bytes come out as UTF-8: 0xE9 becomes the two bytes of U+00E9. An empty name still
    // leaves the underscore.
    EXPECT_EQ(devlink::DeviceEntryText(record("C\xE9\xFF", "10.0.0.1")), "C\u00e9\u00ff_10.0.0.1");
    EXPECT_EQ(devlink::DeviceEntryText(record("", "10.0.0.1")), "_10.0.0.1");
}

TEST(DeviceRecord, KeepsTheNineteenByteLayout) {
    EXPECT_EQ(offsetof(devlink::DeviceRecord, devId), 16u);
    EXPECT_EQ(offsetof(devlink::DeviceRecord, devType), 17u);
    EXPECT_EQ(offsetof(devlink::DeviceRecord, devVariant), 18u);
}

}  // namespace
