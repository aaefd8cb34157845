// The real local time's offset in zones east and west of UTC, named by
// POSIX TZ rules (no zone database needed): its sign is east positive.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "asrun/as_run_time.h"
#include "files/local_time.h"

namespace {

class ZoneTest : public testing::Test {
  protected:
    ~ZoneTest() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    void Zone(const char* rule) {
        ::setenv("TZ", rule, 1);
        ::tzset();
    }

  private:
    std::optional<std::string> saved_ = [] {
        const char* zone = ::getenv("TZ");
        return zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    }();
};

TEST_F(ZoneTest, TheOffsetIsEastOfUtcPositive) {
    const struct {
        const char* rule;  // POSIX counts west positive
        int offset_minutes;
    } zones[] = {{"UTC0", 0}, {"<-0330>3:30", -210}, {"<+0545>-5:45", 345}, {"<+01>-1", 60}};
    for (const auto& zone : zones) {
        Zone(zone.rule);
        const platform::LocalTimestamp now = platform::LocalTimeNow();
        EXPECT_EQ(now.utc_offset_minutes, zone.offset_minutes) << zone.rule;
        // Whatever the zone, the text is one the log takes back.
        EXPECT_EQ(asrun::ParseTimeText(asrun::TimeText(now)), now) << zone.rule;
    }
}

}  // namespace
