// Status codes of D3DX: its own failures share Direct3D's facility (0x876)
// with codes from 2900 on; it also returns the runtime's codes and the
// general ones (E_FAIL, E_OUTOFMEMORY, E_INVALIDARG).
#pragma once

#include "d3d9/status.h"

#define D3DXERR_CANNOTMODIFYINDEXBUFFER MAKE_D3DHRESULT(2900)
#define D3DXERR_INVALIDMESH MAKE_D3DHRESULT(2901)
#define D3DXERR_CANNOTATTRSORT MAKE_D3DHRESULT(2902)
#define D3DXERR_SKINNINGNOTSUPPORTED MAKE_D3DHRESULT(2903)
#define D3DXERR_TOOMANYINFLUENCES MAKE_D3DHRESULT(2904)
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)
#define D3DXERR_LOADEDMESHHASNODATA MAKE_D3DHRESULT(2906)
#define D3DXERR_DUPLICATENAMEDFRAGMENT MAKE_D3DHRESULT(2907)
#define D3DXERR_CANNOTREMOVELASTITEM MAKE_D3DHRESULT(2908)

// A file that cannot be opened for reading: the system's "file not found"
// code (ERROR_FILE_NOT_FOUND in the Win32 facility), which callers tell
// apart from a file that opened but held bad data (D3DXERR_INVALIDDATA).
#define D3DXERR_FILENOTFOUND ((HRESULT)0x80070002)
