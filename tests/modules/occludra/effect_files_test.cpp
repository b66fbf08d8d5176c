// The three effect files as D3DX reads them, and the plug-in as the shell
// loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "d3dx9/d3dx9.h"
#include "occludra_test.h"
#include "offscreen_device.h"

namespace occtest {
namespace {

// Pairs a shader profile with the version token that the first DWORD of every pass's vertex shader
// must hold.
struct EffectCase {
    int32_t shaderProfile;
    DWORD vertexShaderVersion;  // 0: fixed-function transform
};

TEST(OccludraEffectFiles, EachFileHasTheTechniquesParametersAndVertexProcessingItsNameStates) {
    // D3DX needs a device to create an effect, so a small offscreen one is enough here.
    d3dx_test::OffscreenDevice device(32, 32);
    ASSERT_TRUE(device.ok());
    // Profiles 0 to 2 map to the three effect files. Profile 0 expects no vertex shader, profile 1
    // expects version 1.1 and profile 2 expects version 2.0.
    const EffectCase cases[] = {{0, 0}, {1, D3DVS_VERSION(1, 1)}, {2, D3DVS_VERSION(2, 0)}};
    for (const EffectCase& c : cases) {
        const char* name = occludra::EffectFileOf(c.shaderProfile);
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(name);
        const std::string path = (std::filesystem::path(OCCLUDRA_TEXT_MEDIA) / name).string();
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        // On failure, the message shows the compiler errors from the buffer when there are any.
        ASSERT_EQ(D3DXCreateEffectFromFileA(device.get(), path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors),
                  D3D_OK)
            << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors != nullptr) errors->Release();

        // Every one of the four matrices must be a 4x4 float parameter.
        for (const char* matrix : {"mW", "mV", "mP", "mWVP"}) {
            D3DXPARAMETER_DESC desc{};
            ASSERT_EQ(effect->GetParameterDesc(matrix, &desc), D3D_OK) << matrix;
            EXPECT_EQ(desc.Type, D3DXPT_FLOAT) << matrix;
            EXPECT_EQ(desc.Rows, 4u) << matrix;
            EXPECT_EQ(desc.Columns, 4u) << matrix;
        }
        D3DXPARAMETER_DESC texture{};
        ASSERT_EQ(effect->GetParameterDesc("tTexture", &texture), D3D_OK);
        EXPECT_EQ(texture.Class, D3DXPC_OBJECT);
        // Either texture type is accepted for the sampler parameter.
        EXPECT_TRUE(texture.Type == D3DXPT_TEXTURE || texture.Type == D3DXPT_TEXTURE2D);

        for (const char* technique : {"TNoTextures", "TTextures"}) {
            SCOPED_TRACE(technique);
            D3DXHANDLE handle = effect->GetTechniqueByName(technique);
            ASSERT_NE(handle, nullptr);
            D3DXTECHNIQUE_DESC desc{};
            ASSERT_EQ(effect->GetTechniqueDesc(handle, &desc), D3D_OK);
            ASSERT_GE(desc.Passes, 1u);
            for (UINT p = 0; p < desc.Passes; ++p) {
                D3DXPASS_DESC pass{};
                ASSERT_EQ(effect->GetPassDesc(effect->GetPass(handle, p), &pass), D3D_OK);
                if (c.vertexShaderVersion == 0) {
                    EXPECT_EQ(pass.pVertexShaderFunction, nullptr);
                } else {
                    ASSERT_NE(pass.pVertexShaderFunction, nullptr);
                    // Shader bytecode begins with its version token, so profile 1 must yield
                    // D3DVS_VERSION(1, 1) here.
                    EXPECT_EQ(pass.pVertexShaderFunction[0], c.vertexShaderVersion);
                }
                // The pixel side is always the fixed-function stages.
                EXPECT_EQ(pass.pPixelShaderFunction, nullptr);
            }
            // Also checks that the offscreen device can run each technique.
            EXPECT_EQ(effect->ValidateTechnique(handle), D3D_OK);
        }
        effect->Release();
    }
    // Profiles outside 0 to 2, above or below, have no effect file.
    EXPECT_EQ(occludra::EffectFileOf(3), nullptr);
    EXPECT_EQ(occludra::EffectFileOf(-1), nullptr);
}

TEST(OccludraPlugin, TheModuleExportsItsTestObject) {
    // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here and is
    // reported through dlerror.
    void* library = dlopen(OCCLUDRA_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using VersionFn = int32_t (*)();
    using CreateFn = HRESULT (*)(ITest**);
    auto version = reinterpret_cast<VersionFn>(dlsym(library, "OvGetSDKVersion"));
    auto create = reinterpret_cast<CreateFn>(dlsym(library, "OvCreateTest"));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(version(), 104);
    ITest* test = nullptr;
    ASSERT_EQ(create(&test), 0);
    ASSERT_NE(test, nullptr);
    TestAbout about{};
    EXPECT_EQ(test->About(&about), 0);
    EXPECT_STREQ(about.testName, "Hidden Surface Removal");
    int32_t count = 0;
    // Passing a null array with a count queries the list length. Nineteen matches the entry list
    // checked in the other test file.
    EXPECT_EQ(test->GetParameters(nullptr, &count), 0);
    EXPECT_EQ(count, 19);
    test->Release();
    // Modules stay loaded, as in the shell.
}

}  // namespace
}  // namespace occtest
