// Vertex input as one list of elements, whether it came from a vertex
// declaration or a flexible vertex format, and the GL attribute format of
// each Direct3D element type.
#pragma once

#include <array>
#include <cstdint>

#include <epoxy/gl.h>

#include "d3d9/d3d9.h"
#include "fixed/fixed_function_key.h"

namespace ossiant::d3d9 {

inline constexpr int kMaxInputElements = 64;

struct InputElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    uint8_t type = D3DDECLTYPE_FLOAT3;
    uint8_t usage = D3DDECLUSAGE_POSITION;
    uint8_t usageIndex = 0;
};

struct VertexInput {
    std::array<InputElement, kMaxInputElements> elements{};
    int count = 0;
    // POSITIONT / XYZRHW: screen-space positions, always drawn by the
    // fixed-function vertex program.
    bool preTransformed = false;
    // What the fixed-function vertex program sees.
    fixed::VertexLayout layout;
    // Streams the elements read, one bit each.
    uint32_t streamMask = 0;

    // The element with this usage and index, or null.
    const InputElement* Find(uint8_t usage, uint8_t usageIndex) const;
};

// The elements of an FVF in the documented order and offsets: position,
// blend weights (and the last beta as UBYTE4 or D3DCOLOR indices), normal,
// point size, diffuse, specular, texture coordinate sets at their sizes.
// Every element is in stream 0. D3DERR_INVALIDCALL for a format with no
// position, reserved bits or more than eight sets.
HRESULT InputFromFvf(DWORD fvf, VertexInput& out) noexcept;

// The same record for declaration elements (up to the end marker, which
// is not counted in `count`).
void InputFromElements(const D3DVERTEXELEMENT9* elements, int count, VertexInput& out) noexcept;

// Size in bytes of one element of a D3DDECLTYPE; 0 for UNUSED or unknown.
UINT DeclTypeSize(BYTE type) noexcept;

// How glVertexAttribPointer reads a D3DDECLTYPE; false for a type with no
// GL equivalent (UDEC3, DEC3N, UNUSED).
struct GlAttribFormat {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
};
bool GlFormatOf(BYTE type, GlAttribFormat& out) noexcept;

}  // namespace ossiant::d3d9
