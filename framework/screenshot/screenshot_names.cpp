#include "screenshot/screenshot_names.h"

#include <cstdio>
#include <ctime>

namespace ossiant::framework {

CaptureTime CaptureTimeFrom(int utcHour, int utcMinute, int utcSecond, long biasMinutes, long daylightBiasMinutes) {
    // C++ division truncates toward zero, as the hour rule asks.
    long hour = utcHour - biasMinutes / 60 - daylightBiasMinutes / 60;
    hour %= 24;
    if (hour < 0) hour += 24;
    return CaptureTime{static_cast<int>(hour), utcMinute, utcSecond};
}

CaptureTime CurrentCaptureTime() {
    // UTC and the offset from one reading, so they cannot straddle a second.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    std::tm local{};
    if (gmtime_r(&now, &utc) == nullptr || localtime_r(&now, &local) == nullptr) return CaptureTime{0, 0, 0};
    const long bias = -(local.tm_gmtoff / 60);
    return CaptureTimeFrom(utc.tm_hour, utc.tm_min, utc.tm_sec, bias, 0);
}

std::string ScreenshotFileName(const std::string& prefix, int32_t format, const CaptureTime& time) {
    char name[64];
    if (format == 0)
        std::snprintf(name, sizeof name, "%02ix%02ix%02i.bmp", time.hour, time.minute, time.second);
    else
        std::snprintf(name, sizeof name, "%ix%ix%i.dds", time.hour, time.minute, time.second);
    return prefix + name;
}

}  // namespace ossiant::framework
