// The identity record an adapter reports (GetAdapterIdentifier), read from
// the OpenGL implementation behind it.
#pragma once

#include <string_view>

#include "d3d9/records.h"
#include "gl/gl_limits.h"

namespace ossiant::d3d9 {

// Driver: "Mesa" when the version string names Mesa, else the GL vendor.
// Description: the GL renderer string, cut to fit the field (always
// terminated). DriverVersion: the last dotted number of the GL version
// string ("... Mesa 22.3.6" -> 22.3.6), packed as Direct3D packs
// product.version.subversion.build into the high and low halves.
// VendorId: the PCI vendor of a few well-known vendor strings, 0 otherwise;
// DeviceId, SubSysId, Revision and WHQLLevel 0 (not knowable through GL).
// DeviceIdentifier: derived from the renderer string, so it stays the same
// for the same driver and hardware between runs.
D3DADAPTER_IDENTIFIER9 MakeAdapterIdentifier(const gl::GlLimits& limits);

// "4.5 (Core Profile) Mesa 22.3.6" -> high 22 << 16 | 3, low 6 << 16;
// 0 when the text holds no dotted number.
LARGE_INTEGER ParseDriverVersion(std::string_view version);

// A stable GUID from a text (two 64-bit FNV-1a hashes).
GUID GuidFromText(std::string_view text);

}  // namespace ossiant::d3d9
