// Loading a whole picture file into a texture the way every test does:
// the file's size, a full mip chain, the managed pool.
#pragma once

#include <string>

#include "d3d9/d3d9.h"

namespace ossiant::framework {

// Tries `path` as given, then its bare file name in the current directory,
// and loads the first that opens: D3DX_DEFAULT width, height and levels,
// `format` (D3DFMT_UNKNOWN: the file's own), D3DPOOL_MANAGED, triangle
// filtering with mirroring for the image and its levels.
// D3DXERR_FILENOTFOUND when neither opens; the loader's code when the file
// cannot be read as a picture.
HRESULT LoadTextureFile(IDirect3DDevice9* device, const std::string& path, IDirect3DTexture9** texture,
                        D3DFORMAT format = D3DFMT_UNKNOWN);

}  // namespace ossiant::framework
