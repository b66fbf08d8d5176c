#include "timing/log_file.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

#include "host/paths.h"

namespace ossiant::framework {
namespace {

constexpr const char* kLogFileName = "D3DOssiant.log";

std::string FormatText(const char* format, va_list arguments) {
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return std::string(text.data(), static_cast<size_t>(length));
}

std::string FormatLogLine(const std::string& testName, const host::LocalTime& time, const std::string& message) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", time.month, time.day,
                  ((time.year % 100) + 100) % 100, time.hour, time.minute, time.second);
    // Every text file of the system ends its lines as on Windows, so files
    // move between systems unchanged.
    return "Log: " + testName + ": " + stamp + " : " + message + "\r\n";
}

}  // namespace

LogFile::LogFile(std::string testName, std::string folder)
    : testName_(std::move(testName)), folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = host::ExecutableDirectory();
}

HRESULT LogFile::Write(const char* format, ...) {
    if (format == nullptr) return E_INVALIDARG;
    std::string message;
    va_list arguments;
    va_start(arguments, format);
    try {
        message = FormatText(format, arguments);
    } catch (...) {
        va_end(arguments);
        return E_OUTOFMEMORY;
    }
    va_end(arguments);

    // Without a folder the line would land in whatever the current directory
    // happens to be.
    if (folder_.empty()) return E_FAIL;
    try {
        const host::LocalTime now = clock_ ? clock_() : host::CurrentLocalTime();
        const std::string line = FormatLogLine(testName_, now, message);
        std::FILE* file = std::fopen(path().c_str(), "ab");
        if (file == nullptr) return E_FAIL;
        const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        const bool closed = std::fclose(file) == 0;
        return written && closed ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

std::string LogFile::path() const {
    return host::JoinPath(folder_, kLogFileName);
}

void LogFile::SetClockForTests(std::function<host::LocalTime()> clock) {
    clock_ = std::move(clock);
}

}  // namespace ossiant::framework
