// State blocks as the overlay text uses them: two recorded blocks, one
// captured before drawing and applied after, so the caller's state returns.
#include "device_fixture.h"

namespace device_test {
namespace {

// Records blend, cull mode, a sampler filter, a stage colour op and texture 0 into a new block.
// Between Begin and End the setters only record, so their results go unchecked and the device
// keeps its current values.
IDirect3DStateBlock9* Record(IDirect3DDevice9* device, DWORD blend, DWORD cull, IDirect3DBaseTexture9* texture) {
    EXPECT_EQ(device->BeginStateBlock(), D3D_OK);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    device->SetRenderState(D3DRS_CULLMODE, cull);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(0, texture);
    IDirect3DStateBlock9* block = nullptr;
    EXPECT_EQ(device->EndStateBlock(&block), D3D_OK);
    return block;
}

DWORD RenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE type) {
    // If GetRenderState fails and writes nothing, this value comes back unchanged; the EXPECT
    // reports the failure.
    DWORD value = 0xDEADu;
    EXPECT_EQ(device->GetRenderState(type, &value), D3D_OK);
    return value;
}

TEST_F(DeviceTest, RecordingDoesNotChangeTheDevice) {
    IDirect3DStateBlock9* block = Record(device_, TRUE, D3DCULL_NONE, nullptr);
    ASSERT_NE(block, nullptr);
    // The device still holds its defaults: blending off and counter-clockwise culling.
    EXPECT_EQ(RenderState(device_, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(RenderState(device_, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    ASSERT_EQ(block->Apply(), D3D_OK);
    EXPECT_EQ(RenderState(device_, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(RenderState(device_, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    // States the block did not record stay as they are.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    // Apply sets only the recorded blend, cull, filter, colour op and texture, so the z state set
    // just before survives.
    ASSERT_EQ(block->Apply(), D3D_OK);
    EXPECT_EQ(RenderState(device_, D3DRS_ZENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(block->Release(), 0u);
}

TEST_F(DeviceTest, CaptureThenApplyRestoresTheCallersState) {
    IDirect3DTexture9* glyphs = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &glyphs, nullptr), D3D_OK);
    // Both blocks record the same overlay state. Later, saved is overwritten with the caller's
    // values by Capture, while drawing keeps the recorded ones.
    IDirect3DStateBlock9* saved = Record(device_, TRUE, D3DCULL_NONE, glyphs);
    IDirect3DStateBlock9* drawing = Record(device_, TRUE, D3DCULL_NONE, glyphs);
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(drawing, nullptr);

    // The caller's own state.
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);

    // Capture replaces saved's values with the device's current ones, but only for the states
    // saved recorded. It must run before drawing->Apply, or it would capture the overlay state
    // instead of the caller's.
    ASSERT_EQ(saved->Capture(), D3D_OK);
    ASSERT_EQ(drawing->Apply(), D3D_OK);
    EXPECT_EQ(RenderState(device_, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    IDirect3DBaseTexture9* bound = nullptr;
    // GetTexture adds a reference to the bound texture, which is released right after.
    ASSERT_EQ(device_->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, glyphs);
    if (bound != nullptr) bound->Release();

    ASSERT_EQ(saved->Apply(), D3D_OK);
    EXPECT_EQ(RenderState(device_, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    // The caller never set blending, so Capture took the default FALSE and Apply puts it back.
    EXPECT_EQ(RenderState(device_, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    ASSERT_EQ(device_->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);

    // The blocks keep the texture they recorded alive.
    EXPECT_EQ(glyphs->Release(), 0u);
    // The Release above reports 0 although both blocks still hold glyphs. This Apply binds glyphs
    // again, and the draw below samples it.
    ASSERT_EQ(drawing->Apply(), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ClearTo(0xFF00FF00u);
    // White vertices modulated by the zeroed glyph texture come out black;
    // without the texture they would stay white.
    DrawScreenRect(0, 0, 8, 8, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(ReadTarget(), 4, 4), 0xFF000000u);

    EXPECT_EQ(saved->Release(), 0u);
    EXPECT_EQ(drawing->Release(), 0u);
    // drawing->Apply left glyphs bound to stage 0, so it is unbound here.
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
}

TEST_F(DeviceTest, StateBlockCallsOutOfOrderAreRefused) {
    IDirect3DStateBlock9* block = nullptr;
    // End without Begin, a second Begin while recording, and CreateStateBlock during recording are
    // all refused. After a proper End, an unknown block type is refused too.
    EXPECT_EQ(device_->EndStateBlock(&block), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->BeginStateBlock(), D3D_OK);
    EXPECT_EQ(device_->BeginStateBlock(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateStateBlock(D3DSBT_ALL, &block), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->EndStateBlock(&block), D3D_OK);
    EXPECT_EQ(block->Release(), 0u);
    EXPECT_EQ(device_->CreateStateBlock(static_cast<D3DSTATEBLOCKTYPE>(7), &block), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, PredefinedBlocksCaptureTheirSubset) {
    IDirect3DStateBlock9* pixel = nullptr;
    IDirect3DStateBlock9* vertex = nullptr;
    // Predefined blocks take the device's current values when created, here the defaults: blending
    // FALSE and lighting TRUE.
    ASSERT_EQ(device_->CreateStateBlock(D3DSBT_PIXELSTATE, &pixel), D3D_OK);
    ASSERT_EQ(device_->CreateStateBlock(D3DSBT_VERTEXSTATE, &vertex), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);  // pixel state
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);         // vertex state
    // The pixel block restores blending but leaves lighting, a vertex state, as it was set.
    ASSERT_EQ(pixel->Apply(), D3D_OK);
    EXPECT_EQ(RenderState(device_, D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(RenderState(device_, D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
    ASSERT_EQ(vertex->Apply(), D3D_OK);
    EXPECT_EQ(RenderState(device_, D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
    EXPECT_EQ(pixel->Release(), 0u);
    EXPECT_EQ(vertex->Release(), 0u);
}

}  // namespace
}  // namespace device_test
