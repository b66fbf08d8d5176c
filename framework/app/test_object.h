// The test object every Direct3D test module is built on: the ITest
// operations over the application frame, the shared settings and results,
// the parameter/result list with the framework's fourteen entries, the run
// clock, log and screenshot at the end of a run, the overlay font and the
// settings window. A module derives its one test class from it and adds its
// own entries, page and scene.
#pragma once

#include <memory>
#include <string>

#include "app/test_application.h"
#include "ossiant/ITest.h"
#include "overlay/overlay_font.h"
#include "timing/log_file.h"
#include "timing/run_clock.h"

class wxWindow;

namespace ossiant::framework {

class CPropertyPageBase;
class CTestSettingsDialog;

// Who the test is, in the words its files and windows use.
struct TestIdentity {
    std::string testName;        // "Hidden Surface Removal": window caption, log lines, messages
    std::string filePrefix;      // "Occludra": screenshot file names
    std::string sheetCaption;    // "OccludraDlg"
    std::string splashPicture;   // "Occludra_SplashScreen.jpg"; empty: no splash
    std::string bannerPicture;   // the settings window's banner, found by the media search
    bool messageWhenSettingsFail = true;  // an empty message box before ShowSettings fails
};

class D3DTestObject : public ITest, public TestApplication {
public:
    explicit D3DTestObject(TestIdentity identity);
    ~D3DTestObject() override;

    // --- ITest ---------------------------------------------------------------
    HRESULT About(TestAbout* about) override;
    HRESULT Create() override;
    HRESULT Destroy() override;
    HRESULT ShowSettings(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    HRESULT HideSettings() override;
    HRESULT GetParameters(TestParameter* list, int32_t* count) override;
    HRESULT SetParameters(const TestParameter* list, int32_t count) override;
    HRESULT UpdateSettings() override;
    HRESULT Step() override;
    void Release() override;

    // --- what a test supplies ---------------------------------------------
    virtual void DescribeTest(TestAbout& about) = 0;
    virtual int32_t OwnEntryCount() const { return 0; }
    virtual void WriteOwnEntries(TestParameter* entries) { (void)entries; }
    virtual void ReadOwnEntries(const TestParameter* entries) { (void)entries; }
    // The test's own settings page; it refreshes itself in UpdateControls.
    virtual CPropertyPageBase* CreateTestPage() { return nullptr; }

    int32_t ListLength() const { return OwnEntryCount() + 14; }

    // --- scene operations: the framework's share ----------------------------
    // Tests that override these call the base first (create/restore) or last
    // (invalidate/delete).
    HRESULT CreateSceneObjects() override;   // splash, overlay font
    HRESULT RestoreSceneObjects() override;
    HRESULT InvalidateSceneObjects() override;
    HRESULT DeleteSceneObjects() override;
    HRESULT Advance() override { return AdvanceRunClock(); }

    // The run clock: every test's Advance starts with it. It ends the run,
    // computes fps, writes the log lines and takes the screenshot.
    HRESULT AdvanceRunClock();
    // Seconds since the previous frame, what a test animates with.
    float frameDelta() const { return runClock_.frameDelta(); }

    TestResults results;
    OverlayFont& font() { return *font_; }
    const RunClock& runClock() const { return runClock_; }
    LogFile& log() { return log_; }
    const TestIdentity& identity() const { return identity_; }

    // Where the test's files go; tests point them at temporary folders.
    void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
    void SetRunClockSource(RunClock::MillisecondSource source) { runClock_ = RunClock(std::move(source)); }
    void SetLogFolder(const std::string& folder) { log_ = LogFile(identity_.testName, folder); }
    void SetModuleFolder(std::string folder) { moduleFolder_ = std::move(folder); }
    const std::string& moduleFolder() const { return moduleFolder_; }

    // Module-wide run state: the run-ended flag and its reason (0 time
    // elapsed, 1 user).
    static bool runEnded();
    static int32_t endReason();
    static void EndRun(int32_t reason);

protected:
    void EndRunByUser() override;

private:
    void TakeEndOfRunScreenshot();

    TestIdentity identity_;
    std::unique_ptr<OverlayFont> font_;
    RunClock runClock_;
    LogFile log_;
    std::string screenshotFolder_;
    std::string moduleFolder_;
};

// The module's one test object, or null.
D3DTestObject* CurrentTest();

}  // namespace ossiant::framework

// The two exports of a test module whose test class is `TestClass`.
#define OSSIANT_TEST_MODULE_EXPORTS(TestClass)                                        \
    extern "C" OSSIANT_EXPORT HRESULT OvCreateTest(ITest** test) {                    \
        if (test == nullptr) return E_INVALIDARG;                                     \
        TestClass* object = new (std::nothrow) TestClass();                           \
        if (object == nullptr) return E_FAIL;                                         \
        *test = object;                                                               \
        return 0;                                                                     \
    }                                                                                 \
    extern "C" OSSIANT_EXPORT int32_t OvGetSDKVersion(void) { return OSSIANT_SDK_VERSION; }
