// The shell's pictures are drawn at run time: check that each comes at the
// size asked, has the shape a user needs (see-through icon corners, titles
// on the strips) and that no two pictures are mixed up.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "artwork.h"

namespace ossiant {
namespace {

struct PictureCase {
    int id;
    const char* name;
    bool icon;
};

const PictureCase kPictures[] = {
    {IDI_MAIN, "IDI_MAIN", true},
    {IDI_TEST, "IDI_TEST", true},
    {IDI_SYSTEM_TEST, "IDI_SYSTEM_TEST", true},
    {IDI_FOLDER, "IDI_FOLDER", true},
    {IDI_BATCH_FOLDER, "IDI_BATCH_FOLDER", true},
    {IDI_BATCH_TEST, "IDI_BATCH_TEST", true},
    {IDI_MARK, "IDI_MARK", true},
    {IDB_CATALOGUE_HEADER, "IDB_CATALOGUE_HEADER", false},
    {IDB_BATCH_HEADER, "IDB_BATCH_HEADER", false},
    {IDB_SETTINGS_HEADER, "IDB_SETTINGS_HEADER", false},
    {IDB_PANEL_BANNER, "IDB_PANEL_BANNER", false},
    {IDB_RESULTS_HEADER, "IDB_RESULTS_HEADER", false},
    {IDB_SPLASH, "IDB_SPLASH", false},
    {IDB_SPLASH_BADGE, "IDB_SPLASH_BADGE", false},
    {IDB_MESSAGE_HEADER, "IDB_MESSAGE_HEADER", false},
    {IDB_OPTIONS_HEADER, "IDB_OPTIONS_HEADER", false},
};

const int kStrips[] = {IDB_CATALOGUE_HEADER, IDB_BATCH_HEADER,   IDB_SETTINGS_HEADER,
                       IDB_RESULTS_HEADER,   IDB_MESSAGE_HEADER, IDB_OPTIONS_HEADER};

// ---------------------------------------------------------------------------
// Pixel helpers.

wxImage ImageOf(const wxBitmap& bitmap) { return bitmap.ConvertToImage(); }

wxImage ImageOf(const wxIcon& icon) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    return bitmap.ConvertToImage();
}

int AlphaAt(const wxImage& image, int x, int y) { return image.HasAlpha() ? image.GetAlpha(x, y) : 255; }

std::uint32_t Rgba(const wxImage& image, int x, int y) {
    return (std::uint32_t(image.GetRed(x, y)) << 24) | (std::uint32_t(image.GetGreen(x, y)) << 16) |
           (std::uint32_t(image.GetBlue(x, y)) << 8) | std::uint32_t(AlphaAt(image, x, y));
}

size_t DistinctColours(const wxImage& image) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) colours.insert(Rgba(image, x, y));
    return colours.size();
}

double LuminanceSpread(const wxImage& image) {
    double sum = 0, squares = 0;
    const double n = double(image.GetWidth()) * image.GetHeight();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const double l = 0.299 * image.GetRed(x, y) + 0.587 * image.GetGreen(x, y) + 0.114 * image.GetBlue(x, y);
            sum += l;
            squares += l * l;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// Pixels that differ clearly in colour or cover between two same-sized images.
int DifferingPixels(const wxImage& a, const wxImage& b) {
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const int d = std::max({std::abs(a.GetRed(x, y) - b.GetRed(x, y)),
                                    std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                                    std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)),
                                    std::abs(AlphaAt(a, x, y) - AlphaAt(b, x, y))});
            if (d > 24) ++count;
        }
    return count;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (Rgba(a, x, y) != Rgba(b, x, y)) return false;
    return true;
}

int CountIf(const wxImage& image, const wxRect& area, bool (*test)(const wxImage&, int, int)) {
    int count = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (test(image, x, y)) ++count;
    return count;
}

bool Opaque(const wxImage& image, int x, int y) { return AlphaAt(image, x, y) >= 250; }

// Title text is white; nothing else on the grounds comes this close to it.
bool NearWhite(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) >= 225 && image.GetGreen(x, y) >= 225 && image.GetBlue(x, y) >= 225 &&
           AlphaAt(image, x, y) >= 250;
}

bool Dark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 70 && image.GetGreen(x, y) < 70 && image.GetBlue(x, y) < 70 &&
           AlphaAt(image, x, y) >= 200;
}

// The box holding the pixels that pass `test` within `area`; empty if none.
wxRect BoundsOf(const wxImage& image, const wxRect& area, bool (*test)(const wxImage&, int, int)) {
    int left = area.GetRight() + 1, right = area.GetLeft() - 1, top = area.GetBottom() + 1, bottom = area.GetTop() - 1;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (test(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left) return wxRect();
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

// Where a strip's title may be: everything left of the small logo at its end.
wxRect TitleArea(const wxSize& size) { return wxRect(0, 0, size.x - 2 * size.y, size.y); }

// ---------------------------------------------------------------------------

class ArtworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(wxTheApp, nullptr) << "wxWidgets is not initialised (is there a display?)";
        ASSERT_TRUE(wxTheApp->IsGUI());
    }
};

TEST_F(ArtworkTest, EveryPictureComesAtTheSizeAsked) {
    const wxSize sizes[] = {{16, 16}, {32, 32}, {340, 24}, {400, 300}, {1, 1}, {5, 80}, {80, 5}, {1200, 30}};
    for (const PictureCase& picture : kPictures) {
        for (const wxSize& size : sizes) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            const wxBitmap bitmap = ShellBitmap(picture.id, size);
            ASSERT_TRUE(bitmap.IsOk());
            EXPECT_EQ(bitmap.GetWidth(), size.x);
            EXPECT_EQ(bitmap.GetHeight(), size.y);
            const wxImage image = ImageOf(bitmap);
            ASSERT_EQ(image.GetSize(), size);
            if (size.x >= 16 && size.y >= 16) {
                EXPECT_GE(DistinctColours(image), 12u) << "a flat picture";
            }
        }
    }
}

TEST_F(ArtworkTest, IconsComeAtTheSizeAsked) {
    const int sizes[] = {16, 32, 48, 24, 1};
    for (const PictureCase& picture : kPictures) {
        if (!picture.icon) continue;
        EXPECT_TRUE(IsShellIcon(picture.id)) << picture.name;
        for (int size : sizes) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(size));
            const wxIcon icon = ShellIcon(picture.id, size);
            ASSERT_TRUE(icon.IsOk());
            EXPECT_EQ(icon.GetWidth(), size);
            EXPECT_EQ(icon.GetHeight(), size);
            EXPECT_EQ(ImageOf(icon).GetSize(), wxSize(size, size));
        }
    }
}

TEST_F(ArtworkTest, ThePictureSetIsExactlyTheKnownNumbers) {
    for (const PictureCase& picture : kPictures) {
        EXPECT_TRUE(IsShellPicture(picture.id)) << picture.name;
        EXPECT_EQ(IsShellIcon(picture.id), picture.icon) << picture.name;
    }
    const int unknown[] = {0, -1, 1, 16, 130, 132, 137, 141, 142, 144, 146, 148, 157, 158, 160, 1000, 1 << 30};
    for (int id : unknown) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsShellPicture(id));
        EXPECT_FALSE(IsShellIcon(id));
        EXPECT_FALSE(ShellBitmap(id, wxSize(16, 16)).IsOk());
        EXPECT_FALSE(ShellBitmap(id, wxSize(340, 24)).IsOk());
        EXPECT_FALSE(ShellIcon(id, 16).IsOk());
        EXPECT_FALSE(ShellIcon(id).IsOk());
    }
}

TEST_F(ArtworkTest, EmptySizesAndStripsAsIconsGiveNothing) {
    const wxSize empty[] = {{0, 0}, {0, 16}, {16, 0}, {-1, 16}, {16, -5}, wxDefaultSize};
    for (const PictureCase& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        for (const wxSize& size : empty) EXPECT_FALSE(ShellBitmap(picture.id, size).IsOk());
        EXPECT_FALSE(ShellIcon(picture.id, 0).IsOk());
        EXPECT_FALSE(ShellIcon(picture.id, -16).IsOk());
        // A strip or the splash squeezed into a window icon would be unreadable.
        if (!picture.icon) {
            EXPECT_FALSE(ShellIcon(picture.id, 16).IsOk());
        }
    }
}

TEST_F(ArtworkTest, IconsHaveSeeThroughCornersAndASolidMiddle) {
    struct IconCase {
        int size;
        bool asIcon;
    };
    const IconCase cases[] = {{16, true}, {32, true}, {16, false}, {32, false}, {48, false}};
    for (const PictureCase& picture : kPictures) {
        if (!picture.icon) continue;
        for (const IconCase& c : cases) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(c.size) + (c.asIcon ? " icon" : " bitmap"));
            const wxImage image =
                c.asIcon ? ImageOf(ShellIcon(picture.id, c.size)) : ImageOf(ShellBitmap(picture.id, wxSize(c.size, c.size)));
            ASSERT_TRUE(image.IsOk());
            ASSERT_TRUE(image.HasAlpha());
            const int last = c.size - 1;
            for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(last, 0), wxPoint(0, last), wxPoint(last, last)}) {
                EXPECT_LE(AlphaAt(image, corner.x, corner.y), 8) << "corner " << corner.x << "," << corner.y;
            }
            const wxRect middle(c.size / 4, c.size / 4, c.size / 2, c.size / 2);
            const int area = middle.width * middle.height;
            EXPECT_GE(CountIf(image, middle, Opaque) * 10, area * 4) << "the middle is mostly see-through";
            // An icon is a shape, not a filled square.
            EXPECT_LT(CountIf(image, wxRect(0, 0, c.size, c.size), Opaque), c.size * c.size * 95 / 100);
        }
    }
}

TEST_F(ArtworkTest, AnIconPictureAsIconOrBitmapIsTheSame) {
    for (const PictureCase& picture : kPictures) {
        if (!picture.icon) continue;
        for (int size : {16, 32}) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(size));
            EXPECT_TRUE(SamePixels(ImageOf(ShellIcon(picture.id, size)),
                                   ImageOf(ShellBitmap(picture.id, wxSize(size, size)))));
        }
    }
}

TEST_F(ArtworkTest, AnIconInANonSquareBitmapIsCentred) {
    for (const PictureCase& picture : kPictures) {
        if (!picture.icon) continue;
        SCOPED_TRACE(picture.name);
        const wxImage wide = ImageOf(ShellBitmap(picture.id, wxSize(48, 16)));
        const wxImage square = ImageOf(ShellBitmap(picture.id, wxSize(16, 16)));
        EXPECT_TRUE(SamePixels(wide.GetSubImage(wxRect(16, 0, 16, 16)), square));
        EXPECT_EQ(CountIf(wide, wxRect(0, 0, 16, 16), Opaque), 0);
        EXPECT_EQ(CountIf(wide, wxRect(32, 0, 16, 16), Opaque), 0);
    }
}

TEST_F(ArtworkTest, PicturesAreTheSameEveryTime) {
    for (const PictureCase& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        const wxSize size = picture.icon ? wxSize(16, 16) : wxSize(340, 24);
        EXPECT_TRUE(SamePixels(ImageOf(ShellBitmap(picture.id, size)), ImageOf(ShellBitmap(picture.id, size))));
    }
}

TEST_F(ArtworkTest, NoTwoPicturesLookAlike) {
    struct Group {
        bool icons;
        wxSize size;
        int minDiffering;
    };
    // Strips differ only in their titles, so their floor is lower.
    const Group groups[] = {{true, {16, 16}, 26}, {true, {32, 32}, 100}, {false, {340, 24}, 60}, {false, {400, 300}, 300}};
    for (const Group& group : groups) {
        std::vector<std::pair<const char*, wxImage>> images;
        for (const PictureCase& picture : kPictures)
            if (picture.icon == group.icons) images.emplace_back(picture.name, ImageOf(ShellBitmap(picture.id, group.size)));
        for (size_t i = 0; i < images.size(); ++i)
            for (size_t j = i + 1; j < images.size(); ++j) {
                EXPECT_GE(DifferingPixels(images[i].second, images[j].second), group.minDiffering)
                    << images[i].first << " and " << images[j].first << " at " << group.size.x << "x" << group.size.y;
            }
    }
}

TEST_F(ArtworkTest, StripsCarryALeftAlignedCentredTitle) {
    const wxSize sizes[] = {{340, 24}, {400, 26}, {300, 22}, {500, 40}};
    for (int id : kStrips) {
        for (const wxSize& size : sizes) {
            SCOPED_TRACE(std::to_string(id) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            const wxImage image = ImageOf(ShellBitmap(id, size));
            ASSERT_EQ(image.GetSize(), size);
            EXPECT_EQ(CountIf(image, wxRect(size), Opaque), size.x * size.y) << "a strip has no holes";
            EXPECT_GE(DistinctColours(image), 64u);
            EXPECT_GE(LuminanceSpread(image), 12.0);

            const wxRect text = BoundsOf(image, TitleArea(size), NearWhite);
            ASSERT_FALSE(text.IsEmpty()) << "no title";
            EXPECT_GE(CountIf(image, TitleArea(size), NearWhite), size.y * 2);
            // Left-aligned: starts a little in from the left edge.
            EXPECT_GE(text.x, 2);
            EXPECT_LE(text.x, size.y);
            // Vertically centred, and sized to the strip.
            const double middle = text.y + text.height / 2.0;
            EXPECT_NEAR(middle, size.y / 2.0, size.y * 0.15);
            EXPECT_GE(text.height, size.y * 0.33);
            EXPECT_LE(text.height, size.y * 0.85);
        }
    }
}

TEST_F(ArtworkTest, StripTitlesAreTheirOwnWords) {
    // Titles of clearly different lengths must come out with matching widths.
    const wxSize size(340, 24);
    auto width = [&](int id) { return BoundsOf(ImageOf(ShellBitmap(id, size)), TitleArea(size), NearWhite).width; };
    const int catalogue = width(IDB_CATALOGUE_HEADER);  // "Available test modules"
    const int settings = width(IDB_SETTINGS_HEADER);    // "Test settings"
    const int batch = width(IDB_BATCH_HEADER);          // "Batch"
    const int options = width(IDB_OPTIONS_HEADER);      // "Options"
    EXPECT_GT(catalogue, settings * 3 / 2);
    EXPECT_GT(settings, batch * 3 / 2);
    EXPECT_GT(options, batch);
    EXPECT_GT(catalogue, size.x / 3);
}

TEST_F(ArtworkTest, AStripTitleShrinksToFitANarrowStrip) {
    const wxSize sizes[] = {{110, 20}, {90, 24}, {130, 16}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const wxImage image = ImageOf(ShellBitmap(IDB_CATALOGUE_HEADER, size));
        const wxRect text = BoundsOf(image, wxRect(size), NearWhite);
        ASSERT_FALSE(text.IsEmpty());
        EXPECT_LE(text.GetRight(), size.x - 3) << "the title runs off the strip";
    }
}

TEST_F(ArtworkTest, TheBannerIsSolidAndTitled) {
    const wxSize sizes[] = {{420, 62}, {400, 60}, {340, 30}, {600, 90}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const wxImage image = ImageOf(ShellBitmap(IDB_PANEL_BANNER, size));
        EXPECT_EQ(CountIf(image, wxRect(size), Opaque), size.x * size.y);
        EXPECT_GE(DistinctColours(image), 100u);
        const wxRect text = BoundsOf(image, wxRect(size.y, 0, size.x / 2, size.y), NearWhite);
        ASSERT_FALSE(text.IsEmpty()) << "no product name";
        EXPECT_GE(text.height, size.y / 4);
    }
}

TEST_F(ArtworkTest, TheSplashShowsItsTextAndLeavesRoomForTheBadge) {
    const wxSize sizes[] = {{400, 300}, {420, 315}, {600, 450}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const wxImage image = ImageOf(ShellBitmap(IDB_SPLASH, size));
        const int w = size.x, h = size.y;
        EXPECT_EQ(CountIf(image, wxRect(size), Opaque), w * h);
        EXPECT_GE(DistinctColours(image), 500u);
        EXPECT_GE(LuminanceSpread(image), 15.0);
        // The product name across the middle.
        const wxRect title = BoundsOf(image, wxRect(0, h * 2 / 5, w, h / 5), NearWhite);
        ASSERT_FALSE(title.IsEmpty());
        EXPECT_GE(title.width, w / 3);
        EXPECT_NEAR(title.x + title.width / 2.0, w / 2.0, w * 0.05);
        // "Loading test modules..." at the lower right, none at the lower left.
        EXPECT_GT(CountIf(image, wxRect(w / 2, h * 7 / 8, w / 2 - 1, h / 8), NearWhite), 20);
        EXPECT_EQ(CountIf(image, wxRect(0, h * 4 / 5, w / 3, h / 5), NearWhite), 0);
    }
}

TEST_F(ArtworkTest, TheBadgeIsASealWithLettering) {
    const wxSize sizes[] = {{96, 28}, {120, 36}, {56, 56}, {40, 48}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const wxImage image = ImageOf(ShellBitmap(IDB_SPLASH_BADGE, size));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_LE(AlphaAt(image, 0, 0), 8);
        EXPECT_LE(AlphaAt(image, size.x - 1, size.y - 1), 8);
        EXPECT_TRUE(Opaque(image, size.x / 2, size.y / 4));
        // Dark lettering on the amber, inside the middle.
        const wxRect inner(size.x / 6, size.y / 4, size.x * 2 / 3, size.y / 2);
        EXPECT_GE(CountIf(image, inner, Dark), 10);
    }
}

TEST_F(ArtworkTest, LargeAndTinySizesStillDraw) {
    const wxSize sizes[] = {{2, 2}, {3, 1}, {1, 3}, {1600, 1200}};
    for (const PictureCase& picture : kPictures) {
        for (const wxSize& size : sizes) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            const wxImage image = ImageOf(ShellBitmap(picture.id, size));
            ASSERT_EQ(image.GetSize(), size);
            if (size.x >= 16 && size.y >= 16) {
                EXPECT_GT(CountIf(image, wxRect(size), Opaque), 0);
            }
        }
    }
}

}  // namespace
}  // namespace ossiant

#ifndef OSSIANT_UI_TESTS_SHARED_MAIN
// wxWidgets must be up before any picture is drawn: a GUI app object (so
// GTK, fonts and the graphics renderer are ready) with no window shown.
class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char name[] = "artwork_test";
        static char* argv[] = {name, nullptr};
        init_ = std::make_unique<wxInitializer>(argc, argv);
        if (!init_->IsOk()) {
            init_.reset();
            FAIL() << "wxWidgets did not start; the tests need a display (e.g. xvfb-run)";
        }
    }
    void TearDown() override { init_.reset(); }

private:
    std::unique_ptr<wxInitializer> init_;
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);
    return RUN_ALL_TESTS();
}
#endif
