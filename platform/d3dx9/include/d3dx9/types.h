// Pointer and string names the D3DX signatures are written in.
#pragma once

#include "d3d9/interfaces.h"

typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const void* LPCVOID;
typedef void* LPVOID;
