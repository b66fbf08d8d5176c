// What the state profiler test costs over the driver, and what each kind of
// switch costs. Two tables; needs a display.
//
// 1. Togglon's frame (ITest::Step on the module's test object: the pass
//    loop through the runtime) against the same pass loop as plain OpenGL
//    4.5 core calls in a window of the same client size: two VAOs (the two
//    declarations), two vertex buffers bound with glBindVertexBuffer, two
//    separable vertex and two fragment programs switched with
//    glUseProgramStages in one pipeline, the c0 and matrix constants with
//    glProgramUniform*, two textures; the twelve render states become the
//    seven core calls that carry them (dither, depth test, depth mask,
//    blending, blend function, polygon mode, culled face); lighting, fog,
//    clipping and alpha test have no core state and cost nothing there.
//    Alternating rounds, median per-frame time, ratio Togglon / plain GL.
// 2. The frame rate the test itself reports (its run clock over a testing
//    time, as in a batch) for the baseline, each switch alone and all
//    switches, at 100 and 1000 changes and each geometry level, and from it
//    the cost of each kind of switch in microseconds per change.
//
//   ossiant_togglon_bench [seconds per run of table 2, default 10] [fps]
//   ("fps" runs table 2 alone)
#include "plain_gl_window.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/d3d_window.h"
#include "image/jpeg_codec.h"
#include "media_items.h"
#include "scene/profiler_scene.h"
#include "togglon_test.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr double kRoundSeconds = 0.4;  // frames per round are chosen to take about this long

const char* const kGeometryNames[] = {"Low", "Medium", "High"};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Switches {
    const char* name;
    bool states, vertexShaders, pixelShaders, textures, buffers;
};

const Switches kBaseline{"baseline", false, false, false, false, false};
const Switches kAll{"all switches", true, true, true, true, true};
const Switches kEach[] = {{"render states", true, false, false, false, false},
                          {"vertex shaders", false, true, false, false, false},
                          {"pixel shaders", false, false, true, false, false},
                          {"textures", false, false, false, true, false},
                          {"vertex buffers", false, false, false, false, true}};

void Apply(togglon::CTogglonTest& test, const Switches& s) {
    test.changeRenderStates = s.states;
    test.changeVertexShaders = s.vertexShaders;
    test.changePixelShaders = s.pixelShaders;
    test.changeTextures = s.textures;
    test.changeVertexBuffers = s.buffers;
}

// The test's camera in OpenGL's clip convention, column-major: eye at
// (0, 0, -100) looking down +z with y up, pi / 4 vertical field of view,
// near 1, far 1000.
void SceneMatrix(float aspect, float m[16]) {
    const float zn = 1.0f, zf = 1000.0f;
    const float yScale = 1.0f / std::tan(0.7853982f / 2);
    std::fill(m, m + 16, 0.0f);
    // projection x view, where the view keeps x, y and maps z to -(z + 100)
    m[0] = yScale / aspect;
    m[5] = yScale;
    m[10] = (zf + zn) / (zf - zn);
    m[11] = 1;
    m[14] = 100 * (zf + zn) / (zf - zn) - 2 * zf * zn / (zf - zn);
    m[15] = 100;
}

const char* const kVertexShaders[2] = {R"(#version 450 core
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) uniform mat4 wvp;
layout(location = 4) uniform vec4 c0;
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
layout(location = 0) out vec4 vColour;
layout(location = 1) out vec2 vUv;
void main() {
    gl_Position = wvp * vec4(position, 1.0);
    vColour = colour;
    vUv = uv + c0.xy;
}
)",
                                       R"(#version 450 core
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) uniform mat4 wvp;
layout(location = 4) uniform vec4 c0;
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
layout(location = 0) out vec4 vColour;
layout(location = 1) out vec2 vUv;
void main() {
    gl_Position = wvp * vec4(position, 1.0);
    vColour = colour.bgra;
    vUv = vec2(-uv.y, uv.x) + c0.xy;
}
)"};

const char* const kFragmentShaders[2] = {R"(#version 450 core
layout(binding = 0) uniform sampler2D picture;
layout(location = 0) in vec4 vColour;
layout(location = 1) in vec2 vUv;
out vec4 fragColour;
void main() { fragColour = texture(picture, vUv) * vColour; }
)",
                                         R"(#version 450 core
layout(binding = 0) uniform sampler2D picture;
layout(location = 0) in vec4 vColour;
layout(location = 1) in vec2 vUv;
out vec4 fragColour;
void main() { fragColour = (1.0 - texture(picture, vUv)) * vColour; }
)"};

GLuint SeparableProgram(GLenum kind, const char* source) {
    const GLuint program = glCreateShaderProgramv(kind, 1, &source);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "program: %s\n", log);
    }
    return program;
}

// The plain OpenGL side: its own window and context, both sets of objects.
class PlainGlSide {
public:
    bool Open(int width, int height) {
        if (!window_.Open(width, height, 4, 5)) return false;
        width_ = width;
        height_ = height;
        return Build();
    }

    bool MakeCurrent() { return window_.MakeCurrent(); }

    // Lets go of the context, so the runtime can make its EGL one current.
    static void Release() { PlainGlWindow::ReleaseCurrent(); }

    // Both scenes of a geometry level, built the way a restore builds them.
    void Load(uint32_t triangles) {
        MakeCurrent();
        togglon::SceneRandom random(togglon::kSceneSeed);
        for (GLuint buffer : buffers_) {
            const std::vector<togglon::ProfilerVertex> scene = togglon::BuildScene(random, triangles);
            glNamedBufferData(buffer, static_cast<GLsizeiptr>(scene.size() * sizeof(togglon::ProfilerVertex)),
                              scene.data(), GL_STATIC_DRAW);
        }
        vertexCount_ = static_cast<GLsizei>(triangles * 3);
        BindSetZero();
    }

    // One frame of `passes` passes: the same switches as the test's loop.
    void Frame(const Switches& s, int passes) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindVertexBuffer(0, buffers_[0], 0, sizeof(togglon::ProfilerVertex));
        for (int pass = 0; pass < passes; ++pass) {
            set_ = 1 - set_;
            const bool zero = set_ == 0;
            if (s.states) {
                zero ? glEnable(GL_DITHER) : glDisable(GL_DITHER);
                zero ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
                glDepthMask(zero ? GL_TRUE : GL_FALSE);
                zero ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                glBlendFunc(zero ? GL_ONE : GL_ZERO, zero ? GL_ONE : GL_SRC_COLOR);
                glPolygonMode(GL_FRONT_AND_BACK, zero ? GL_FILL : GL_LINE);
                glCullFace(zero ? GL_BACK : GL_FRONT);
            }
            if (s.vertexShaders) {
                glBindVertexArray(arrays_[set_]);
                glUseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, vertexPrograms_[set_]);
                glProgramUniform4f(vertexPrograms_[set_], 4, 1.0f, 1.0f, 1.0f, 1.0f);
                glProgramUniformMatrix4fv(vertexPrograms_[set_], 0, 1, GL_FALSE, wvp_);
            }
            if (s.pixelShaders) glUseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, fragmentPrograms_[set_]);
            if (s.textures) glBindTexture(GL_TEXTURE_2D, textures_[set_]);
            if (s.buffers) glBindVertexBuffer(0, buffers_[set_], 0, sizeof(togglon::ProfilerVertex));
            glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
        }
        window_.SwapBuffers();
    }

    wxFrame* frame() const { return window_.frame(); }

    void Close() {
        if (MakeCurrent()) {
            glDeleteBuffers(2, buffers_);
            glDeleteVertexArrays(2, arrays_);
            glDeleteTextures(2, textures_);
            glDeleteProgramPipelines(1, &pipeline_);
            for (int i = 0; i < 2; ++i) {
                glDeleteProgram(vertexPrograms_[i]);
                glDeleteProgram(fragmentPrograms_[i]);
            }
        }
        window_.Close();
    }

private:
    bool Build() {
        for (int i = 0; i < 2; ++i) {
            vertexPrograms_[i] = SeparableProgram(GL_VERTEX_SHADER, kVertexShaders[i]);
            fragmentPrograms_[i] = SeparableProgram(GL_FRAGMENT_SHADER, kFragmentShaders[i]);
        }
        glGenProgramPipelines(1, &pipeline_);
        glBindProgramPipeline(pipeline_);
        SceneMatrix(static_cast<float>(width_) / static_cast<float>(height_), wvp_);

        // The test's texture, twice, with a full chain.
        const std::vector<uint8_t> jpeg = ossiant::media::MakeTogglonTexture();
        ossiant::d3dx9::Image image;
        D3DXIMAGE_INFO info{};
        if (FAILED(ossiant::d3dx9::DecodeJpeg(jpeg.data(), jpeg.size(), image, info)) ||
            image.format != D3DFMT_X8R8G8B8)
            return false;
        const ossiant::d3dx9::ImageLevel& top = image.At(0, 0);
        glGenTextures(2, textures_);
        glActiveTexture(GL_TEXTURE0);
        for (GLuint texture : textures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(top.rowPitch / 4));
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(top.width),
                         static_cast<GLsizei>(top.height), 0, GL_BGRA, GL_UNSIGNED_BYTE, top.bytes.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }

        // Two declarations of the same 24-byte vertex.
        glGenBuffers(2, buffers_);
        glGenVertexArrays(2, arrays_);
        for (GLuint array : arrays_) {
            glBindVertexArray(array);
            glEnableVertexAttribArray(0);
            glVertexAttribFormat(0, 3, GL_FLOAT, GL_FALSE, 0);
            glVertexAttribBinding(0, 0);
            glEnableVertexAttribArray(1);
            glVertexAttribFormat(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 12);
            glVertexAttribBinding(1, 0);
            glEnableVertexAttribArray(2);
            glVertexAttribFormat(2, 2, GL_FLOAT, GL_FALSE, 16);
            glVertexAttribBinding(2, 0);
        }
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glEnable(GL_CULL_FACE);
        // The scene's triangles run clockwise on screen; set 0 keeps them.
        glFrontFace(GL_CW);
        return glGetError() == GL_NO_ERROR;
    }

    // What a restore binds: set 0 of each kind, the fixed state.
    void BindSetZero() {
        set_ = 0;
        glBindVertexArray(arrays_[0]);
        glUseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, vertexPrograms_[0]);
        glUseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, fragmentPrograms_[0]);
        glProgramUniform4f(vertexPrograms_[0], 4, 0.0f, 0.0f, 0.0f, 0.0f);
        glProgramUniformMatrix4fv(vertexPrograms_[0], 0, 1, GL_FALSE, wvp_);
        glBindTexture(GL_TEXTURE_2D, textures_[0]);
        glDisable(GL_DITHER);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glCullFace(GL_BACK);
    }

    PlainGlWindow window_;
    GLuint vertexPrograms_[2] = {}, fragmentPrograms_[2] = {}, pipeline_ = 0;
    GLuint textures_[2] = {}, arrays_[2] = {}, buffers_[2] = {};
    float wvp_[16] = {};
    GLsizei vertexCount_ = 0;
    int set_ = 0;
    int width_ = 0, height_ = 0;
};

class CBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Table 1, one row: median per-frame times of both sides.
bool CompareFrames(togglon::CTogglonTest& test, PlainGlSide& plain, int32_t geometry, int32_t changes,
                   const Switches& s) {
    test.geometryLevel = geometry;
    test.numberOfChanges = changes;
    Apply(test, s);
    PlainGlSide::Release();
    if (test.Create() != 0) {
        test.Destroy();
        return false;
    }
    test.window()->Move(0, 0);
    plain.frame()->Move(test.window()->GetSize().x, 0);
    wxTheApp->Yield(true);
    plain.Load(togglon::TriangleCountOf(geometry));

    for (int i = 0; i < 2; ++i) test.Step();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 3; ++i) test.Step();
    const double warm = std::chrono::duration<double>(Clock::now() - start).count() / 3;
    const int frames = std::clamp(static_cast<int>(kRoundSeconds / std::max(warm, 1e-6)), 3, 2000);

    std::vector<double> testTimes, plainTimes;
    for (int round = 0; round < kRounds; ++round) {
        start = Clock::now();
        for (int i = 0; i < frames; ++i) test.Step();
        testTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames);

        plain.MakeCurrent();
        start = Clock::now();
        for (int i = 0; i < frames; ++i) plain.Frame(s, changes);
        glFinish();
        plainTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames);
        PlainGlSide::Release();
    }
    const double testTime = Median(testTimes), plainTime = Median(plainTimes);
    std::printf("%-8s %7d %-14s %14.1f %14.1f %8.3f\n", kGeometryNames[geometry], changes, s.name, testTime,
                plainTime, testTime / plainTime);
    std::fflush(stdout);
    test.Destroy();
    return true;
}

// Table 2, one run: the frame rate the test reports.
float RunFps(togglon::CTogglonTest& test, int32_t geometry, int32_t changes, const Switches& s, float seconds) {
    test.geometryLevel = geometry;
    test.numberOfChanges = changes;
    Apply(test, s);
    test.settings.testingTime = seconds;
    if (test.Create() != 0) {
        test.Destroy();
        return 0.0f;
    }
    while (test.Step() == 0) {
    }
    const float fps = test.results.fps;
    test.Destroy();
    wxTheApp->Yield(true);
    return fps;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CBenchApp);

int main(int argc, char** argv) {
    const float fpsSeconds = argc > 1 ? std::strtof(argv[1], nullptr) : 10.0f;
    const bool fpsOnly = argc > 2 && std::string(argv[2]) == "fps";
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // The test finds its shaders and texture beside its module, else below
    // the current folder; work from the run folder's Modules.
    std::error_code movedError;
    std::filesystem::current_path(OSSIANT_MODULES_FOLDER, movedError);

    // Made before any window context is current: it enumerates the
    // adapters through an EGL context of the runtime.
    auto* test = new togglon::CTogglonTest();
    test->settings.testingTime = 1e9f;  // table 1: a run never ends by itself

    PlainGlSide plain;
    const int width = 640, height = 480;  // the test window's client size
    if (!plain.Open(width, height)) {
        std::fprintf(stderr, "the plain OpenGL side could not be set up\n");
        return 1;
    }
    PlainGlSide::Release();

    std::printf("State profiler frame, %d x %d; median of %d alternating rounds of about %.1f s each side\n\n", width,
                height, kRounds, kRoundSeconds);
    std::printf("%-8s %7s %-14s %14s %14s %8s\n", "geometry", "changes", "switches", "Togglon us/f", "plain GL us/f",
                "ratio");
    bool ok = true;
    // One discarded run first, as before table 2: the first run pays
    // one-time costs.
    if (!fpsOnly) RunFps(*test, 0, 100, kBaseline, 1.0f);
    test->settings.testingTime = 1e9f;
    for (int32_t geometry = 0; geometry < 3 && !fpsOnly; ++geometry)
        for (int32_t changes : {100, 1000})
            for (const Switches* s : {&kBaseline, &kAll}) ok = CompareFrames(*test, plain, geometry, changes, *s) && ok;
    std::printf("\nratio = Togglon / plain GL (goals: at most 1.05 baseline, 1.2 all switches)\n\n");
    plain.Close();

    // One discarded run first: the first run after the other window pays
    // one-time costs (shader compilation, the splash picture's decoding).
    RunFps(*test, 0, 100, kBaseline, 1.0f);
    std::printf("Frame rate the test reports, %.1f s runs\n\n", fpsSeconds);
    std::printf("%-8s %7s %10s", "geometry", "changes", "baseline");
    for (const Switches& s : kEach) std::printf(" %14s", s.name);
    std::printf(" %12s\n", "all");
    std::vector<std::vector<float>> rows;
    for (int32_t geometry = 0; geometry < 3; ++geometry)
        for (int32_t changes : {100, 1000}) {
            std::vector<float> row;
            row.push_back(RunFps(*test, geometry, changes, kBaseline, fpsSeconds));
            for (const Switches& s : kEach) row.push_back(RunFps(*test, geometry, changes, s, fpsSeconds));
            row.push_back(RunFps(*test, geometry, changes, kAll, fpsSeconds));
            std::printf("%-8s %7d %10.1f", kGeometryNames[geometry], changes, row[0]);
            for (size_t i = 1; i < row.size() - 1; ++i) std::printf(" %14.1f", row[i]);
            std::printf(" %12.1f\n", row.back());
            std::fflush(stdout);
            rows.push_back(row);
        }
    // Cost per change: (1 / fps - 1 / baseline fps) / changes.
    std::printf("\nCost per change, microseconds: (1 / fps - 1 / baseline fps) / changes\n\n");
    std::printf("%-8s %7s", "geometry", "changes");
    for (const Switches& s : kEach) std::printf(" %14s", s.name);
    std::printf(" %12s\n", "all");
    size_t r = 0;
    for (int32_t geometry = 0; geometry < 3; ++geometry)
        for (int32_t changes : {100, 1000}) {
            const std::vector<float>& row = rows[r++];
            std::printf("%-8s %7d", kGeometryNames[geometry], changes);
            for (size_t i = 1; i < row.size(); ++i) {
                const double cost =
                    row[i] > 0 && row[0] > 0 ? (1e6 / row[i] - 1e6 / row[0]) / changes : 0.0;
                std::printf(i + 1 < row.size() ? " %14.2f" : " %12.2f", cost);
            }
            std::printf("\n");
        }

    test->Release();
    wxEntryCleanup();
    return ok ? 0 : 1;
}
