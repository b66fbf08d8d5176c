// The Direct3D object the tree and the report ask their format questions
// of, made for one build and released with it.
#pragma once

#include "caps_items.h"
#include "d3d9/d3d9.h"

namespace capscope {

class Direct3DQueries {
public:
    Direct3DQueries();
    ~Direct3DQueries();
    Direct3DQueries(const Direct3DQueries&) = delete;
    Direct3DQueries& operator=(const Direct3DQueries&) = delete;

    // Asks CheckDeviceFormat on the device's adapter and type (adapter
    // format X8R8G8B8, textures); a non-negative status passes. Empty when
    // no Direct3D object could be made.
    FormatCheck check() const;

private:
    IDirect3D9* direct3d_ = nullptr;
};

}  // namespace capscope
