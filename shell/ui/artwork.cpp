// Every picture is vector art drawn with the antialiased graphics context
// onto an image with alpha, so nothing binary ships with the shell and a
// picture can be made before any window exists.
#include "artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numbers>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/string.h>

namespace ossiant {
namespace {

// The house palette: deep navy through teal, with an amber accent.
constexpr std::uint32_t kNavyDeep = 0x06152B;
constexpr std::uint32_t kNavy = 0x0B2A4F;
constexpr std::uint32_t kSteel = 0x0F4A6E;
constexpr std::uint32_t kTeal = 0x13858F;
constexpr std::uint32_t kTealBright = 0x3FC9C4;
constexpr std::uint32_t kCyan = 0x8EF2E8;
constexpr std::uint32_t kIce = 0xF0FFFE;
constexpr std::uint32_t kInk = 0x08182C;
constexpr std::uint32_t kAmberLight = 0xFFD978;
constexpr std::uint32_t kAmber = 0xF2AA34;
constexpr std::uint32_t kAmberLine = 0x8F5A0C;

wxColour Rgb(std::uint32_t rgb, unsigned char alpha = wxALPHA_OPAQUE) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}

const char kProductName[] = "D3D Ossiant";
const char kVersionLine[] = "Version 1.0.4.9 (Public Beta 3)";

// An image with a transparent background and a context drawing into it.
// The context writes its pixels back into the image when it goes away.
class Canvas {
public:
    Canvas(int width, int height) : image_(width, height) {
        image_.InitAlpha();
        std::memset(image_.GetAlpha(), 0, static_cast<size_t>(width) * static_cast<size_t>(height));
        gc_.reset(wxGraphicsContext::Create(image_));
        if (gc_) {
            gc_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            gc_->SetInterpolationQuality(wxINTERPOLATION_BEST);
        }
    }

    wxGraphicsContext* gc() const { return gc_.get(); }

    wxImage Finish() {
        gc_.reset();
        return image_;
    }

private:
    wxImage image_;
    std::unique_ptr<wxGraphicsContext> gc_;
};

struct Pt {
    double x, y;
};

wxGraphicsPath Polygon(wxGraphicsContext& gc, std::initializer_list<Pt> points) {
    wxGraphicsPath path = gc.CreatePath();
    bool first = true;
    for (const Pt& p : points) {
        if (first) {
            path.MoveToPoint(p.x, p.y);
            first = false;
        } else {
            path.AddLineToPoint(p.x, p.y);
        }
    }
    path.CloseSubpath();
    return path;
}

void NoPen(wxGraphicsContext& gc) { gc.SetPen(*wxTRANSPARENT_PEN); }

void Pen(wxGraphicsContext& gc, const wxColour& colour, double width) {
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour).Width(width).Join(wxJOIN_MITER)));
}

void LinearBrush(wxGraphicsContext& gc, double x1, double y1, double x2, double y2, const wxColour& from,
                 const wxColour& to) {
    gc.SetBrush(gc.CreateLinearGradientBrush(x1, y1, x2, y2, from, to));
}

void SolidBrush(wxGraphicsContext& gc, const wxColour& colour) { gc.SetBrush(gc.CreateBrush(wxBrush(colour))); }

void FillRect(wxGraphicsContext& gc, double x, double y, double w, double h) {
    NoPen(gc);
    gc.DrawRectangle(x, y, w, h);
}

// ---------------------------------------------------------------------------
// Motifs shared by the icons and the large pictures.

// The logo: an isometric cube lit from the upper left, `r` from centre to
// each corner. `edges` adds the thin light seams that read well when large.
void DrawCube(wxGraphicsContext& gc, double cx, double cy, double r, bool edges) {
    const double k = r * 0.8660254;  // cos 30°
    const Pt top{cx, cy - r}, ur{cx + k, cy - r / 2}, lr{cx + k, cy + r / 2};
    const Pt bottom{cx, cy + r}, ll{cx - k, cy + r / 2}, ul{cx - k, cy - r / 2}, c{cx, cy};

    NoPen(gc);
    LinearBrush(gc, cx, top.y, cx, cy, Rgb(kIce), Rgb(0xA6F3EA));
    gc.FillPath(Polygon(gc, {top, ur, c, ul}));
    LinearBrush(gc, ul.x, ul.y, cx, bottom.y, Rgb(0x5AD8CF), Rgb(0x1C97A3));
    gc.FillPath(Polygon(gc, {ul, c, bottom, ll}));
    LinearBrush(gc, ur.x, ur.y, cx, bottom.y, Rgb(0x1D77A0), Rgb(0x0C3A66));
    gc.FillPath(Polygon(gc, {c, ur, lr, bottom}));

    if (edges) {
        Pen(gc, Rgb(0xFFFFFF, 170), std::max(0.6, r * 0.035));
        wxGraphicsPath seams = gc.CreatePath();
        seams.MoveToPoint(ul.x, ul.y);
        seams.AddLineToPoint(c.x, c.y);
        seams.AddLineToPoint(ur.x, ur.y);
        seams.MoveToPoint(c.x, c.y);
        seams.AddLineToPoint(bottom.x, bottom.y);
        gc.StrokePath(seams);
        Pen(gc, Rgb(kInk, 150), std::max(0.8, r * 0.03));
        gc.StrokePath(Polygon(gc, {top, ur, lr, bottom, ll, ul}));
    }
}

// The emblem: a hexagonal fan of six triangles, each shaded by how it faces
// a light at the upper left, so the flat fan reads as a cut gem.
void DrawGem(wxGraphicsContext& gc, double cx, double cy, double r, double outline) {
    static const std::uint32_t kFacet[6] = {0x7FE6DD, 0x2AA7B4, 0x145F8A, 0x0E3C68, 0x1E84A0, 0xC9FBF5};
    Pt corner[6];
    for (int i = 0; i < 6; ++i) {
        const double a = (-90.0 + 60.0 * i) * std::numbers::pi / 180.0;
        corner[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    NoPen(gc);
    for (int i = 0; i < 6; ++i) {
        const Pt& a = corner[i];
        const Pt& b = corner[(i + 1) % 6];
        const Pt mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Lighter toward the centre: a soft dome over the facets.
        wxColour edge = Rgb(kFacet[i]);
        wxColour centre(std::min(255, edge.Red() + 60), std::min(255, edge.Green() + 50), std::min(255, edge.Blue() + 40));
        LinearBrush(gc, cx, cy, mid.x, mid.y, centre, edge);
        gc.FillPath(Polygon(gc, {{cx, cy}, a, b}));
    }
    if (outline > 0) {
        Pen(gc, Rgb(0xFFFFFF, 110), outline * 0.5);
        wxGraphicsPath spokes = gc.CreatePath();
        for (const Pt& p : corner) {
            spokes.MoveToPoint(cx, cy);
            spokes.AddLineToPoint(p.x, p.y);
        }
        gc.StrokePath(spokes);
        Pen(gc, Rgb(kInk, 235), outline);
        gc.StrokePath(Polygon(gc, {corner[0], corner[1], corner[2], corner[3], corner[4], corner[5]}));
    }
}

// A fan of faint rays from `origin`, sweeping between two angles (degrees,
// y down), used behind titles for depth.
void DrawRayFan(wxGraphicsContext& gc, Pt origin, double from, double to, int rays, double length,
                const wxColour& colour) {
    NoPen(gc);
    SolidBrush(gc, colour);
    const double step = (to - from) / rays;
    for (int i = 0; i < rays; i += 2) {
        const double a = (from + step * i) * std::numbers::pi / 180.0;
        const double b = (from + step * (i + 1)) * std::numbers::pi / 180.0;
        gc.FillPath(Polygon(gc, {origin,
                                 {origin.x + length * std::cos(a), origin.y + length * std::sin(a)},
                                 {origin.x + length * std::cos(b), origin.y + length * std::sin(b)}}));
    }
}

// ---------------------------------------------------------------------------
// Text.

wxFont PixelFont(double px, bool bold) {
    wxFontInfo info(wxSize(0, std::max(1, static_cast<int>(std::lround(px)))));
    info.Family(wxFONTFAMILY_SWISS);
    if (bold) info.Bold();
    return wxFont(info);
}

struct Extent {
    double width = 0, height = 0, descent = 0;
};

Extent Measure(wxGraphicsContext& gc, const wxString& text, const wxFont& font) {
    Extent e;
    double leading = 0;
    gc.SetFont(font, *wxWHITE);
    gc.GetTextExtent(text, &e.width, &e.height, &e.descent, &leading);
    return e;
}

// The largest font no bigger than `px` whose line fits in `maxWidth`.
wxFont FitFont(wxGraphicsContext& gc, const wxString& text, double px, double maxWidth, bool bold) {
    wxFont font = PixelFont(px, bold);
    for (int tries = 0; tries < 8 && px > 1; ++tries) {
        const Extent e = Measure(gc, text, font);
        if (e.width <= maxWidth) break;
        px = std::max(1.0, std::floor(px * maxWidth / e.width));
        font = PixelFont(px, bold);
    }
    return font;
}

// Text with a soft drop shadow so it stays crisp on the gradients.
void ShadowText(wxGraphicsContext& gc, const wxString& text, const wxFont& font, double x, double y,
                const wxColour& colour, double shadowOffset) {
    if (shadowOffset > 0) {
        gc.SetFont(font, Rgb(0x000000, 120));
        gc.DrawText(text, x + shadowOffset * 0.5, y + shadowOffset);
    }
    gc.SetFont(font, colour);
    gc.DrawText(text, x, y);
}

// ---------------------------------------------------------------------------
// Icons, drawn on a 16-unit grid so that at 16x16 every edge falls on a
// pixel boundary and nothing blurs.

void DrawMainIcon(wxGraphicsContext& gc) {
    wxGraphicsPath tile = gc.CreatePath();
    tile.AddRoundedRectangle(0.5, 0.5, 15, 15, 3);
    LinearBrush(gc, 0, 0, 16, 16, Rgb(0x123A6B), Rgb(0x0F7F8C));
    Pen(gc, Rgb(kInk), 1);
    gc.DrawPath(tile);
    wxGraphicsPath sheen = gc.CreatePath();
    sheen.AddRoundedRectangle(1.5, 1.5, 13, 13, 2.2);
    Pen(gc, Rgb(0xFFFFFF, 45), 1);
    gc.StrokePath(sheen);
    DrawCube(gc, 8, 8.2, 5.6, false);
}

void DrawTestIcon(wxGraphicsContext& gc) {
    // Axes.
    SolidBrush(gc, Rgb(0x1F3554));
    FillRect(gc, 1, 2, 1, 13);
    FillRect(gc, 1, 14, 14, 1);
    // Three rising bars, each with a lit front, a shaded side and a bright cap.
    struct Bar {
        double x, top;
    };
    for (const Bar& bar : {Bar{3, 9}, Bar{7, 5}, Bar{11, 2}}) {
        LinearBrush(gc, 0, bar.top, 0, 14, Rgb(0x6BEAD9), Rgb(0x1A8FB0));
        FillRect(gc, bar.x, bar.top, 2, 14 - bar.top);
        SolidBrush(gc, Rgb(0x0F4F78));
        FillRect(gc, bar.x + 2, bar.top, 1, 14 - bar.top);
        SolidBrush(gc, Rgb(kIce));
        FillRect(gc, bar.x, bar.top, 2, 1);
    }
}

void DrawSystemTestIcon(wxGraphicsContext& gc) {
    // Pins on all four sides.
    for (double p : {4.0, 7.0, 10.0}) {
        SolidBrush(gc, Rgb(0xAEBBCA));
        FillRect(gc, 1, p, 2, 1);
        FillRect(gc, 12, p, 2, 1);
        FillRect(gc, p, 1, 1, 2);
        FillRect(gc, p, 12, 1, 2);
    }
    // Package.
    wxGraphicsPath body = gc.CreatePath();
    body.AddRoundedRectangle(3.5, 3.5, 8, 8, 1);
    LinearBrush(gc, 0, 3, 0, 12, Rgb(0x35557D), Rgb(0x13243D));
    Pen(gc, Rgb(kInk), 1);
    gc.DrawPath(body);
    // Die, with its bright corner toward the light.
    LinearBrush(gc, 5, 5, 10, 10, Rgb(0x9FF6EC), Rgb(0x1A93A8));
    FillRect(gc, 5, 5, 5, 5);
    SolidBrush(gc, Rgb(0xFFFFFF, 200));
    FillRect(gc, 5, 5, 2, 1);
    FillRect(gc, 5, 6, 1, 1);
}

struct FolderColours {
    std::uint32_t back, frontTop, frontBottom, line;
};

constexpr FolderColours kAmberFolder{0xE2A23A, kAmberLight, kAmber, kAmberLine};
constexpr FolderColours kTealFolder{0x1C6F93, 0x71DCE6, 0x1E8CB0, 0x0B3F5E};

void DrawFolder(wxGraphicsContext& gc, const FolderColours& c) {
    LinearBrush(gc, 0, 2, 0, 14, Rgb(c.back), Rgb(c.frontBottom));
    Pen(gc, Rgb(c.line), 1);
    gc.DrawPath(Polygon(gc, {{1.5, 2.5}, {5.5, 2.5}, {7, 4}, {14.5, 4}, {14.5, 13.5}, {1.5, 13.5}}));
    LinearBrush(gc, 0, 6.5, 0, 13.5, Rgb(c.frontTop), Rgb(c.frontBottom));
    gc.DrawPath(Polygon(gc, {{1.5, 6.5}, {14.5, 6.5}, {14.5, 13.5}, {1.5, 13.5}}));
    SolidBrush(gc, Rgb(0xFFFFFF, 150));
    FillRect(gc, 2, 7, 12, 1);
}

void DrawBatchFolderIcon(wxGraphicsContext& gc) {
    DrawFolder(gc, kTealFolder);
    // A run list on the flap: this folder holds queued tests.
    SolidBrush(gc, Rgb(0xFFFFFF, 235));
    for (double y : {9.0, 11.0}) {
        FillRect(gc, 4, y, 1, 1);
        FillRect(gc, 6, y, 6, 1);
    }
}

void DrawBatchTestIcon(wxGraphicsContext& gc) {
    SolidBrush(gc, Rgb(0x1F3554));
    FillRect(gc, 1, 13, 10, 1);
    struct Bar {
        double x, top;
    };
    for (const Bar& bar : {Bar{1, 8}, Bar{4, 5}, Bar{7, 1}}) {
        LinearBrush(gc, 0, bar.top, 0, 13, Rgb(0x6BEAD9), Rgb(0x1A8FB0));
        FillRect(gc, bar.x, bar.top, 2, 13 - bar.top);
        SolidBrush(gc, Rgb(kIce));
        FillRect(gc, bar.x, bar.top, 2, 1);
    }
    // A "queued to run" badge.
    wxGraphicsPath badge = gc.CreatePath();
    badge.AddCircle(11.5, 11.5, 3.9);
    LinearBrush(gc, 8, 8, 15, 15, Rgb(kAmberLight), Rgb(0xE08A1E));
    Pen(gc, Rgb(kAmberLine), 1);
    gc.DrawPath(badge);
    NoPen(gc);
    SolidBrush(gc, Rgb(0xFFFFFF));
    gc.FillPath(Polygon(gc, {{10.2, 9.4}, {13.6, 11.5}, {10.2, 13.6}}));
}

void DrawMarkIcon(wxGraphicsContext& gc) { DrawGem(gc, 8, 8, 7.4, 1); }

using IconPainter = void (*)(wxGraphicsContext&);

IconPainter IconPainterFor(int id) {
    switch (id) {
    case IDI_MAIN: return DrawMainIcon;
    case IDI_TEST: return DrawTestIcon;
    case IDI_SYSTEM_TEST: return DrawSystemTestIcon;
    case IDI_FOLDER: return [](wxGraphicsContext& gc) { DrawFolder(gc, kAmberFolder); };
    case IDI_BATCH_FOLDER: return DrawBatchFolderIcon;
    case IDI_BATCH_TEST: return DrawBatchTestIcon;
    case IDI_MARK: return DrawMarkIcon;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Header strips and the banner.

// The navy-to-teal ground shared by the strips and the banner, with a sheen
// on the upper half, a ray fan at the right and a bright rule at the bottom.
void DrawStripGround(wxGraphicsContext& gc, double w, double h) {
    wxGraphicsGradientStops stops(Rgb(kNavy), Rgb(kTeal));
    stops.Add(Rgb(kSteel), 0.55f);
    NoPen(gc);
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, w, 0, stops));
    gc.DrawRectangle(0, 0, w, h);

    DrawRayFan(gc, {w + h * 0.5, h * 2.5}, 180, 290, 22, w * 0.6 + h * 3, Rgb(0xFFFFFF, 16));
    // Fade the fan out toward the text side.
    LinearBrush(gc, w * 0.35, 0, w * 0.75, 0, Rgb(kNavy, 255), Rgb(kNavy, 0));
    FillRect(gc, 0, 0, w * 0.75, h);

    LinearBrush(gc, 0, 0, 0, h * 0.55, Rgb(0xFFFFFF, 40), Rgb(0xFFFFFF, 0));
    FillRect(gc, 0, 0, w, h * 0.55);
    SolidBrush(gc, Rgb(0xFFFFFF, 50));
    FillRect(gc, 0, 0, w, 1);
    const double rule = std::max(1.0, std::round(h / 16));
    LinearBrush(gc, 0, 0, w, 0, Rgb(kCyan, 230), Rgb(kTealBright, 90));
    FillRect(gc, 0, h - rule, w, rule);
}

void DrawHeaderStrip(wxGraphicsContext& gc, double w, double h, const wxString& title) {
    DrawStripGround(gc, w, h);

    const double pad = std::round(h * 0.45);
    // The small cube sits at the right end when there is room beside the title.
    const double cubeR = h * 0.34;
    const bool cube = w >= h * 6;
    if (cube) DrawCube(gc, w - pad - cubeR * 0.87, h / 2, cubeR, h >= 32);

    const double room = w - pad - (cube ? pad * 2 + cubeR * 2 : pad);
    if (room < 1) return;
    const wxFont font = FitFont(gc, title, h * 0.6, room, true);
    const Extent e = Measure(gc, title, font);
    const double shadow = std::max(1.0, std::round(h / 24));
    ShadowText(gc, title, font, pad, std::round((h - e.height) / 2), Rgb(0xFFFFFF), shadow);
}

// The information panel's banner: the logo, the product's name and, when
// tall enough, a line naming the suite and its version.
void DrawPanelBanner(wxGraphicsContext& gc, double w, double h) {
    DrawStripGround(gc, w, h);

    const double pad = std::max(2.0, std::round(h * 0.22));
    const double cubeR = h * 0.36;
    double x = pad;
    if (w >= h * 4) {
        DrawCube(gc, pad + cubeR * 0.87, h / 2, cubeR, h >= 28);
        x = std::round(pad * 1.6 + cubeR * 1.74);
    }
    const double room = w - x - pad;
    if (room < 1) return;

    const wxString title(kProductName);
    const double shadow = std::max(1.0, std::round(h / 30));
    if (h < 36) {
        const wxFont font = FitFont(gc, title, h * 0.56, room, true);
        const Extent e = Measure(gc, title, font);
        ShadowText(gc, title, font, x, std::round((h - e.height) / 2), Rgb(0xFFFFFF), shadow);
        return;
    }

    const wxFont titleFont = FitFont(gc, title, h * 0.38, room, true);
    const Extent te = Measure(gc, title, titleFont);
    const wxString line = wxString::FromUTF8("Ossiant 3D \u00B7 3D benchmarking suite");
    const wxFont lineFont = FitFont(gc, line, h * 0.19, room, false);
    const Extent le = Measure(gc, line, lineFont);
    const double gap = std::round(h * 0.02);
    const double top = std::round((h - te.height - gap - le.height) / 2);
    ShadowText(gc, title, titleFont, x, top, Rgb(0xFFFFFF), shadow);
    ShadowText(gc, line, lineFont, x + 1, top + te.height + gap, Rgb(kCyan), 0);

    // The version at the right of the second line, if it clears the text.
    const wxString version = wxString::FromUTF8("1.0.4.9 \u00B7 Public Beta 3");
    const Extent ve = Measure(gc, version, lineFont);
    if (x + le.width + ve.width + pad * 2 < w - pad) {
        ShadowText(gc, version, lineFont, w - pad - ve.width, top + te.height + gap, Rgb(0xFFFFFF, 190), 0);
    }
}

void DrawSplash(wxGraphicsContext& gc, double w, double h) {
    const double s = std::min(w / 400, h / 300);  // the layout is tuned at 400x300

    wxGraphicsGradientStops ground(Rgb(kNavyDeep), Rgb(0x0F6A76));
    ground.Add(Rgb(0x0B2F55), 0.5f);
    NoPen(gc);
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, w, h, ground));
    gc.DrawRectangle(0, 0, w, h);

    const double cubeR = 50 * s;
    const Pt logo{w / 2, 18 * s + cubeR + h * 0.04};
    gc.SetBrush(gc.CreateRadialGradientBrush(logo.x, logo.y, logo.x, logo.y, h * 0.62, Rgb(kTealBright, 90),
                                             Rgb(kTealBright, 0)));
    gc.DrawRectangle(0, 0, w, h);
    DrawRayFan(gc, logo, 0, 360, 48, std::hypot(w, h), Rgb(0xFFFFFF, 9));

    // Stack the titles under the logo, then lay the floor below them.
    const wxString title(kProductName);
    const wxFont titleFont = FitFont(gc, title, 44 * s, w - 24 * s, true);
    const Extent te = Measure(gc, title, titleFont);
    const wxString tagline = wxString::FromUTF8("OSSIANT 3D  \u00B7  3D BENCHMARKING SUITE");
    const wxFont taglineFont = FitFont(gc, tagline, 12.5 * s, w - 24 * s, true);
    const Extent ge = Measure(gc, tagline, taglineFont);
    const wxString version(kVersionLine);
    const wxFont versionFont = FitFont(gc, version, 13 * s, w - 24 * s, false);
    const Extent ve = Measure(gc, version, versionFont);

    const double titleTop = std::round(logo.y + cubeR + 8 * s);
    const double taglineTop = std::round(titleTop + te.height);
    const double versionTop = std::round(taglineTop + ge.height + 6 * s);
    const double horizon = std::round(versionTop + ve.height + 8 * s);

    // A receding floor grid: the suite measures 3D scenes.
    if (horizon < h) {
        const wxColour grid = Rgb(kCyan, 85);
        gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(grid)
                                   .Width(std::max(0.5, s))
                                   .LinearGradient(0, horizon, 0, h, Rgb(kCyan, 0), grid)));
        wxGraphicsPath lines = gc.CreatePath();
        const Pt vanish{w / 2, horizon - 60 * s};
        for (int i = -14; i <= 14; ++i) {
            const double bottomX = w / 2 + i * 34 * s;
            const double t = (horizon - vanish.y) / (h - vanish.y);
            lines.MoveToPoint(vanish.x + (bottomX - vanish.x) * t, horizon);
            lines.AddLineToPoint(bottomX, h);
        }
        for (int j = 1; j <= 8; ++j) {
            const double t = static_cast<double>(j * j) / 64;
            const double y = horizon + (h - horizon) * t;
            lines.MoveToPoint(0, y);
            lines.AddLineToPoint(w, y);
        }
        gc.StrokePath(lines);
        wxGraphicsGradientStops glow(Rgb(kCyan, 0), Rgb(kCyan, 0));
        glow.Add(Rgb(kCyan, 150), 0.5f);
        gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, w, 0, glow));
        FillRect(gc, 0, horizon, w, std::max(1.0, s));
    }

    DrawCube(gc, logo.x, logo.y, cubeR, true);

    const double shadow = std::max(1.0, std::round(2 * s));
    ShadowText(gc, title, titleFont, std::round((w - te.width) / 2), titleTop, Rgb(0xFFFFFF), shadow);
    ShadowText(gc, tagline, taglineFont, std::round((w - ge.width) / 2), taglineTop, Rgb(kCyan), 0);
    ShadowText(gc, version, versionFont, std::round((w - ve.width) / 2), versionTop, Rgb(0xFFFFFF, 215), 0);

    const wxString publisher("Ossiant Gathering");
    const wxFont publisherFont = PixelFont(11 * s, false);
    ShadowText(gc, publisher, publisherFont, std::round(12 * s), std::round(10 * s), Rgb(0xFFFFFF, 150), 0);

    // The lower left stays clear for the badge; the status goes at the right.
    const wxString loading("Loading test modules...");
    const wxFont loadingFont = PixelFont(12.5 * s, false);
    const Extent le = Measure(gc, loading, loadingFont);
    ShadowText(gc, loading, loadingFont, std::round(w - 14 * s - le.width), std::round(h - 14 * s - le.height),
               Rgb(kIce), shadow);

    const double band = std::max(1.0, std::round(3 * s));
    wxGraphicsGradientStops accent(Rgb(kTeal), Rgb(kTeal));
    accent.Add(Rgb(kCyan), 0.5f);
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, w, 0, accent));
    FillRect(gc, 0, h - band, w, band);
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    Pen(gc, Rgb(kTealBright, 140), 1);
    gc.DrawRectangle(0.5, 0.5, w - 1, h - 1);
}

// An amber seal: a pill reading "PUBLIC BETA 3" when wide, a disc reading
// "BETA 3" when roughly square.
void DrawSplashBadge(wxGraphicsContext& gc, double w, double h) {
    const double line = std::max(1.0, std::round(std::min(w, h) / 24));
    const double d = std::min(w, h);
    const bool pill = w >= h * 1.8;
    wxGraphicsPath shape = gc.CreatePath();
    if (pill) {
        shape.AddRoundedRectangle(line / 2, line / 2, w - line, h - line, (h - line) / 2);
    } else {
        shape.AddCircle(w / 2, h / 2, d / 2 - line / 2);
    }
    LinearBrush(gc, 0, 0, 0, h, Rgb(kAmberLight), Rgb(0xE0861C));
    Pen(gc, Rgb(kAmberLine), line);
    gc.DrawPath(shape);
    // Gloss over the top half.
    wxGraphicsPath gloss = gc.CreatePath();
    if (pill) {
        gloss.AddRoundedRectangle(line * 2, line * 1.5, w - line * 4, h * 0.42, h * 0.2);
    } else {
        gloss.AddEllipse(w / 2 - d * 0.32, h / 2 - d * 0.4, d * 0.64, d * 0.34);
    }
    NoPen(gc);
    LinearBrush(gc, 0, 0, 0, h / 2, Rgb(0xFFFFFF, 120), Rgb(0xFFFFFF, 10));
    gc.FillPath(gloss);

    if (pill) {
        const wxString text("PUBLIC BETA 3");
        const wxFont font = FitFont(gc, text, h * 0.46, w - h, true);
        const Extent e = Measure(gc, text, font);
        ShadowText(gc, text, font, std::round((w - e.width) / 2), std::round((h - e.height) / 2), Rgb(kInk), 0);
        return;
    }
    const wxString beta("BETA");
    const wxFont betaFont = FitFont(gc, beta, d * 0.3, d * 0.7, true);
    const Extent be = Measure(gc, beta, betaFont);
    const wxString three("3");
    const wxFont threeFont = PixelFont(d * 0.3, true);
    const Extent ne = Measure(gc, three, threeFont);
    const double top = std::round((h - be.height - ne.height * 0.85) / 2);
    ShadowText(gc, beta, betaFont, std::round((w - be.width) / 2), top, Rgb(kInk), 0);
    ShadowText(gc, three, threeFont, std::round((w - ne.width) / 2), std::round(top + be.height * 0.85), Rgb(kInk), 0);
}

const char* StripTitle(int id) {
    switch (id) {
    case IDB_CATALOGUE_HEADER: return "Available test modules";
    case IDB_BATCH_HEADER: return "Batch";
    case IDB_SETTINGS_HEADER: return "Test settings";
    case IDB_RESULTS_HEADER: return "Results";
    case IDB_MESSAGE_HEADER: return kProductName;
    case IDB_OPTIONS_HEADER: return "Options";
    default: return nullptr;
    }
}

void DrawPicture(wxGraphicsContext& gc, int id, int width, int height) {
    const double w = width, h = height;
    if (IconPainter painter = IconPainterFor(id)) {
        // Centred on whole pixels so the 16-unit grid stays sharp.
        const int side = std::min(width, height);
        gc.Translate((width - side) / 2, (height - side) / 2);
        gc.Scale(side / 16.0, side / 16.0);
        painter(gc);
    } else if (const char* title = StripTitle(id)) {
        DrawHeaderStrip(gc, w, h, wxString(title));
    } else if (id == IDB_PANEL_BANNER) {
        DrawPanelBanner(gc, w, h);
    } else if (id == IDB_SPLASH) {
        DrawSplash(gc, w, h);
    } else if (id == IDB_SPLASH_BADGE) {
        DrawSplashBadge(gc, w, h);
    }
}

}  // namespace

bool IsShellIcon(int id) { return IconPainterFor(id) != nullptr; }

bool IsShellPicture(int id) {
    return IsShellIcon(id) || StripTitle(id) != nullptr || id == IDB_PANEL_BANNER || id == IDB_SPLASH ||
           id == IDB_SPLASH_BADGE;
}

wxBitmap ShellBitmap(int id, const wxSize& size) {
    if (!IsShellPicture(id) || size.x < 1 || size.y < 1) return wxNullBitmap;
    Canvas canvas(size.x, size.y);
    if (!canvas.gc()) return wxNullBitmap;
    DrawPicture(*canvas.gc(), id, size.x, size.y);
    return wxBitmap(canvas.Finish());
}

wxIcon ShellIcon(int id, int size) {
    if (!IsShellIcon(id) || size < 1) return wxNullIcon;
    const wxBitmap bitmap = ShellBitmap(id, wxSize(size, size));
    if (!bitmap.IsOk()) return wxNullIcon;
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

}  // namespace ossiant
