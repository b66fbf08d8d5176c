#include "fixed/fixed_uniforms.h"

#include <cmath>
#include <string>

namespace ossiant::d3d9::fixed {

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

void ColorFromD3d(D3DCOLOR c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(c & 0xFF) / 255.0f;
    out[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
}

void Vec4(GLuint program, const char* name, const float v[4]) {
    const GLint at = glGetUniformLocation(program, name);
    if (at >= 0) glUniform4fv(at, 1, v);
}

void Color(GLuint program, const char* name, const D3DCOLORVALUE& c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    Vec4(program, name, v);
}

void Matrix(GLuint program, const char* name, const D3DMATRIX& m) {
    const GLint at = glGetUniformLocation(program, name);
    // Memory order with no transpose: the shader's M * v is Direct3D's v * M.
    if (at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, &m.m[0][0]);
}

}  // namespace

FixedFunctionParams DefaultParams() {
    FixedFunctionParams p;
    p.world = p.view = p.projection = Identity();
    for (D3DLIGHT9& light : p.lights) {
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.Direction = {0.0f, 0.0f, 1.0f};
        light.Range = 1.0e30f;
        light.Attenuation0 = 1.0f;
    }
    return p;
}

void ApplyFixedFunctionUniforms(GLuint program, const FixedFunctionParams& p) {
    Vec4(program, "ossiant_posFixup", p.posFixup.data());
    float c[4];
    ColorFromD3d(p.textureFactor, c);
    Vec4(program, "ossiant_textureFactor", c);
    ColorFromD3d(p.ambient, c);
    Vec4(program, "ossiant_ambient", c);
    ColorFromD3d(p.fogColor, c);
    Vec4(program, "ossiant_fogColor", c);
    const float fog[4] = {p.fogStart, p.fogEnd, p.fogDensity, 0.0f};
    Vec4(program, "ossiant_fogParams", fog);
    const float viewport[4] = {static_cast<float>(p.viewport.X), static_cast<float>(p.viewport.Y),
                               static_cast<float>(p.viewport.Width), static_cast<float>(p.viewport.Height)};
    Vec4(program, "ossiant_viewport", viewport);
    const GLint ref = glGetUniformLocation(program, "ossiant_alphaRef");
    if (ref >= 0) glUniform1f(ref, static_cast<float>(p.alphaRef & 0xFF) / 255.0f);
    Matrix(program, "ossiant_world", p.world);
    Matrix(program, "ossiant_view", p.view);
    Matrix(program, "ossiant_projection", p.projection);
    Color(program, "ossiant_matDiffuse", p.material.Diffuse);
    Color(program, "ossiant_matAmbient", p.material.Ambient);
    Color(program, "ossiant_matSpecular", p.material.Specular);
    Color(program, "ossiant_matEmissive", p.material.Emissive);
    const GLint power = glGetUniformLocation(program, "ossiant_matPower");
    if (power >= 0) glUniform1f(power, p.material.Power);
    if (glGetUniformLocation(program, "ossiant_lightDiffuse") < 0) return;
    for (int i = 0; i < kMaxLights; ++i) {
        const D3DLIGHT9& l = p.lights[i];
        const std::string n = "[" + std::to_string(i) + "]";
        Color(program, ("ossiant_lightDiffuse" + n).c_str(), l.Diffuse);
        Color(program, ("ossiant_lightSpecular" + n).c_str(), l.Specular);
        Color(program, ("ossiant_lightAmbient" + n).c_str(), l.Ambient);
        GLint at = glGetUniformLocation(program, ("ossiant_lightPosition" + n).c_str());
        if (at >= 0) glUniform3f(at, l.Position.x, l.Position.y, l.Position.z);
        at = glGetUniformLocation(program, ("ossiant_lightDirection" + n).c_str());
        if (at >= 0) glUniform3f(at, l.Direction.x, l.Direction.y, l.Direction.z);
        const float atten[4] = {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range};
        Vec4(program, ("ossiant_lightAtten" + n).c_str(), atten);
        const float spot[4] = {std::cos(l.Theta * 0.5f), std::cos(l.Phi * 0.5f), l.Falloff, 0.0f};
        Vec4(program, ("ossiant_lightSpot" + n).c_str(), spot);
    }
}

}  // namespace ossiant::d3d9::fixed
