// A mesh read from a .x file, before any device is involved: one vertex per
// distinct position / normal pair, triangles, an attribute per triangle and
// the materials those attributes index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx9/mesh.h"

namespace ossiant::d3dx9 {

struct LoadedMaterial {
    D3DMATERIAL9 material;
    std::string textureFile;
    bool hasTexture;
};

struct LoadedMesh {
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;      // one per vertex when hasNormals
    std::vector<D3DXVECTOR2> texcoords;    // one per vertex when hasTexcoords
    bool hasNormals = false;
    bool hasTexcoords = false;
    std::vector<uint32_t> indices;         // 3 per triangle
    std::vector<DWORD> attributes;         // 1 per triangle
    std::vector<LoadedMaterial> materials;
};

// Reads every mesh of the file (top level and inside frames, moved by the
// frames' transforms) into one. D3DXERR_INVALIDDATA for a malformed file,
// D3DXERR_LOADEDMESHHASNODATA for a well-formed one without triangles.
HRESULT ReadXMesh(const uint8_t* data, size_t size, LoadedMesh& mesh);

}  // namespace ossiant::d3dx9
