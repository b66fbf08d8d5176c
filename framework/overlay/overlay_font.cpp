/*
 * Turns a face name and point height into a device glyph texture and draws strings from it as
 * screen-space textured quads. InitDeviceObjects picks a texture size, has RasterizeGlyphSheet
 * render the sheet, converts it to A4R4G4B4 texels and keeps each character's texture coordinates
 * and cell width. RestoreDeviceObjects must follow: it creates the dynamic vertex buffer and
 * records two state blocks with the same states. DrawText captures the caller's state into one,
 * applies the other, writes six vertices per visible character and reapplies the captured block on
 * every return after the capture. InvalidateDeviceObjects and DeleteDeviceObjects undo the two
 * stages, and the destructor runs both.
 */
#include "overlay/overlay_font.h"

#include <cstring>

#include "overlay/glyph_rasterizer.h"

namespace ossiant::framework {
namespace {

// Vertical pixels per inch the point size is measured against.
constexpr int kPixelsPerInch = 96;

// The pointer is nulled after Release, so running Invalidate or Delete again (as the destructor
// does after an explicit call) releases nothing twice.
template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Only meaningful for characters DrawsGlyph accepts; callers check first. Example: 'A' (65) gives
// entry 33.
unsigned GlyphIndex(unsigned char c) { return static_cast<unsigned>(c) - kFirstGlyph; }

// Accepts 32 to 127; 127 maps to the last entry, which the rasterizer leaves at zero coordinates
// and zero width.
bool DrawsGlyph(unsigned char c) { return c >= kFirstGlyph && c < kFirstGlyph + kGlyphCount; }

}  // namespace

// Bands by points: up to 15 gives 256, 16 to 30 gives 512, 31 to 60 gives 1024, above 60 gives
// 2048. A limit of 0 means no limit. Example: 40 points with a 512 limit picks 1024, then
// textScale = 512 / 1024 = 0.5 and size = 512.
GlyphTextureChoice ChooseGlyphTexture(DWORD heightPoints, DWORD maxTextureWidth) {
    GlyphTextureChoice choice{256, 1.0f};
    if (heightPoints > 60)
        choice.size = 2048;
    else if (heightPoints > 30)
        choice.size = 1024;
    else if (heightPoints > 15)
        choice.size = 512;
    if (maxTextureWidth != 0 && choice.size > maxTextureWidth) {
        choice.textScale = static_cast<float>(maxTextureWidth) / static_cast<float>(choice.size);
        choice.size = maxTextureWidth;
    }
    return choice;
}

// Example: 12 points at scale 1 gives perInch 96, product 1152, (1152 + 36) / 72 = 16; at scale
// 0.5, perInch 48 gives (576 + 36) / 72 = 8. The floor of 1 keeps 0 points from reaching the
// rasterizer, which rejects a height of 0.
int FontPixelHeight(DWORD heightPoints, float textScale) {
    // The pixels per inch are scaled as a whole number first, then points x
    // that / 72 is rounded half away from zero.
    const long long perInch = static_cast<long long>(kPixelsPerInch * textScale);
    const long long product = static_cast<long long>(heightPoints) * perInch;
    const long long pixels = (product + 36) / 72;
    return pixels < 1 ? 1 : static_cast<int>(pixels);
}

// The array starts zeroed and at most 80 bytes are copied, so the name is cut to 80 characters and
// always terminated; a null name leaves it empty.
OverlayFont::OverlayFont(const char* faceName, DWORD heightPoints, DWORD flags)
    : heightPoints_(heightPoints), flags_(flags) {
    if (faceName != nullptr) std::strncpy(faceName_, faceName, sizeof(faceName_) - 1);
}

// Buffer and state blocks go before the texture and the device reference that created them.
OverlayFont::~OverlayFont() {
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
}

HRESULT OverlayFont::InitDeviceObjects(IDirect3DDevice9* device) {
    if (device == nullptr) return E_INVALIDARG;
    D3DCAPS9 caps{};
    const HRESULT hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) return hr;
    return InitDeviceObjectsWithLimit(device, caps.MaxTextureWidth);
}

// Clearing both stages first means a failed call keeps nothing, and a successful one still needs
// RestoreDeviceObjects again.
HRESULT OverlayFont::InitDeviceObjectsWithLimit(IDirect3DDevice9* device, DWORD maxTextureWidth) {
    if (device == nullptr) return E_INVALIDARG;
    // A second initialisation replaces the first.
    InvalidateDeviceObjects();
    DeleteDeviceObjects();

    const GlyphTextureChoice choice = ChooseGlyphTexture(heightPoints_, maxTextureWidth);
    IDirect3DTexture9* texture = nullptr;
    // Managed pool, so the texture survives a device Reset; only the default-pool vertex buffer
    // and the state blocks are rebuilt around it.
    HRESULT hr =
        device->CreateTexture(choice.size, choice.size, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture, nullptr);
    if (FAILED(hr)) return hr;

    GlyphRequest request;
    request.faceName = faceName_;
    // The glyphs are rendered smaller by textScale to fit a capped texture; DrawText and LineWidth
    // divide by textScale to draw them at the intended screen size.
    request.pixelHeight = FontPixelHeight(heightPoints_, choice.textScale);
    request.bold = (flags_ & OVERLAY_FONT_BOLD) != 0;
    request.italic = (flags_ & OVERLAY_FONT_ITALIC) != 0;
    request.sheetSize = choice.size;
    GlyphSheet sheet;
    hr = RasterizeGlyphSheet(request, &sheet);
    if (FAILED(hr)) {
        texture->Release();
        return hr;
    }

    D3DLOCKED_RECT locked{};
    hr = texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr)) {
        texture->Release();
        return hr;
    }
    // Rows are stepped by locked.Pitch, which may exceed size x 2 bytes; the sheet is read at size
    // pixels per row.
    for (DWORD y = 0; y < choice.size; ++y) {
        auto* row =
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
        const uint32_t* source = &sheet.pixels[static_cast<size_t>(y) * choice.size];
        for (DWORD x = 0; x < choice.size; ++x) row[x] = GlyphTexel(source[x]);
    }
    texture->UnlockRect(0);

    // Members change only after every step succeeded; the device reference is held until
    // DeleteDeviceObjects.
    device_ = device;
    device_->AddRef();
    texture_ = texture;
    textureWidth_ = textureHeight_ = choice.size;
    textScale_ = choice.textScale;
    spacing_ = sheet.spacing;
    textHeight_ = sheet.textHeight;
    std::memcpy(coords_, sheet.coords, sizeof(coords_));
    std::memcpy(cellWidth_, sheet.cellWidth, sizeof(cellWidth_));
    return S_OK;
}

// Alpha test passes alpha >= 8: a texel of alpha 0 is discarded, the smallest nonzero A4 alpha
// (0x11 = 17) is drawn. Point sampling is recorded; DrawText switches to linear only for
// OVERLAY_FILTERED.
HRESULT OverlayFont::RecordState(IDirect3DStateBlock9** block) {
    HRESULT hr = device_->BeginStateBlock();
    if (FAILED(hr)) return hr;
    IDirect3DDevice9* d = device_;
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHAREF, 0x08);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_CLIPPING, TRUE);
    d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                                  D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
    d->SetRenderState(D3DRS_ZENABLE, (flags_ & OVERLAY_FONT_ZENABLE) != 0 ? D3DZB_TRUE : D3DZB_FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    d->SetTexture(0, texture_);
    // Recording always ends, whatever failed above.
    return d->EndStateBlock(block);
}

// Needs InitDeviceObjects first for the device and texture. savedState_ is recorded with the same
// states as drawState_ so that Capture later saves exactly the states the draw changes. On failure
// everything from this stage is released, so DrawText returns D3DERR_INVALIDCALL rather than using
// half of it.
HRESULT OverlayFont::RestoreDeviceObjects() {
    if (device_ == nullptr || texture_ == nullptr) return E_FAIL;
    InvalidateDeviceObjects();
    HRESULT hr = device_->CreateVertexBuffer(kOverlayVertexBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0,
                                             D3DPOOL_DEFAULT, &vertexBuffer_, nullptr);
    if (SUCCEEDED(hr)) hr = RecordState(&savedState_);
    if (SUCCEEDED(hr)) hr = RecordState(&drawState_);
    if (FAILED(hr)) InvalidateDeviceObjects();
    return hr;
}

HRESULT OverlayFont::InvalidateDeviceObjects() {
    ReleaseAndClear(vertexBuffer_);
    ReleaseAndClear(savedState_);
    ReleaseAndClear(drawState_);
    return S_OK;
}

HRESULT OverlayFont::DeleteDeviceObjects() {
    ReleaseAndClear(texture_);
    ReleaseAndClear(device_);
    return S_OK;
}

// Characters outside 32 to 127 fall back to entry 0, the space.
const float* OverlayFont::GlyphCoords(unsigned char c) const { return coords_[DrawsGlyph(c) ? GlyphIndex(c) : 0]; }

float OverlayFont::LineWidth(const char* text) const {
    float width = 0.0f;
    if (text == nullptr) return width;
    for (const char* p = text; *p != '\0' && *p != '\n'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!DrawsGlyph(c)) continue;
        // Each step adds the cell width in screen pixels minus both spacings, i.e. the advance.
        // Example: cell 13, spacing 4, scale 1 adds 5. Characters outside the table add nothing.
        width += static_cast<float>(cellWidth_[GlyphIndex(c)]) / textScale_ - 2.0f * static_cast<float>(spacing_);
    }
    return width;
}

HRESULT OverlayFont::FlushQuads(UINT vertexCount) {
    // Unlocked even for zero vertices, so the buffer is never left locked; counts are multiples of
    // 6, so vertexCount / 3 is two triangles per glyph.
    vertexBuffer_->Unlock();
    if (vertexCount == 0) return S_OK;
    return device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount / 3);
}

HRESULT OverlayFont::DrawText(float x, float y, DWORD color, const char* text, DWORD flags) {
    if (device_ == nullptr) return E_FAIL;
    if (vertexBuffer_ == nullptr || savedState_ == nullptr || drawState_ == nullptr) return D3DERR_INVALIDCALL;
    if (text == nullptr) return E_INVALIDARG;

    // Capture must come before Apply so the caller's values are the ones saved and reapplied on
    // return.
    savedState_->Capture();
    drawState_->Apply();
    device_->SetFVF(kOverlayVertexFormat);
    device_->SetPixelShader(nullptr);
    device_->SetStreamSource(0, vertexBuffer_, 0, sizeof(OverlayVertex));
    // Set after Apply, overriding the recorded point filters for this call only.
    if ((flags & OVERLAY_FILTERED) != 0) {
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }

    // Centring measures only the first line and one line height, whatever the number of lines.
    if ((flags & (OVERLAY_CENTERED_X | OVERLAY_CENTERED_Y)) != 0) {
        D3DVIEWPORT9 viewport{};
        device_->GetViewport(&viewport);
        if ((flags & OVERLAY_CENTERED_X) != 0) x = (static_cast<float>(viewport.Width) - LineWidth(text)) / 2.0f;
        if ((flags & OVERLAY_CENTERED_Y) != 0)
            y = (static_cast<float>(viewport.Height) - static_cast<float>(textHeight_)) / 2.0f;
    }

    const float spacing = static_cast<float>(spacing_);
    // Each cell starts spacing pixels before the pen, so the pen is moved left by that much.
    x -= spacing;
    const float startX = x;
    const float quadHeight = static_cast<float>(textHeight_) / textScale_;

    OverlayVertex* vertices = nullptr;
    // DISCARD gives fresh memory, so vertices the device may still be reading are not overwritten.
    HRESULT hr = vertexBuffer_->Lock(0, 0, reinterpret_cast<void**>(&vertices), D3DLOCK_DISCARD);
    if (FAILED(hr)) {
        savedState_->Apply();
        return hr;
    }
    UINT pending = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            x = startX;
            y += static_cast<float>(textHeight_);
            continue;
        }
        if (!DrawsGlyph(c)) continue;
        const unsigned index = GlyphIndex(c);
        const float* t = coords_[index];
        const float width = static_cast<float>(cellWidth_[index]) / textScale_;
        // A space emits no quad but still moves the pen.
        if (c != ' ') {
            // Positions sit half a pixel up and left so that each pixel
            // centre samples one texel centre.
            const float left = x - 0.5f, top = y - 0.5f;
            const float right = x + width - 0.5f, bottom = y + quadHeight - 0.5f;
            OverlayVertex* v = vertices + pending;
            v[0] = {left, bottom, 0.9f, 1.0f, color, t[0], t[3]};
            v[1] = {left, top, 0.9f, 1.0f, color, t[0], t[1]};
            v[2] = {right, bottom, 0.9f, 1.0f, color, t[2], t[3]};
            v[3] = {right, top, 0.9f, 1.0f, color, t[2], t[1]};
            v[4] = {right, bottom, 0.9f, 1.0f, color, t[2], t[3]};
            v[5] = {left, top, 0.9f, 1.0f, color, t[0], t[1]};
            pending += 6;
        }
        // The pen moves by the advance only, so neighbouring cells overlap by two spacings;
        // blending lets both show.
        x += width - 2.0f * spacing;
        // Pending grows in sixes, so the flush happens at 300 vertices, 8400 bytes, below the
        // 9600-byte buffer.
        if (pending > kOverlayFlushAfterVertices) {
            hr = FlushQuads(pending);
            pending = 0;
            if (SUCCEEDED(hr)) hr = vertexBuffer_->Lock(0, 0, reinterpret_cast<void**>(&vertices), D3DLOCK_DISCARD);
            if (FAILED(hr)) {
                savedState_->Apply();
                return hr;
            }
        }
    }
    // The last flush also unlocks the buffer when nothing is pending.
    hr = FlushQuads(pending);
    savedState_->Apply();
    return hr;
}

}  // namespace ossiant::framework
