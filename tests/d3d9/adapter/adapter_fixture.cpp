#include "adapter_fixture.h"

#include <epoxy/gl.h>

#include "gl/egl_display.h"
#include "gl/gl_errors.h"

namespace ossiant::d3d9::test {

gl::GlContext* AdapterTest::context_ = nullptr;
AdapterSet* AdapterTest::adapters_ = nullptr;
HRESULT AdapterTest::probeStatus_ = E_FAIL;

void AdapterTest::SetUpTestSuite() {
    if (context_ != nullptr || !gl::SurfacelessPlatformAvailable()) return;
    context_ = new gl::GlContext();
    probeStatus_ = context_->Create();
    if (FAILED(probeStatus_)) return;
    AdapterInfo info;
    probeStatus_ = ProbeAdapter(*context_, &info);
    std::vector<AdapterInfo> list;
    list.push_back(std::move(info));
    adapters_ = new AdapterSet(std::move(list));
}

void AdapterTest::TearDownTestSuite() {
    delete adapters_;
    adapters_ = nullptr;
    delete context_;
    context_ = nullptr;
}

void AdapterTest::SetUp() {
    if (!gl::SurfacelessPlatformAvailable()) GTEST_SKIP() << "EGL has no surfaceless platform";
    ASSERT_TRUE(SUCCEEDED(probeStatus_)) << std::hex << probeStatus_ << " " << context_->LastError();
    ASSERT_NE(adapters_, nullptr);
    ASSERT_EQ(context_->MakeCurrent(), S_OK);
}

::testing::AssertionResult NoGlError() {
    const GLenum error = gl::TakeGlError();
    if (error == GL_NO_ERROR) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gl::GlErrorName(error);
}

}  // namespace ossiant::d3d9::test
