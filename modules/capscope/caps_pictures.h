// Capscope's pictures, drawn here: the sixteen 16 x 16 tree icons and the
// 390 x 80 banner used when no "Capscope_Banner.bmp" lies beside the module.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <memory>

class wxImageList;

namespace capscope {

// Icon `index` (0 to 15, the roles of TreeImage) as an image whose masked
// pixels are transparent.
wxImage TreeIcon(int index);

// The sixteen icons, in image order, as a masked image list.
std::unique_ptr<wxImageList> MakeTreeImages();

// The banner drawn in code.
wxBitmap DrawnBanner();

}  // namespace capscope
