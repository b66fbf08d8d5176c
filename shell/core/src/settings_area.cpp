#include "core/settings_area.h"

namespace ossiant {

AreaRect SettingsAreaFromTreeCorner(int32_t x, int32_t y) {
    AreaRect area;
    area.left = x + 3;
    area.top = y - 2;
    area.right = area.left + kSettingsAreaWidth;
    area.bottom = area.top + kSettingsAreaHeight;
    return area;
}

}  // namespace ossiant
