// The one header module code includes for Direct3D 9.
#pragma once

#include "d3d9/caps_bits.h"
#include "d3d9/device_constants.h"
#include "d3d9/formats.h"
#include "d3d9/interfaces.h"
#include "d3d9/records.h"
#include "d3d9/render_states.h"
#include "d3d9/resources.h"
#include "d3d9/status.h"
#include "d3d9/texture_states.h"
#include "d3d9/types.h"
#include "d3d9/vertex_formats.h"
