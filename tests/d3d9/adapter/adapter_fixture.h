// A headless context and the adapter probed from it, made once for the
// whole test program (probing runs many small GL framebuffers).
#pragma once

#include <gtest/gtest.h>

#include "adapter/adapter_set.h"
#include "gl/gl_context.h"

namespace ossiant::d3d9::test {

class AdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Skips when EGL has no surfaceless platform; fails when the context
    // or the probe fails for any other reason.
    void SetUp() override;

    static gl::GlContext* context_;
    static AdapterSet* adapters_;
    static HRESULT probeStatus_;

    const AdapterInfo& Info() const { return *adapters_->Adapter(0); }
};

// No GL error is pending.
::testing::AssertionResult NoGlError();

}  // namespace ossiant::d3d9::test
