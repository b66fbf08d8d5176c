/*
 * Draws every tree icon and the window's banner in code rather than loading image files. Icon is a
 * 16 x 16 grid of packed colours with simple drawing primitives; Monitor and Card compose a few of
 * them, and Draw picks a picture for each TreeImage index. MakeTreeImages turns the pictures into
 * masked bitmaps in an image list in index order, so list positions match the TreeImage values.
 * DrawnBanner paints a gradient, then the enlarged root icon and two lines of text over it.
 */
#include "caps_pictures.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/imaglist.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "caps_items.h"

namespace capscope {
namespace {

// Width and height of every icon; the image list is created at this size too.
constexpr int kSize = 16;
// Every pixel starts as this and ToImage makes it transparent, so drawing kClear, as the cog's
// hole does, erases.
constexpr uint32_t kClear = 0xFF00FF;  // the mask colour

// Colours are packed 0xRRGGBB, the order ToImage unpacks them in.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080, kLight = 0xC0C0C0, kDark = 0x404040,
                   kRed = 0xD02020, kGreen = 0x20A020, kBlue = 0x2050D0, kSky = 0x60A0F0, kYellow = 0xF0D020,
                   kGold = 0xD0A030, kNavy = 0x102060, kBoard = 0x107040, kOrange = 0xF08020;

// A 16 x 16 picture drawn pixel by pixel; what is not drawn stays clear.
class Icon {
public:
    // Starts fully transparent; only drawn pixels become visible.
    Icon() { pixels_.fill(kClear); }

    // Points outside the grid are silently dropped, so shapes may run over the edge, as the lowest
    // fog band does.
    void Dot(int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) pixels_[static_cast<size_t>(y * kSize + x)] = colour;
    }
    // Inclusive on both corners: Fill(6, 0, 8, 2) paints a 3 x 3 block; nothing is drawn when x0 >
    // x1 or y0 > y1.
    void Fill(int x0, int y0, int x1, int y1, uint32_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Dot(x, y, colour);
    }
    // A one-pixel outline; each corner is drawn by two lines, which only overwrites the same
    // pixel.
    void Frame(int x0, int y0, int x1, int y1, uint32_t colour) {
        Line(x0, y0, x1, y0, colour);
        Line(x1, y0, x1, y1, colour);
        Line(x1, y1, x0, y1, colour);
        Line(x0, y1, x0, y0, colour);
    }
    // Integer error stepping with dy kept negative, so one error term serves all eight directions
    // and both end points are drawn. Example: (5,11) to (13,3) has dx 8, dy -8; each step moves x
    // and y together, giving nine dots.
    void Line(int x0, int y0, int x1, int y1, uint32_t colour) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            Dot(x0, y0, colour);
            if (x0 == x1 && y0 == y1) break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
    // Tests each pixel's distance from the centre, so a centre of 7.5 gives a disc symmetric over
    // the even 16-pixel grid.
    void Disc(double cx, double cy, double radius, uint32_t colour) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (std::hypot(x - cx, y - cy) <= radius) Dot(x, y, colour);
    }
    // Keeps pixels within 0.6 of the radius, about a one-pixel-wide circle.
    void Ring(double cx, double cy, double radius, uint32_t colour) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (std::fabs(std::hypot(x - cx, y - cy) - radius) < 0.6) Dot(x, y, colour);
    }

    // Splits each packed colour into red, green and blue bytes, then names magenta as the mask so
    // kClear pixels turn transparent.
    wxImage ToImage() const {
        wxImage image(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint32_t c = pixels_[static_cast<size_t>(y * kSize + x)];
                image.SetRGB(x, y, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            }
        }
        image.SetMaskColour(0xFF, 0x00, 0xFF);
        return image;
    }

private:
    // Row-major: pixel (x, y) sits at y * 16 + x.
    std::array<uint32_t, kSize * kSize> pixels_{};
};

// A monitor: frame, screen, foot.
void Monitor(Icon& icon, int x0, int y0, int x1, int y1, uint32_t screen) {
    // The screen is inset two pixels inside the frame; the stand uses the rows y1 + 1 and y1 + 2,
    // which Dot drops if y1 is above 13.
    icon.Fill(x0, y0, x1, y1, kLight);
    icon.Frame(x0, y0, x1, y1, kDark);
    icon.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, screen);
    const int middle = (x0 + x1) / 2;
    icon.Fill(middle - 1, y1 + 1, middle + 1, y1 + 1, kDark);
    icon.Fill(middle - 3, y1 + 2, middle + 3, y1 + 2, kDark);
}

// A graphics card: board, connector pins, fan.
void Card(Icon& icon, int x0, int y0, int x1, int y1) {
    // Pins go one row below the board on every second column; the fan's radius is half the board
    // height less one, capped at 3. Example: Card(icon, 0, 3, 15, 11) gives cy 7, radius 3 and a
    // fan centred at x 10 with a light hub.
    icon.Fill(x0, y0, x1, y1, kBoard);
    icon.Frame(x0, y0, x1, y1, kBlack);
    for (int x = x0 + 2; x < x1 - 1; x += 2) icon.Dot(x, y1 + 1, kGold);
    const double cy = (y0 + y1) / 2.0;
    const double radius = std::min(3.0, (y1 - y0) / 2.0 - 1);
    icon.Disc(x1 - radius - 2, cy, radius, kDark);
    icon.Dot(static_cast<int>(x1 - radius - 2), static_cast<int>(cy), kLight);
}

// Indexes without a case, such as kImageCount, fall to default and return a fully clear picture.
wxImage Draw(int index) {
    Icon icon;
    switch (index) {
        case kImageItem:  // a green tick
            icon.Line(2, 8, 5, 11, kGreen);
            icon.Line(2, 9, 5, 12, kGreen);
            icon.Line(5, 11, 13, 3, kGreen);
            icon.Line(5, 12, 13, 4, kGreen);
            break;
        case kImageRoot:  // a stack of graphics cards
            Card(icon, 4, 1, 15, 5);
            Card(icon, 2, 5, 13, 9);
            Card(icon, 0, 9, 11, 13);
            break;
        case kImageSpare1:  // a star
            icon.Line(8, 1, 5, 14, kYellow);
            icon.Line(8, 1, 11, 14, kYellow);
            icon.Line(2, 6, 14, 6, kYellow);
            icon.Line(2, 6, 11, 14, kYellow);
            icon.Line(14, 6, 5, 14, kYellow);
            icon.Fill(7, 6, 9, 9, kOrange);
            break;
        case kImageSpare2:  // a cog
            // Eight teeth at 45-degree steps around the body, then a kClear disc punches the
            // transparent hole.
            icon.Disc(7.5, 7.5, 6, kGrey);
            for (int i = 0; i < 8; ++i) {
                const double angle = i * 3.14159265 / 4;
                icon.Disc(7.5 + 6.5 * std::cos(angle), 7.5 + 6.5 * std::sin(angle), 1.2, kGrey);
            }
            icon.Disc(7.5, 7.5, 2.2, kClear);
            break;
        case kImageAdapter:  // one graphics card
            Card(icon, 0, 3, 15, 11);
            icon.Fill(2, 5, 5, 8, kBlack);  // the chip
            break;
        case kImageDevice:  // a chip with its pins
            icon.Fill(3, 3, 12, 12, kDark);
            icon.Frame(3, 3, 12, 12, kBlack);
            for (int i = 4; i <= 11; i += 2) {
                icon.Fill(i, 1, i, 2, kLight);
                icon.Fill(i, 13, i, 14, kLight);
                icon.Fill(1, i, 2, i, kLight);
                icon.Fill(13, i, 14, i, kLight);
            }
            icon.Fill(6, 6, 9, 9, kGold);
            break;
        case kImageVertexShaders:  // a wire triangle with its vertices
            icon.Line(7, 1, 1, 13, kBlue);
            icon.Line(1, 13, 14, 13, kBlue);
            icon.Line(14, 13, 7, 1, kBlue);
            icon.Fill(6, 0, 8, 2, kRed);
            icon.Fill(0, 12, 2, 14, kRed);
            icon.Fill(13, 12, 15, 14, kRed);
            break;
        case kImagePixelShaders:  // a grid of coloured pixels
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    // Red rises by 60 per column and green by 60 per row, both from 60, with blue
                    // fixed; each cell is 3 x 3 with a one-pixel gap.
                    const uint32_t colour = (static_cast<uint32_t>(60 + x * 60) << 16) |
                                            (static_cast<uint32_t>(60 + y * 60) << 8) | 0xA0u;
                    icon.Fill(x * 4, y * 4, x * 4 + 2, y * 4 + 2, colour);
                }
            }
            break;
        case kImageShaders:  // a shaded sphere
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const double distance = std::hypot(x - 7.5, y - 7.5);
                    if (distance > 7.0) continue;
                    // Brightness falls with distance from a highlight up and left of centre at
                    // (5,5), never below 0.1; the level feeds blue fully, green half and red a
                    // third, so level 255 gives red 85, green 127, blue 255.
                    const double light = std::clamp(1.0 - std::hypot(x - 5.0, y - 5.0) / 11.0, 0.1, 1.0);
                    const auto level = static_cast<uint32_t>(255 * light);
                    icon.Dot(x, y, (level / 3 << 16) | (level / 2 << 8) | level);
                }
            }
            break;
        case kImageDevices:  // a wire cube
            icon.Frame(1, 5, 10, 14, kNavy);
            icon.Frame(5, 1, 14, 10, kSky);
            icon.Line(1, 5, 5, 1, kNavy);
            icon.Line(10, 5, 14, 1, kNavy);
            icon.Line(1, 14, 5, 10, kSky);
            icon.Line(10, 14, 14, 10, kNavy);
            break;
        case kImageSurfaces:  // a curve between its control points
            for (int x = 1; x <= 14; ++x) {
                // A parabola over t from 0 to 1: y is 13 at both ends and about 8 near the middle,
                // drawn two pixels thick.
                const double t = (x - 1) / 13.0;
                const double y = 13 - 20 * t * (1 - t);
                icon.Dot(x, static_cast<int>(std::lround(y)), kBlue);
                icon.Dot(x, static_cast<int>(std::lround(y)) + 1, kBlue);
            }
            icon.Line(1, 13, 7, 1, kGrey);
            icon.Line(7, 1, 14, 13, kGrey);
            icon.Fill(0, 12, 2, 14, kRed);
            icon.Fill(6, 0, 8, 2, kRed);
            icon.Fill(13, 12, 15, 14, kRed);
            break;
        case kImageMissing:  // a red cross in a circle
            icon.Disc(7.5, 7.5, 7.2, kRed);
            icon.Line(4, 4, 11, 11, kWhite);
            icon.Line(4, 5, 10, 11, kWhite);
            icon.Line(11, 4, 4, 11, kWhite);
            icon.Line(11, 5, 5, 11, kWhite);
            break;
        case kImageTextures:  // a chequered texture
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    icon.Fill(1 + x * 3, 1 + y * 3, 3 + x * 3, 3 + y * 3, (x + y) % 2 ? kWhite : kOrange);
            icon.Frame(0, 0, 13, 13, kDark);
            icon.Line(14, 1, 14, 14, kGrey);  // its shadow
            icon.Line(1, 14, 14, 14, kGrey);
            break;
        case kImageFog:  // banks of fog
            for (int band = 0; band < 4; ++band) {
                const uint32_t colour = band % 2 ? kLight : kGrey;
                for (int x = 0; x < kSize; ++x) {
                    // Each band is a sine wave shifted three columns further than the one above;
                    // in the lowest band the second row can reach y 16, which Dot drops.
                    const int y = 2 + band * 4 + static_cast<int>(std::lround(std::sin((x + band * 3) * 0.8)));
                    icon.Dot(x, y, colour);
                    icon.Dot(x, y + 1, colour);
                }
            }
            break;
        case kImageDisplayMode:  // a small screen showing its size
            icon.Frame(1, 3, 14, 12, kDark);
            icon.Fill(2, 4, 13, 11, kWhite);
            icon.Line(3, 10, 12, 5, kGreen);
            icon.Line(3, 5, 3, 10, kBlue);
            icon.Line(3, 10, 12, 10, kBlue);
            break;
        case kImageDisplayModes:  // a monitor
            Monitor(icon, 0, 0, 15, 11, kSky);
            break;
        default: break;
    }
    return icon.ToImage();
}

}  // namespace

wxImage TreeIcon(int index) { return Draw(index); }

std::unique_ptr<wxImageList> MakeTreeImages() {
    // Room for 32 from the start; the list grows one at a time after that.
    auto images = std::make_unique<wxImageList>(kSize, kSize, true, 32);
    // Added in index order, so list position n holds the picture for TreeImage n.
    for (int index = 0; index < kImageCount; ++index) images->Add(wxBitmap(TreeIcon(index)));
    return images;
}

wxBitmap DrawnBanner() {
    constexpr int kWidth = 390, kHeight = 80;
    wxImage ground(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Colour grows with x only: (16,32,96) at the left edge, approaching (56,112,216) at
            // the right.
            const double t = static_cast<double>(x) / kWidth;
            ground.SetRGB(x, y, static_cast<unsigned char>(16 + 40 * t), static_cast<unsigned char>(32 + 80 * t),
                          static_cast<unsigned char>(96 + 120 * t));
        }
    }
    wxBitmap banner(ground);
    // Drawing goes straight onto the bitmap; it must be released from the DC before being
    // returned, which the SelectObject at the end does.
    wxMemoryDC dc(banner);
    // The root icon, large, at the left.
    const wxImage icon = TreeIcon(kImageRoot);
    // The 16-pixel root icon scaled three times with nearest-neighbour sampling to keep its pixels
    // sharp, drawn with its mask so the gradient shows through.
    dc.DrawBitmap(wxBitmap(icon.Scale(48, 48, wxIMAGE_QUALITY_NEAREST)), 16, 16, true);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS).Bold()));
    dc.DrawText("Direct3D 9.0 Information", 80, 14);
    dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)));
    dc.SetTextForeground(wxColour(200, 220, 255));
    dc.DrawText("D3D Ossiant", 82, 48);
    dc.SelectObject(wxNullBitmap);
    return banner;
}

}  // namespace capscope
