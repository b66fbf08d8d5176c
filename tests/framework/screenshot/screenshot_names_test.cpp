// The capture hour from UTC and the zone biases, and the file names made
// from it.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "screenshot/screenshot_names.h"

namespace {

using ossiant::framework::CaptureTime;
using ossiant::framework::CaptureTimeFrom;
using ossiant::framework::CurrentCaptureTime;
using ossiant::framework::ScreenshotFileName;

struct HourCase {
    const char* name;
    int utcHour, utcMinute, utcSecond;
    long bias, daylightBias;
    int hour;  // minute and second stay UTC's
};

void PrintTo(const HourCase& c, std::ostream* out) { *out << c.name; }

class CaptureHour : public testing::TestWithParam<HourCase> {};

TEST_P(CaptureHour, FollowsTheBiasRule) {
    const HourCase& c = GetParam();
    const CaptureTime t = CaptureTimeFrom(c.utcHour, c.utcMinute, c.utcSecond, c.bias, c.daylightBias);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.utcMinute);
    EXPECT_EQ(t.second, c.utcSecond);
}

// A bias is what local time needs added to give UTC (west of Greenwich
// positive).
INSTANTIATE_TEST_SUITE_P(
    Zones, CaptureHour,
    testing::Values(HourCase{"Utc", 9, 5, 3, 0, 0, 9},
                    HourCase{"WestOneHour", 10, 5, 3, 60, 0, 9},
                    HourCase{"EastOneHour", 8, 5, 3, -60, 0, 9},
                    // India, 5:30 east: the half hour is cut off, minutes stay UTC's.
                    HourCase{"IndiaTruncates", 3, 40, 0, -330, 0, 8},
                    HourCase{"NewfoundlandTruncates", 12, 15, 30, 210, 0, 9},
                    // Less than an hour truncates to no hours at all, not to -1.
                    HourCase{"UnderAnHourEast", 5, 0, 0, -59, 0, 5},
                    // The daylight bias counts whenever it is given.
                    HourCase{"DaylightBias", 8, 5, 3, 0, -60, 9},
                    HourCase{"BiasAndDaylight", 9, 0, 0, 60, -60, 9},
                    HourCase{"WrapsBelowZero", 0, 30, 1, 60, 0, 23},
                    HourCase{"WrapsBelowZeroWithDaylight", 1, 0, 0, 300, 60, 19},
                    HourCase{"WrapsAboveTwentyThree", 23, 59, 59, -120, 0, 1},
                    HourCase{"WrapsAboveWithDaylight", 22, 0, 0, -330, -60, 4}),
    [](const testing::TestParamInfo<HourCase>& info) { return std::string(info.param.name); });

struct NameCase {
    const char* prefix;
    int32_t format;
    CaptureTime time;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.expected; }

class FileName : public testing::TestWithParam<NameCase> {};

TEST_P(FileName, PadsBmpButNotDds) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ScreenshotFileName(c.prefix, c.format, c.time), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, FileName,
                         testing::Values(NameCase{"Occludra", 0, {9, 5, 3}, "Occludra09x05x03.bmp"},
                                         NameCase{"Occludra", 1, {9, 5, 3}, "Occludra9x5x3.dds"},
                                         NameCase{"Fragmora", 0, {23, 59, 59}, "Fragmora23x59x59.bmp"},
                                         NameCase{"Fragmora", 1, {23, 59, 59}, "Fragmora23x59x59.dds"},
                                         NameCase{"Togglon", 0, {0, 0, 0}, "Togglon00x00x00.bmp"},
                                         NameCase{"Togglon", 1, {0, 0, 0}, "Togglon0x0x0.dds"}));

// Sets TZ for the test's life and puts the old value back afterwards.
class ZoneOverride {
public:
    explicit ZoneOverride(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneOverride() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

// Now, in zones east and west of UTC: the hour is UTC's moved by the whole
// hours of the offset, minute and second are UTC's.
TEST(CurrentCapture, UsesTheLocalOffsetAsTheBias) {
    struct Zone {
        const char* tz;
        int hoursAhead;
    };
    for (const Zone zone : {Zone{"<+0530>-5:30", 5}, Zone{"<-03>3", -3}, Zone{"UTC0", 0}}) {
        SCOPED_TRACE(zone.tz);
        ZoneOverride override(zone.tz);
        // Read again if the second turned while taking the two readings.
        bool compared = false;
        for (int attempt = 0; attempt < 5 && !compared; ++attempt) {
            const std::time_t before = std::time(nullptr);
            const CaptureTime got = CurrentCaptureTime();
            if (std::time(nullptr) != before) continue;
            std::tm utc{};
            gmtime_r(&before, &utc);
            EXPECT_EQ(got.hour, (utc.tm_hour + zone.hoursAhead + 24) % 24);
            EXPECT_EQ(got.minute, utc.tm_min);
            EXPECT_EQ(got.second, utc.tm_sec);
            compared = true;
        }
        EXPECT_TRUE(compared);
    }
}

}  // namespace
