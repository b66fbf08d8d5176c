// Where a module's settings window (or the information panel) goes: right
// of the catalogue tree, 430 x 422 pixels.
#pragma once

#include <cstdint>

namespace ossiant {

struct AreaRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

constexpr int32_t kSettingsAreaWidth = 430;
constexpr int32_t kSettingsAreaHeight = 422;

// (x, y) is the catalogue tree's top-right corner in the main dialog's
// client coordinates: the area starts 3 pixels right of it and 2 above it.
AreaRect SettingsAreaFromTreeCorner(int32_t x, int32_t y);

}  // namespace ossiant
