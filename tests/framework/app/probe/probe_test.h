// A small Direct3D test built on the framework for the framework's own
// tests: it clears the frame and draws a few pre-transformed triangles, with
// the frame rate in the overlay. Built into the test programs and, as a
// real plug-in, into a module the shell loads.
#pragma once

#include "app/test_object.h"
#include "settings/property_page.h"

namespace probe {

// What a frame shows: a blue background and a red triangle whose corners
// are fixed fractions of the back buffer, so a picture can be checked
// without knowing the window's size.
constexpr DWORD kBackground = 0xFF203080;
constexpr DWORD kTriangle = 0xFFE02010;

// The probe's own settings page: one list of triangle counts.
class CProbePropertyPage : public ossiant::framework::CPropertyPageBase {
public:
    static constexpr int kTrianglesList = 4020;
    CProbePropertyPage() : CPropertyPageBase("Probe", 4005) {}
    void UpdateControls() override;

protected:
    void OnInitPage() override;

private:
    wxChoice* triangles_ = nullptr;
};

class CFrameworkProbeTest : public ossiant::framework::D3DTestObject {
public:
    CFrameworkProbeTest();

    void DescribeTest(TestAbout& about) override;
    int32_t OwnEntryCount() const override { return 1; }
    void WriteOwnEntries(TestParameter* entries) override;
    void ReadOwnEntries(const TestParameter* entries) override;

    ossiant::framework::CPropertyPageBase* CreateTestPage() override;
    HRESULT Advance() override;
    HRESULT DrawFrame() override;
    HRESULT CreateSceneObjects() override;
    HRESULT RestoreSceneObjects() override;

    bool leakDeviceReference = false;  // keeps one device reference at cleanup
    int restores = 0;

    int32_t triangleCount = 3;  // the test's own parameter
    int framesDrawn = 0;
    int pendingFramesDrawn = 0;  // frames drawn for a screenshot
};

}  // namespace probe
