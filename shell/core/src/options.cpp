#include "core/options.h"

#include "host/options_store.h"

namespace ossiant {

ShellOptions ReadOptions(const host::OptionsStore& store) {
    ShellOptions defaults;
    ShellOptions options;
    options.ResultsFormat = store.ReadInt("ResultsFormat", defaults.ResultsFormat);
    options.ReportsFormat = store.ReadInt("ReportsFormat", defaults.ReportsFormat);
    options.ShowSplashScreen = store.ReadInt("ShowSplashScreen", defaults.ShowSplashScreen);
    options.ShowTestSplashScreen = store.ReadInt("ShowTestSplashScreen", defaults.ShowTestSplashScreen);
    return options;
}

bool WriteOptions(host::OptionsStore& store, const ShellOptions& options) {
    // Every value is attempted even after a failure, as independent
    // registry writes would be; the caller only learns that one failed.
    bool written = store.WriteInt("ResultsFormat", options.ResultsFormat);
    written = store.WriteInt("ReportsFormat", options.ReportsFormat) && written;
    written = store.WriteInt("ShowSplashScreen", options.ShowSplashScreen) && written;
    written = store.WriteInt("ShowTestSplashScreen", options.ShowTestSplashScreen) && written;
    return written;
}

}  // namespace ossiant
