// Time sources: a monotonic millisecond timer and the local wall clock.
#pragma once

#include <cstdint>

namespace host {

// Milliseconds of a monotonic clock; wraps at 2^32 like the Win32 timer it
// replaces, so callers subtract two readings as unsigned values.
uint32_t MillisecondsNow();

// Monotonic seconds with sub-millisecond resolution, for measurements that
// must not lose precision over long up-times.
double SecondsNow();

void SleepMilliseconds(uint32_t milliseconds);

struct LocalTime {
    int year;         // e.g. 2026
    int month;        // 1..12
    int day;          // 1..31
    int dayOfWeek;    // 0 = Sunday
    int hour;
    int minute;
    int second;
    int millisecond;
    long utcOffsetMinutes;  // local time minus UTC, daylight saving included
};

LocalTime CurrentLocalTime();

}  // namespace host
