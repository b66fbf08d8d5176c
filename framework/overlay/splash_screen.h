// The test's splash picture, shown over the whole window once per run while
// the test creates its resources; it stays until the run's first frame is
// presented.
#pragma once

#include <string>

#include "d3d9/d3d9.h"
#include "host/options_store.h"

namespace ossiant::framework {

// The shell's switch for test splash screens; absent means shown.
constexpr const char* kShowTestSplashOption = "ShowTestSplashScreen";

// With the switch at 0: nothing, S_OK. Otherwise finds `pictureName` by the
// media search from `moduleFolder`, loads it, clears target (and depth, if
// there is a depth buffer) to black / 1.0, draws it scaled as if it were
// 512 x 512 to the whole back buffer, and presents. E_FAIL without a
// device or picture, or when the device is lost; the loader's code when the
// picture does not load.
HRESULT ShowSplashScreen(IDirect3DDevice9* device, const std::string& moduleFolder, const char* pictureName,
                         const host::OptionsStore& options);

}  // namespace ossiant::framework
