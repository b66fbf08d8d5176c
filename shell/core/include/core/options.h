// The shell's four user options and where they persist.
#pragma once

#include <cstdint>

namespace host {
class OptionsStore;
}

namespace ossiant {

struct ShellOptions {
    int32_t ResultsFormat = 0;       // 0 HTML, 1 Excel 2002 XML
    int32_t ReportsFormat = 0;       // one choice: Excel 2002 XML
    int32_t ShowSplashScreen = 1;    // splash during start-up
    int32_t ShowTestSplashScreen = 1;  // modules' own splash when a run starts
};

// Missing values (or a missing, unreadable, damaged store) give the defaults.
ShellOptions ReadOptions(const host::OptionsStore& store);

// Writes the four values in the order ResultsFormat, ReportsFormat,
// ShowSplashScreen, ShowTestSplashScreen. False if any write failed.
bool WriteOptions(host::OptionsStore& store, const ShellOptions& options);

}  // namespace ossiant
