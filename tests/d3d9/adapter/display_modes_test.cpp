#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "adapter/display_modes.h"
#include "adapter/x_display_modes.h"
#include "adapter_fixture.h"

namespace ossiant::d3d9::test {
namespace {

// Sets or unsets DISPLAY for one scope and puts the old value back.
class DisplayVariable {
public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY")) old_ = old;
        if (value != nullptr)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    ~DisplayVariable() {
        if (old_)
            setenv("DISPLAY", old_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> old_;
};

bool Less(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    if (a.Format != b.Format) return a.Format < b.Format;
    if (a.Width != b.Width) return a.Width < b.Width;
    if (a.Height != b.Height) return a.Height < b.Height;
    return a.RefreshRate < b.RefreshRate;
}

bool Same(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate && a.Format == b.Format;
}

// The list is strictly ascending, counts per format add up to the whole,
// enumeration returns exactly the modes of each format in order, and the
// current mode is one of them.
void ExpectConsistent(const DisplayModes& modes) {
    ASSERT_FALSE(modes.modes.empty());
    for (size_t i = 1; i < modes.modes.size(); ++i)
        EXPECT_TRUE(Less(modes.modes[i - 1], modes.modes[i])) << "mode " << i << " out of order or repeated";
    const D3DFORMAT formats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8};
    UINT total = 0;
    for (D3DFORMAT format : formats) {
        const UINT count = ModeCount(modes, format);
        total += count;
        size_t next = 0;
        for (UINT index = 0; index < count; ++index) {
            D3DDISPLAYMODE mode{};
            ASSERT_EQ(EnumMode(modes, format, index, &mode), D3D_OK);
            EXPECT_EQ(mode.Format, format);
            while (next < modes.modes.size() && modes.modes[next].Format != format) ++next;
            ASSERT_LT(next, modes.modes.size());
            EXPECT_TRUE(Same(mode, modes.modes[next++]));
        }
        D3DDISPLAYMODE past{};
        EXPECT_EQ(EnumMode(modes, format, count, &past), count == 0 ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(total, modes.modes.size());
    bool currentListed = false;
    for (const D3DDISPLAYMODE& m : modes.modes) currentListed = currentListed || Same(m, modes.current);
    EXPECT_TRUE(currentListed);
    EXPECT_EQ(EnumMode(modes, modes.current.Format, 0, nullptr), D3DERR_INVALIDCALL);
}

TEST(DisplayModes, FixedListWithoutADisplay) {
    DisplayVariable unset(nullptr);
    const DisplayModes modes = ReadDisplayModes();
    EXPECT_FALSE(modes.fromServer);
    const UINT sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    ASSERT_EQ(ModeCount(modes, D3DFMT_X8R8G8B8), std::size(sizes));
    EXPECT_EQ(ModeCount(modes, D3DFMT_R5G6B5), 0u);
    for (UINT i = 0; i < std::size(sizes); ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(EnumMode(modes, D3DFMT_X8R8G8B8, i, &mode), D3D_OK);
        EXPECT_EQ(mode.Width, sizes[i][0]);
        EXPECT_EQ(mode.Height, sizes[i][1]);
        EXPECT_EQ(mode.RefreshRate, 60u);
    }
    EXPECT_TRUE(Same(modes.current, D3DDISPLAYMODE{1280, 1024, 60, D3DFMT_X8R8G8B8}));
    ExpectConsistent(modes);
}

TEST(DisplayModes, UnreachableDisplayFallsBackToTheFixedList) {
    for (const char* name : {"", ":4711"}) {
        DisplayVariable bogus(name);
        const DisplayModes modes = ReadDisplayModes();
        EXPECT_FALSE(modes.fromServer) << name;
        EXPECT_EQ(modes.modes.size(), FixedDisplayModes().modes.size()) << name;
    }
}

TEST(DisplayModes, NormalizeSortsAndRemovesDuplicates) {
    std::vector<D3DDISPLAYMODE> modes = {{800, 600, 75, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5},
                                         {800, 600, 60, D3DFMT_X8R8G8B8}, {800, 600, 75, D3DFMT_X8R8G8B8},
                                         {640, 480, 60, D3DFMT_X8R8G8B8}};
    NormalizeModes(modes);
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_TRUE(Same(modes[0], {640, 480, 60, D3DFMT_X8R8G8B8}));
    EXPECT_TRUE(Same(modes[1], {800, 600, 60, D3DFMT_X8R8G8B8}));
    EXPECT_TRUE(Same(modes[2], {800, 600, 75, D3DFMT_X8R8G8B8}));
    EXPECT_TRUE(Same(modes[3], {640, 480, 60, D3DFMT_R5G6B5}));
}

TEST(DisplayModes, DepthToFormat) {
    EXPECT_EQ(FormatOfDepth(24), D3DFMT_X8R8G8B8);
    EXPECT_EQ(FormatOfDepth(32), D3DFMT_X8R8G8B8);
    EXPECT_EQ(FormatOfDepth(16), D3DFMT_R5G6B5);
    EXPECT_EQ(FormatOfDepth(15), D3DFMT_X1R5G5B5);
    EXPECT_EQ(FormatOfDepth(8), D3DFMT_UNKNOWN);
}

// The screen's size and depth as xdpyinfo prints them.
struct ScreenFacts {
    UINT width = 0;
    UINT height = 0;
    int depth = 0;
};

std::optional<ScreenFacts> AskXdpyinfoOnce(std::string& output) {
    FILE* pipe = popen("xdpyinfo 2>&1", "r");
    if (pipe == nullptr) return std::nullopt;
    ScreenFacts facts;
    char line[512];
    bool sized = false;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        if (output.size() < 2000) output += line;
        unsigned w = 0;
        unsigned h = 0;
        int d = 0;
        if (!sized && std::sscanf(line, " dimensions: %ux%u", &w, &h) == 2) {
            facts.width = w;
            facts.height = h;
            sized = true;
        }
        if (facts.depth == 0 && std::sscanf(line, " depth of root window: %d", &d) == 1) facts.depth = d;
    }
    pclose(pipe);
    if (!sized || facts.depth == 0) return std::nullopt;
    return facts;
}

// The display is shared with the other tests running at the same time: a
// busy server may turn one client away, so ask a few times.
std::optional<ScreenFacts> AskXdpyinfo(std::string& output) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        output.clear();
        if (std::optional<ScreenFacts> facts = AskXdpyinfoOnce(output)) return facts;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
}

TEST(DisplayModes, ModesComeFromTheXServer) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "DISPLAY is not set";
    const DisplayModes modes = ReadDisplayModes();
    ASSERT_TRUE(modes.fromServer) << "could not read modes from " << display;
    ExpectConsistent(modes);
    std::string output;
    const std::optional<ScreenFacts> facts = AskXdpyinfo(output);
    ASSERT_TRUE(facts.has_value()) << "xdpyinfo gave no screen size:\n" << output;
    EXPECT_EQ(modes.current.Width, facts->width);
    EXPECT_EQ(modes.current.Height, facts->height);
    EXPECT_EQ(modes.current.Format, FormatOfDepth(facts->depth));
    for (const D3DDISPLAYMODE& m : modes.modes) EXPECT_EQ(m.Format, modes.current.Format);
}

using DisplayModesObject = AdapterTest;

TEST_F(DisplayModesObject, ObjectCallsAnswerFromTheAdapterModes) {
    const DisplayModes& modes = Info().modes;
    D3DDISPLAYMODE current{};
    ASSERT_EQ(adapters_->GetAdapterDisplayMode(0, &current), D3D_OK);
    EXPECT_TRUE(Same(current, modes.current));
    EXPECT_EQ(adapters_->GetAdapterDisplayMode(1, &current), D3DERR_INVALIDCALL);
    EXPECT_EQ(adapters_->GetAdapterDisplayMode(0, nullptr), D3DERR_INVALIDCALL);
    const UINT count = adapters_->GetAdapterModeCount(0, current.Format);
    EXPECT_EQ(count, ModeCount(modes, current.Format));
    EXPECT_EQ(adapters_->GetAdapterModeCount(1, current.Format), 0u);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(adapters_->EnumAdapterModes(0, current.Format, i, &mode), D3D_OK);
        EXPECT_TRUE(Same(mode, modes.modes[i]));
    }
    D3DDISPLAYMODE mode{};
    EXPECT_EQ(adapters_->EnumAdapterModes(0, current.Format, count, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(adapters_->EnumAdapterModes(1, current.Format, 0, &mode), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace ossiant::d3d9::test
