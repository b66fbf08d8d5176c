// The overlay font: text drawn over the scene (frame rate, the test's
// settings) from one glyph texture, as screen-space quads through the
// fixed-function pipeline. Its device objects follow the scene's life
// cycle: InitDeviceObjects / DeleteDeviceObjects around the device,
// RestoreDeviceObjects / InvalidateDeviceObjects around each Reset.
#pragma once

#include <cstdint>

#include "d3d9/d3d9.h"

namespace ossiant::framework {

// Creation flags.
constexpr DWORD OVERLAY_FONT_BOLD = 0x0001;
constexpr DWORD OVERLAY_FONT_ITALIC = 0x0002;
constexpr DWORD OVERLAY_FONT_ZENABLE = 0x0004;  // depth test on while drawing

// DrawText flags.
constexpr DWORD OVERLAY_CENTERED_X = 0x0001;
constexpr DWORD OVERLAY_CENTERED_Y = 0x0002;
constexpr DWORD OVERLAY_FILTERED = 0x0008;  // linear instead of point sampling

// One vertex of a glyph quad: a pre-transformed position, the colour and
// the texture coordinate (28 bytes, the layout of kOverlayVertexFormat).
struct OverlayVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};
static_assert(sizeof(OverlayVertex) == 28, "the vertex layout the format describes");
constexpr DWORD kOverlayVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kOverlayVertexBufferBytes = 9600;
// Pending vertices beyond this are drawn before the next character, so one
// draw call takes at most 50 quads and the buffer never overflows.
constexpr UINT kOverlayFlushAfterVertices = 294;

// Glyph texture size for a height in points, and the text scale when the
// device's widest texture is smaller than that.
struct GlyphTextureChoice {
    DWORD size;
    float textScale;
};
GlyphTextureChoice ChooseGlyphTexture(DWORD heightPoints, DWORD maxTextureWidth);

// The em height in pixels for a height in points at 96 pixels per inch,
// multiplied by the text scale, rounded to nearest as a multiply-divide does.
int FontPixelHeight(DWORD heightPoints, float textScale);

class OverlayFont {
public:
    OverlayFont(const char* faceName, DWORD heightPoints, DWORD flags = 0);
    ~OverlayFont();
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;

    // Glyph texture and table; holds a reference on the device until
    // DeleteDeviceObjects. On failure nothing is kept.
    HRESULT InitDeviceObjects(IDirect3DDevice9* device);
    // Vertex buffer (default pool) and the two state blocks.
    HRESULT RestoreDeviceObjects();
    HRESULT InvalidateDeviceObjects();
    HRESULT DeleteDeviceObjects();

    // Draws `text` with its top left at (x, y) back-buffer pixels; '\n'
    // starts a new line. The caller's state is restored afterwards.
    HRESULT DrawText(float x, float y, DWORD color, const char* text, DWORD flags = 0);

    DWORD TextureWidth() const { return textureWidth_; }
    float TextScale() const { return textScale_; }
    DWORD Spacing() const { return spacing_; }
    DWORD TextHeight() const { return textHeight_; }
    // Left, top, right, bottom texture coordinates of a character 32..127
    // (other characters: those of the space).
    const float* GlyphCoords(unsigned char c) const;
    // Width in pixels a line of text covers (up to the first line feed).
    float LineWidth(const char* text) const;
    // The glyph texture, not AddRef'd; null before InitDeviceObjects.
    IDirect3DTexture9* Texture() const { return texture_; }

protected:
    // InitDeviceObjects with the device's widest texture taken as
    // `maxTextureWidth`, so a small device can be stood in for.
    HRESULT InitDeviceObjectsWithLimit(IDirect3DDevice9* device, DWORD maxTextureWidth);

private:
    HRESULT RecordState(IDirect3DStateBlock9** block);
    HRESULT FlushQuads(UINT vertexCount);

    char faceName_[81] = {};
    DWORD heightPoints_;
    DWORD flags_;

    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DStateBlock9* savedState_ = nullptr;
    IDirect3DStateBlock9* drawState_ = nullptr;

    DWORD textureWidth_ = 0;
    DWORD textureHeight_ = 0;
    float textScale_ = 1.0f;
    DWORD spacing_ = 0;
    DWORD textHeight_ = 0;
    float coords_[96][4] = {};
    DWORD cellWidth_[96] = {};
};

}  // namespace ossiant::framework
