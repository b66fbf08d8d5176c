// GL error checking and the debug-output hook: status codes for errors,
// and driver messages written only when OSSIANT_GL_DEBUG asks for them.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "gl/gl_context.h"
#include "gl/gl_debug.h"
#include "gl/gl_errors.h"
#include "gl_test_support.h"

namespace ossiant::d3d9::gl::test {
namespace {

// Sets (or unsets) OSSIANT_GL_DEBUG for one scope.
class DebugVariable {
public:
    explicit DebugVariable(const char* value)
    {
        if (const char* old = std::getenv("OSSIANT_GL_DEBUG"))
            saved_ = old;
        if (value)
            setenv("OSSIANT_GL_DEBUG", value, 1);
        else
            unsetenv("OSSIANT_GL_DEBUG");
    }
    ~DebugVariable()
    {
        if (saved_)
            setenv("OSSIANT_GL_DEBUG", saved_->c_str(), 1);
        else
            unsetenv("OSSIANT_GL_DEBUG");
    }

private:
    std::optional<std::string> saved_;
};

// A FILE* whose contents the test can read.
class MemorySink {
public:
    MemorySink() : file_(open_memstream(&buffer_, &size_)) {}
    ~MemorySink()
    {
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* File() const { return file_; }
    std::string Text()
    {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::FILE* file_;
};

struct VariableCase {
    const char* value;  // nullptr: unset
    bool requested;
};

class DebugRequest : public ::testing::TestWithParam<VariableCase> {};

TEST_P(DebugRequest, FollowsTheEnvironment)
{
    DebugVariable variable(GetParam().value);
    EXPECT_EQ(GlDebugRequested(), GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(Table, DebugRequest,
                         ::testing::Values(VariableCase{nullptr, false}, VariableCase{"", false},
                                           VariableCase{"0", false}, VariableCase{"1", true},
                                           VariableCase{"yes", true}, VariableCase{"00", true}));

TEST(GlDebugMessages, AreOneReadableLine)
{
    EXPECT_EQ(FormatGlDebugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, 1280,
                                   GL_DEBUG_SEVERITY_HIGH, "bad enum\n"),
              "ossiant GL debug: error (api, high, id 1280): bad enum");
    EXPECT_EQ(FormatGlDebugMessage(GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_TYPE_PERFORMANCE, 7,
                                   GL_DEBUG_SEVERITY_NOTIFICATION, nullptr),
              "ossiant GL debug: performance (shader compiler, notification, id 7): ");
}

TEST(GlDebugOutput, WithTheVariableSetTheDriversMessagesReachTheSink)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    DebugVariable variable("1");
    GlContext context;
    ASSERT_EQ(context.Create(), S_OK) << context.LastError();
    ASSERT_TRUE(GlDebugOutputAvailable());
    EXPECT_TRUE(context.DebugOutputInstalled());
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    EXPECT_TRUE(flags & GL_CONTEXT_FLAG_DEBUG_BIT);

    MemorySink sink;
    ASSERT_TRUE(InstallGlDebugOutput(sink.File()));
    glEnable(0x1234);  // no such capability
    EXPECT_EQ(CheckGl("enabling nonsense"), E_FAIL);
    const std::string text = sink.Text();
    EXPECT_NE(text.find("ossiant GL debug: error (api"), std::string::npos) << text;
    glDisable(GL_DEBUG_OUTPUT);
}

TEST(GlDebugOutput, WithoutTheVariableNothingIsInstalled)
{
    SKIP_WITHOUT_SURFACELESS_EGL();
    DebugVariable variable(nullptr);
    GlContext context;
    ASSERT_EQ(context.Create(), S_OK) << context.LastError();
    EXPECT_FALSE(context.DebugOutputInstalled());
    EXPECT_FALSE(glIsEnabled(GL_DEBUG_OUTPUT));

    MemorySink sink;
    EXPECT_FALSE(InstallGlDebugOutput(sink.File()));
    glEnable(0x1234);
    EXPECT_EQ(CheckGl("enabling nonsense"), E_FAIL);
    EXPECT_EQ(sink.Text(), "");
}

using GlErrors = GlContextTest;

TEST_F(GlErrors, BecomeStatusCodesAndAreTakenOnce)
{
    EXPECT_EQ(TakeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(CheckGl("nothing"), S_OK);
    glEnable(0x1234);                          // GL_INVALID_ENUM
    glBindTexture(GL_TEXTURE_2D, 0xFFFFu);     // never generated: GL_INVALID_OPERATION
    // The first error is reported; all pending flags are cleared.
    EXPECT_EQ(TakeGlError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(TakeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    glDrawArrays(GL_TRIANGLES, 0, -1);  // GL_INVALID_VALUE
    EXPECT_EQ(CheckGl("drawing a negative count"), E_FAIL);
    EXPECT_EQ(CheckGl("after"), S_OK);
}

struct ErrorCase {
    GLenum error;
    const char* name;
    HRESULT status;
};

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, NamesAndStatuses)
{
    EXPECT_STREQ(GlErrorName(GetParam().error), GetParam().name);
    EXPECT_EQ(StatusFromGlError(GetParam().error), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorTable,
    ::testing::Values(ErrorCase{GL_NO_ERROR, "GL_NO_ERROR", S_OK},
                      ErrorCase{GL_INVALID_ENUM, "GL_INVALID_ENUM", E_FAIL},
                      ErrorCase{GL_INVALID_VALUE, "GL_INVALID_VALUE", E_FAIL},
                      ErrorCase{GL_INVALID_OPERATION, "GL_INVALID_OPERATION", E_FAIL},
                      ErrorCase{GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION", E_FAIL},
                      ErrorCase{GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY", E_OUTOFMEMORY},
                      ErrorCase{0x9999, "unknown GL error", E_FAIL}));

}  // namespace
}  // namespace ossiant::d3d9::gl::test
