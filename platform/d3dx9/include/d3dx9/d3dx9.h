// The one header module code includes for D3DX 9 (with d3d9/d3d9.h).
#pragma once

#include "d3d9/d3d9.h"
#include "d3dx9/api.h"
#include "d3dx9/buffer.h"
#include "d3dx9/effect.h"
#include "d3dx9/math.h"
#include "d3dx9/mesh.h"
#include "d3dx9/shader.h"
#include "d3dx9/sprite.h"
#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "d3dx9/types.h"
