// The overlay font drawn through a real offscreen device and read back:
// where glyphs land, how lines, skipped characters, centring and batches
// behave, that the caller's state survives, and the device life cycle.
#include "overlay/overlay_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "offscreen_device.h"
#include "overlay_test_support.h"

namespace {

using d3dx_test::OffscreenDevice;
using ossiant::framework::OverlayFont;
using overlay_test::Box;
using overlay_test::CountDifferent;
using overlay_test::CountLit;
using overlay_test::LitBox;
using overlay_test::Picture;
namespace fw = ossiant::framework;

// Opaque white, so text is drawn in exactly the texels' own intensity.
constexpr DWORD kWhite = 0xFFFFFFFF;

// One DrawText call.
struct Piece {
    // The pen position, in pixels of the render target.
    float x, y;
    std::string text;
    DWORD flags = 0;
    DWORD color = kWhite;
};

// Exposes the initialisation that stands in for a device with small textures.
class LimitedFont : public OverlayFont {
public:
    using OverlayFont::OverlayFont;
    // Exposes the protected initialisation that accepts a maximum texture width in place of the
    // device's own.
    HRESULT InitWithLimit(IDirect3DDevice9* device, DWORD maxTextureWidth) {
        return InitDeviceObjectsWithLimit(device, maxTextureWidth);
    }
};

class OverlayFontTest : public ::testing::Test {
protected:
    void Open(UINT width = 320, UINT height = 240) {
        device_ = std::make_unique<OffscreenDevice>(width, height);
        ASSERT_TRUE(device_->ok()) << "no device on this machine";
    }
    // The modules' font: Arial, 10 points, bold, ready to draw.
    void MakeFont(DWORD points = 10, DWORD flags = fw::OVERLAY_FONT_BOLD) {
        font_ = std::make_unique<OverlayFont>("Arial", points, flags);
        ASSERT_EQ(font_->InitDeviceObjects(device_->get()), S_OK);
        ASSERT_EQ(font_->RestoreDeviceObjects(), S_OK);
    }
    // The font is released first so that it drops its device references. After that, the test's
    // reference must be the device's last one.
    void TearDown() override {
        font_.reset();
        if (device_) {
            EXPECT_EQ(device_->Release(), 0u) << "a device reference was kept";
        }
    }

    // Clears to black (depth to `depth`), runs `draw` inside a scene and
    // reads the target back.
    Picture Render(const std::function<void()>& draw, float depth = 1.0f) {
        IDirect3DDevice9* d = device_->get();
        // Clears to opaque black so that any lit pixel comes from the text.
        EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, depth, 0), D3D_OK);
        EXPECT_EQ(d->BeginScene(), D3D_OK);
        draw();
        EXPECT_EQ(d->EndScene(), D3D_OK);
        return Picture{device_->width(), device_->height(), device_->ReadTarget()};
    }
    // Draws every piece within one scene, using font_ unless another font is given.
    Picture Text(const std::vector<Piece>& pieces, OverlayFont* font = nullptr, float depth = 1.0f) {
        OverlayFont& f = font != nullptr ? *font : *font_;
        return Render(
            [&] {
                for (const Piece& p : pieces)
                    EXPECT_EQ(f.DrawText(p.x, p.y, p.color, p.text.c_str(), p.flags), S_OK) << p.text;
            },
            depth);
    }

    // What one character moves the pen by, from the font's published facts.
    float Advance(unsigned char c, const OverlayFont* font = nullptr) const {
        // Gives the pen advance in screen pixels. The cell's width in texels, (t[2] - t[0]) ×
        // TextureWidth, is divided by TextScale and then reduced by the spacing on both sides. For
        // example, a cell 10 texels wide at scale 1 with spacing 2 advances the pen by 6.
        const OverlayFont& f = font != nullptr ? *font : *font_;
        const float* t = f.GlyphCoords(c);
        return (t[2] - t[0]) * static_cast<float>(f.TextureWidth()) / f.TextScale() -
               2.0f * static_cast<float>(f.Spacing());
    }
    float Width(const std::string& text) const {
        float width = 0.0f;
        for (unsigned char c : text) width += Advance(c);
        return width;
    }
    // Each character of `text` as its own piece, at the pen positions.
    std::vector<Piece> CharacterPieces(float x, float y, const std::string& text) const {
        std::vector<Piece> pieces;
        for (char c : text) {
            pieces.push_back({x, y, std::string(1, c)});
            x += Advance(static_cast<unsigned char>(c));
        }
        return pieces;
    }

    std::unique_ptr<OffscreenDevice> device_;
    std::unique_ptr<OverlayFont> font_;
};

TEST_F(OverlayFontTest, FrameRateLineLandsInsideItsLine) {
    Open();
    MakeFont();
    const std::string text = "FPS: 12.3";
    const Picture picture = Text({{2.0f, 0.0f, text}});
    const Box box = LitBox(picture);
    ASSERT_FALSE(box.empty);
    const float width = Width(text);
    EXPECT_FLOAT_EQ(font_->LineWidth(text.c_str()), width);
    const int spacing = static_cast<int>(font_->Spacing());
    // The cell begins spacing pixels left of the pen, so ink may start that far left of x = 2.
    EXPECT_GE(box.left, 2 - spacing);
    EXPECT_LE(box.left, 4);  // the F's stem starts right at the pen
    EXPECT_LE(box.right, static_cast<int>(2.0f + width) + spacing);
    // The ink must span at least 90% of the computed width, so the text is not drawn shrunken.
    EXPECT_GE(box.right, static_cast<int>(2.0f + 0.9f * width));
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, static_cast<int>(font_->TextHeight()));
    EXPECT_LT(box.top, static_cast<int>(font_->TextHeight()) / 2);
    EXPECT_GT(box.bottom - box.top, static_cast<int>(font_->TextHeight()) / 2);
}

TEST_F(OverlayFontTest, EachCharacterStaysInItsCellAndPiecesAddUpToTheLine) {
    Open();
    MakeFont();
    const std::string text = "FPS: 12.3";
    const Picture whole = Text({{2.0f, 0.0f, text}});
    const std::vector<Piece> pieces = CharacterPieces(2.0f, 0.0f, text);
    const int spacing = static_cast<int>(font_->Spacing());
    for (const Piece& piece : pieces) {
        const Picture alone = Text({piece});
        const Box box = LitBox(alone);
        const unsigned char c = static_cast<unsigned char>(piece.text[0]);
        if (c == ' ') {
            EXPECT_TRUE(box.empty) << "a space draws nothing";
            continue;
        }
        ASSERT_FALSE(box.empty) << piece.text;
        // A character's cell on screen starts spacing pixels left of its pen position. The scale
        // here is 1, so texels and pixels coincide.
        const int cellLeft = static_cast<int>(piece.x) - spacing;
        const float* t = font_->GlyphCoords(c);
        const int cellWidth = static_cast<int>((t[2] - t[0]) * static_cast<float>(font_->TextureWidth()) + 0.5f);
        EXPECT_GE(box.left, cellLeft) << piece.text;
        EXPECT_LE(box.right, cellLeft + cellWidth) << piece.text;
        EXPECT_GE(box.top, 0) << piece.text;
        EXPECT_LE(box.bottom, static_cast<int>(font_->TextHeight())) << piece.text;
    }
    const Picture assembled = Text(pieces);
    // An identical picture shows that DrawText moves the pen by exactly Advance for each
    // character.
    EXPECT_EQ(CountDifferent(whole, assembled), 0);
    // This guards against two blank pictures comparing equal.
    EXPECT_GT(CountLit(whole), 40);
}

TEST_F(OverlayFontTest, DrawnGlyphCopiesItsTexelsInTheGivenColour) {
    Open(96, 64);
    MakeFont();
    IDirect3DTexture9* texture = font_->Texture();
    ASSERT_NE(texture, nullptr);
    const int size = static_cast<int>(font_->TextureWidth());
    for (const char* glyph : {"F", "g", "@", "j"}) {
        const float x = 20.0f, y = 10.0f;
        const Picture picture = Text({{x, y, glyph, 0, 0xFF00FF00}});
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const float* t = font_->GlyphCoords(static_cast<unsigned char>(glyph[0]));
        // The glyph's cell in texels, with each edge rounded from its normalised coordinate.
        const int texLeft = static_cast<int>(t[0] * size + 0.5f), texTop = static_cast<int>(t[1] * size + 0.5f);
        const int texRight = static_cast<int>(t[2] * size + 0.5f), texBottom = static_cast<int>(t[3] * size + 0.5f);
        const int screenLeft = static_cast<int>(x) - static_cast<int>(font_->Spacing());
        const int screenTop = static_cast<int>(y);
        int mismatches = 0, inked = 0;
        for (int sy = 0; sy < static_cast<int>(picture.height); ++sy) {
            for (int sx = 0; sx < static_cast<int>(picture.width); ++sx) {
                // Maps each screen pixel to a texel by its offset from the cell's screen origin.
                // Pixels outside the cell expect alpha 0.
                const int tx = texLeft + sx - screenLeft, ty = texTop + sy - screenTop;
                uint32_t alpha = 0;
                if (tx >= texLeft && tx < texRight && ty >= texTop && ty < texBottom) {
                    const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                        static_cast<size_t>(ty) * locked.Pitch);
                    // The top nibble of an A4R4G4B4 texel is its alpha.
                    alpha = row[tx] >> 12;
                }
                // White with alpha a/15 blended over black: green = 17 a.
                const uint32_t want = 0xFF000000u | ((alpha * 17u) << 8);
                inked += alpha != 0 ? 1 : 0;
                if (!d3dx_test::ColorNear(picture.At(sx, sy), want, 1)) ++mismatches;
            }
        }
        texture->UnlockRect(0);
        EXPECT_GT(inked, 10) << glyph;
        EXPECT_EQ(mismatches, 0) << glyph;
    }
}

struct SkipCase {
    const char* text;
    const char* same;
};

TEST_F(OverlayFontTest, CharactersOutsideTheTableAreSkippedWithoutAdvancing) {
    Open();
    MakeFont();
    const SkipCase cases[] = {
        {"A\xC3\xA9"
         "B",
         "AB"},  // UTF-8 bytes above 127
        {"A\x80\xFF"
         "B",
         "AB"},
        {"A\x01\t\r\x1F"
         "B",
         "AB"},  // control characters other than the line feed
        {"\xE2\x82\xAC"
         "12.3",
         "12.3"},  // a leading euro sign
    };
    for (const SkipCase& c : cases) {
        // Equal pictures show that the skipped bytes neither draw anything nor move the pen.
        const Picture got = Text({{5.0f, 3.0f, c.text}});
        const Picture want = Text({{5.0f, 3.0f, c.same}});
        // The reference must be non-blank, so equality is not vacuous.
        EXPECT_GT(CountLit(want), 0) << c.same;
        EXPECT_EQ(CountDifferent(got, want), 0) << c.same;
    }
}

TEST_F(OverlayFontTest, LineFeedStartsTheNextLineOneTextHeightBelowAtTheSameX) {
    Open();
    MakeFont();
    const float x = 30.0f, y = 10.0f;
    // The second line starts exactly one TextHeight lower.
    const float below = y + static_cast<float>(font_->TextHeight());
    const Picture got = Text({{x, y, "A\nB"}});
    const Picture want = Text({{x, y, "A"}, {x, below, "B"}});
    EXPECT_EQ(CountDifferent(got, want), 0);
    const Picture secondLine = Text({{x, below, "B"}});
    const Box box = LitBox(secondLine);
    ASSERT_FALSE(box.empty);
    EXPECT_GE(box.top, static_cast<int>(below));
    // Several lines: each one restarts at x.
    const Picture three = Text({{x, y, "12\n345\n6"}});
    // The third line is two text heights below the first, still at the same x.
    const Picture threeWant = Text({{x, y, "12"}, {x, below, "345"}, {x, below + font_->TextHeight(), "6"}});
    EXPECT_EQ(CountDifferent(three, threeWant), 0);
}

struct CentreCase {
    DWORD flags;
    const char* text;
};

TEST_F(OverlayFontTest, CentringUsesTheViewportAndTheFirstLine) {
    Open();
    MakeFont();
    // Only the first line's width decides the horizontal centre, so the last case centres "AB" and
    // draws the longer line from the same x. On a centred axis, the given position (7, 9) is
    // replaced: x = (320 - width) / 2 and y = (240 - TextHeight) / 2, using the 320 × 240
    // viewport.
    const CentreCase cases[] = {
        {fw::OVERLAY_CENTERED_X, "Centre"},
        {fw::OVERLAY_CENTERED_Y, "Centre"},
        {fw::OVERLAY_CENTERED_X | fw::OVERLAY_CENTERED_Y, "Centre"},
        {fw::OVERLAY_CENTERED_X, "AB\nlonger line"},
    };
    for (const CentreCase& c : cases) {
        const std::string text = c.text;
        // When there is no line feed, find returns npos, and substr then keeps the whole text.
        const std::string first = text.substr(0, text.find('\n'));
        float x = 7.0f, y = 9.0f;
        if (c.flags & fw::OVERLAY_CENTERED_X) x = (320.0f - Width(first)) / 2.0f;
        if (c.flags & fw::OVERLAY_CENTERED_Y) y = (240.0f - static_cast<float>(font_->TextHeight())) / 2.0f;
        const Picture got = Text({{7.0f, 9.0f, text, c.flags}});
        const Picture want = Text({{x, y, text}});
        EXPECT_EQ(CountDifferent(got, want), 0) << c.text << " flags " << c.flags;
        const Box box = LitBox(got);
        ASSERT_FALSE(box.empty);
        if (c.flags == (fw::OVERLAY_CENTERED_X | fw::OVERLAY_CENTERED_Y)) {
            // The ink's centre may sit off the cell's centre by up to the spacing, plus two pixels
            // for the glyphs' own asymmetry.
            EXPECT_NEAR((box.left + box.right) / 2.0, 160.0, font_->Spacing() + 2.0);
            EXPECT_NEAR((box.top + box.bottom) / 2.0, 120.0, font_->TextHeight() / 2.0);
        }
    }
}

TEST_F(OverlayFontTest, LinearFilteringKeepsTheTextInPlace) {
    Open();
    MakeFont();
    const Picture point = Text({{12.0f, 7.0f, "FPS: 12.3"}});
    const Picture linear = Text({{12.0f, 7.0f, "FPS: 12.3", fw::OVERLAY_FILTERED}});
    const Box a = LitBox(point), b = LitBox(linear);
    ASSERT_FALSE(a.empty);
    ASSERT_FALSE(b.empty);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
    // Pixel centres fall on texel centres, so the filter hardly changes values.
    int far = 0;
    for (size_t i = 0; i < point.pixels.size(); ++i)
        far += d3dx_test::ColorNear(point.pixels[i], linear.pixels[i], 2) ? 0 : 1;
    EXPECT_EQ(far, 0);
}

TEST_F(OverlayFontTest, TextsLongerThanOneBatchDrawEveryCharacter) {
    Open(1400, 40);
    MakeFont();
    std::string all;
    // The 120 test characters place a space at every seventh position, and the rest step through
    // the printable range 33 to 126 in strides of 5.
    for (int i = 0; i < 120; ++i) all += static_cast<char>(i % 7 == 6 ? ' ' : '!' + (i * 5) % 94);
    // The lengths fall just below, at and above 50 and 100.
    for (size_t length : {49u, 50u, 51u, 60u, 100u, 101u, 120u}) {
        const std::string text = all.substr(0, length);
        // The text must fit within the 1400-pixel target so that nothing is clipped.
        ASSERT_LT(Width(text), 1390.0f);
        const Picture whole = Text({{2.0f, 4.0f, text}});
        // The same characters in chunks of ten, each within one batch.
        std::vector<Piece> chunks;
        float x = 2.0f;
        // Each chunk of up to ten characters starts at the pen left by the chunk before it.
        for (size_t start = 0; start < text.size(); start += 10) {
            const std::string chunk = text.substr(start, 10);
            chunks.push_back({x, 4.0f, chunk});
            x += Width(chunk);
        }
        const Picture assembled = Text(chunks);
        EXPECT_EQ(CountDifferent(whole, assembled), 0) << length << " characters";
        // The last characters are there: dropping them changes the picture.
        const Picture shorter = Text({{2.0f, 4.0f, text.substr(0, length - 3)}});
        EXPECT_GT(CountDifferent(whole, shorter), 10) << length << " characters";
    }
}

TEST_F(OverlayFontTest, CallersStateIsRestored) {
    Open();
    MakeFont();
    IDirect3DDevice9* d = device_->get();
    // The reference picture is drawn while the device is still in the state Open left it in.
    const Picture plain = Text({{4.0f, 4.0f, "State 42"}});

    IDirect3DTexture9* callerTexture = nullptr;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &callerTexture, nullptr), D3D_OK);
    struct RenderStateCase {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // Each state would change the drawing if the font used it as set: no blending, red-only
    // writes, clockwise culling, fog, or depth testing.
    const RenderStateCase renderStates[] = {
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_ALPHAREF, 0x80},
        {D3DRS_ALPHAFUNC, D3DCMP_LESS},
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_FOGENABLE, TRUE},
        {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_CLIPPING, FALSE},
    };
    struct StageCase {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    };
    const StageCase stageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_SELECTARG2}, {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2}, {0, D3DTSS_TEXCOORDINDEX, 1},
        {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
    };
    for (const RenderStateCase& c : renderStates) ASSERT_EQ(d->SetRenderState(c.state, c.value), D3D_OK);
    for (const StageCase& c : stageStates) ASSERT_EQ(d->SetTextureStageState(c.stage, c.type, c.value), D3D_OK);
    ASSERT_EQ(d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(d->SetTexture(0, callerTexture), D3D_OK);

    // The font draws with its own state, whatever the caller left set.
    const Picture drawn = Text({{4.0f, 4.0f, "State 42"}});
    // An identical picture shows that the font set every state it needs.
    EXPECT_EQ(CountDifferent(drawn, plain), 0);

    // After drawing, every state, the sampler filter and the bound texture read back as the caller
    // left them.
    for (const RenderStateCase& c : renderStates) {
        DWORD value = 0;
        EXPECT_EQ(d->GetRenderState(c.state, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "render state " << c.state;
    }
    for (const StageCase& c : stageStates) {
        DWORD value = 0;
        EXPECT_EQ(d->GetTextureStageState(c.stage, c.type, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << "stage " << c.stage << " state " << c.type;
    }
    DWORD filter = 0;
    EXPECT_EQ(d->GetSamplerState(0, D3DSAMP_MINFILTER, &filter), D3D_OK);
    EXPECT_EQ(filter, static_cast<DWORD>(D3DTEXF_LINEAR));
    IDirect3DBaseTexture9* bound = nullptr;
    EXPECT_EQ(d->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture9*>(callerTexture));
    // GetTexture added a reference, which is released here. The texture is then unbound and freed
    // so that TearDown's device Release can reach 0.
    if (bound != nullptr) bound->Release();
    d->SetTexture(0, nullptr);
    callerTexture->Release();
}

struct SizeCase {
    DWORD points;
    DWORD size;
};

TEST_F(OverlayFontTest, GlyphTextureIsSquareWhiteWithAlphaAndSizedByHeight) {
    Open(64, 64);
    // The expected sizes follow ChooseGlyphTexture's steps: 10 points give 256, 20 give 512, 40
    // give 1024, 70 give 2048.
    for (const SizeCase& c : {SizeCase{10, 256}, SizeCase{20, 512}, SizeCase{40, 1024}, SizeCase{70, 2048}}) {
        MakeFont(c.points);
        ASSERT_EQ(font_->TextureWidth(), c.size) << c.points << " points";
        EXPECT_FLOAT_EQ(font_->TextScale(), 1.0f);
        IDirect3DTexture9* texture = font_->Texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetLevelCount(), 1u);
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(desc.Width, c.size);
        EXPECT_EQ(desc.Height, c.size);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        size_t bad = 0, inked = 0;
        for (UINT y = 0; y < desc.Height; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                static_cast<size_t>(y) * locked.Pitch);
            for (UINT x = 0; x < desc.Width; ++x) {
                if (row[x] == 0) continue;
                ++inked;
                // Every inked texel must have all colour nibbles at 0xF, so the colour is white
                // and the ink lives only in alpha.
                if ((row[x] & 0x0FFFu) != 0x0FFFu) ++bad;
            }
        }
        texture->UnlockRect(0);
        EXPECT_EQ(bad, 0u) << c.points << " points";
        // The floor on inked texels grows with the point size, so a nearly empty sheet fails.
        EXPECT_GT(inked, 95u * c.points) << c.points << " points";
        // Every printable character has a cell inside the texture.
        for (unsigned ch = 33; ch < 127; ++ch) {
            const float* t = font_->GlyphCoords(static_cast<unsigned char>(ch));
            EXPECT_GE(t[0], 0.0f);
            EXPECT_LT(t[0], t[2]) << ch;
            EXPECT_LT(t[1], t[3]) << ch;
            EXPECT_LE(t[2], 1.0f);
            EXPECT_LE(t[3], 1.0f);
        }
        // The font is released before the next MakeFont replaces it.
        font_.reset();
    }
}

TEST_F(OverlayFontTest, SmallDeviceTexturesScaleTheGlyphsButNotTheText) {
    Open(320, 120);
    MakeFont(40);
    const Picture full = Text({{10.0f, 10.0f, "HE"}});
    const DWORD fullHeight = font_->TextHeight();

    auto limited = std::make_unique<LimitedFont>("Arial", 40, fw::OVERLAY_FONT_BOLD);
    // 40 points wants a 1024 texture; a limit of 512 is one step below that, so the scale is 0.5.
    ASSERT_EQ(limited->InitWithLimit(device_->get(), 512), S_OK);
    ASSERT_EQ(limited->RestoreDeviceObjects(), S_OK);
    EXPECT_EQ(limited->TextureWidth(), 512u);
    EXPECT_FLOAT_EQ(limited->TextScale(), 0.5f);
    // The limited font's TextHeight is about half that of the full font, within 3 pixels.
    EXPECT_NEAR(2.0 * limited->TextHeight(), static_cast<double>(fullHeight), 3.0);
    const Picture scaled = Text({{10.0f, 10.0f, "HE"}}, limited.get());
    const Box a = LitBox(full), b = LitBox(scaled);
    ASSERT_FALSE(a.empty);
    ASSERT_FALSE(b.empty);
    // Drawn at the full size from the half-size glyphs.
    EXPECT_NEAR(b.bottom - b.top, a.bottom - a.top, 3);
    EXPECT_NEAR(b.top, a.top, 3);
    // Moving the font into font_ lets TearDown release it before the device.
    font_ = std::move(limited);
}

TEST_F(OverlayFontTest, DepthTestFollowsTheCreationFlag) {
    Open();
    for (DWORD flags : {DWORD{fw::OVERLAY_FONT_BOLD}, DWORD{fw::OVERLAY_FONT_BOLD | fw::OVERLAY_FONT_ZENABLE}}) {
        MakeFont(10, flags);
        const bool tested = (flags & fw::OVERLAY_FONT_ZENABLE) != 0;
        // Text lies at depth 0.9: behind a buffer cleared to 0.5, in front of 1.0.
        const Picture behind = Text({{4.0f, 4.0f, "Depth"}}, nullptr, 0.5f);
        const Picture before = Text({{4.0f, 4.0f, "Depth"}}, nullptr, 1.0f);
        EXPECT_GT(CountLit(before), 0);
        if (tested) {
            EXPECT_EQ(CountLit(behind), 0);
        } else {
            // Without OVERLAY_FONT_ZENABLE the depth buffer is ignored, so both clears give the
            // same picture.
            EXPECT_EQ(CountDifferent(behind, before), 0);
        }
        font_.reset();
    }
}

TEST_F(OverlayFontTest, DrawsAgainAfterADeviceReset) {
    Open();
    MakeFont();
    const Picture before = Text({{6.0f, 6.0f, "FPS: 60.0"}});
    ASSERT_GT(CountLit(before), 0);
    // The order is invalidate, then Reset, then restore.
    ASSERT_EQ(font_->InvalidateDeviceObjects(), S_OK);
    // Rebuilds a windowed back buffer of the device's own size with a 24-bit depth and 8-bit
    // stencil buffer.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = device_->width();
    p.BackBufferHeight = device_->height();
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ((*device_)->Reset(&p), D3D_OK);
    ASSERT_EQ(font_->RestoreDeviceObjects(), S_OK);
    const Picture after = Text({{6.0f, 6.0f, "FPS: 60.0"}});
    // After restoring, the text must draw pixel for pixel as it did before the reset.
    EXPECT_EQ(CountDifferent(before, after), 0);
}

// The life cycle is Init, then Restore, then draw. Invalidate allows a later Restore; Delete ends
// use. Drawing fails at every point where the objects are missing.
TEST_F(OverlayFontTest, LifeCycleRefusesDrawingWithoutItsObjects) {
    Open();
    IDirect3DDevice9* d = device_->get();
    font_ = std::make_unique<OverlayFont>("Arial", 10, fw::OVERLAY_FONT_BOLD);
    EXPECT_EQ(font_->DrawText(0.0f, 0.0f, kWhite, "A"), E_FAIL) << "no device yet";
    EXPECT_TRUE(FAILED(font_->RestoreDeviceObjects()));
    EXPECT_TRUE(FAILED(font_->InitDeviceObjects(nullptr)));
    ASSERT_EQ(font_->InitDeviceObjects(d), S_OK);
    EXPECT_TRUE(FAILED(font_->DrawText(0.0f, 0.0f, kWhite, "A"))) << "not restored";
    ASSERT_EQ(font_->RestoreDeviceObjects(), S_OK);
    // A null text fails even on a ready font.
    EXPECT_TRUE(FAILED(font_->DrawText(0.0f, 0.0f, kWhite, nullptr)));
    EXPECT_GT(CountLit(Text({{0.0f, 0.0f, "A"}})), 0);
    ASSERT_EQ(font_->InvalidateDeviceObjects(), S_OK);
    EXPECT_TRUE(FAILED(font_->DrawText(0.0f, 0.0f, kWhite, "A"))) << "invalidated";
    ASSERT_EQ(font_->RestoreDeviceObjects(), S_OK);
    EXPECT_GT(CountLit(Text({{0.0f, 0.0f, "A"}})), 0);
    ASSERT_EQ(font_->InvalidateDeviceObjects(), S_OK);
    ASSERT_EQ(font_->DeleteDeviceObjects(), S_OK);
    // After Delete, drawing returns E_FAIL and no texture is held.
    EXPECT_EQ(font_->DrawText(0.0f, 0.0f, kWhite, "A"), E_FAIL);
    EXPECT_EQ(font_->Texture(), nullptr);
    // Deleting gave the device back: the test's own reference is the last.
    EXPECT_EQ(device_->Release(), 0u);
    device_.reset();
}

}  // namespace
