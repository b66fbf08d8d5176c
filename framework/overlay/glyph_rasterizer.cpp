#include "overlay/glyph_rasterizer.h"

#include <algorithm>

// FreeType names its headers through macros that ft2build.h defines.
// clang-format off
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
// clang-format on

namespace ossiant::framework {
namespace {

// The face fontconfig chooses for the request, with what must be faked when
// the family has no real bold or italic face.
struct FaceChoice {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool oblique = false;
};

bool ChooseFace(const GlyphRequest& request, FaceChoice* choice) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.faceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Outlines only: the glyphs are rendered antialiased at any size.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, static_cast<double>(request.pixelHeight));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;

    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        choice->file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) choice->index = index;
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) choice->embolden = embolden;
        int weight = FC_WEIGHT_REGULAR;
        if (request.bold && FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
            weight < FC_WEIGHT_DEMIBOLD)
            choice->embolden = true;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        choice->oblique = request.italic && slant == FC_SLANT_ROMAN;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

// Releases the FreeType objects on every path out.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

// Ascent and descent in whole pixels. The Windows metrics of the OS/2 table
// are what the Windows renderer measures lines with, and the metric clones
// of Arial carry the same values; faces without them use FreeType's.
void LineMetrics(FT_Face face, int pixelHeight, int* ascent, int* descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0 &&
        face->units_per_EM > 0) {
        const long em = face->units_per_EM;
        *ascent = static_cast<int>((static_cast<long>(os2->usWinAscent) * pixelHeight + em - 1) / em);
        *descent = static_cast<int>((static_cast<long>(os2->usWinDescent) * pixelHeight + em - 1) / em);
        return;
    }
    *ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    *descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
}

// Loads and renders one character into the glyph slot; false if the face
// cannot (the character then has an empty cell of advance 0).
bool RenderCharacter(FT_Face face, const FaceChoice& choice, unsigned character) {
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (choice.embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (choice.oblique) FT_GlyphSlot_Oblique(face->glyph);
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

// Copies the rendered coverage into the sheet with its pen at (penX,
// baseline), kept inside the cell [left, right) x [top, bottom) so that no
// ink reaches a neighbour's cell.
void BlitGlyph(const FT_GlyphSlot slot, int penX, int baseline, int left, int top, int right, int bottom,
               GlyphSheet* sheet) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return;
    const int size = static_cast<int>(sheet->size);
    right = std::min(right, size);
    bottom = std::min(bottom, size);
    left = std::max(left, 0);
    top = std::max(top, 0);
    const int originX = penX + slot->bitmap_left;
    const int originY = baseline - slot->bitmap_top;
    const int maxGray = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = originY + static_cast<int>(row);
        if (y < top || y >= bottom) continue;
        const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = originX + static_cast<int>(column);
            if (x < left || x >= right) continue;
            const uint32_t gray = static_cast<uint32_t>(source[column]) * 255u / static_cast<uint32_t>(maxGray);
            uint32_t& pixel = sheet->pixels[static_cast<size_t>(y) * sheet->size + static_cast<size_t>(x)];
            const uint32_t previous = pixel & 0xFFu;
            if (gray > previous) pixel = gray * 0x010101u;
        }
    }
}

}  // namespace

HRESULT RasterizeGlyphSheet(const GlyphRequest& request, GlyphSheet* sheet) {
    if (sheet == nullptr || request.sheetSize == 0 || request.pixelHeight <= 0) return E_INVALIDARG;
    FaceChoice choice;
    if (!ChooseFace(request, &choice)) return E_FAIL;
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0) return E_FAIL;
    if (FT_New_Face(ft.library, choice.file.c_str(), choice.index, &ft.face) != 0) return E_FAIL;
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(request.pixelHeight)) != 0) return E_FAIL;

    *sheet = GlyphSheet{};
    sheet->size = request.sheetSize;
    sheet->fontFile = choice.file;
    sheet->pixels.assign(static_cast<size_t>(request.sheetSize) * request.sheetSize, 0u);

    int ascent = 0, descent = 0;
    LineMetrics(ft.face, request.pixelHeight, &ascent, &descent);
    const int textHeight = ascent + descent;
    if (textHeight <= 0) return E_FAIL;
    sheet->textHeight = static_cast<DWORD>(textHeight);
    // A character's extent is its advance by the line height, so the
    // height of a space is the line height; 0.3 of it, rounded up, keeps
    // overhanging ink (italics, bold) inside each glyph's cell.
    const int spacing = (3 * textHeight + 9) / 10;
    sheet->spacing = static_cast<DWORD>(spacing);

    const int size = static_cast<int>(request.sheetSize);
    const float width = static_cast<float>(size);
    int x = spacing;
    int y = 0;
    for (unsigned character = kFirstGlyph; character < kFirstGlyph + kGlyphCount - 1; ++character) {
        const bool rendered = RenderCharacter(ft.face, choice, character);
        const int advance = rendered ? static_cast<int>((ft.face->glyph->advance.x + 32) >> 6) : 0;
        if (x + advance + spacing > size) {
            x = spacing;
            y += textHeight + 1;
        }
        if (rendered)
            BlitGlyph(ft.face->glyph, x, y + ascent, x - spacing, y, x + advance + spacing, y + textHeight, sheet);
        float* entry = sheet->coords[character - kFirstGlyph];
        entry[0] = static_cast<float>(x - spacing) / width;
        entry[1] = static_cast<float>(y) / width;
        entry[2] = static_cast<float>(x + advance + spacing) / width;
        entry[3] = static_cast<float>(y + textHeight) / width;
        sheet->cellWidth[character - kFirstGlyph] = static_cast<DWORD>(advance + 2 * spacing);
        x += advance + 2 * spacing;
    }
    return S_OK;
}

}  // namespace ossiant::framework
