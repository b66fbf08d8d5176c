/*
 * Runs the hidden surface removal benchmark as a D3DTestObject. Five parameter entries carry the
 * settings in and out. Device creation checks the caps against the shader profile and loads that
 * profile's effect file. Each restore rebuilds the seeded vertex buffer and the texture, then sets
 * render states and matrices. Each frame turns the world about z by the module-wide angle, draws
 * every triangle once per effect pass and overlays the frame rate, sorting and triangle count.
 * Invalidate releases the buffer and texture, and delete releases the effect.
 */
#include "occludra_test.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "app/framework_message.h"
#include "app/parameter_entries.h"
#include "occludra_page.h"
#include "overlay/media_search.h"
#include "overlay/texture_loader.h"
#include "scene/scene_generator.h"

namespace occludra {
namespace {

using ossiant::framework::FindMediaFile;
using ossiant::framework::SetEntry;
using ossiant::framework::VertexProcessingType;

// One value for the whole module: runs and resets go on from where the last
// frame left the scene.
float moduleSceneAngle = 0.0f;

// Radians per second of frame time; DrawFrame multiplies it by frameDelta().
constexpr float kTurnPerSecond = 0.31415927f;  // one turn in 20 seconds
// The buffer is only written, once per build, through the single whole-buffer Lock in BuildScene.
constexpr DWORD kVertexBufferUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS;
// 24 bytes per vertex (see SceneVertex's static_assert), used both for the buffer size in
// BuildScene and for SetStreamSource in DrawFrame.
constexpr UINT kVertexStride = sizeof(SceneVertex);

// The identity handed to the base constructor; every COccludraTest gets the same one, whatever its
// settings.
ossiant::framework::TestIdentity OccludraIdentity() {
    ossiant::framework::TestIdentity identity;
    identity.testName = "Hidden Surface Removal";
    identity.filePrefix = "Occludra";
    identity.sheetCaption = "OccludraDlg";
    identity.splashPicture = "Occludra_SplashScreen.jpg";
    identity.bannerPicture = "Occludra_Banner.bmp";
    identity.messageWhenSettingsFail = false;
    return identity;
}

// The text of a setting's value, "Unknown" outside its choices.
const char* TextOf(int32_t value, std::initializer_list<const char*> texts) {
    // Negative values and values past the list both fall back: with three texts, 3 and -1 each
    // give "Unknown". The size_t cast comes after the negative check, so -1 never wraps to a huge
    // index.
    if (value < 0 || static_cast<size_t>(value) >= texts.size()) return "Unknown";
    return texts.begin()[value];
}

// Stores the raw value next to its display text, so ReadOwnEntries gets back exactly what was
// written, even when the text is "Unknown".
void WriteSetting(TestParameter& entry, const char* name, int32_t value, std::initializer_list<const char*> texts) {
    SetEntry(entry, ParameterKind::PARAMETER, ParameterType::INT, name, name, TextOf(value, texts));
    entry.intValue = value;
}

template <typename T>
void ReleaseAndClear(T*& object) {
    // Release only when set, then null the pointer, so a second call does nothing and the null
    // checks in DrawFrame and the restore see the object as gone.
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

// The effect depends on the shader profile alone; compilerProfile plays no part. A null result is
// rejected by CheckDeviceForProfile before LoadEffect could pass it to the media search.
const char* EffectFileOf(int32_t shaderProfile) {
    switch (shaderProfile) {
        case kFixedFunction: return "Occludra_FFP.fx";
        case kVertexShaders11: return "Occludra_VS11_ASM.fx";
        case kVertexShaders20: return "Occludra_VS20_ASM.fx";
        default: return nullptr;
    }
}

// Rejects, in order, a profile with no effect file, vertex shaders below the profile's version,
// and a processing type the caps cannot serve. Example: profile 2 on caps reporting vertex shaders
// 1.1 gives E_FAIL. Software processing falls to the default case and passes on the shader check
// alone.
HRESULT CheckDeviceForProfile(const D3DCAPS9& caps, VertexProcessingType processing, int32_t shaderProfile) {
    if (EffectFileOf(shaderProfile) == nullptr) return E_FAIL;
    if (shaderProfile == kVertexShaders11 && caps.VertexShaderVersion < D3DVS_VERSION(1, 1)) return E_FAIL;
    if (shaderProfile == kVertexShaders20 && caps.VertexShaderVersion < D3DVS_VERSION(2, 0)) return E_FAIL;
    const bool hardwareTransform = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    switch (processing) {
        case ossiant::framework::MIXED_VP:
        case ossiant::framework::HARDWARE_VP:
            if (!hardwareTransform) return E_FAIL;
            break;
        case ossiant::framework::PURE_HARDWARE_VP:
            if (!hardwareTransform || (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) == 0) return E_FAIL;
            break;
        default:
            break;
    }
    return S_OK;
}

// Static, so it reads the module-wide angle and nothing of any object.
float COccludraTest::sceneAngle() { return moduleSceneAngle; }

// Identity matrices until the first restore sets view and projection from the back buffer.
COccludraTest::COccludraTest() : D3DTestObject(OccludraIdentity()) {
    D3DXMatrixIdentity(&world_);
    D3DXMatrixIdentity(&view_);
    D3DXMatrixIdentity(&projection_);
}

COccludraTest::~COccludraTest() {
    // While this object is whole: the base's destructor would reach only
    // its own share of the scene operations.
    HideSettings();
    DestroyRun();
}

void COccludraTest::DescribeTest(TestAbout& about) {
    ossiant::framework::FillTestAbout(about, {
        "D3D Ossiant",
        "3D Benchmarking Tools",
        "DX9 Synthetic Tests",
        "Set of DX9 synthetic tests",
        "Hidden Surface Removal",
        "With this module you can test:\n\nefficiency of HSR algorithms with:\ndifferent types of triangle "
            "sorting,\ndifferent triangle count,\ndifferent types of shading.",
        "{435CC326-7CDA-4f7b-9A67-CBD812E8789F}",
        OSSIANT_SDK_VERSION,
        OSSIANT_SDK_VERSION,
    });
}

void COccludraTest::WriteOwnEntries(TestParameter* entries) {
    WriteSetting(entries[0], "Geometry Level", geometryLevel, {"Low", "Medium", "High"});
    WriteSetting(entries[1], "Sorting Profile", sortingProfile, {"Unsorted", "Back to Front", "Front To Back"});
    WriteSetting(entries[2], "Shading Profile", shadingProfile, {"Fixed Color", "Fixed Color + Texture"});
    WriteSetting(entries[3], "Shader Profile", shaderProfile,
                 {"Fixed-Function Pipeline", "Vertex Shaders 1.1", "Vertex Shaders 2.0"});
    WriteSetting(entries[4], "Compiler Profile", compilerProfile,
                 {"Microsoft Shader Compiler (Shader Assembler)", "Microsoft Shader Compiler (HLSL)",
                  "nVidia Shader Compiler (Shader Assembler)", "nVidia Shader Compiler (Cg)"});
}

// Copies raw values unchecked. Out-of-range geometry, shading or shader values make the run fail
// later in BuildScene or CheckDeviceForProfile. An unknown sorting profile just leaves the
// generation order.
void COccludraTest::ReadOwnEntries(const TestParameter* entries) {
    geometryLevel = entries[0].intValue;
    sortingProfile = entries[1].intValue;
    shadingProfile = entries[2].intValue;
    shaderProfile = entries[3].intValue;
    compilerProfile = entries[4].intValue;
}

// nothrow new: a failed allocation hands null to the framework instead of throwing.
ossiant::framework::CPropertyPageBase* COccludraTest::CreateTestPage() {
    return new (std::nothrow) COccludraPropertyPage();
}

HRESULT COccludraTest::CreateSceneObjects() {
    // Splash and overlay font.
    HRESULT hr = D3DTestObject::CreateSceneObjects();
    if (FAILED(hr)) return hr;
    // The caps check runs before LoadEffect, so an unknown or unsupported shader profile never
    // reaches the media search with a null file name.
    if (FAILED(CheckDeviceForProfile(deviceCaps(), chosenSettings().current().vertexProcessingType, shaderProfile)))
        return E_FAIL;
    return LoadEffect();
}

// Finds the profile's effect file beside the module and compiles it. On failure, the compiler's
// error text is cut at its first zero byte or at the buffer size, whichever comes first, and shown
// in a message box; the call then returns E_FAIL.
HRESULT COccludraTest::LoadEffect() {
    std::string path;
    if (!FindMediaFile(moduleFolder(), EffectFileOf(shaderProfile), &path, true)) return E_FAIL;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr =
        D3DXCreateEffectFromFileA(device(), path.c_str(), nullptr, nullptr, 0, nullptr, &effect_, &errors);
    if (FAILED(hr)) {
        // A failed create leaves effect_ null, so the restore and DrawFrame skip every effect
        // call.
        effect_ = nullptr;
        if (errors != nullptr) {
            const char* text = static_cast<const char*>(errors->GetBufferPointer());
            const size_t size = errors->GetBufferSize();
            std::string message = text != nullptr ? std::string(text, strnlen(text, size)) : std::string();
            errors->Release();
            ossiant::framework::ShowFrameworkMessage(message, kEffectErrorCaption);
        }
        return E_FAIL;
    }
    // On success any warnings buffer is released unread.
    if (errors != nullptr) errors->Release();
    return S_OK;
}

HRESULT COccludraTest::BuildScene() {
    // Values outside the choices have no scene: the run fails here instead
    // of building from what an earlier build left.
    const uint32_t count = TriangleCountOf(geometryLevel);
    // Example: geometry level 1 gives 2000 triangles, yet shading profile 2 still fails here.
    if (count == 0 || (shadingProfile != kFixedColor && shadingProfile != kFixedColorTexture)) return E_FAIL;
    // Stored only once both checks pass.
    triangleCount_ = count;
    texturedFlag_ = shadingProfile == kFixedColorTexture ? 1 : 0;

    std::vector<SceneVertex> vertices;
    // An allocation failure inside the generator becomes E_OUTOFMEMORY instead of an exception
    // escaping into the framework.
    try {
        vertices = BuildSceneVertices(triangleCount_, sortingProfile);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Example: 20000 triangles * 3 vertices * 24 bytes = 1,440,000 bytes, equal to vertices.size()
    // * kVertexStride, so the memcpy below copies the whole vector.
    const UINT bytes = triangleCount_ * 3 * kVertexStride;
    // A D3DPOOL_DEFAULT buffer does not survive a device reset, which is why it is built in the
    // restore and released in InvalidateSceneObjects.
    HRESULT hr = device()->CreateVertexBuffer(bytes, kVertexBufferUsage, 0, D3DPOOL_DEFAULT, &vertexBuffer_, nullptr);
    if (FAILED(hr)) {
        vertexBuffer_ = nullptr;
        return hr;
    }
    void* data = nullptr;
    // Offset 0 and size 0 lock the whole buffer.
    hr = vertexBuffer_->Lock(0, 0, &data, 0);
    if (FAILED(hr)) return hr;
    std::memcpy(data, vertices.data(), bytes);
    // The result of the unlock is the result of the build.
    return vertexBuffer_->Unlock();
}

// Order: scene, base objects, texture, effect reset, render states, matrices. Any failure returns
// at once and leaves what was already made for InvalidateSceneObjects to release.
HRESULT COccludraTest::RestoreSceneObjects() {
    HRESULT hr = BuildScene();
    if (FAILED(hr)) return hr;

    hr = D3DTestObject::RestoreSceneObjects();  // the overlay font
    if (FAILED(hr)) return hr;

    std::string path;
    if (!FindMediaFile(moduleFolder(), kTextureFile, &path)) return E_FAIL;
    if (FAILED(ossiant::framework::LoadTextureFile(device(), path, &texture_, D3DFMT_A8R8G8B8))) {
        texture_ = nullptr;
        return E_FAIL;
    }

    // Pairs with the OnLostDevice call in InvalidateSceneObjects.
    if (effect_ != nullptr) effect_->OnResetDevice();

    IDirect3DDevice9* d = device();
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // With lighting off and no culling, every triangle reaches the z test, and the z-buffer alone
    // decides what is hidden.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    // Example: a 1024 by 768 back buffer gives an aspect of 1.3333.
    aspect_ = static_cast<float>(backBufferDesc().Width) / static_cast<float>(backBufferDesc().Height);
    D3DXMatrixPerspectiveFovLH(&projection_, 0.7853982f, aspect_, 1.0f, 1000.0f);
    // The eye sits 100 units back on z. Triangles lie between z = -35 and 55, so they are 65 to
    // 155 units away, well inside the near and far planes.
    const D3DXVECTOR3 eye(0.0f, 0.0f, -100.0f);
    const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
    // The world starts unturned here; DrawFrame replaces it with the rotation on every frame.
    D3DXMatrixIdentity(&world_);
    D3DXMATRIX worldViewProjection;
    D3DXMatrixMultiply(&worldViewProjection, &world_, &view_);
    D3DXMatrixMultiply(&worldViewProjection, &worldViewProjection, &projection_);
    if (effect_ != nullptr) {
        effect_->SetMatrix("mP", &projection_);
        effect_->SetMatrix("mV", &view_);
        effect_->SetMatrix("mW", &world_);
        effect_->SetMatrix("mWVP", &worldViewProjection);
    }
    return S_OK;
}

// Always returns S_OK, so a missing effect, a missing buffer or a failed BeginScene skips the
// frame's drawing without ending the run. The clear comes before those checks.
HRESULT COccludraTest::DrawFrame() {
    IDirect3DDevice9* d = device();
    if (d == nullptr) return S_OK;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    if (effect_ == nullptr || vertexBuffer_ == nullptr) return S_OK;
    if (FAILED(d->BeginScene())) return S_OK;

    d->SetStreamSource(0, vertexBuffer_, 0, kVertexStride);
    d->SetFVF(kSceneVertexFvf);

    // The screenshot shows the scene as it starts, and the next run starts
    // from there too.
    const bool screenshot = results.screenshotPending != 0;
    float delta = frameDelta();
    if (screenshot) {
        moduleSceneAngle = 0.0f;
        delta = 0.0f;
    }
    // Example: at 60 frames per second a delta of 0.0167 s adds about 0.0052 radians.
    moduleSceneAngle += delta * kTurnPerSecond;
    D3DXMatrixRotationZ(&world_, moduleSceneAngle);
    D3DXMATRIX worldViewProjection;
    // Same row-vector order as in the restore: world, then view, then projection.
    D3DXMatrixMultiply(&worldViewProjection, &world_, &view_);
    D3DXMatrixMultiply(&worldViewProjection, &worldViewProjection, &projection_);
    effect_->SetMatrix("mW", &world_);
    effect_->SetMatrix("mWVP", &worldViewProjection);

    effect_->SetTexture("tTexture", texture_);
    // The last build's texturedFlag_ picks the technique; the texture is bound either way.
    effect_->SetTechnique(texturedFlag_ != 0 ? "TTextures" : "TNoTextures");

    UINT passes = 0;
    // Each pass draws every triangle from vertex 0, so a two-pass technique draws the scene twice.
    // A failed Pass skips only that pass's draw.
    if (SUCCEEDED(effect_->Begin(&passes, 0))) {
        for (UINT pass = 0; pass < passes; ++pass) {
            if (SUCCEEDED(effect_->Pass(pass))) d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangleCount_);
        }
        effect_->End();
    }

    // Screenshot frames get no overlay, so the picture holds the scene alone.
    if (!screenshot) DrawOverlay();
    d->EndScene();
    return S_OK;
}

// Three fixed rows at y 0, 14 and 28. An unknown sorting profile leaves row 1 empty and skipped,
// while the triangle count stays on row 2.
void COccludraTest::DrawOverlay() {
    char lines[3][64] = {};
    std::snprintf(lines[0], sizeof lines[0], "FPS:          %0.1f", static_cast<double>(frameRate()));
    const char* sorting = sortingProfile == kUnsorted      ? "Sorting:     none"
                          : sortingProfile == kBackToFront ? "Sorting:     back to front"
                          : sortingProfile == kFrontToBack ? "Sorting:     front to back"
                                                           : nullptr;
    if (sorting != nullptr) std::snprintf(lines[1], sizeof lines[1], "%s", sorting);
    std::snprintf(lines[2], sizeof lines[2], "Triangles:  %ld", static_cast<long>(triangleCount_));
    for (int i = 0; i < 3; ++i) {
        if (lines[i][0] == '\0') continue;
        const float y = 14.0f * static_cast<float>(i);
        // A black shadow keeps the white text readable over any triangle.
        font().DrawText(2.6f, y + 0.6f, 0xFF000000, lines[i]);
        font().DrawText(2.0f, y, 0xFFFFFFFF, lines[i]);
    }
}

// Releases only what the restore made; the effect itself lives on, after OnLostDevice, until
// DeleteSceneObjects.
HRESULT COccludraTest::InvalidateSceneObjects() {
    D3DTestObject::InvalidateSceneObjects();  // the overlay font
    if (effect_ != nullptr) {
        effect_->OnLostDevice();
        // The effect would otherwise keep the texture past its release.
        effect_->SetTexture("tTexture", nullptr);
    }
    ReleaseAndClear(vertexBuffer_);
    ReleaseAndClear(texture_);
    return S_OK;
}

// The effect goes here and not in the invalidate, so a reset reuses the compiled effect instead of
// loading the file again.
HRESULT COccludraTest::DeleteSceneObjects() {
    D3DTestObject::DeleteSceneObjects();  // the overlay font
    ReleaseAndClear(effect_);
    return S_OK;
}

}  // namespace occludra
