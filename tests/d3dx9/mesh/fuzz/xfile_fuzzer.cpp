// libFuzzer entry: bytes straight into the .x reader, no device involved.
#include <cstddef>
#include <cstdint>

#include "mesh/loaded_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ossiant::d3dx9::LoadedMesh mesh;
    ossiant::d3dx9::ReadXMesh(data, size, mesh);
    return 0;
}
