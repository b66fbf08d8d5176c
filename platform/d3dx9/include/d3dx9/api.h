// How the library's functions are declared: C linkage, exported from the
// shared library (everything else in it is hidden).
#pragma once

#define D3DXAPI extern "C" __attribute__((visibility("default")))
