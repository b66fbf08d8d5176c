/*
 * Turns either a flexible vertex format code or a declaration's element list into one VertexInput:
 * stream, offset, type, usage and index per element, plus the fixed-function layout and a mask of
 * the streams read. A per-type table gives each D3DDECLTYPE its byte size, component count and GL
 * attribute format. FVF decoding lays elements out back to back in stream 0 through Add, and both
 * paths finish in LayoutFromElements. DeclTypeSize and GlFormatOf answer from the same table.
 */
#include "device/vertex_input.h"

namespace ossiant::d3d9 {

namespace {

// One row per D3DDECLTYPE; when glOk is false, gl holds no usable format.
struct TypeInfo {
    UINT bytes;
    uint8_t components;
    GlAttribFormat gl;
    bool glOk;
};

// Indexed by D3DDECLTYPE. D3DCOLOR is read as GL_BGRA so that the bytes
// B, G, R, A of a little-endian 0xAARRGGBB land in r, g, b, a.
constexpr TypeInfo kTypes[] = {
    {4, 1, {1, GL_FLOAT, GL_FALSE}, true},            // FLOAT1
    {8, 2, {2, GL_FLOAT, GL_FALSE}, true},            // FLOAT2
    {12, 3, {3, GL_FLOAT, GL_FALSE}, true},           // FLOAT3
    {16, 4, {4, GL_FLOAT, GL_FALSE}, true},           // FLOAT4
    {4, 4, {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}, true},  // D3DCOLOR
    {4, 4, {4, GL_UNSIGNED_BYTE, GL_FALSE}, true},    // UBYTE4
    {4, 2, {2, GL_SHORT, GL_FALSE}, true},            // SHORT2
    {8, 4, {4, GL_SHORT, GL_FALSE}, true},            // SHORT4
    {4, 4, {4, GL_UNSIGNED_BYTE, GL_TRUE}, true},     // UBYTE4N
    {4, 2, {2, GL_SHORT, GL_TRUE}, true},             // SHORT2N
    {8, 4, {4, GL_SHORT, GL_TRUE}, true},             // SHORT4N
    {4, 2, {2, GL_UNSIGNED_SHORT, GL_TRUE}, true},    // USHORT2N
    {8, 4, {4, GL_UNSIGNED_SHORT, GL_TRUE}, true},    // USHORT4N
    {4, 3, {}, false},                                // UDEC3
    {4, 3, {}, false},                                // DEC3N
    {4, 2, {2, GL_HALF_FLOAT, GL_FALSE}, true},       // FLOAT16_2
    {8, 4, {4, GL_HALF_FLOAT, GL_FALSE}, true},       // FLOAT16_4
};
// This is the table length; types at or past it, UNUSED among them, get size 0, no components and
// no GL format.
constexpr int kTypeCount = static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]));

// Gives the component count used for texture coordinate sizes; a type past the table gives 0.
uint8_t Components(BYTE type) { return type < kTypeCount ? kTypes[type].components : 0; }

// Appends one stream-0 element at the running offset and advances the offset by the type's size:
// FLOAT3 added at 0 moves it to 12. FVF decoding adds at most 15 elements, well under
// kMaxInputElements.
void Add(VertexInput& in, uint16_t& offset, uint8_t type, uint8_t usage, uint8_t index) {
    InputElement& e = in.elements[static_cast<size_t>(in.count++)];
    e.stream = 0;
    e.offset = offset;
    e.type = type;
    e.usage = usage;
    e.usageIndex = index;
    offset = static_cast<uint16_t>(offset + DeclTypeSize(type));
}

// Derives the fixed-function view from the element list: position type, normal and colors at index
// 0 and 1, the size of each texture coordinate set, and the stream mask.
void LayoutFromElements(VertexInput& in) {
    fixed::VertexLayout layout;
    layout.texCoordCount = 0;
    layout.texCoordSize.fill(0);  // sets the elements skip stay absent
    in.streamMask = 0;
    for (int i = 0; i < in.count; ++i) {
        const InputElement& e = in.elements[static_cast<size_t>(i)];
        // The & 31 keeps the shift inside the 32-bit mask.
        in.streamMask |= 1u << (e.stream & 31);
        if (e.usage == D3DDECLUSAGE_POSITIONT && e.usageIndex == 0) layout.preTransformed = true;
        if (e.usage == D3DDECLUSAGE_NORMAL && e.usageIndex == 0) layout.hasNormal = true;
        if (e.usage == D3DDECLUSAGE_COLOR && e.usageIndex == 0) layout.hasDiffuse = true;
        if (e.usage == D3DDECLUSAGE_COLOR && e.usageIndex == 1) layout.hasSpecular = true;
        // texCoordCount is one past the highest set index seen, so TEXCOORD 2 alone gives a count
        // of 3, with sets 0 and 1 left at size 0.
        if (e.usage == D3DDECLUSAGE_TEXCOORD && e.usageIndex < fixed::kMaxTexCoordSets) {
            layout.texCoordSize[e.usageIndex] = Components(e.type);
            if (e.usageIndex + 1 > layout.texCoordCount) layout.texCoordCount = static_cast<uint8_t>(e.usageIndex + 1);
        }
    }
    in.layout = layout;
    in.preTransformed = layout.preTransformed;
}

}  // namespace

// Linear search that returns the first match.
const InputElement* VertexInput::Find(uint8_t usage, uint8_t usageIndex) const {
    for (int i = 0; i < count; ++i) {
        const InputElement& e = elements[static_cast<size_t>(i)];
        if (e.usage == usage && e.usageIndex == usageIndex) return &e;
    }
    return nullptr;
}

UINT DeclTypeSize(BYTE type) noexcept { return type < kTypeCount ? kTypes[type].bytes : 0; }

bool GlFormatOf(BYTE type, GlAttribFormat& out) noexcept {
    if (type >= kTypeCount || !kTypes[type].glOk) return false;
    out = kTypes[type].gl;
    return true;
}

HRESULT InputFromFvf(DWORD fvf, VertexInput& out) noexcept {
    // out is reset first, so a rejected format leaves an empty input.
    out = VertexInput{};
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The texture count is a 4-bit field, so values 9 to 15 are rejected here.
    if (position == 0 || (fvf & D3DFVF_RESERVED0) != 0 || texCount > 8) return D3DERR_INVALIDCALL;
    uint16_t offset = 0;
    if (position == D3DFVF_XYZRHW) {
        Add(out, offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
    } else if (position == D3DFVF_XYZW) {
        Add(out, offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
    } else if (position == D3DFVF_XYZ) {
        Add(out, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        Add(out, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        // XYZB1 to XYZB5 are spaced two apart, giving 1 to 5 betas: XYZB3 gives (XYZB3 - XYZB1) /
        // 2 + 1 = 3.
        const int betas = static_cast<int>((position - D3DFVF_XYZB1) / 2 + 1);
        const DWORD lastBeta = fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR);
        // With a last-beta flag the final beta holds blend indices, not a weight: XYZB3 with
        // LASTBETA_UBYTE4 gives two weights and UBYTE4 indices.
        const int weights = lastBeta != 0 ? betas - 1 : betas;
        if (weights > 0)
            Add(out, offset, static_cast<uint8_t>(D3DDECLTYPE_FLOAT1 + weights - 1), D3DDECLUSAGE_BLENDWEIGHT, 0);
        if (lastBeta == D3DFVF_LASTBETA_UBYTE4)
            Add(out, offset, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0);
        else if (lastBeta == D3DFVF_LASTBETA_D3DCOLOR)
            Add(out, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES, 0);
    } else {
        return D3DERR_INVALIDCALL;
    }
    // The elements after the position are added in FVF vertex order, so each offset matches where
    // the application wrote that field.
    if (fvf & D3DFVF_NORMAL) Add(out, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_PSIZE) Add(out, offset, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (fvf & D3DFVF_DIFFUSE) Add(out, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR) Add(out, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    for (DWORD n = 0; n < texCount; ++n) {
        // Two bits per set from bit 16: 0 two, 1 three, 2 four, 3 one float.
        static constexpr uint8_t kSizeType[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4,
                                                  D3DDECLTYPE_FLOAT1};
        // Set n reads bits 16 + 2n and 17 + 2n: for set 1 that is bits 18 and 19, and a code of 3
        // makes the set FLOAT1.
        const DWORD code = (fvf >> (16 + 2 * n)) & 3u;
        Add(out, offset, kSizeType[code], D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(n));
    }
    LayoutFromElements(out);
    // Blend weights are not emulated: the fixed-function view stays an
    // untransformed position, as fixed::LayoutFromFvf reports it.
    return S_OK;
}

void InputFromElements(const D3DVERTEXELEMENT9* elements, int count, VertexInput& out) noexcept {
    out = VertexInput{};
    // Elements past the array size are dropped, and count is clamped to match.
    if (count > kMaxInputElements) count = kMaxInputElements;
    for (int i = 0; i < count; ++i) {
        InputElement& e = out.elements[static_cast<size_t>(i)];
        e.stream = elements[i].Stream;
        e.offset = elements[i].Offset;
        e.type = elements[i].Type;
        e.usage = elements[i].Usage;
        e.usageIndex = elements[i].UsageIndex;
    }
    out.count = count;
    LayoutFromElements(out);
}

}  // namespace ossiant::d3d9
