// Vertex layouts: FVF codes and declarations turned into one another, the
// sizes of element types, and elements read and written as four floats so
// that clones can convert between types.
#pragma once

#include <cstdint>
#include <vector>

#include "d3dx9/mesh.h"

namespace ossiant::d3dx9 {

// Bytes one element of `type` takes; 0 for UNUSED or an unknown type.
UINT DeclTypeSize(BYTE type);

// The elements of `fvf` (without the end marker), or false when the code
// cannot describe a vertex (unknown bits, five blend weights with no index).
bool ElementsFromFVF(DWORD fvf, std::vector<D3DVERTEXELEMENT9>& elements);

// The elements before the end marker; false when there is none within
// MAXD3DDECLLENGTH elements.
bool ElementsFromDeclaration(const D3DVERTEXELEMENT9* declaration, std::vector<D3DVERTEXELEMENT9>& elements);

// The FVF code describing exactly these elements (same order, offsets and
// types), or 0 when no code does.
DWORD FVFFromElements(const std::vector<D3DVERTEXELEMENT9>& elements);

// Bytes per vertex of stream 0: the furthest end of an element.
UINT VertexSizeOf(const std::vector<D3DVERTEXELEMENT9>& elements);

// Whether a mesh can hold vertices of this layout: one stream, known types
// and usages, no two elements with the same usage and index.
bool IsMeshLayout(const std::vector<D3DVERTEXELEMENT9>& elements);

// The element of this usage and usage index, or null.
const D3DVERTEXELEMENT9* FindElement(const std::vector<D3DVERTEXELEMENT9>& elements, BYTE usage, BYTE usageIndex);

// An element's value as four floats; components the type lacks are
// (0, 0, 0, 1). Colours come back as (r, g, b, a) in 0..1.
void ReadElement(const uint8_t* vertex, const D3DVERTEXELEMENT9& element, float out[4]);

// Stores four floats in an element's type, clamping what does not fit.
void WriteElement(uint8_t* vertex, const D3DVERTEXELEMENT9& element, const float value[4]);

}  // namespace ossiant::d3dx9
