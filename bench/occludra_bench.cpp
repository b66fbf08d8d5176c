// What the hidden surface removal test costs over the driver: its frame
// (ITest::Step on the module's test object, drawing through the runtime and
// the effect) against the same vertices drawn with plain OpenGL 3.3 core
// calls (one VAO/VBO, a minimal program: WVP transform, vertex colour x
// trilinear texture, depth test LESS, no culling; clear, one glDrawArrays,
// swap), each in its own window of the same client size, side by side.
// Prints one table per geometry level and sorting profile; needs a display.
//
// The two sides run in alternating rounds so that both see the same machine
// state; the table reports the median per-frame time of the rounds.
#include "plain_gl_window.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/d3d_window.h"
#include "image/jpeg_codec.h"
#include "media_items.h"
#include "occludra_test.h"
#include "scene/scene_generator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr double kRoundSeconds = 0.4;  // frames per round are chosen to take about this long
constexpr float kTurnRate = 0.31415927f;  // radians per second, as the test turns its world

const char* const kGeometryNames[] = {"Low", "Medium", "High"};
const char* const kSortingNames[] = {"Unsorted", "Back to Front", "Front To Back"};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A column-major 4 x 4 matrix for GLSL.
struct Matrix {
    float m[16] = {};
};

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

// The test's camera in OpenGL's clip convention: eye at (0, 0, -100)
// looking down +z with y up (a left-handed view, so the view flips z into
// OpenGL's right-handed eye space), a pi / 4 vertical field of view, near 1,
// far 1000; the world turned by `angle` about z.
Matrix SceneMatrix(float aspect, float angle) {
    const float zn = 1.0f, zf = 1000.0f;
    const float yScale = 1.0f / std::tan(0.7853982f / 2);
    Matrix projection;
    projection.m[0] = yScale / aspect;
    projection.m[5] = yScale;
    projection.m[10] = -(zf + zn) / (zf - zn);
    projection.m[11] = -1;
    projection.m[14] = -2 * zf * zn / (zf - zn);
    Matrix view;  // x, y kept; z' = -(z + 100)
    view.m[0] = 1;
    view.m[5] = 1;
    view.m[10] = -1;
    view.m[14] = -100;
    view.m[15] = 1;
    Matrix world;  // the turn the test applies: x' = x cos - y sin, y' = x sin + y cos
    const float c = std::cos(angle), s = std::sin(angle);
    world.m[0] = c;
    world.m[1] = s;
    world.m[4] = -s;
    world.m[5] = c;
    world.m[10] = 1;
    world.m[15] = 1;
    return Multiply(projection, Multiply(view, world));
}

const char* const kVertexShader = R"(#version 330 core
uniform mat4 wvp;
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
out vec4 vColour;
out vec2 vUv;
void main() {
    gl_Position = wvp * vec4(position, 1.0);
    vColour = colour;
    vUv = uv;
}
)";

const char* const kFragmentShader = R"(#version 330 core
uniform sampler2D picture;
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour.rgb * texture(picture, vUv).rgb, vColour.a);
}
)";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
    }
    return shader;
}

// The plain OpenGL side: its own window, context, program, texture and buffer.
class PlainGlSide {
public:
    bool Open(int width, int height) {
        if (!window_.Open(width, height, 3, 3)) return false;
        width_ = width;
        height_ = height;
        return Build();
    }

    bool MakeCurrent() { return window_.MakeCurrent(); }

    // Lets go of the context, so the runtime can make its EGL one current.
    static void Release() { PlainGlWindow::ReleaseCurrent(); }

    void Load(const std::vector<occludra::SceneVertex>& vertices) {
        MakeCurrent();
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(occludra::SceneVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        vertexCount_ = static_cast<GLsizei>(vertices.size());
    }

    void Frame(float angle) {
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Matrix wvp = SceneMatrix(static_cast<float>(width_) / height_, angle);
        glUniformMatrix4fv(wvpLocation_, 1, GL_FALSE, wvp.m);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
        window_.SwapBuffers();
    }

    wxFrame* frame() const { return window_.frame(); }

    void Close() {
        if (MakeCurrent()) {
            glDeleteBuffers(1, &buffer_);
            glDeleteVertexArrays(1, &array_);
            glDeleteTextures(1, &texture_);
            glDeleteProgram(program_);
        }
        window_.Close();
    }

private:
    bool Build() {
        program_ = glCreateProgram();
        const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        glUseProgram(program_);
        wvpLocation_ = glGetUniformLocation(program_, "wvp");
        glUniform1i(glGetUniformLocation(program_, "picture"), 0);

        // The test's texture, the same picture with a full trilinear chain.
        const std::vector<uint8_t> jpeg = ossiant::media::MakeHsrTexture();
        ossiant::d3dx9::Image image;
        D3DXIMAGE_INFO info{};
        if (FAILED(ossiant::d3dx9::DecodeJpeg(jpeg.data(), jpeg.size(), image, info)) ||
            image.format != D3DFMT_X8R8G8B8)
            return false;
        const ossiant::d3dx9::ImageLevel& top = image.At(0, 0);
        glGenTextures(1, &texture_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(top.rowPitch / 4));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(top.width), static_cast<GLsizei>(top.height), 0,
                     GL_BGRA, GL_UNSIGNED_BYTE, top.bytes.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        // 24-byte vertices: position, 0xAARRGGBB colour (bytes B, G, R, A), u, v.
        glGenVertexArrays(1, &array_);
        glBindVertexArray(array_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        constexpr GLsizei stride = sizeof(occludra::SceneVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DITHER);
        return glGetError() == GL_NO_ERROR;
    }

    PlainGlWindow window_;
    GLuint program_ = 0, texture_ = 0, array_ = 0, buffer_ = 0;
    GLint wvpLocation_ = -1;
    GLsizei vertexCount_ = 0;
    int width_ = 0, height_ = 0;
};

class CBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CBenchApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // The test finds its effects and pictures beside its module, else below
    // the current folder; this program is not beside them, so work from the
    // run folder's Modules, where the build writes them.
    std::error_code movedError;
    std::filesystem::current_path(OSSIANT_MODULES_FOLDER, movedError);

    // Made before any window context is current: it enumerates the
    // adapters through an EGL context of the runtime.
    auto* test = new occludra::COccludraTest();
    test->settings.testingTime = 1e9f;  // a run never ends by itself
    test->shadingProfile = occludra::kFixedColorTexture;
    test->shaderProfile = occludra::kVertexShaders11;

    PlainGlSide plain;
    const int width = 640, height = 480;  // the test window's client size
    if (!plain.Open(width, height)) {
        std::fprintf(stderr, "the plain OpenGL side could not be set up\n");
        return 1;
    }
    PlainGlSide::Release();

    std::printf("Hidden surface removal frame, %d x %d, vertex shaders 1.1, colour x texture;\n"
                "median of %d alternating rounds of about %.1f s each side\n\n",
                width, height, kRounds, kRoundSeconds);
    std::printf("%-8s %-14s %10s %14s %14s %8s\n", "geometry", "sorting", "triangles", "Occludra us/f",
                "plain GL us/f", "ratio");
    bool allCreated = true;
    for (int32_t geometry = 0; geometry < 3; ++geometry)
        for (int32_t sorting = 0; sorting < 3; ++sorting) {
            test->geometryLevel = geometry;
            test->sortingProfile = sorting;
            PlainGlSide::Release();
            if (test->Create() != 0) {
                std::fprintf(stderr, "the test could not create its run (%s, %s)\n", kGeometryNames[geometry],
                             kSortingNames[sorting]);
                test->Destroy();
                allCreated = false;
                continue;
            }
            test->window()->Move(0, 0);
            plain.frame()->Move(test->window()->GetSize().x, 0);
            wxTheApp->Yield(true);

            const uint32_t triangles = occludra::TriangleCountOf(geometry);
            plain.Load(occludra::BuildSceneVertices(triangles, sorting));

            // Frames per round from a few warm-up frames of the test.
            for (int i = 0; i < 2; ++i) test->Step();
            Clock::time_point start = Clock::now();
            for (int i = 0; i < 3; ++i) test->Step();
            glFinish();
            const double warm = std::chrono::duration<double>(Clock::now() - start).count() / 3;
            const int frames = std::clamp(static_cast<int>(kRoundSeconds / std::max(warm, 1e-6)), 3, 2000);

            std::vector<double> testTimes, plainTimes;
            float angle = 0;
            for (int round = 0; round < kRounds; ++round) {
                start = Clock::now();
                for (int i = 0; i < frames; ++i) test->Step();
                glFinish();
                testTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames);

                plain.MakeCurrent();
                start = Clock::now();
                Clock::time_point previous = start;
                for (int i = 0; i < frames; ++i) {
                    const Clock::time_point now = Clock::now();
                    angle += std::chrono::duration<float>(now - previous).count() * kTurnRate;
                    previous = now;
                    plain.Frame(angle);
                }
                glFinish();
                plainTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames);
            }
            const double testTime = Median(testTimes), plainTime = Median(plainTimes);
            std::printf("%-8s %-14s %10u %14.1f %14.1f %8.3f\n", kGeometryNames[geometry], kSortingNames[sorting],
                        triangles, testTime, plainTime, testTime / plainTime);
            std::fflush(stdout);

            PlainGlSide::Release();
            test->Destroy();
        }
    std::printf("\nratio = Occludra / plain GL (goal: at most 1.05)\n");

    plain.Close();
    test->Release();
    wxEntryCleanup();
    return allCreated ? 0 : 1;
}
