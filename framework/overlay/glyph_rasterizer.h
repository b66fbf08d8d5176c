// The overlay font's glyph sheet: characters 32 to 126 rendered white on
// black, antialiased, by FreeType from the face fontconfig picks for a
// family name, laid out in rows on a square 32-bit bitmap. The device side
// (texture, drawing) lives in overlay_font.h; this part needs no device, so
// the layout can be checked on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9/d3d9.h"

namespace ossiant::framework {

// First and one-past-last character of the glyph table (32 to 127); the
// sheet holds 32 to 126, 127 keeps an empty entry.
constexpr unsigned kFirstGlyph = 32;
constexpr unsigned kGlyphCount = 96;

struct GlyphRequest {
    std::string faceName;  // a family name; fontconfig substitutes a metric-compatible face
    int pixelHeight = 13;  // em height in pixels (what a negative GDI height asks for)
    bool bold = false;
    bool italic = false;
    DWORD sheetSize = 256;  // width = height of the bitmap
};

struct GlyphSheet {
    DWORD size = 0;
    // size x size pixels 0x00RRGGBB, top row first; white ink on black, so
    // red = green = blue = coverage.
    std::vector<uint32_t> pixels;
    DWORD spacing = 0;     // pixels left and right of each glyph
    DWORD textHeight = 0;  // line height: ascent + descent
    // Per character 32..127: left, top, right, bottom texture coordinates,
    // and the cell's width in pixels (glyph advance + 2 x spacing).
    float coords[kGlyphCount][4] = {};
    DWORD cellWidth[kGlyphCount] = {};
    std::string fontFile;  // the face file that was used, for diagnostics
};

// Renders the sheet. E_FAIL when fontconfig or FreeType offer no usable
// face, E_INVALIDARG for a size or height of 0.
HRESULT RasterizeGlyphSheet(const GlyphRequest& request, GlyphSheet* sheet);

// One texel of the glyph texture (A4R4G4B4) from a sheet pixel: the top four
// bits of blue become the alpha of a white texel; no coverage is texel 0.
inline uint16_t GlyphTexel(uint32_t pixel) {
    const uint16_t alpha = static_cast<uint16_t>((pixel & 0xFFu) >> 4);
    return alpha == 0 ? uint16_t{0} : static_cast<uint16_t>(alpha * 4096u + 0x0FFFu);
}

}  // namespace ossiant::framework
