/*
 * Looks up entries of the coded-value tables by text, by code and by position, and checks that the
 * tables themselves allow it. A text gives a code, a code gives a text or a row, and what a table
 * does not hold gives nullopt. The second test turns each row of the listed tables round both
 * ways, which works only while codes and texts are unique within a table.
 */
#include "link/value_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueCodes, LooksUpBothWays) {
    EXPECT_EQ(devlink::CodeOf(devlink::kOutputFormats, "1080i50"), 0x01);
    // Case and the space do not matter, so "in 1" and "IN1" find the same entry, but "IN 12" must
    // not match on its beginning.
    EXPECT_EQ(devlink::CodeOf(devlink::kAudioSources, "in 1"), 3);
    EXPECT_EQ(devlink::CodeOf(devlink::kAudioSources, "IN1"), 3);
    EXPECT_EQ(devlink::CodeOf(devlink::kAudioSources, "MIC"), std::nullopt);
    EXPECT_EQ(devlink::CodeOf(devlink::kAudioSources, "IN 12"), std::nullopt);
    EXPECT_EQ(devlink::TextOf(devlink::kOutputFormats, 0x0D), "1080p25");
    EXPECT_EQ(devlink::TextOf(devlink::kOutputFormats, 0x02), std::nullopt);
    // The result is the row, not the code: code 0 stands in row 6.
    EXPECT_EQ(devlink::IndexOfCode(devlink::kAudioSources, 0), 6u);
}

// The list is kept by hand, so a new table is checked only once it is added here.
TEST(ValueCodes, EveryTableMapsDistinctCodes) {
    const std::span<const devlink::CodedValue> tables[] = {devlink::kVideoSources,
                                                           devlink::kWipeDirections,
                                                           devlink::kAudioSources,
                                                           devlink::kOutputFormats,
                                                           devlink::kPipBorderEnable,
                                                           devlink::kPipBorderWidths,
                                                           devlink::kPipBorderColors,
                                                           devlink::kPipSizes,
                                                           devlink::kTransitionTypes,
                                                           devlink::kAudioModes,
                                                           devlink::kRates};
    for (const auto table : tables) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            // A lookup returns one row for a code, so if two rows shared a code, at least one of
            // them would get the other's index and fail. The next line does the same for texts
            // whose codes differ.
            EXPECT_EQ(devlink::IndexOfCode(table, table[i].code), i) << table[i].text;
            EXPECT_EQ(devlink::CodeOf(table, table[i].text), table[i].code) << table[i].text;
        }
    }
}

}  // namespace
