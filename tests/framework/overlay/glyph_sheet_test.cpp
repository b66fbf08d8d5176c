// The glyph sheet without a device: texture size and font height rules,
// the texel rule, the layout of the cells, and that the glyphs come out
// the right way round in the requested weight and slant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "overlay/glyph_rasterizer.h"
#include "overlay/overlay_font.h"

namespace {

namespace fw = ossiant::framework;

struct TextureCase {
    DWORD points;
    DWORD maxWidth;
    DWORD size;
    float scale;
};

// Sizes step up with the point size: up to 15 points give 256, 16 to 30 give 512, 31 to 60 give
// 1024, and above that 2048. A device limit below the wanted size clamps the size to the limit and
// halves textScale for each step down. For example, 70 points wants 2048, and a limit of 512 is
// two steps below it, so the scale is 0.25.
TEST(GlyphSheetRules, TextureSizeFollowsTheHeightAndTheDeviceLimit) {
    const TextureCase cases[] = {
        {1, 8192, 256, 1.0f},   {15, 8192, 256, 1.0f},  {16, 8192, 512, 1.0f},  {30, 8192, 512, 1.0f},
        {31, 8192, 1024, 1.0f}, {60, 8192, 1024, 1.0f}, {61, 8192, 2048, 1.0f}, {200, 8192, 2048, 1.0f},
        {70, 2048, 2048, 1.0f}, {70, 1024, 1024, 0.5f}, {40, 512, 512, 0.5f},   {10, 128, 128, 0.5f},
        {70, 512, 512, 0.25f},
    };
    for (const TextureCase& c : cases) {
        const fw::GlyphTextureChoice choice = fw::ChooseGlyphTexture(c.points, c.maxWidth);
        EXPECT_EQ(choice.size, c.size) << c.points << " points, limit " << c.maxWidth;
        EXPECT_FLOAT_EQ(choice.textScale, c.scale) << c.points << " points, limit " << c.maxWidth;
    }
}

struct HeightCase {
    DWORD points;
    float scale;
    int pixels;
};

// The expected value is points × 96 / 72 × scale, rounded to the nearest pixel. For 10 points at
// scale 1 this gives 13.33, so 13; for 70 points at 0.5 it gives 46.67, so 47. The last case works
// out to 0.13, which would round to 0, but the result is raised to the minimum of 1.
TEST(GlyphSheetRules, FontHeightIsPointsAt96PixelsPerInchRoundedToNearest) {
    const HeightCase cases[] = {
        {10, 1.0f, 13},  // 13.33
        {9, 1.0f, 12},   // 12 exactly
        {20, 1.0f, 27},  // 26.67
        {3, 1.0f, 4},    // 4 exactly
        {7, 1.0f, 9},    // 9.33
        {70, 0.5f, 47},  // 46.67 at 48 pixels per inch
        {1, 0.1f, 1},    // never below one pixel
    };
    for (const HeightCase& c : cases)
        EXPECT_EQ(fw::FontPixelHeight(c.points, c.scale), c.pixels) << c.points << " points x " << c.scale;
}

// The texel is A4R4G4B4 with colour bits 0xFFF and alpha equal to blue shifted right by 4. For
// example, 0x808080 has blue 0x80, so alpha is 8 and the texel is 0x8FFF. Below 0x10 the whole
// texel is 0, not 0x0FFF. Red and green are ignored, so 0xFFFF00 gives 0.
TEST(GlyphSheetRules, TexelIsWhiteWithTheTopFourBitsOfBlueAsAlpha) {
    const struct {
        uint32_t pixel;
        uint16_t texel;
    } cases[] = {
        {0x000000, 0x0000}, {0x0F0F0F, 0x0000}, {0x101010, 0x1FFF}, {0x808080, 0x8FFF},
        {0xFFFFFF, 0xFFFF}, {0x0000F0, 0xFFFF}, {0xFFFF00, 0x0000}, {0x00002F, 0x2FFF},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::GlyphTexel(c.pixel), c.texel) << std::hex << c.pixel;
}

// The lit pixels of one character's cell in a sheet.
struct Cell {
    // The cell's rectangle is in sheet pixels, with its top-left corner at left, top.
    int left = 0, top = 0, width = 0, height = 0;
    const fw::GlyphSheet* sheet = nullptr;
    // Reads row-major at (top + y) × size + (left + x) and keeps the low byte, which is blue;
    // since the sheet is grey, that byte is the ink level.
    uint32_t At(int x, int y) const {
        return sheet->pixels[static_cast<size_t>(top + y) * sheet->size + static_cast<size_t>(left + x)] & 0xFFu;
    }
};

// Converts the normalised left, top, right and bottom coordinates to pixels by rounding each edge.
// Width and height are differences of rounded edges, so neighbouring cells share an edge without a
// gap or overlap. The unsigned char cast keeps bytes above 127 from indexing below the table.
Cell CellOf(const fw::GlyphSheet& sheet, char c) {
    const float* t = sheet.coords[static_cast<unsigned char>(c) - fw::kFirstGlyph];
    const float size = static_cast<float>(sheet.size);
    Cell cell;
    cell.sheet = &sheet;
    cell.left = static_cast<int>(t[0] * size + 0.5f);
    cell.top = static_cast<int>(t[1] * size + 0.5f);
    cell.width = static_cast<int>(t[2] * size + 0.5f) - cell.left;
    cell.height = static_cast<int>(t[3] * size + 0.5f) - cell.top;
    return cell;
}

// Ink bounds of a cell (right/bottom exclusive), and the ink's mean x over
// a band of rows.
struct Ink {
    // The sentinels let the first lit pixel set all four bounds. Right stays -1 only when no pixel
    // reached the threshold.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
// The default threshold of 0x40 ignores faint antialiasing fringes; callers pass 1 to count any
// ink at all.
Ink InkOf(const Cell& cell, uint32_t threshold = 0x40) {
    Ink ink;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (cell.At(x, y) >= threshold) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}
// Returns the intensity-weighted mean column over rows [fromRow, toRow), or -1 when those rows
// hold no ink.
double MeanInkX(const Cell& cell, int fromRow, int toRow) {
    double sum = 0.0, weight = 0.0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < cell.width; ++x) {
            sum += x * static_cast<double>(cell.At(x, y));
            weight += cell.At(x, y);
        }
    return weight > 0.0 ? sum / weight : -1.0;
}

// Uses EXPECT rather than ASSERT because a fatal assertion can only return from a void function.
fw::GlyphSheet Rasterize(int pixelHeight, bool bold, bool italic, DWORD size = 512) {
    fw::GlyphRequest request;
    request.faceName = "Arial";
    request.pixelHeight = pixelHeight;
    request.bold = bold;
    request.italic = italic;
    request.sheetSize = size;
    fw::GlyphSheet sheet;
    EXPECT_EQ(fw::RasterizeGlyphSheet(request, &sheet), S_OK);
    return sheet;
}

TEST(GlyphSheet, CellsRunInRowsWithSpacingAndDoNotOverlap) {
    const fw::GlyphSheet sheet = Rasterize(13, true, false, 256);
    ASSERT_EQ(sheet.pixels.size(), 256u * 256u);
    // Arial-compatible line height at 13 pixels, and spacing 0.3 of it rounded up.
    EXPECT_GE(sheet.textHeight, 14u);
    EXPECT_LE(sheet.textHeight, 16u);
    // This is spacing = ceil(0.3 × height) in integer form: a height of 15 gives (45 + 9) / 10 =
    // 5, that is 4.5 rounded up.
    EXPECT_EQ(sheet.spacing, (3 * sheet.textHeight + 9) / 10);
    // The -1 sentinels mean no earlier cell exists when the first character is checked.
    float previousLeft = -1.0f, previousTop = -1.0f, previousRight = 0.0f;
    for (unsigned c = 32; c < 127; ++c) {
        const float* t = sheet.coords[c - fw::kFirstGlyph];
        // Every cell is exactly one text height tall, and its width equals the published
        // cellWidth.
        EXPECT_FLOAT_EQ((t[3] - t[1]) * 256.0f, static_cast<float>(sheet.textHeight)) << c;
        EXPECT_FLOAT_EQ((t[2] - t[0]) * 256.0f, static_cast<float>(sheet.cellWidth[c - fw::kFirstGlyph])) << c;
        EXPECT_LE(t[2], 1.0f) << c;
        EXPECT_LE(t[3], 1.0f) << c;
        if (c == 32) {
            EXPECT_EQ(t[0], 0.0f);
            EXPECT_EQ(t[1], 0.0f);
        } else if (t[1] == previousTop) {
            EXPECT_GT(t[0], previousLeft) << c;
            EXPECT_FLOAT_EQ(t[0], previousRight) << c << ": cells of a row touch";
        } else {
            // A new row begins textHeight + 1 pixels below the previous row's top, leaving one
            // blank row between, and it restarts at the left edge.
            EXPECT_FLOAT_EQ(t[1] * 256.0f, previousTop * 256.0f + sheet.textHeight + 1) << c << ": next row";
            EXPECT_FLOAT_EQ(t[0], 0.0f) << c;
        }
        previousLeft = t[0];
        previousTop = t[1];
        previousRight = t[2];
    }
    // 127 is in the table but has no cell.
    const float* del = sheet.coords[127 - fw::kFirstGlyph];
    // The 127 entry has zero coordinates.
    EXPECT_EQ(del[0], 0.0f);
    EXPECT_EQ(del[2], 0.0f);
    // A space is as wide as its advance plus spacing, and blank.
    EXPECT_TRUE(InkOf(CellOf(sheet, ' '), 1).Empty());
    // Everything is grey: red = green = blue.
    for (uint32_t pixel : sheet.pixels) {
        // Every pixel has red, green and blue equal to one another.
        ASSERT_EQ((pixel >> 16) & 0xFF, pixel & 0xFF);
        ASSERT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF);
    }
}

TEST(GlyphSheet, GlyphsStandTheRightWayRound) {
    // Rasterizes at 27 pixels, which is 20 points at 96 pixels per inch. At this size the shape
    // checks have enough pixels to work with.
    const fw::GlyphSheet sheet = Rasterize(27, false, false);
    const int height = static_cast<int>(sheet.textHeight);
    {
        const Ink dot = InkOf(CellOf(sheet, '.'));
        ASSERT_FALSE(dot.Empty());
        // If the dot sat in the top half, the glyphs would be stored upside down.
        EXPECT_GT(dot.top, height / 2) << "a full stop sits on the baseline";
    }
    {
        const Ink quote = InkOf(CellOf(sheet, '\''));
        ASSERT_FALSE(quote.Empty());
        EXPECT_LT(quote.bottom, height / 2) << "an apostrophe hangs at the top";
    }
    {
        const Ink dash = InkOf(CellOf(sheet, '-'));
        ASSERT_FALSE(dash.Empty());
        EXPECT_GT(dash.right - dash.left, 2 * (dash.bottom - dash.top));
    }
    {
        const Ink bar = InkOf(CellOf(sheet, '|'));
        ASSERT_FALSE(bar.Empty());
        EXPECT_GT(bar.bottom - bar.top, 4 * (bar.right - bar.left));
    }
    {
        // L: the stem on the left reaches the top; the foot runs right at the bottom only.
        const Cell cell = CellOf(sheet, 'L');
        const Ink ink = InkOf(cell);
        ASSERT_FALSE(ink.Empty());
        // Reading at ink.top + 1 avoids a partly covered top row.
        EXPECT_GE(cell.At(ink.left, ink.top + 1), 0x80u) << "stem at the top left";
        EXPECT_GE(cell.At(ink.right - 1, ink.bottom - 1), 0x80u) << "foot at the bottom right";
        // Ink at the top right would mean the glyph is mirrored or is not an L.
        EXPECT_LT(cell.At(ink.right - 1, ink.top + 1), 0x40u) << "nothing at the top right";
    }
    // Glyphs start right of the cell's spacing.
    const Cell h = CellOf(sheet, 'H');
    const Ink ink = InkOf(h);
    // Each bound allows one pixel of antialiasing past the spacing that is kept free on both sides
    // of the glyph.
    EXPECT_GE(ink.left, static_cast<int>(sheet.spacing) - 1);
    EXPECT_LE(ink.right, h.width - static_cast<int>(sheet.spacing) + 1);
}

TEST(GlyphSheet, BoldWidensAndItalicSlants) {
    const fw::GlyphSheet regular = Rasterize(27, false, false);
    const fw::GlyphSheet bold = Rasterize(27, true, false);
    const fw::GlyphSheet italic = Rasterize(27, false, true);
    // Heavier strokes: more ink in the same letters.
    auto inkSum = [](const fw::GlyphSheet& s) {
        uint64_t sum = 0;
        for (uint32_t p : s.pixels) sum += p & 0xFF;
        return sum;
    };
    // Bold must carry over 25% more total ink; the integer × 5 / 4 keeps the comparison exact.
    EXPECT_GT(inkSum(bold), inkSum(regular) * 5 / 4);
    EXPECT_GT(bold.cellWidth['n' - 32], regular.cellWidth['n' - 32]);
    // An upright stem has its top and bottom in the same columns; a slanted one
    // leans right going up.
    for (const fw::GlyphSheet* s : {&regular, &italic}) {
        const Cell cell = CellOf(*s, 'l');
        const Ink ink = InkOf(cell);
        ASSERT_FALSE(ink.Empty());
        // Compares the mean column of the top third of the stem with that of the bottom third.
        const int third = (ink.bottom - ink.top) / 3;
        const double top = MeanInkX(cell, ink.top, ink.top + third);
        const double bottom = MeanInkX(cell, ink.bottom - third, ink.bottom);
        if (s == &italic) {
            // The italic top must sit more than 2 pixels right of its bottom.
            EXPECT_GT(top - bottom, 2.0);
        } else {
            // The upright stem's top and bottom must agree within 0.75 of a pixel.
            EXPECT_NEAR(top, bottom, 0.75);
        }
    }
}

// Each request fixes the previous fault and introduces exactly one new one. Each E_INVALIDARG can
// therefore be traced to a zero sheet size, a zero pixel height or a null output.
TEST(GlyphSheet, RefusesEmptyRequests) {
    fw::GlyphSheet sheet;
    fw::GlyphRequest request;
    request.faceName = "Arial";
    request.sheetSize = 0;
    EXPECT_EQ(fw::RasterizeGlyphSheet(request, &sheet), E_INVALIDARG);
    request.sheetSize = 256;
    request.pixelHeight = 0;
    EXPECT_EQ(fw::RasterizeGlyphSheet(request, &sheet), E_INVALIDARG);
    request.pixelHeight = 13;
    EXPECT_EQ(fw::RasterizeGlyphSheet(request, nullptr), E_INVALIDARG);
}

}  // namespace
