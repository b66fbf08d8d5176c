// The Direct3D information module's test object: no benchmark, only a
// settings window showing what the adapters can do (caps_dialog.h). It keeps
// the frame's settings enumeration, built once with thresholds that let
// every reported display mode through.
#pragma once

// wx/weakref.h uses std::is_base_of without including its header.
#include <type_traits>

#include <wx/weakref.h>

#include <cstdint>
#include <string>

#include "app/test_application.h"
#include "caps_dialog.h"
#include "ossiant/ITest.h"

namespace capscope {

// Every mode of X8R8G8B8, X1R5G5B5 and R5G6B5, whatever its size.
ossiant::framework::EnumerationThresholds CapscopeThresholds();

class CCapscopeTest : public ITest, public ossiant::framework::TestApplication {
public:
    CCapscopeTest();
    ~CCapscopeTest() override;

    // --- ITest ---------------------------------------------------------------
    HRESULT About(TestAbout* about) override;
    HRESULT Create() override;
    HRESULT Destroy() override;
    HRESULT ShowSettings(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    HRESULT HideSettings() override;
    HRESULT GetParameters(TestParameter* list, int32_t* count) override;
    HRESULT SetParameters(const TestParameter* list, int32_t count) override;
    HRESULT UpdateSettings() override { return 0; }
    HRESULT Step() override { return 0; }
    void Release() override;

    // The settings window while it is shown, else null.
    CCapsDialog* dialog() const { return dialog_.get(); }

    // Where the report's default folder and the banner are looked for
    // (beside the module by default).
    void SetModuleFolder(std::string folder) { moduleFolder_ = std::move(folder); }

    static constexpr int32_t kEntryCount = 1;

protected:
    // The module is never run, so a run never ends by the user.
    void EndRunByUser() override {}

private:
    std::string moduleFolder_;
    // The shell may destroy its main window, and this child with it, before
    // the object: the reference clears itself then.
    wxWeakRef<CCapsDialog> dialog_;
};

}  // namespace capscope
