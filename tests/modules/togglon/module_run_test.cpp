// Runs of the state profiler test through its real ITest operations in real
// windows: the two vertex buffers, what a restore binds, what the passes
// draw for each switch, and the ways a run fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "window_pictures.h"
#include "app/d3d_window.h"
#include "togglon_test_support.h"

namespace togtest {
namespace {

using togglon::CTogglonTest;
using togglon::ProfilerVertex;

using TogglonRunTest = TogglonFixture;

// A vertex buffer's bytes. The buffer is write-only for drawing; our
// runtime's locks hand out its memory copy, so the test can read what the
// device was given.
std::vector<uint8_t> BufferBytes(IDirect3DVertexBuffer9* buffer) {
    std::vector<uint8_t> bytes;
    if (buffer == nullptr) {
        ADD_FAILURE() << "no buffer";
        return bytes;
    }
    D3DVERTEXBUFFER_DESC desc{};
    EXPECT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS));
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.FVF, 0u);
    void* data = nullptr;
    if (buffer->Lock(0, 0, &data, D3DLOCK_READONLY) != D3D_OK) {
        ADD_FAILURE() << "lock";
        return bytes;
    }
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + desc.Size);
    buffer->Unlock();
    return bytes;
}

ProfilerVertex VertexAt(const std::vector<uint8_t>& bytes, size_t index) {
    ProfilerVertex v{};
    std::memcpy(&v, bytes.data() + index * sizeof v, sizeof v);
    return v;
}

// One frame drawn from set 0 without the overlay; what the back buffer holds.
Picture DrawnFrame(CTogglonTest& test, int32_t changes) {
    test.activeSet = 0;
    test.numberOfChanges = changes;
    test.results.screenshotPending = 1;
    EXPECT_EQ(test.DrawFrame(), S_OK);
    test.results.screenshotPending = 0;
    return ReadRenderTarget(test.device());
}

void SetSwitches(CTogglonTest& test, bool states, bool vertexShaders, bool pixelShaders, bool textures, bool buffers) {
    test.changeRenderStates = states;
    test.changeVertexShaders = vertexShaders;
    test.changePixelShaders = pixelShaders;
    test.changeTextures = textures;
    test.changeVertexBuffers = buffers;
}

TEST_F(TogglonRunTest, BothVertexBuffersHoldTheirScenesAndComeBackIdenticalAfterResets) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    ASSERT_EQ(test_->Step(), 0);
    EXPECT_EQ(test_->triangleCount(), 100u);
    const std::vector<uint8_t> a = BufferBytes(test_->vertexBuffer(0));
    const std::vector<uint8_t> b = BufferBytes(test_->vertexBuffer(1));
    ASSERT_EQ(a.size(), 100u * 72u);
    ASSERT_EQ(b.size(), 100u * 72u);
    EXPECT_NE(a, b);

    // Worked out by hand from the seed (see the scene's own tests): scene
    // A's first vertex and colour, scene B's first vertex.
    const ProfilerVertex a0 = VertexAt(a, 0);
    EXPECT_NEAR(a0.x, -1.399624f, 1e-4f);
    EXPECT_NEAR(a0.y, -1.554979f, 1e-4f);
    EXPECT_NEAR(a0.z, 0.902921f, 1e-4f);
    EXPECT_EQ(a0.diffuse, 0xFFDC112Au);
    EXPECT_EQ(VertexAt(a, 1).diffuse, 0xFF980E26u);
    EXPECT_EQ(VertexAt(a, 2).u, 1.0f);
    const ProfilerVertex b2 = VertexAt(b, 2);
    EXPECT_NEAR(b2.x, -0.341293f, 1e-4f);
    EXPECT_NEAR(b2.y, -1.153485f, 1e-4f);
    EXPECT_NEAR(b2.z, 1.211463f, 1e-4f);

    // Two device resets: each restore seeds the generator again.
    for (const wxSize size : {wxSize(720, 500), wxSize(600, 420)}) {
        SCOPED_TRACE(size.x);
        test_->window()->SetClientSize(size);
        // Until the window has its new size and the device has followed it.
        fixture::PumpWindowEventsUntil([&] {
            return test_->window()->GetClientSize() == size &&
                   test_->backBufferDesc().Width == static_cast<UINT>(size.x);
        });
        ASSERT_EQ(test_->backBufferDesc().Width, static_cast<UINT>(size.x));
        EXPECT_FLOAT_EQ(test_->aspect(), static_cast<float>(size.x) / static_cast<float>(size.y));
        EXPECT_EQ(BufferBytes(test_->vertexBuffer(0)), a);
        EXPECT_EQ(BufferBytes(test_->vertexBuffer(1)), b);
        EXPECT_EQ(test_->Step(), 0);
    }
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(TogglonRunTest, GeometryLevelsSizeTheBuffersAndOthersFailTheRestore) {
    struct Case {
        int32_t level;
        HRESULT create;
        uint32_t triangles;
    };
    const Case cases[] = {{0, 0, 100}, {1, 0, 500}, {2, 0, 1000}, {3, E_FAIL, 0}, {-1, E_FAIL, 0}};
    test_->settings.testingTime = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test_->geometryLevel = c.level;
        ASSERT_EQ(test_->Create(), c.create);
        if (c.create == 0) {
            ASSERT_EQ(test_->Step(), 0);
            EXPECT_EQ(test_->triangleCount(), c.triangles);
            EXPECT_EQ(BufferBytes(test_->vertexBuffer(0)).size(), c.triangles * 72u);
            EXPECT_EQ(BufferBytes(test_->vertexBuffer(1)).size(), c.triangles * 72u);
        } else {
            EXPECT_EQ(test_->device(), nullptr);
        }
        ASSERT_EQ(test_->Destroy(), 0);
        EXPECT_EQ(test_->vertexBuffer(0), nullptr);
        EXPECT_EQ(test_->vertexShader(0), nullptr);
        Pump();
    }
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(TogglonRunTest, ARestoreBindsSetZeroAndTheFixedState) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    IDirect3DDevice9* d = test_->device();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(test_->vertexDeclaration(i), nullptr);
        EXPECT_NE(test_->vertexShader(i), nullptr);
        EXPECT_NE(test_->pixelShader(i), nullptr);
        EXPECT_NE(test_->texture(i), nullptr);
    }
    EXPECT_NE(test_->vertexShader(0), test_->vertexShader(1));
    EXPECT_NE(test_->texture(0), test_->texture(1));

    IDirect3DVertexShader9* vs = nullptr;
    ASSERT_EQ(d->GetVertexShader(&vs), D3D_OK);
    EXPECT_EQ(vs, test_->vertexShader(0));
    if (vs) vs->Release();
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(d->GetPixelShader(&ps), D3D_OK);
    EXPECT_EQ(ps, test_->pixelShader(0));
    if (ps) ps->Release();
    IDirect3DBaseTexture9* texture = nullptr;
    ASSERT_EQ(d->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, test_->texture(0));
    if (texture) texture->Release();

    // c0 = 0 and c12..c15 the transposed world x view x projection: the
    // camera at (0, 0, -100) looking at the origin, 45 degrees, planes 1
    // and 1000. Worked out here: row 0 of the transpose is (xScale, 0, 0, 0)
    // with xScale = 1 / (aspect * tan(pi / 8)); row 2 is (0, 0, zf / (zf -
    // zn), -zn * zf / (zf - zn) + 100 * zf / (zf - zn)).
    float constants[20] = {};
    ASSERT_EQ(d->GetVertexShaderConstantF(0, constants, 1), D3D_OK);
    ASSERT_EQ(d->GetVertexShaderConstantF(12, constants + 4, 4), D3D_OK);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(constants[i], 0.0f);
    const float aspect = static_cast<float>(test_->backBufferDesc().Width) / test_->backBufferDesc().Height;
    EXPECT_FLOAT_EQ(test_->aspect(), aspect);
    const float yScale = 1.0f / std::tan(3.14159265f / 8.0f);
    EXPECT_NEAR(constants[4], yScale / aspect, 1e-4f);
    EXPECT_NEAR(constants[9], yScale, 1e-4f);
    const float q = 1000.0f / 999.0f;
    EXPECT_NEAR(constants[14], q, 1e-5f);
    EXPECT_NEAR(constants[15], 100.0f * q - q, 1e-3f);
    EXPECT_NEAR(constants[19], 100.0f, 1e-3f);  // w = z + 100

    struct State {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    const State states[] = {{D3DRS_LIGHTING, FALSE},       {D3DRS_DITHERENABLE, FALSE},
                            {D3DRS_ZENABLE, D3DZB_FALSE},  {D3DRS_ZWRITEENABLE, FALSE},
                            {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_SRCBLEND, D3DBLEND_ONE},
                            {D3DRS_DESTBLEND, D3DBLEND_ONE}, {D3DRS_ALPHATESTENABLE, FALSE},
                            {D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_CULLMODE, D3DCULL_CCW},
                            {D3DRS_STENCILENABLE, FALSE},  {D3DRS_CLIPPING, TRUE},
                            {D3DRS_CLIPPLANEENABLE, 0},    {D3DRS_FOGENABLE, FALSE},
                            {D3DRS_COLORWRITEENABLE, 0x0F}};
    for (const State& s : states) {
        DWORD value = 0xDEAD;
        ASSERT_EQ(d->GetRenderState(s.state, &value), D3D_OK);
        EXPECT_EQ(value, s.value) << "render state " << s.state;
    }
    DWORD op = 0;
    d->GetTextureStageState(1, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, static_cast<DWORD>(D3DTOP_DISABLE));
    d->GetTextureStageState(0, D3DTSS_COLORARG1, &op);
    EXPECT_EQ(op, static_cast<DWORD>(D3DTA_DIFFUSE));
}

TEST_F(TogglonRunTest, SwitchedVertexBuffersAlternateSceneBAndSceneA) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    SetSwitches(*test_, false, false, false, false, false);
    const Picture sceneA = DrawnFrame(*test_, 1);
    SetSwitches(*test_, false, false, false, false, true);
    const Picture sceneB = DrawnFrame(*test_, 1);
    const Picture bThenA = DrawnFrame(*test_, 2);
    const Picture bThenAThenB = DrawnFrame(*test_, 3);
    ASSERT_FALSE(sceneA.pixels.empty());
    const size_t litA = CountLit(sceneA);
    ASSERT_GT(litA, 200u);
    ASSERT_GT(CountLit(sceneB), 200u);
    EXPECT_GT(CountDiffering(sceneA, sceneB, 8), litA / 4);

    // Neither depth nor blending is on: the later scene covers the earlier
    // one wherever it lies.
    auto composite = [](const Picture& under, const Picture& over) {
        Picture result = over;
        for (size_t i = 0; i < result.pixels.size(); ++i)
            if ((over.pixels[i] & 0xFFFFFFu) == 0) result.pixels[i] = under.pixels[i];
        return result;
    };
    EXPECT_LE(CountDiffering(bThenA, composite(sceneB, sceneA), 2), litA / 200);
    EXPECT_LE(CountDiffering(bThenAThenB, composite(composite(sceneB, sceneA), sceneB), 2), litA / 200);
    // And neither is A over B alone.
    EXPECT_GT(CountDiffering(bThenA, sceneB, 8), litA / 10);
    EXPECT_EQ(test_->activeSet, 1);  // three passes from set 0
}

TEST_F(TogglonRunTest, SwitchedRenderStatesDrawSetOneOnOddPassesAndSetZeroOnEven) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    IDirect3DDevice9* d = test_->device();
    SetSwitches(*test_, false, false, false, false, false);
    const Picture baseline = DrawnFrame(*test_, 1);
    ASSERT_GT(CountLit(baseline), 200u);

    SetSwitches(*test_, true, false, false, false, false);
    struct Case {
        int32_t changes;
        int set;  // the set the frame ends on
    };
    Picture pictures[4];
    for (const Case c : {Case{1, 1}, Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.changes);
        pictures[c.changes] = DrawnFrame(*test_, c.changes);
        for (const togglon::SwitchedRenderState& s : togglon::kSwitchedRenderStates) {
            DWORD value = 0xDEAD;
            d->GetRenderState(s.state, &value);
            EXPECT_EQ(value, s.values[c.set]) << "render state " << s.state;
        }
    }
    // Set 1 culls clockwise triangles, and every triangle of the scene is
    // clockwise on screen (its corners run top, right, left): a set-1 pass
    // leaves nothing, wireframe or not.
    EXPECT_EQ(CountLit(pictures[1]), 0u);
    // Set 0 keeps them, with depth and one-to-one blending: the same
    // coverage as the baseline, brighter where triangles overlap.
    const Picture& setZero = pictures[2];
    EXPECT_NEAR(static_cast<double>(CountLit(setZero)), static_cast<double>(CountLit(baseline)),
                CountLit(baseline) / 50.0);
    size_t brighter = 0;
    for (size_t i = 0; i < setZero.pixels.size(); ++i) {
        const uint32_t p = setZero.pixels[i], q = baseline.pixels[i];
        const int sum = static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
        const int base = static_cast<int>((q >> 16 & 0xFF) + (q >> 8 & 0xFF) + (q & 0xFF));
        if (sum > base + 40) ++brighter;
    }
    EXPECT_GT(brighter, 20u);
    // The third pass is set 1 again and adds nothing.
    EXPECT_EQ(CountDiffering(pictures[3], setZero, 0), 0u);
}

TEST_F(TogglonRunTest, EachKindOfSwitchChangesThePicture) {
    // One pass from set 0 draws with set 1 of the switched kind; the
    // shaders and textures of set 1 are made to look different.
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    SetSwitches(*test_, false, false, false, false, false);
    const Picture baseline = DrawnFrame(*test_, 1);
    const size_t lit = CountLit(baseline);
    ASSERT_GT(lit, 200u);
    struct Case {
        const char* what;
        bool vertexShaders, pixelShaders;
    };
    for (const Case c : {Case{"vertex shaders", true, false}, Case{"pixel shaders", false, true}}) {
        SCOPED_TRACE(c.what);
        SetSwitches(*test_, false, c.vertexShaders, c.pixelShaders, false, false);
        const Picture one = DrawnFrame(*test_, 1);
        EXPECT_GT(CountDiffering(one, baseline, 16), lit / 3);
        // Two passes end on set 0 again: the baseline picture.
        EXPECT_LE(CountDiffering(DrawnFrame(*test_, 2), baseline, 2), lit / 200);
    }
    // Both textures hold the same picture: switching them shows nothing.
    SetSwitches(*test_, false, false, false, true, false);
    EXPECT_LE(CountDiffering(DrawnFrame(*test_, 1), baseline, 2), lit / 200);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(TogglonRunTest, AWholeRunPassesWithAFrameRateAndAScreenshot) {
    test_->settings.testingTime = 0.2f;
    test_->settings.screenshotEnabled = 1;
    test_->settings.screenshotSource = 1;
    SetSwitches(*test_, true, true, true, true, true);
    ASSERT_EQ(test_->Create(), 0);
    EXPECT_EQ(RunToEnd(), TEST_PASSED);
    EXPECT_GT(test_->results.fps, 0.0f);
    EXPECT_TRUE(std::filesystem::exists(test_->results.screenshotPath)) << test_->results.screenshotPath;
    EXPECT_NE(std::string(test_->results.screenshotPath).find("Togglon"), std::string::npos);
    // 100 changes a frame end every frame on set 0.
    EXPECT_EQ(test_->activeSet, 0);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(TogglonRunTest, MissingOrBadFilesFailCreate) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> change;
    };
    const Case cases[] = {
        {"no Togglon.jpg", [](const std::string& f) { std::filesystem::remove(f + "/Togglon.jpg"); }},
        {"Togglon.jpg is no picture",
         [](const std::string& f) { fixture::WriteTextFile(f + "/Togglon.jpg", "not a picture"); }},
        {"no VertexShader1", [](const std::string& f) { std::filesystem::remove(f + "/VertexShader1_PS11_ASM.vsh"); }},
        {"no VertexShader2", [](const std::string& f) { std::filesystem::remove(f + "/VertexShader2_PS11_ASM.vsh"); }},
        {"no PixelShader1", [](const std::string& f) { std::filesystem::remove(f + "/PixelShader1_PS11_ASM.psh"); }},
        {"no PixelShader2", [](const std::string& f) { std::filesystem::remove(f + "/PixelShader2_PS11_ASM.psh"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TempFolder media;
        WriteMedia(media.path());
        test_->SetModuleFolder(media.path());
        c.change(media.path());
        EXPECT_EQ(test_->Create(), E_FAIL);
        EXPECT_EQ(test_->device(), nullptr);
        EXPECT_EQ(test_->vertexBuffer(0), nullptr);
        EXPECT_EQ(test_->vertexShader(0), nullptr);
        EXPECT_EQ(test_->Destroy(), 0);
        Pump();
        // Nothing leaked (a leak would bring the reference count message).
        EXPECT_TRUE(messages_.texts.empty()) << (messages_.texts.empty() ? "" : messages_.texts[0]);
    }
    // A shader that does not assemble fails with the assembler's status.
    fixture::TempFolder media;
    WriteMedia(media.path());
    ASSERT_TRUE(fixture::WriteTextFile(media.At("VertexShader2_PS11_ASM.vsh"), "vs_1_1\nfrobnicate r0\n"));
    test_->SetModuleFolder(media.path());
    const HRESULT status = test_->Create();
    EXPECT_TRUE(FAILED(status));
    EXPECT_EQ(test_->Destroy(), 0);
    Pump();
    // The same object runs once its files are in order.
    test_->SetModuleFolder(folder_.path());
    test_->settings.testingTime = 0.0f;
    ASSERT_EQ(test_->Create(), 0);
    EXPECT_EQ(RunToEnd(), TEST_PASSED);
}

TEST_F(TogglonRunTest, ShadersAreMadeInOrderUntilTheFirstMissingOneAndTheTextureAtRestore) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    // Creation again on the live device, now without the second pixel
    // shader: the declarations, both vertex shaders and the first pixel
    // shader are made before it fails.
    ASSERT_EQ(test_->InvalidateSceneObjects(), S_OK);
    ASSERT_EQ(test_->DeleteSceneObjects(), S_OK);
    EXPECT_EQ(test_->vertexShader(0), nullptr);
    std::filesystem::remove(folder_.At("PixelShader2_PS11_ASM.psh"));
    test_->activeSet = 1;
    EXPECT_EQ(test_->CreateSceneObjects(), E_FAIL);
    EXPECT_EQ(test_->activeSet, 0);
    EXPECT_NE(test_->vertexDeclaration(0), nullptr);
    EXPECT_NE(test_->vertexShader(0), nullptr);
    EXPECT_NE(test_->vertexDeclaration(1), nullptr);
    EXPECT_NE(test_->vertexShader(1), nullptr);
    EXPECT_NE(test_->pixelShader(0), nullptr);
    EXPECT_EQ(test_->pixelShader(1), nullptr);
    ASSERT_EQ(test_->DeleteSceneObjects(), S_OK);
    EXPECT_EQ(test_->vertexShader(1), nullptr);
    EXPECT_EQ(test_->pixelShader(0), nullptr);

    // With every shader, creation works; without the texture the restore
    // fails after both vertex buffers were built.
    WriteMedia(folder_.path());
    ASSERT_EQ(test_->CreateSceneObjects(), S_OK);
    std::filesystem::remove(folder_.At("Togglon.jpg"));
    EXPECT_EQ(test_->RestoreSceneObjects(), E_FAIL);
    EXPECT_NE(test_->vertexBuffer(0), nullptr);
    EXPECT_NE(test_->vertexBuffer(1), nullptr);
    EXPECT_EQ(test_->texture(0), nullptr);
    ASSERT_EQ(test_->InvalidateSceneObjects(), S_OK);
    EXPECT_EQ(test_->vertexBuffer(1), nullptr);
    WriteMedia(folder_.path());
    ASSERT_EQ(test_->RestoreSceneObjects(), S_OK);
    EXPECT_NE(test_->texture(1), nullptr);
    EXPECT_EQ(test_->Step(), 0);
    EXPECT_EQ(test_->Destroy(), 0);
    Pump();
    EXPECT_TRUE(messages_.texts.empty()) << (messages_.texts.empty() ? "" : messages_.texts[0]);
}

TEST_F(TogglonRunTest, WithoutVertexBuffersAFrameIsOnlyCleared) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    SetSwitches(*test_, false, false, false, false, false);
    ASSERT_GT(CountLit(DrawnFrame(*test_, 1)), 200u);
    ASSERT_EQ(test_->InvalidateSceneObjects(), S_OK);
    EXPECT_EQ(CountLit(DrawnFrame(*test_, 4)), 0u);
    EXPECT_EQ(test_->activeSet, 0);  // no pass ran
    ASSERT_EQ(test_->RestoreSceneObjects(), S_OK);
}

}  // namespace
}  // namespace togtest
