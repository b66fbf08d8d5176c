#include "core/runtime_directx_source.h"

#include <gtest/gtest.h>

#include "fake_d3d9_runtime.h"
#include "host/library.h"

namespace {

// The stand-in runtime, loaded once (libraries stay loaded), steered through
// its extra exports.
class FakeRuntime {
public:
    FakeRuntime() {
        host::LibraryHandle library = host::LoadLibraryFile(FAKE_RUNTIME_PATH);
        reset_ = reinterpret_cast<FakeRuntimeResetFn>(host::LibrarySymbol(library, FAKE_RUNTIME_RESET));
        read_ = reinterpret_cast<FakeRuntimeReadCountersFn>(host::LibrarySymbol(library, FAKE_RUNTIME_READ_COUNTERS));
    }
    bool loaded() const { return reset_ && read_; }
    void Reset(FakeRuntimeAnswer answer) { reset_(answer); }
    FakeRuntimeCounters Counters() { return read_(); }

private:
    FakeRuntimeResetFn reset_ = nullptr;
    FakeRuntimeReadCountersFn read_ = nullptr;
};

struct Answer {
    bool known = false;
    uint32_t major = 77;
    uint32_t minor = 77;
    char letter = '?';
};

Answer Ask(const std::string& path) {
    ossiant::RuntimeDirectXSource source(path);
    Answer answer;
    answer.known = source.Query(answer.major, answer.minor, answer.letter);
    return answer;
}

TEST(RuntimeDirectXSource, AnObjectMeansNineZeroCAndIsReleased) {
    FakeRuntime fake;
    ASSERT_TRUE(fake.loaded()) << host::LastLibraryError();
    fake.Reset(kFakeRuntimeObject);

    Answer answer = Ask(FAKE_RUNTIME_PATH);
    EXPECT_TRUE(answer.known);
    EXPECT_EQ(answer.major, 9u);
    EXPECT_EQ(answer.minor, 0u);
    EXPECT_EQ(answer.letter, 'c');

    FakeRuntimeCounters counters = fake.Counters();
    EXPECT_EQ(counters.createCalls, 1);
    EXPECT_EQ(counters.lastSdkVersion, 31u);
    EXPECT_EQ(counters.releases, 1);
    EXPECT_EQ(counters.liveObjects, 0) << "the object must be released to zero";

    ossiant::RuntimeDirectXSource source(FAKE_RUNTIME_PATH);
    ossiant::DirectXVersion version = ossiant::DetectDirectXVersion(source);
    EXPECT_TRUE(version.determined);
    EXPECT_EQ(version.packed, 0x90003u);
    EXPECT_FALSE(ossiant::DirectXWarningNeeded(version));
}

TEST(RuntimeDirectXSource, EveryQueryAsksAgain) {
    FakeRuntime fake;
    ASSERT_TRUE(fake.loaded()) << host::LastLibraryError();
    fake.Reset(kFakeRuntimeObject);
    ossiant::RuntimeDirectXSource source(FAKE_RUNTIME_PATH);
    uint32_t major = 0, minor = 0;
    char letter = ' ';
    ASSERT_TRUE(source.Query(major, minor, letter));
    fake.Reset(kFakeRuntimeNull);
    ASSERT_TRUE(source.Query(major, minor, letter));
    EXPECT_EQ(major, 0u);
    EXPECT_EQ(fake.Counters().createCalls, 1);
    EXPECT_EQ(fake.Counters().liveObjects, 0);
}

TEST(RuntimeDirectXSource, NoObjectMeansTooOldAndWarns) {
    FakeRuntime fake;
    ASSERT_TRUE(fake.loaded()) << host::LastLibraryError();
    fake.Reset(kFakeRuntimeNull);

    Answer answer = Ask(FAKE_RUNTIME_PATH);
    EXPECT_TRUE(answer.known);
    EXPECT_EQ(answer.major, 0u);
    EXPECT_EQ(answer.minor, 0u);
    EXPECT_EQ(answer.letter, ' ');
    EXPECT_EQ(fake.Counters().createCalls, 1);
    EXPECT_EQ(fake.Counters().releases, 0);

    ossiant::RuntimeDirectXSource source(FAKE_RUNTIME_PATH);
    ossiant::DirectXVersion version = ossiant::DetectDirectXVersion(source);
    EXPECT_TRUE(version.determined);
    EXPECT_EQ(version.packed, 0u);
    EXPECT_TRUE(ossiant::DirectXWarningNeeded(version));
}

TEST(RuntimeDirectXSource, CannotTellWithoutLibraryOrEntryPoint) {
    struct Case {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"no path", ""},
        {"missing file", std::string(FAKE_RUNTIME_PATH) + ".missing"},
        {"a folder", "/tmp"},
        {"no Direct3DCreate9", FAKE_RUNTIME_NO_CREATE_PATH},
    };
    for (const Case& c : cases) {
        Answer answer = Ask(c.path);
        EXPECT_FALSE(answer.known) << c.label;
        // Nothing is written when the source cannot tell.
        EXPECT_EQ(answer.major, 77u) << c.label;
        EXPECT_EQ(answer.minor, 77u) << c.label;
        EXPECT_EQ(answer.letter, '?') << c.label;

        ossiant::RuntimeDirectXSource source(c.path);
        ossiant::DirectXVersion version = ossiant::DetectDirectXVersion(source);
        EXPECT_FALSE(version.determined) << c.label;
        EXPECT_FALSE(ossiant::DirectXWarningNeeded(version)) << c.label;
    }
}

TEST(RuntimeLibraryPath, SitsInLibBelowTheExecutable) {
    EXPECT_EQ(ossiant::RuntimeLibraryPath("/opt/ossiant"), "/opt/ossiant/lib/libossiant_d3d9.so");
    EXPECT_EQ(ossiant::RuntimeLibraryPath("/opt/ossiant/"), "/opt/ossiant/lib/libossiant_d3d9.so");
    EXPECT_EQ(ossiant::RuntimeLibraryPath(""), "");
}

#ifdef OSSIANT_D3D9_LIBRARY
TEST(RuntimeDirectXSource, OurRuntimeAnswersNineZeroCHere) {
    Answer answer = Ask(OSSIANT_D3D9_LIBRARY);
    ASSERT_TRUE(answer.known) << host::LastLibraryError();
    EXPECT_EQ(answer.major, 9u);
    EXPECT_EQ(answer.minor, 0u);
    EXPECT_EQ(answer.letter, 'c');
}
#endif

}  // namespace
