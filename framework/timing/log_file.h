// The progress log every test module appends to: "D3DOssiant.log" beside the
// host program, one line per event, named after the test that wrote it:
//   Log: <test name>: MM/DD/YY HH:MM:SS : <message>\r\n
// The file is opened and closed for every line, so modules that run one
// after the other share it safely.
#pragma once

#include <functional>
#include <string>

#include "host/clock.h"
#include "ossiant/hresult.h"

namespace ossiant::framework {

class LogFile {
public:
    // An empty folder means the folder of the running executable.
    explicit LogFile(std::string testName, std::string folder = {});

    // Formats the message printf-style and appends the line. E_FAIL when the
    // file cannot be opened or written; the line is then lost, which callers
    // accept (a read-only folder must not stop a run).
    HRESULT Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string path() const;

    // Replaces the local wall clock the lines are stamped with.
    void SetClockForTests(std::function<host::LocalTime()> clock);

private:
    std::string testName_;
    std::string folder_;
    std::function<host::LocalTime()> clock_;
};

}  // namespace ossiant::framework
