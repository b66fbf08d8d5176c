/*
 * Sets up the hidden surface removal runs. A JPEG texture is made once through an offscreen device
 * before any window exists. Each test then gets a temporary folder holding the three effect files
 * and that texture, plus a test object driven by a fake run clock. Pictures are read from the
 * device's render target or from BMP screenshot files, both as 0xAARRGGBB pixels, so the counting
 * helpers can compare them. SetUp asserts that PrepareTexturePicture has already filled the
 * texture bytes.
 */
#include "occludra_test_support.h"
#include "wx_test_main.h"

#include <wx/app.h>
#include <wx/image.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "app/framework_message.h"
#include "d3dx9/d3dx9.h"
#include "offscreen_device.h"

namespace occtest {
namespace {

// Stays empty when any step of PrepareTexturePicture fails, and SetUp then stops every test with
// its assert.
std::vector<uint8_t> texturePicture;

}  // namespace

void PrepareTexturePicture() {
    // The device only serves to create the surface and encode it, so its own 16x16 size does not
    // limit the 64x64 picture.
    d3dx_test::OffscreenDevice device(16, 16);
    if (!device.ok()) return;
    constexpr UINT kSize = 64;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                   nullptr)))
        return;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
        // Quarters of strong colours with a gradient, so that modulation
        // by the texture changes every triangle's colours visibly.
        for (UINT y = 0; y < kSize; ++y) {
            // Rows are Pitch bytes apart, which may be more than kSize * 4, so each row is found
            // from the byte pointer.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + locked.Pitch * y);
            for (UINT x = 0; x < kSize; ++x) {
                // Example: pixel (10, 40) gets r 255, g 96 and b 128 + 50 = 178, giving
                // 0xFFFF60B2. Blue peaks at 128 + 126 = 254, so the 0xFF mask never cuts it.
                const uint32_t r = (x < kSize / 2) ? 255 : 64;
                const uint32_t g = (y < kSize / 2) ? 255 : 96;
                const uint32_t b = 128 + (x + y);
                row[x] = 0xFF000000u | (r << 16) | (g << 8) | (b & 0xFF);
            }
        }
        surface->UnlockRect();
    }
    ID3DXBuffer* buffer = nullptr;
    // JPEG is lossy, so the texture the test loads only comes close to these colours.
    if (SUCCEEDED(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_JPG, surface, nullptr, nullptr))) {
        const auto* bytes = static_cast<const uint8_t*>(buffer->GetBufferPointer());
        texturePicture.assign(bytes, bytes + buffer->GetBufferSize());
        buffer->Release();
    }
    surface->Release();
}

const std::vector<uint8_t>& TexturePicture() { return texturePicture; }

// Each pass runs queued events, yields and then does idle work. Repeating it lets events posted by
// one pass run in the next.
void Pump(int passes) {
    for (int i = 0; i < passes; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

MessageRecorder::MessageRecorder() {
    // The hook keeps a pointer to this recorder. The destructor clears the hook so no message
    // reaches a dead object.
    ossiant::framework::SetFrameworkMessageHook([this](const std::string& text, const std::string& caption) {
        texts.push_back(text);
        captions.push_back(caption);
    });
}

MessageRecorder::~MessageRecorder() { ossiant::framework::SetFrameworkMessageHook(nullptr); }

Picture ReadRenderTarget(IDirect3DDevice9* device) {
    Picture picture;
    IDirect3DSurface9* target = nullptr;
    // A null device, a failed target or a failed read gives a picture of size 0 with no pixels.
    // Width and height are set only when pixels came back.
    if (device == nullptr || FAILED(device->GetRenderTarget(0, &target))) return picture;
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    picture.pixels = d3dx_test::ReadSurface(device, target);
    target->Release();
    if (!picture.pixels.empty()) {
        picture.width = desc.Width;
        picture.height = desc.Height;
    }
    return picture;
}

Picture LoadBmp(const std::string& path) {
    Picture picture;
    wxImage image;
    // A file that cannot be loaded gives an empty picture. Otherwise GetData holds RGB triplets
    // row by row, packed here with alpha forced to 0xFF.
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP)) return picture;
    picture.width = static_cast<UINT>(image.GetWidth());
    picture.height = static_cast<UINT>(image.GetHeight());
    const unsigned char* rgb = image.GetData();
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = 0xFF000000u | (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    return picture;
}

size_t CountDiffering(const Picture& a, const Picture& b, int tolerance) {
    // When sizes differ, the result is one more than the larger pixel count, so any "fewer than"
    // check fails. For example, 0 against 100 pixels returns 101.
    if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size()) + 1;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        // Only blue, green and red (shifts 0, 8, 16) are checked, and a pixel counts once. With
        // tolerance 6, 0xFF102030 against 0xFF102036 differs by exactly 6 in blue and is not
        // counted.
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) {
                ++differ;
                break;
            }
        }
    }
    return differ;
}

size_t CountLit(const Picture& picture) {
    size_t lit = 0;
    for (uint32_t p : picture.pixels)
        if ((p & 0x00FFFFFFu) != 0) ++lit;
    return lit;
}

size_t CountDistinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    for (uint32_t p : picture.pixels) colours.insert(p & 0x00FFFFFFu);
    return colours.size();
}

Picture DrawReferencePicture(IDirect3DDevice9* device, const std::vector<occludra::SceneVertex>& vertices) {
    Picture picture;
    IDirect3DSurface9* target = nullptr;
    // The target's size gives the aspect ratio. ReadRenderTarget fetches the target again, so it
    // is released here.
    if (FAILED(device->GetRenderTarget(0, &target))) return picture;
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    target->Release();

    const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(occludra::SceneVertex));
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(bytes, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr))) return picture;
    void* data = nullptr;
    if (SUCCEEDED(buffer->Lock(0, 0, &data, 0))) {
        std::memcpy(data, vertices.data(), bytes);
        buffer->Unlock();
    }

    D3DXMATRIX world, view, projection;
    // Identity world matrix means the scene at angle 0.
    D3DXMatrixIdentity(&world);
    const D3DXVECTOR3 eye(0, 0, -100), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, static_cast<float>(desc.Width) / desc.Height, 1.0f, 1000.0f);
    device->SetTransform(D3DTS_WORLDMATRIX(0), &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Null shaders select the fixed-function pipeline. Stage 0 passes only the diffuse colour, so
    // the picture shows plain vertex colours. These states stay set on the device afterwards.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);

    // Clearing to black with depth 1.0 makes CountLit count only drawn pixels. The draw uses size
    // / 3 triangles, so 6000 vertices give 2000.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    device->SetStreamSource(0, buffer, 0, sizeof(occludra::SceneVertex));
    device->SetFVF(occludra::kSceneVertexFvf);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices.size() / 3));
    device->EndScene();
    // The stream is unbound before release so that the device keeps no reference to the temporary
    // buffer.
    device->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
    return ReadRenderTarget(device);
}

void OccludraFixture::SetUp() {
    ASSERT_FALSE(TexturePicture().empty()) << "the texture picture could not be made";
    CopyEffects(folder_.path());
    WriteTexture(folder_.path());
    test_ = std::make_unique<occludra::COccludraTest>();
    test_->SetLogFolder(folder_.path());
    test_->SetScreenshotFolder(folder_.At("Results/Screenshots"));
    test_->SetModuleFolder(folder_.path());
    // Returns the current time and then advances it: the first call gives 1000, the next 1010, and
    // so on.
    test_->SetRunClockSource([this] {
        const uint32_t now = clockMilliseconds_;
        clockMilliseconds_ += stepMilliseconds_;
        return now;
    });
}

void OccludraFixture::TearDown() {
    if (test_) {
        // Destroy runs before the object is freed, and Pump then lets the window's deferred
        // deletes happen.
        test_->Destroy();
        test_.reset();
    }
    Pump();
}

void OccludraFixture::CopyEffects(const std::string& folder) {
    for (const char* name : {"Occludra_FFP.fx", "Occludra_VS11_ASM.fx", "Occludra_VS20_ASM.fx"}) {
        // overwrite_existing lets CopyEffects run again on a folder that already holds the files.
        // copy_file throws if a source is missing.
        std::filesystem::copy_file(std::filesystem::path(OCCLUDRA_TEXT_MEDIA) / name,
                                   std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void OccludraFixture::WriteTexture(const std::string& folder) const {
    const std::vector<uint8_t>& bytes = TexturePicture();
    // The picture's bytes go into the string unchanged. The assert returns only from this
    // function, and the failure is recorded.
    ASSERT_TRUE(fixture::WriteTextFile(folder + "/" + occludra::kTextureFile,
                                       std::string(bytes.begin(), bytes.end())));
}

// A status of 0 means the run goes on, and the first nonzero status is returned. Hitting the limit
// also returns 0.
HRESULT OccludraFixture::RunToEnd(int limit) {
    for (int i = 0; i < limit; ++i) {
        const HRESULT status = test_->Step();
        if (status != 0) return status;
    }
    return 0;
}

Picture OccludraFixture::RunWithScreenshot(float seconds) {
    test_->settings.testingTime = seconds;
    test_->settings.screenshotEnabled = 1;
    test_->settings.screenshotSource = 1;
    test_->settings.screenshotFormat = 0;
    if (test_->Create() != 0) {
        ADD_FAILURE() << "Create failed";
        return {};
    }
    const HRESULT status = RunToEnd();
    EXPECT_EQ(status, TEST_PASSED);
    test_->Destroy();
    Pump();
    // The path is read after Destroy, and the screenshot file has been written by then.
    return LoadBmp(test_->results.screenshotPath);
}

}  // namespace occtest

// Before any window's GL context is current: the picture is made through
// the runtime's own (EGL) context.
void PrepareWindowTests() { occtest::PrepareTexturePicture(); }
