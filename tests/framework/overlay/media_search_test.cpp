// The media search: which of the five places wins, with files placed in a
// module folder and in a current directory of the test's own.
#include "overlay/media_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/library.h"
#include "host/paths.h"
#include "offscreen_device.h"
#include "overlay_test_support.h"

namespace {

using d3dx_test::TempFolder;
namespace fw = ossiant::framework;

// The order of the places is the search order. It also indexes the places, kPlaceNames and
// expected arrays. kNowhere marks a case where nothing is found.
enum Place { kModule, kModuleMedia, kCurrent, kCurrentMedia, kCurrentEffects, kNowhere };

// The names are also written as each file's contents, so reading the found file shows which place
// it came from.
const char* const kPlaceNames[] = {"module", "module/media", "current", "current/media", "current/Effects", "nowhere"};

struct SearchCase {
    std::vector<Place> present;
    bool effectFile;
    Place winner;
};

TEST(MediaSearch, FirstPlaceThatHoldsTheFileWins) {
    // The first present place in the order module, module/media, current, current/media wins.
    // current/Effects counts only for effect files: with effectFile false, a file that exists only
    // there is not found.
    const SearchCase cases[] = {
        {{kModule, kModuleMedia, kCurrent, kCurrentMedia, kCurrentEffects}, false, kModule},
        {{kModuleMedia, kCurrent, kCurrentMedia, kCurrentEffects}, false, kModuleMedia},
        {{kCurrent, kCurrentMedia, kCurrentEffects}, false, kCurrent},
        {{kCurrentMedia, kCurrentEffects}, false, kCurrentMedia},
        {{kCurrentEffects}, false, kNowhere},
        {{kCurrentEffects}, true, kCurrentEffects},
        {{kCurrentMedia, kCurrentEffects}, true, kCurrentMedia},
        {{kModule, kCurrentEffects}, true, kModule},
        {{}, true, kNowhere},
        {{}, false, kNowhere},
    };
    const std::string name = "Cube.x";
    for (const SearchCase& c : cases) {
        // Each case gets fresh folders and its own current directory, so files from one case never
        // answer another.
        const TempFolder module, current;
        const overlay_test::ScopedCurrentDirectory inside(current.path());
        ASSERT_TRUE(inside.ok());
        const std::string places[] = {module.File(name), module.File("media/" + name), current.File(name),
                                      current.File("media/" + name), current.File("Effects/" + name)};
        for (Place p : c.present) ASSERT_TRUE(fixture::WriteTextFile(places[p], kPlaceNames[p]));
        // Seeded with text so the test can check that a failed search empties the output.
        std::string found = "left over";
        const bool ok = fw::FindMediaFile(module.path(), name, &found, c.effectFile);
        const std::string trace = std::string("winner ") + kPlaceNames[c.winner] + (c.effectFile ? ", effect" : "");
        if (c.winner == kNowhere) {
            EXPECT_FALSE(ok) << trace;
            EXPECT_TRUE(found.empty()) << trace;
            continue;
        }
        ASSERT_TRUE(ok) << trace;
        EXPECT_EQ(fixture::ReadTextFile(found), kPlaceNames[c.winner]) << trace << ", found " << found;
        // Module places come back as full paths, the others relative to the current directory.
        const std::string expected[] = {places[0], places[1], name, "media/" + name, "Effects/" + name};
        EXPECT_EQ(found, expected[c.winner]) << trace;
    }
}

TEST(MediaSearch, FoldersAndUnreadableFilesDoNotCount) {
    const TempFolder module, current;
    const overlay_test::ScopedCurrentDirectory inside(current.path());
    ASSERT_TRUE(inside.ok());
    // A folder under the file's name beside the module is passed over.
    ASSERT_TRUE(fixture::WriteTextFile(module.File("HSR.jpg/inside"), "x"));
    ASSERT_TRUE(fixture::WriteTextFile(current.File("media/HSR.jpg"), "media"));
    std::string found;
    ASSERT_TRUE(fw::FindMediaFile(module.path(), "HSR.jpg", &found));
    EXPECT_EQ(found, "media/HSR.jpg");
    // No module folder: only the current directory is searched.
    ASSERT_TRUE(fixture::WriteTextFile(current.File("Togglon.jpg"), "current"));
    // An empty module folder searches the current directory only.
    EXPECT_TRUE(fw::FindMediaFile("", "Togglon.jpg", &found));
    EXPECT_EQ(found, "Togglon.jpg");
    // An empty file name is never found.
    EXPECT_FALSE(fw::FindMediaFile(module.path(), "", &found));
    // The path is optional.
    EXPECT_TRUE(fw::FindMediaFile(module.path(), "Togglon.jpg", nullptr));
}

TEST(MediaSearch, ModuleFolderOfCodeLinkedIntoAProgramIsTheProgramsFolder) {
    const std::string folder = fw::ModuleFolder();
    ASSERT_FALSE(folder.empty());
    // The module folder is absolute and, for code linked into the test program, equals the
    // executable's directory.
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder, host::ExecutableDirectory());
}

TEST(MediaSearch, ModuleFolderOfCodeInASharedLibraryIsTheLibrarysFolder) {
    // The path of a shared library with the overlay code linked in.
    const std::string library = OVERLAY_PROBE_LIBRARY;
    host::LibraryHandle handle = host::LoadLibraryFile(library);
    ASSERT_NE(handle, nullptr) << host::LastLibraryError();
    using Probe = int (*)(char*, int);
    auto probe = reinterpret_cast<Probe>(host::LibrarySymbol(handle, "OverlayProbeModuleFolder"));
    ASSERT_NE(probe, nullptr);
    char folder[4096] = {};
    // The probe returns the folder's length, or -1 when the buffer is null or too small.
    ASSERT_GT(probe(folder, sizeof(folder)), 0);
    // The expected folder is the library path up to its last '/'.
    EXPECT_EQ(std::string(folder), library.substr(0, library.find_last_of('/')));
    // This rules out a module folder that always reports the program's folder.
    EXPECT_NE(std::string(folder), host::ExecutableDirectory());
}

}  // namespace
