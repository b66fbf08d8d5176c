// Runs of the hidden surface removal test through its real ITest
// operations in real windows: what the device draws, device resets, the
// end-of-run screenshot, the turning scene and the ways a run fails.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "window_pictures.h"
#include "app/d3d_window.h"
#include "occludra_test_support.h"

namespace occtest {
namespace {

using occludra::BuildSceneVertices;
using occludra::COccludraTest;
using occludra::SceneVertex;

using OccludraRunTest = OccludraFixture;

// The vertex buffer's bytes equal one build of the scene. The buffer is
// write-only for drawing; our runtime's locks hand out its memory copy, so
// the test can read what the device was given.
void ExpectBufferHolds(IDirect3DVertexBuffer9* buffer, const std::vector<SceneVertex>& vertices) {
    ASSERT_NE(buffer, nullptr);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, vertices.size() * sizeof(SceneVertex));
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS));
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.FVF, 0u);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(data, vertices.data(), desc.Size), 0);
    buffer->Unlock();
}

// What DrawFrame leaves in the back buffer, as a screenshot frame or not.
Picture DrawnFrame(COccludraTest& test, bool screenshot) {
    test.results.screenshotPending = screenshot ? 1 : 0;
    EXPECT_EQ(test.DrawFrame(), S_OK);
    test.results.screenshotPending = 0;
    return ReadRenderTarget(test.device());
}

TEST_F(OccludraRunTest, EveryProfileDrawsTheCloudAndTheShaderProfilesAgree) {
    Picture firstOfShading[2];
    for (int32_t shading : {0, 1}) {
        Picture pictures[3];
        for (int32_t shader : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "shading " << shading << " shader " << shader);
            test_->shadingProfile = shading;
            test_->shaderProfile = shader;
            pictures[shader] = RunWithScreenshot();
            ASSERT_FALSE(pictures[shader].pixels.empty()) << test_->results.screenshotPath;
            const size_t size = pictures[shader].pixels.size();
            // 2000 triangles spread over most of the view, each vertex with
            // its own colour.
            EXPECT_GT(CountLit(pictures[shader]), size / 2);
            EXPECT_GT(CountDistinctColours(pictures[shader]), 5000u);
        }
        for (int32_t shader : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "shading " << shading << " shader " << shader);
            EXPECT_LT(CountDiffering(pictures[shader], pictures[0], 6), pictures[0].pixels.size() / 200);
        }
        firstOfShading[shading] = pictures[0];
    }
    // The texture changes the colours of the whole cloud.
    EXPECT_GT(CountDiffering(firstOfShading[0], firstOfShading[1], 24), firstOfShading[0].pixels.size() / 4);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(OccludraRunTest, TheDeviceDrawsTheBuiltSceneBeforeAndAfterAReset) {
    test_->shadingProfile = 0;
    test_->shaderProfile = 1;
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(test_->Step(), 0);
    const std::vector<SceneVertex> scene = BuildSceneVertices(2000, 2);
    EXPECT_EQ(test_->triangleCount(), 2000u);
    EXPECT_EQ(test_->texturedFlag(), 0);
    // Shading profile 0 still loads the texture and hands it to the effect.
    ASSERT_NE(test_->texture(), nullptr);
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(test_->effect()->GetTexture("tTexture", &bound), D3D_OK);
    EXPECT_EQ(bound, test_->texture());
    if (bound != nullptr) bound->Release();

    auto checkPicture = [&] {
        ExpectBufferHolds(test_->vertexBuffer(), scene);
        const Picture drawn = DrawnFrame(*test_, true);
        const Picture reference = DrawReferencePicture(test_->device(), scene);
        ASSERT_FALSE(drawn.pixels.empty());
        EXPECT_EQ(drawn.width, test_->backBufferDesc().Width);
        EXPECT_LT(CountDiffering(drawn, reference, 2), drawn.pixels.size() / 500);
        EXPECT_GT(CountLit(reference), reference.pixels.size() / 2);
    };
    checkPicture();

    test_->window()->SetClientSize(720, 500);
    // Until the window has its new size and the device has followed it.
    fixture::PumpWindowEventsUntil([&] {
        return test_->window()->GetClientSize() == wxSize(720, 500) && test_->backBufferDesc().Width == 720u;
    });
    ASSERT_EQ(test_->backBufferDesc().Width, 720u);
    ASSERT_EQ(test_->backBufferDesc().Height, 500u);
    EXPECT_FLOAT_EQ(test_->aspect(), 720.0f / 500.0f);
    checkPicture();
    EXPECT_EQ(test_->Step(), 0);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(OccludraRunTest, AScreenshotFrameHasNoOverlayAndPutsTheAngleBackToZero) {
    test_->shadingProfile = 0;
    test_->settings.testingTime = 0.2f;
    test_->settings.screenshotEnabled = 1;
    test_->settings.screenshotSource = 1;
    ASSERT_EQ(test_->Create(), 0);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(test_->Step(), 0);
    EXPECT_NE(COccludraTest::sceneAngle(), 0.0f);
    ASSERT_EQ(RunToEnd(), TEST_PASSED);
    EXPECT_EQ(COccludraTest::sceneAngle(), 0.0f);
    const Picture screenshot = LoadBmp(test_->results.screenshotPath);
    ASSERT_FALSE(screenshot.pixels.empty()) << test_->results.screenshotPath;

    // The device lives until Destroy, and the run clock stands still now.
    const Picture plain = DrawnFrame(*test_, true);
    const Picture withOverlay = DrawnFrame(*test_, false);
    const Picture reference = DrawReferencePicture(test_->device(), BuildSceneVertices(2000, 2));
    EXPECT_EQ(CountDiffering(screenshot, plain, 0), 0u);
    EXPECT_LT(CountDiffering(plain, reference, 2), plain.pixels.size() / 500);

    // The overlay is three lines of text at the top left, nothing else.
    size_t inside = 0;
    size_t outside = 0;
    for (UINT y = 0; y < plain.height; ++y) {
        for (UINT x = 0; x < plain.width; ++x) {
            if (plain.At(x, y) == withOverlay.At(x, y)) continue;
            if (x < 200 && y < 48) ++inside;
            else ++outside;
        }
    }
    EXPECT_GT(inside, 100u);
    EXPECT_EQ(outside, 0u);
    EXPECT_TRUE(messages_.texts.empty());
}

// Pixels the overlay changes in rows [top, bottom) of the frame.
size_t OverlayPixelsInRows(const Picture& plain, const Picture& withOverlay, UINT top, UINT bottom) {
    size_t changed = 0;
    for (UINT y = top; y < bottom && y < plain.height; ++y)
        for (UINT x = 0; x < plain.width; ++x)
            if (plain.At(x, y) != withOverlay.At(x, y)) ++changed;
    return changed;
}

TEST_F(OccludraRunTest, TheOverlayHasASortingLineOnlyForKnownProfiles) {
    // Lines 14 pixels apart: frame rate, sorting, triangle count.
    test_->settings.testingTime = 0.0f;
    size_t sortingLine[3] = {};
    for (int32_t sorting : {0, 1, 2, 9}) {
        SCOPED_TRACE(sorting);
        test_->sortingProfile = sorting;
        ASSERT_EQ(test_->Create(), 0);
        ASSERT_EQ(RunToEnd(), TEST_PASSED);
        const Picture plain = DrawnFrame(*test_, true);
        const Picture withOverlay = DrawnFrame(*test_, false);
        EXPECT_GT(OverlayPixelsInRows(plain, withOverlay, 0, 14), 50u);
        EXPECT_GT(OverlayPixelsInRows(plain, withOverlay, 30, 44), 50u);
        const size_t line = OverlayPixelsInRows(plain, withOverlay, 14, 30);
        if (sorting <= 2) {
            EXPECT_GT(line, 50u);
            sortingLine[sorting] = line;
        } else {
            EXPECT_EQ(line, 0u);
        }
        ASSERT_EQ(test_->Destroy(), 0);
        Pump();
    }
    // "none" is shorter than "back to front" and "front to back".
    EXPECT_LT(sortingLine[0], sortingLine[1]);
    EXPECT_LT(sortingLine[0], sortingLine[2]);
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(OccludraRunTest, TheAngleCarriesOverFromRunToRunWithoutAScreenshot) {
    test_->settings.testingTime = 0.1f;
    ASSERT_EQ(test_->Create(), 0);
    const float start = COccludraTest::sceneAngle();
    ASSERT_EQ(RunToEnd(), TEST_PASSED);
    const float afterFirst = COccludraTest::sceneAngle();
    // About 0.1 s at one turn in 20 s.
    EXPECT_NEAR(afterFirst - start, 0.1f * 0.31415927f, 0.01f);
    ASSERT_EQ(test_->Destroy(), 0);
    Pump();

    ASSERT_EQ(test_->Create(), 0);
    ASSERT_EQ(test_->Step(), 0);  // a run's first frame has no delta
    EXPECT_FLOAT_EQ(COccludraTest::sceneAngle(), afterFirst);
    ASSERT_EQ(test_->Step(), 0);
    EXPECT_NEAR(COccludraTest::sceneAngle() - afterFirst, 0.01f * 0.31415927f, 1e-5f);
}

TEST_F(OccludraRunTest, GeometryLevelsAndSortingFillTheBufferTheSceneDescribes) {
    struct Case {
        int32_t level;
        int32_t sorting;
        uint32_t triangles;
    };
    const Case cases[] = {{0, 0, 200}, {1, 1, 2000}, {2, 2, 20000}, {0, 9, 200}};
    test_->settings.testingTime = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " sorting " << c.sorting);
        test_->geometryLevel = c.level;
        test_->sortingProfile = c.sorting;
        ASSERT_EQ(test_->Create(), 0);
        ASSERT_EQ(test_->Step(), 0);
        EXPECT_EQ(test_->triangleCount(), c.triangles);
        ExpectBufferHolds(test_->vertexBuffer(), BuildSceneVertices(c.triangles, c.sorting));
        ASSERT_EQ(test_->Destroy(), 0);
        EXPECT_EQ(test_->vertexBuffer(), nullptr);
        Pump();
    }
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(OccludraRunTest, MissingOrBadFilesAndUnknownProfilesFailCreateSilently) {
    struct Case {
        const char* what;
        std::function<void(COccludraTest&, const std::string& folder)> change;
    };
    const Case cases[] = {
        {"no HSR.jpg", [](COccludraTest&, const std::string& f) { std::filesystem::remove(f + "/HSR.jpg"); }},
        {"HSR.jpg is no picture",
         [](COccludraTest&, const std::string& f) { fixture::WriteTextFile(f + "/HSR.jpg", "not a picture"); }},
        {"no effect file",
         [](COccludraTest&, const std::string& f) { std::filesystem::remove(f + "/Occludra_VS20_ASM.fx"); }},
        {"geometry level 3", [](COccludraTest& t, const std::string&) { t.geometryLevel = 3; }},
        {"geometry level -1", [](COccludraTest& t, const std::string&) { t.geometryLevel = -1; }},
        {"shading profile 2", [](COccludraTest& t, const std::string&) { t.shadingProfile = 2; }},
        {"shader profile 3", [](COccludraTest& t, const std::string&) { t.shaderProfile = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TempFolder media;
        CopyEffects(media.path());
        WriteTexture(media.path());
        COccludraTest& test = *test_;
        test.geometryLevel = 1;
        test.shadingProfile = 1;
        test.shaderProfile = 2;
        test.SetModuleFolder(media.path());
        c.change(test, media.path());
        EXPECT_EQ(test.Create(), E_FAIL);
        EXPECT_EQ(test.device(), nullptr);
        EXPECT_EQ(test.vertexBuffer(), nullptr);
        EXPECT_EQ(test.effect(), nullptr);
        EXPECT_EQ(test.Destroy(), 0);
        Pump();
        // Nothing shown, nothing leaked (a leak would bring the reference
        // count message).
        EXPECT_TRUE(messages_.texts.empty()) << (messages_.texts.empty() ? "" : messages_.texts[0]);
    }
    // The same object runs once its files and settings are in order.
    test_->SetModuleFolder(folder_.path());
    test_->shaderProfile = 2;
    test_->settings.testingTime = 0.0f;
    ASSERT_EQ(test_->Create(), 0);
    EXPECT_EQ(RunToEnd(), TEST_PASSED);
}

TEST_F(OccludraRunTest, AnEffectThatDoesNotCompileShowsTheCompilerText) {
    ASSERT_TRUE(fixture::WriteTextFile(folder_.At("Occludra_VS11_ASM.fx"),
                                       "float4x4 mWVP;\ntechnique TNoTextures {\n pass P0 {\n  VertexShader = asm {\n"
                                       "   vs_1_1\n   frobnicate r0\n  };\n }\n}\n"));
    test_->shaderProfile = 1;
    EXPECT_EQ(test_->Create(), E_FAIL);
    EXPECT_EQ(test_->device(), nullptr);
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.captions[0], " D3DX Effect");
    EXPECT_NE(messages_.texts[0].find("error"), std::string::npos) << messages_.texts[0];
    EXPECT_NE(messages_.texts[0].find("Occludra_VS11_ASM.fx"), std::string::npos) << messages_.texts[0];
    // The other profiles' files still work.
    test_->shaderProfile = 0;
    test_->settings.testingTime = 0.0f;
    ASSERT_EQ(test_->Create(), 0);
    EXPECT_EQ(RunToEnd(), TEST_PASSED);
}

}  // namespace
}  // namespace occtest
