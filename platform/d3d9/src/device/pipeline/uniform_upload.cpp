/*
 * Sends per-draw uniform values to a LinkedProgram, which must be the program in use, since
 * glUniform* writes to the current program. UploadFixedUniforms covers the fixed-function groups
 * selected by `groups`: viewport, matrices, material, lights and colours. UploadShaderConstants
 * sends the shader constant files marked in ConstantChanges. Each upload is skipped when its
 * location is -1, so the same calls serve fixed, shader and mixed programs.
 */
#include "device/pipeline/uniform_upload.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ossiant::d3d9::pipeline {

namespace {

// ARGB is unpacked to RGBA in 0..1, the same order ColorToFloats uses for render states.
void Color(GLint at, D3DCOLOR c) {
    if (at < 0) return;
    glUniform4f(at, static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 24) & 0xFF) / 255.0f);
}

void Value(GLint at, const D3DCOLORVALUE& c) {
    if (at >= 0) glUniform4f(at, c.r, c.g, c.b, c.a);
}

void Matrix(GLint at, const D3DMATRIX& m) {
    // Memory order, no transpose: the program's M * v is Direct3D's v * M.
    if (at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, &m.m[0][0]);
}

float AsFloat(DWORD bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void UploadLights(const LinkedProgram& p, const std::array<const D3DLIGHT9*, 8>& lights) {
    // Returns early when none of diffuse, position or direction exist. Each uniform is an array of
    // eight lights packed back to back; null slots stay zero, so unset lights upload as all-zero.
    if (p.lightDiffuse < 0 && p.lightPosition < 0 && p.lightDirection < 0) return;
    float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, atten[32] = {}, spot[32] = {};
    float position[24] = {}, direction[24] = {};
    for (int i = 0; i < 8; ++i) {
        const D3DLIGHT9* l = lights[static_cast<size_t>(i)];
        if (l == nullptr) continue;
        auto put4 = [i](float* dst, float a, float b, float c, float d) {
            dst[4 * i] = a;
            dst[4 * i + 1] = b;
            dst[4 * i + 2] = c;
            dst[4 * i + 3] = d;
        };
        put4(diffuse, l->Diffuse.r, l->Diffuse.g, l->Diffuse.b, l->Diffuse.a);
        put4(specular, l->Specular.r, l->Specular.g, l->Specular.b, l->Specular.a);
        put4(ambient, l->Ambient.r, l->Ambient.g, l->Ambient.b, l->Ambient.a);
        // The w component carries Range next to the three attenuation factors.
        put4(atten, l->Attenuation0, l->Attenuation1, l->Attenuation2, l->Range);
        // Stores the cosines of the half cone angles so the shader can compare against a cosine
        // directly. For example, Theta 1.0 radian gives cos(0.5), about 0.878.
        put4(spot, std::cos(l->Theta * 0.5f), std::cos(l->Phi * 0.5f), l->Falloff, 0.0f);
        position[3 * i] = l->Position.x;
        position[3 * i + 1] = l->Position.y;
        position[3 * i + 2] = l->Position.z;
        direction[3 * i] = l->Direction.x;
        direction[3 * i + 1] = l->Direction.y;
        direction[3 * i + 2] = l->Direction.z;
    }
    if (p.lightDiffuse >= 0) glUniform4fv(p.lightDiffuse, 8, diffuse);
    if (p.lightSpecular >= 0) glUniform4fv(p.lightSpecular, 8, specular);
    if (p.lightAmbient >= 0) glUniform4fv(p.lightAmbient, 8, ambient);
    if (p.lightAtten >= 0) glUniform4fv(p.lightAtten, 8, atten);
    if (p.lightSpot >= 0) glUniform4fv(p.lightSpot, 8, spot);
    if (p.lightPosition >= 0) glUniform3fv(p.lightPosition, 8, position);
    if (p.lightDirection >= 0) glUniform3fv(p.lightDirection, 8, direction);
}

// How many registers from 0 to send for a change in `range`: GL 3.3 only
// promises that an array upload from element 0 reaches every element, so
// a change in the middle sends the array up to its end.
GLsizei Count(const state::RegisterRange& range, uint32_t count, bool all) {
    // `all` resends every register the program reads.
    if (all) return static_cast<GLsizei>(count);
    // Example: with 8 registers, a range with begin 5 and end 9 sends min(9, 8) = 8 registers from
    // 0, while one that begins at 10 sends none.
    if (range.Empty() || range.begin >= count) return 0;
    return static_cast<GLsizei>(std::min(range.end, count));
}

}  // namespace

void UploadFixedUniforms(const LinkedProgram& p, const state::DeviceState& s,
                         const std::array<const D3DLIGHT9*, 8>& lights, const std::array<float, 4>& posFixup,
                         uint32_t groups) {
    // The viewport group is sent even for programs with two shader sides, since posFixup and
    // viewport are looked up in any program.
    if (groups & kFixedViewport) {
        if (p.posFixup >= 0) glUniform4fv(p.posFixup, 1, posFixup.data());
        if (p.viewport >= 0)
            glUniform4f(p.viewport, static_cast<float>(s.viewport.X), static_cast<float>(s.viewport.Y),
                        static_cast<float>(s.viewport.Width), static_cast<float>(s.viewport.Height));
    }
    // Past this point, a program with both sides as shaders and no appended alpha test needs
    // nothing more.
    if (!p.fixedVertex && !p.fixedPixel && p.alphaRef < 0) return;
    if (groups & kFixedMatrices) {
        // Only the first world matrix is sent.
        Matrix(p.world, s.transforms[state::kTransformWorld0]);
        Matrix(p.view, s.transforms[state::kTransformView]);
        Matrix(p.projection, s.transforms[state::kTransformProjection]);
    }
    if (groups & kFixedMaterial) {
        Value(p.matDiffuse, s.material.Diffuse);
        Value(p.matAmbient, s.material.Ambient);
        Value(p.matSpecular, s.material.Specular);
        Value(p.matEmissive, s.material.Emissive);
        if (p.matPower >= 0) glUniform1f(p.matPower, s.material.Power);
    }
    if (groups & kFixedLights) UploadLights(p, lights);
    if (groups & kFixedColors) {
        const auto& rs = s.renderStates;
        Color(p.textureFactor, rs[D3DRS_TEXTUREFACTOR]);
        Color(p.ambient, rs[D3DRS_AMBIENT]);
        Color(p.fogColor, rs[D3DRS_FOGCOLOR]);
        // Start, end and density are floats stored as DWORD bits; w is unused and sent as 0.
        if (p.fogParams >= 0)
            glUniform4f(p.fogParams, AsFloat(rs[D3DRS_FOGSTART]), AsFloat(rs[D3DRS_FOGEND]),
                        AsFloat(rs[D3DRS_FOGDENSITY]), 0.0f);
        // ALPHAREF's low byte is scaled to 0..1, so 128 becomes about 0.502.
        if (p.alphaRef >= 0) glUniform1f(p.alphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    }
}

void UploadShaderConstants(const LinkedProgram& p, const state::DeviceState& s, const ConstantChanges& c) {
    if (p.vsC >= 0) {
        // Float files can be sent partially through Count. The integer and boolean files below
        // have no range, so any flagged change resends the whole file the program reads.
        const GLsizei number = Count(c.vertexF, p.vsCCount, c.all);
        if (number > 0) glUniform4fv(p.vsC, number, s.vertexConstantsF[0].v);
    }
    if (p.psC >= 0) {
        const GLsizei number = Count(c.pixelF, p.psCCount, c.all);
        if (number > 0) glUniform4fv(p.psC, number, s.pixelConstantsF[0].v);
    }
    if (p.vsI >= 0 && (c.all || c.vertexI))
        glUniform4iv(p.vsI, static_cast<GLsizei>(p.vsICount), s.vertexConstantsI[0].v);
    if (p.psI >= 0 && (c.all || c.pixelI))
        glUniform4iv(p.psI, static_cast<GLsizei>(p.psICount), s.pixelConstantsI[0].v);
    if (p.vsB >= 0 && (c.all || c.vertexB))
        glUniform1iv(p.vsB, static_cast<GLsizei>(p.vsBCount), reinterpret_cast<const GLint*>(s.vertexConstantsB.data()));
    if (p.psB >= 0 && (c.all || c.pixelB))
        glUniform1iv(p.psB, static_cast<GLsizei>(p.psBCount), reinterpret_cast<const GLint*>(s.pixelConstantsB.data()));
}

}  // namespace ossiant::d3d9::pipeline
