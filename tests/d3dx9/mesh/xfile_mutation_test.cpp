// Thousands of damaged copies of the cube, text and binary, read with a
// fixed seed: every read ends in a status, nothing reads past its bytes
// (this also runs under AddressSanitizer), and no count in a file makes
// the reader ask for a huge block of memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>

#include "mesh/loaded_mesh.h"
#include "mesh_test_helpers.h"
#include "offscreen_device.h"
#include "x_text_to_binary.h"
#include "largest_allocation.h"

namespace {

using namespace mesh_test;

// A damaged file of a few kilobytes may hold a few times its size in
// memory once read; nothing it says may make the reader ask for more than
// this at once.
constexpr size_t kLargestAllowedAllocation = 4u << 20;

// Damaged files that parse and are then made into meshes on the device.
constexpr int kDeviceLoads = 100;

class Mutator {
public:
    Mutator(const std::string& valid, uint32_t seed) : valid_(valid), random_(seed) {}

    std::string Next() {
        std::string bytes = valid_;
        const int steps = 1 + Pick(3);
        for (int i = 0; i < steps; ++i) Mutate(bytes);
        return bytes;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    size_t Place(const std::string& bytes) {
        return std::uniform_int_distribution<size_t>(0, bytes.empty() ? 0 : bytes.size() - 1)(random_);
    }

    void Mutate(std::string& bytes) {
        if (bytes.empty()) return;
        switch (Pick(7)) {
            case 0:  // truncate
                bytes.resize(Place(bytes));
                break;
            case 1:  // flip bits in a byte
                bytes[Place(bytes)] ^= static_cast<char>(1 + Pick(255));
                break;
            case 2: {  // a huge count over four bytes (a binary DWORD)
                const uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x40000000u, 0x10000u};
                const size_t at = Place(bytes);
                if (at + 4 <= bytes.size()) std::memcpy(&bytes[at], &values[Pick(4)], 4);
                break;
            }
            case 3: {  // a huge number in place of a text number
                const size_t at = bytes.find_first_of("0123456789", Place(bytes));
                if (at != std::string::npos) {
                    const char* huge[] = {"4294967295", "4294967296", "2147483647", "99999999999999999999",
                                          "1e39", "-1"};
                    bytes.replace(at, 1, huge[Pick(6)]);
                }
                break;
            }
            case 4: {  // drop a range
                const size_t at = Place(bytes);
                bytes.erase(at, std::min<size_t>(bytes.size() - at, 1 + Pick(64)));
                break;
            }
            case 5: {  // repeat a range elsewhere
                const size_t from = Place(bytes);
                const std::string piece = bytes.substr(from, 1 + Pick(64));
                bytes.insert(Place(bytes), piece);
                break;
            }
            default:  // a brace or separator dropped in
                bytes.insert(Place(bytes), 1, "{};,\"<"[Pick(6)]);
                break;
        }
    }

    std::string valid_;
    std::mt19937 random_;
};

bool IsLoadStatus(HRESULT hr) {
    return hr == D3D_OK || hr == D3DXERR_INVALIDDATA || hr == D3DXERR_LOADEDMESHHASNODATA;
}

struct Source {
    const char* what;
    bool binary;
    bool doubles;
    uint32_t seed;
};

class XFileMutationTest : public ::testing::TestWithParam<Source> {};

TEST_P(XFileMutationTest, EveryDamagedCubeEndsInAStatus) {
    const Source& source = GetParam();
    const std::string text = ReadWholeFile(CubeTextPath());
    ASSERT_FALSE(text.empty());
    const std::string valid = source.binary ? TextXToBinary(text, source.doubles) : text;
    ASSERT_FALSE(valid.empty());
    d3dx_test::OffscreenDevice device(16, 16);
    ASSERT_TRUE(device.ok());

    Mutator mutator(valid, source.seed);
    int loaded = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string bytes = mutator.Next();
        fixture::StartWatchingAllocations();
        ossiant::d3dx9::LoadedMesh mesh;
        const HRESULT parsed = ossiant::d3dx9::ReadXMesh(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                        bytes.size(), mesh);
        const size_t largest = fixture::StopWatchingAllocations();
        ASSERT_TRUE(IsLoadStatus(parsed)) << "case " << i << ": " << std::hex << parsed;
        ASSERT_LE(largest, kLargestAllowedAllocation) << "case " << i;
        // What parses becomes a mesh on the device (the first of them:
        // device buffers are slow to make on a software renderer).
        if (parsed != D3D_OK || loaded == kDeviceLoads) continue;
        ID3DXMesh* made = nullptr;
        ID3DXBuffer* adjacency = nullptr;
        ID3DXBuffer* materials = nullptr;
        DWORD count = 0;
        const HRESULT hr = LoadFromMemory(device.get(), bytes, D3DXMESH_SYSTEMMEM, &made, &adjacency, &materials, &count);
        ASSERT_EQ(hr, D3D_OK) << "case " << i;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(adjacency->GetBufferSize(), made->GetNumFaces() * 3 * sizeof(DWORD));
        EXPECT_EQ(count, mesh.materials.size());
        for (uint32_t index : Indices(made)) ASSERT_LT(index, made->GetNumVertices()) << "case " << i;
        ++loaded;
        made->Release();
        adjacency->Release();
        if (materials != nullptr) materials->Release();
    }
    // Some damage leaves a readable cube (a changed digit, a dropped comment).
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(device.Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Encodings, XFileMutationTest,
                         ::testing::Values(Source{"text", false, false, 17}, Source{"binary", true, false, 29},
                                           Source{"binary_doubles", true, true, 43}),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.what); });

}  // namespace
