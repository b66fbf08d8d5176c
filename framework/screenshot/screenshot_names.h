// Screenshot file names: the module's prefix and the hour, minute and second
// of the capture, e.g. "Occludra09x05x03.bmp" or "Occludra9x5x3.dds".
#pragma once

#include <cstdint>
#include <string>

namespace ossiant::framework {

struct CaptureTime {
    int hour;
    int minute;
    int second;
};

// The capture time from UTC and the zone biases (minutes to add to local
// time to get UTC, as the Win32 time-zone record gives them). Each bias is
// turned into whole hours by a division truncated toward zero, and the
// daylight bias is applied all year; the hour is then wrapped into 0..23.
// Minute and second stay UTC's, so a zone half an hour off UTC names its
// files with the truncated hour and UTC's minutes.
CaptureTime CaptureTimeFrom(int utcHour, int utcMinute, int utcSecond, long biasMinutes, long daylightBiasMinutes);

// Now. The local offset from UTC already holds daylight saving, so it is the
// whole bias and the daylight bias is 0.
CaptureTime CurrentCaptureTime();

// "<prefix>%02ix%02ix%02i.bmp" for format 0 (BMP), "<prefix>%ix%ix%i.dds"
// for any other format (DDS).
std::string ScreenshotFileName(const std::string& prefix, int32_t format, const CaptureTime& time);

}  // namespace ossiant::framework
