// Reading a whole input file for the loaders, with D3DX's statuses.
#pragma once

#include <cstdint>
#include <vector>

#include "d3dx9/status.h"

namespace ossiant::d3dx9 {

// Files larger than this are refused as invalid data rather than read:
// nothing the library loads comes near it, and it keeps sizes computed
// from file contents well inside 32 bits.
inline constexpr uint64_t kMaxInputFileBytes = 1ull << 30;

// The whole of `path` into `bytes`. D3DXERR_FILENOTFOUND when it cannot be
// opened (missing, a directory, no permission), D3DXERR_INVALIDDATA when
// it is larger than kMaxInputFileBytes or reading fails midway,
// D3DERR_INVALIDCALL for a null path.
HRESULT ReadFileBytes(const char* path, std::vector<uint8_t>& bytes);

}  // namespace ossiant::d3dx9
