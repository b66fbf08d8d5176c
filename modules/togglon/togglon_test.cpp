#include "togglon_test.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/parameter_entries.h"
#include "d3dx9/d3dx9.h"
#include "overlay/media_search.h"
#include "overlay/texture_loader.h"
#include "togglon_page.h"

namespace togglon {
namespace {

using ossiant::framework::FindMediaFile;
using ossiant::framework::SetEntry;
using ossiant::framework::VertexProcessingType;

// D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS.
constexpr DWORD kVertexBufferUsage = 0x48;

const D3DVERTEXELEMENT9 kVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

constexpr float kConstantAtRestore[4] = {0.0f, 0.0f, 0.0f, 0.0f};

ossiant::framework::TestIdentity TogglonIdentity() {
    ossiant::framework::TestIdentity identity;
    identity.testName = "State Profiler";
    identity.filePrefix = "Togglon";
    identity.sheetCaption = "TogglonDlg";
    identity.splashPicture = "Togglon_SplashScreen.jpg";
    identity.bannerPicture = "Togglon_Banner.bmp";
    identity.messageWhenSettingsFail = true;
    return identity;
}

void WriteInt(TestParameter& entry, const char* name, int32_t value, const char* text) {
    // A null text keeps what the caller's entry held.
    if (text != nullptr) {
        SetEntry(entry, ParameterKind::PARAMETER, ParameterType::INT, name, name, text);
    } else {
        char kept[OSSIANT_TEXT_SIZE];
        std::memcpy(kept, entry.text, sizeof kept);
        kept[sizeof kept - 1] = '\0';
        SetEntry(entry, ParameterKind::PARAMETER, ParameterType::INT, name, name, kept);
    }
    entry.intValue = value;
}

void WriteSwitch(TestParameter& entry, const char* name, int32_t flag) {
    WriteInt(entry, name, flag, flag != 0 ? "ON" : "OFF");
}

const char* GeometryText(int32_t level) {
    switch (level) {
        case 0: return "Low";
        case 1: return "Medium";
        case 2: return "Hight";
        default: return nullptr;
    }
}

const char* ChangesText(int32_t changes) {
    switch (changes) {
        case 100: return "100";
        case 1000: return "1000";
        case 10000: return "10000";
        default: return nullptr;
    }
}

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// Finds and assembles one shader file; the token buffer lives only until
// the shader is made from it.
HRESULT AssembleShader(const std::string& moduleFolder, const char* name, ID3DXBuffer** tokens) {
    *tokens = nullptr;
    std::string path;
    if (!FindMediaFile(moduleFolder, name, &path, true)) return E_FAIL;
    const HRESULT hr = D3DXAssembleShaderFromFileA(path.c_str(), nullptr, nullptr, 0, tokens, nullptr);
    if (FAILED(hr)) *tokens = nullptr;
    return hr;
}

}  // namespace

HRESULT CheckDevice(const D3DCAPS9& caps, VertexProcessingType processing, int32_t shaderProfile) {
    if (shaderProfile == 1 && caps.VertexShaderVersion < D3DVS_VERSION(1, 1)) return E_FAIL;
    if (shaderProfile == 2 && caps.VertexShaderVersion < D3DVS_VERSION(2, 0)) return E_FAIL;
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

CTogglonTest::CTogglonTest() : D3DTestObject(TogglonIdentity()) {
    D3DXMatrixIdentity(&world_);
    D3DXMatrixIdentity(&view_);
    D3DXMatrixIdentity(&projection_);
    D3DXMatrixIdentity(&worldViewProjectionT_);
}

CTogglonTest::~CTogglonTest() {
    // While this object is whole: the base's destructor would reach only
    // its own share of the scene operations.
    HideSettings();
    DestroyRun();
}

void CTogglonTest::DescribeTest(TestAbout& about) {
    ossiant::framework::FillTestAbout(about, {
        "D3D Ossiant",
        "3D Benchmarking Tools",
        "DX9 Experimental Tests",
        "Set of DX9 experimental tests",
        "State Profiler",
        "With this module you can test:\n\nefficiency of changing of:\nrender states,\nvertex and pixel "
            "shaders,\nvertex buffers",
        "{82492D9C-615E-43f2-8DE9-90A5C0EA8904}",
        OSSIANT_SDK_VERSION,
        OSSIANT_SDK_VERSION,
    });
}

void CTogglonTest::WriteOwnEntries(TestParameter* entries) {
    WriteInt(entries[0], "Geometry Level", geometryLevel, GeometryText(geometryLevel));
    WriteInt(entries[1], "Number of Changes", numberOfChanges, ChangesText(numberOfChanges));
    WriteSwitch(entries[2], "Change States", changeRenderStates);
    WriteSwitch(entries[3], "Change Textures", changeTextures);
    WriteSwitch(entries[4], "Change Vertex Buffers", changeVertexBuffers);
    WriteSwitch(entries[5], "Change Vertex Shaders", changeVertexShaders);
    WriteSwitch(entries[6], "Change Pixel Shaders", changePixelShaders);
    WriteInt(entries[7], "Shader Profile", shaderProfile, "Vertex Shaders 1.1, Pixel Shaders 1.1");
    SetEntry(entries[8], ParameterKind::PARAMETER, ParameterType::FLOAT, "Compiler Profile", "Compiler Profile",
             "Microsoft Shader Compiler (Shader Assembler)");
    entries[8].floatValue = static_cast<float>(compilerProfile);
}

void CTogglonTest::ReadOwnEntries(const TestParameter* entries) {
    geometryLevel = entries[0].intValue;
    numberOfChanges = entries[1].intValue;
    changeRenderStates = entries[2].intValue;
    changeTextures = entries[3].intValue;
    changeVertexBuffers = entries[4].intValue;
    changeVertexShaders = entries[5].intValue;
    changePixelShaders = entries[6].intValue;
    shaderProfile = entries[7].intValue;
    // Truncated; a value no integer holds (NaN, beyond the range) reads as
    // the one compiler there is rather than as undefined behaviour.
    const float compiler = entries[8].floatValue;
    compilerProfile = (compiler > -2147483648.0f && compiler < 2147483648.0f) ? static_cast<int32_t>(compiler) : 1;
}

ossiant::framework::CPropertyPageBase* CTogglonTest::CreateTestPage() {
    return new (std::nothrow) CTogglonPropertyPage();
}

StateSets CTogglonTest::stateSets() const {
    StateSets sets;
    for (int i = 0; i < 2; ++i) {
        sets.vertexBuffers[i] = vertexBuffers_[i];
        sets.vertexDeclarations[i] = vertexDeclarations_[i];
        sets.vertexShaders[i] = vertexShaders_[i];
        sets.pixelShaders[i] = pixelShaders_[i];
        sets.textures[i] = textures_[i];
    }
    sets.worldViewProjectionT = &worldViewProjectionT_._11;
    sets.triangleCount = triangleCount_;
    return sets;
}

PassSwitches CTogglonTest::passSwitches() const {
    PassSwitches switches;
    switches.renderStates = changeRenderStates != 0;
    switches.vertexShaders = changeVertexShaders != 0;
    switches.pixelShaders = changePixelShaders != 0;
    switches.textures = changeTextures != 0;
    switches.vertexBuffers = changeVertexBuffers != 0;
    return switches;
}

HRESULT CTogglonTest::CreateSceneObjects() {
    activeSet = 0;
    // Splash and overlay font.
    HRESULT hr = D3DTestObject::CreateSceneObjects();
    if (FAILED(hr)) return hr;
    if (FAILED(CheckDevice(deviceCaps(), chosenSettings().current().vertexProcessingType, shaderProfile)))
        return E_FAIL;
    return CreateShaders();
}

HRESULT CTogglonTest::CreateShaders() {
    IDirect3DDevice9* d = device();
    for (int i = 0; i < 2; ++i) {
        HRESULT hr = d->CreateVertexDeclaration(kVertexElements, &vertexDeclarations_[i]);
        if (FAILED(hr)) {
            vertexDeclarations_[i] = nullptr;
            return hr;
        }
        ID3DXBuffer* tokens = nullptr;
        hr = AssembleShader(moduleFolder(), kVertexShaderFiles[i], &tokens);
        if (FAILED(hr)) return hr;
        hr = d->CreateVertexShader(static_cast<const DWORD*>(tokens->GetBufferPointer()), &vertexShaders_[i]);
        tokens->Release();
        if (FAILED(hr)) {
            vertexShaders_[i] = nullptr;
            return hr;
        }
    }
    for (int i = 0; i < 2; ++i) {
        ID3DXBuffer* tokens = nullptr;
        HRESULT hr = AssembleShader(moduleFolder(), kPixelShaderFiles[i], &tokens);
        if (FAILED(hr)) return hr;
        hr = d->CreatePixelShader(static_cast<const DWORD*>(tokens->GetBufferPointer()), &pixelShaders_[i]);
        tokens->Release();
        if (FAILED(hr)) {
            pixelShaders_[i] = nullptr;
            return hr;
        }
    }
    return S_OK;
}

HRESULT CTogglonTest::BuildVertexBuffer(SceneRandom& random, IDirect3DVertexBuffer9** buffer) {
    std::vector<ProfilerVertex> vertices;
    try {
        vertices = BuildScene(random, triangleCount_);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const UINT bytes = triangleCount_ * 3 * kProfilerVertexStride;
    HRESULT hr = device()->CreateVertexBuffer(bytes, kVertexBufferUsage, 0, D3DPOOL_DEFAULT, buffer, nullptr);
    if (FAILED(hr)) {
        *buffer = nullptr;
        return hr;
    }
    void* data = nullptr;
    hr = (*buffer)->Lock(0, 0, &data, 0);
    if (FAILED(hr)) return hr;
    std::memcpy(data, vertices.data(), bytes);
    return (*buffer)->Unlock();
}

HRESULT CTogglonTest::RestoreSceneObjects() {
    // A level outside the page's choices has no scene; the run fails here
    // rather than drawing a count no restore set.
    const uint32_t count = TriangleCountOf(geometryLevel);
    if (count == 0) return E_FAIL;
    triangleCount_ = count;

    SceneRandom random(kSceneSeed);
    for (IDirect3DVertexBuffer9*& buffer : vertexBuffers_) {
        const HRESULT hr = BuildVertexBuffer(random, &buffer);
        if (FAILED(hr)) return hr;
    }

    HRESULT hr = D3DTestObject::RestoreSceneObjects();  // the overlay font
    if (FAILED(hr)) return hr;

    std::string path;
    if (!FindMediaFile(moduleFolder(), kTextureFile, &path)) return E_FAIL;
    for (IDirect3DTexture9*& texture : textures_) {
        if (FAILED(ossiant::framework::LoadTextureFile(device(), path, &texture, D3DFMT_A8R8G8B8))) {
            texture = nullptr;
            return E_FAIL;
        }
    }

    aspect_ = static_cast<float>(backBufferDesc().Width) / static_cast<float>(backBufferDesc().Height);
    D3DXMatrixPerspectiveFovLH(&projection_, D3DX_PI / 4.0f, aspect_, 1.0f, 1000.0f);
    const D3DXVECTOR3 eye(0.0f, 0.0f, -100.0f);
    const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
    D3DXMatrixIdentity(&world_);
    D3DXMATRIX worldViewProjection;
    D3DXMatrixMultiply(&worldViewProjection, &world_, &view_);
    D3DXMatrixMultiply(&worldViewProjection, &worldViewProjection, &projection_);
    D3DXMatrixTranspose(&worldViewProjectionT_, &worldViewProjection);

    BindFixedState();
    return S_OK;
}

void CTogglonTest::BindFixedState() {
    IDirect3DDevice9* d = device();
    d->SetVertexDeclaration(vertexDeclarations_[0]);
    d->SetVertexShader(vertexShaders_[0]);
    d->SetPixelShader(pixelShaders_[0]);
    d->SetVertexShaderConstantF(0, kConstantAtRestore, 1);
    d->SetVertexShaderConstantF(12, &worldViewProjectionT_._11, 4);
    d->SetTexture(0, textures_[0]);

    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_CLIPPING, TRUE);
    d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);

    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

HRESULT CTogglonTest::DrawFrame() {
    IDirect3DDevice9* d = device();
    if (d == nullptr) return S_OK;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    if (vertexBuffers_[0] == nullptr || vertexBuffers_[1] == nullptr) return S_OK;
    if (FAILED(d->BeginScene())) return S_OK;

    // Every frame starts from scene A; the other kinds carry over.
    d->SetStreamSource(0, vertexBuffers_[0], 0, kProfilerVertexStride);
    d->SetFVF(kProfilerVertexFvf);
    activeSet = RunPasses(d, stateSets(), passSwitches(), numberOfChanges, activeSet);

    if (results.screenshotPending == 0) DrawOverlay();
    d->EndScene();
    return S_OK;
}

void CTogglonTest::DrawOverlay() {
    char line[64];
    std::snprintf(line, sizeof line, "FPS:          %0.1f", static_cast<double>(frameRate()));
    // A black shadow keeps the white text readable over any triangle.
    font().DrawText(2.6f, 0.6f, 0xFF000000, line);
    font().DrawText(2.0f, 0.0f, 0xFFFFFFFF, line);
}

HRESULT CTogglonTest::InvalidateSceneObjects() {
    D3DTestObject::InvalidateSceneObjects();  // the overlay font
    ReleaseAndClear(vertexBuffers_[0]);
    ReleaseAndClear(vertexBuffers_[1]);
    ReleaseAndClear(textures_[0]);
    ReleaseAndClear(textures_[1]);
    return S_OK;
}

HRESULT CTogglonTest::DeleteSceneObjects() {
    D3DTestObject::DeleteSceneObjects();  // the overlay font
    ReleaseAndClear(vertexShaders_[0]);
    ReleaseAndClear(vertexDeclarations_[0]);
    ReleaseAndClear(vertexShaders_[1]);
    ReleaseAndClear(vertexDeclarations_[1]);
    ReleaseAndClear(pixelShaders_[0]);
    ReleaseAndClear(pixelShaders_[1]);
    return S_OK;
}

}  // namespace togglon
