#include "host/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

TEST(Clock, MillisecondsFollowASleep) {
    uint32_t before = host::MillisecondsNow();
    double beforeSeconds = host::SecondsNow();
    host::SleepMilliseconds(50);
    uint32_t elapsed = host::MillisecondsNow() - before;  // unsigned: survives a wrap
    double elapsedSeconds = host::SecondsNow() - beforeSeconds;
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_GE(elapsedSeconds, 0.05);
    EXPECT_LT(elapsedSeconds, 5.0);
}

TEST(Clock, ReadingsNeverGoBack) {
    double previousSeconds = host::SecondsNow();
    uint32_t previous = host::MillisecondsNow();
    for (int i = 0; i < 10000; ++i) {
        uint32_t now = host::MillisecondsNow();
        double nowSeconds = host::SecondsNow();
        // As unsigned differences, a step back would show as a huge jump.
        EXPECT_LT(now - previous, 1000u);
        EXPECT_GE(nowSeconds, previousSeconds);
        previous = now;
        previousSeconds = nowSeconds;
    }
}

// Sets TZ for one test and puts the old value back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

struct ZoneCase {
    const char* tz;
    long offsetMinutes;
};

TEST(Clock, LocalTimeCarriesTheZoneOffset) {
    // POSIX TZ strings count west of UTC as positive, hence the signs.
    const ZoneCase cases[] = {{"UTC", 0}, {"UTC-2", 120}, {"UTC+5", -300}, {"IST-5:30", 330}};
    for (const ZoneCase& c : cases) {
        TimeZone zone(c.tz);
        bool checked = false;
        for (int attempt = 0; attempt < 3 && !checked; ++attempt) {
            // The clock CurrentLocalTime reads: time() follows a coarser one
            // that can still show the previous second.
            const auto Now = [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                return now.tv_sec;
            };
            time_t before = Now();
            host::LocalTime local = host::CurrentLocalTime();
            if (Now() != before) continue;  // a second boundary passed; read again
            EXPECT_EQ(local.utcOffsetMinutes, c.offsetMinutes) << c.tz;
            // The fields are the UTC time moved by that offset.
            time_t shifted = before + c.offsetMinutes * 60;
            tm expected{};
            gmtime_r(&shifted, &expected);
            EXPECT_EQ(local.year, expected.tm_year + 1900) << c.tz;
            EXPECT_EQ(local.month, expected.tm_mon + 1) << c.tz;
            EXPECT_EQ(local.day, expected.tm_mday) << c.tz;
            EXPECT_EQ(local.dayOfWeek, expected.tm_wday) << c.tz;
            EXPECT_EQ(local.hour, expected.tm_hour) << c.tz;
            EXPECT_EQ(local.minute, expected.tm_min) << c.tz;
            EXPECT_EQ(local.second, expected.tm_sec) << c.tz;
            EXPECT_GE(local.millisecond, 0);
            EXPECT_LT(local.millisecond, 1000);
            checked = true;
        }
        EXPECT_TRUE(checked) << c.tz;
    }
}

}  // namespace
