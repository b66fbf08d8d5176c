/*
 * Builds and caches one linked GL program per ProgramKey. Get returns a cached program or calls
 * Build. Build takes generated fixed-function GLSL for each stage without a shader object and the
 * shader's GLSL for the other stage. It patches the source for flat colours, missing vs_3_0
 * outputs and the alpha test, then links it, reads uniform locations and constant counts, and
 * assigns sampler units. Each shader used is handed the graveyard, and DropDead deletes programs
 * whose key names an id found there; Clear deletes everything with the context current, Abandon
 * only forgets.
 */
#include "device/pipeline/program_cache.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "fixed/fixed_function_glsl.h"
#include "gl/gl_program.h"

namespace ossiant::d3d9::pipeline {

namespace {

// Marks colour varyings `flat` in translated code, matching what the
// fixed-function generator does under D3DSHADE_FLAT (GLSL 3.30 wants the
// qualifier on both sides).
void MakeColorsFlat(std::string& source, const char* direction) {
    // The leading newline limits matches to declarations that start a line. The name prefix covers
    // ossiant_COLOR0 and ossiant_COLOR1 alike, so "out vec4 ossiant_COLOR1;" becomes "flat out
    // vec4 ossiant_COLOR1;".
    const std::string plain = std::string("\n") + direction + " vec4 ossiant_COLOR";
    const std::string flat = std::string("\nflat ") + direction + " vec4 ossiant_COLOR";
    size_t at = 0;
    while ((at = source.find(plain, at)) != std::string::npos) {
        source.replace(at, plain.size(), flat);
        // Searching on from the end of the replacement skips the text just written.
        at += flat.size();
    }
}

// Runs the shader's own main, then Direct3D's alpha test on oC0 as the
// fixed-function fragment program does it (8-bit comparison).
bool AppendAlphaTest(std::string& source, uint8_t func) {
    // Indexed by func - D3DCMP_NEVER, so entry 0 is D3DCMP_NEVER and entry 7 is D3DCMP_ALWAYS,
    // following the D3DCMPFUNC order.
    static constexpr const char* kPass[] = {"false", "alpha8 < ref8", "alpha8 == ref8", "alpha8 <= ref8",
                                            "alpha8 > ref8", "alpha8 != ref8", "alpha8 >= ref8", "true"};
    const std::string main = "void main() {";
    const size_t at = source.find(main);
    // Both failures return before anything is changed, and Build turns false into E_NOTIMPL.
    if (at == std::string::npos || func < D3DCMP_NEVER || func > D3DCMP_ALWAYS) return false;
    // Only the first occurrence is renamed. The appended main calls it first, so the shader's
    // write to ossiant_oC0 happens before the test reads it.
    source.replace(at, main.size(), "void ossiant_shaderMain() {");
    source += "uniform float ossiant_alphaRef;\n";
    source += "void main() {\n  ossiant_shaderMain();\n";
    // Both values are clamped and rounded to 0..255 before comparing. Alpha 0.5 gives floor(127.5
    // + 0.5) = 128, and ref 0.5 also gives 128, so D3DCMP_EQUAL passes.
    source += "  float alpha8 = floor(clamp(ossiant_oC0.a, 0.0, 1.0) * 255.0 + 0.5);\n";
    source += "  float ref8 = floor(clamp(ossiant_alphaRef, 0.0, 1.0) * 255.0 + 0.5);\n";
    source += std::string("  if (!(") + kPass[func - D3DCMP_NEVER] + ")) discard;\n}\n";
    return true;
}

// vs_3_0 declares only the outputs it names; the fixed-function fragment
// program reads the colours, the fog and every coordinate register, and
// GLSL refuses to link an input no output matches. The added outputs are
// never written: their values are undefined, as Direct3D leaves them.
void DeclareFixedInputs(std::string& source) {
    static constexpr const char* kNames[] = {"COLOR0",    "COLOR1",    "FOG0",      "TEXCOORD0",
                                             "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TEXCOORD4",
                                             "TEXCOORD5", "TEXCOORD6", "TEXCOORD7"};
    std::string added;
    for (const char* name : kNames) {
        const std::string declaration = std::string("out vec4 ossiant_") + name + ";\n";
        // A declaration counts as present only when this exact text, newline included, appears in
        // the source; otherwise it is added.
        if (source.find(declaration) == std::string::npos) added += declaration;
    }
    const size_t lineEnd = source.find('\n');
    // Inserted after the first line, so whatever opens the source (GLSL needs a #version directive
    // first) stays first. A source with no newline gets the declarations at its end.
    source.insert(lineEnd == std::string::npos ? source.size() : lineEnd + 1, added);
}

// Returns -1 for a name the program has no active uniform for, so every location below that a
// program does not use stays -1.
GLint Location(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void ReadLocations(LinkedProgram& p) {
    const GLuint g = p.program;
    p.posFixup = Location(g, "ossiant_posFixup");
    p.viewport = Location(g, "ossiant_viewport");
    p.world = Location(g, "ossiant_world");
    p.view = Location(g, "ossiant_view");
    p.projection = Location(g, "ossiant_projection");
    p.textureFactor = Location(g, "ossiant_textureFactor");
    p.ambient = Location(g, "ossiant_ambient");
    p.fogColor = Location(g, "ossiant_fogColor");
    p.fogParams = Location(g, "ossiant_fogParams");
    p.alphaRef = Location(g, "ossiant_alphaRef");
    p.matDiffuse = Location(g, "ossiant_matDiffuse");
    p.matAmbient = Location(g, "ossiant_matAmbient");
    p.matSpecular = Location(g, "ossiant_matSpecular");
    p.matEmissive = Location(g, "ossiant_matEmissive");
    p.matPower = Location(g, "ossiant_matPower");
    // Arrays are looked up by element 0, the location from which a whole array can be uploaded
    // with a count.
    p.lightDiffuse = Location(g, "ossiant_lightDiffuse[0]");
    p.lightSpecular = Location(g, "ossiant_lightSpecular[0]");
    p.lightAmbient = Location(g, "ossiant_lightAmbient[0]");
    p.lightPosition = Location(g, "ossiant_lightPosition[0]");
    p.lightDirection = Location(g, "ossiant_lightDirection[0]");
    p.lightAtten = Location(g, "ossiant_lightAtten[0]");
    p.lightSpot = Location(g, "ossiant_lightSpot[0]");
    p.vsC = Location(g, "c[0]");
    p.vsI = Location(g, "i[0]");
    p.vsB = Location(g, "b[0]");
    p.psC = Location(g, "ps_c[0]");
    p.psI = Location(g, "ps_i[0]");
    p.psB = Location(g, "ps_b[0]");
}

// Pixel samplers sN sample unit N; vs_3_0 samplers vs_sN unit 16 + N.
void BindSamplerUnits(GLuint program) {
    // glUniform1i writes to the program in use, so the program is made current before the loops.
    glUseProgram(program);
    char name[16];
    // Sixteen pixel samplers map to units 0..15 and four vertex samplers to 16..19, so vs_s2
    // samples unit 18. A name the program lacks gives -1 and is skipped.
    for (int n = 0; n < 16; ++n) {
        std::snprintf(name, sizeof name, "s%d", n);
        const GLint at = glGetUniformLocation(program, name);
        if (at >= 0) glUniform1i(at, n);
    }
    for (int n = 0; n < 4; ++n) {
        std::snprintf(name, sizeof name, "vs_s%d", n);
        const GLint at = glGetUniformLocation(program, name);
        if (at >= 0) glUniform1i(at, 16 + n);
    }
}

}  // namespace

size_t ProgramKeyHash::operator()(const ProgramKey& key) const noexcept {
    size_t h = fixed::FixedFunctionKeyHash{}(key.fixed);
    // A hash_combine-style step using the 64-bit golden-ratio constant, folding each field into
    // the fixed-function key's hash.
    auto mix = [&h](uint64_t v) { h ^= static_cast<size_t>(v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); };
    mix(key.vertexShader);
    mix(key.pixelShader);
    mix(key.ps1xTypes);
    // The alpha function fills the low 8 bits and flat sits at bit 8, so the two share one mixed
    // value without overlapping.
    mix(static_cast<uint64_t>(key.shaderAlphaFunc) | (static_cast<uint64_t>(key.flat) << 8));
    return h;
}

// Resets the fixed-function fields that a bound shader replaces, so that fixed state the shaders
// ignore does not split one shader pair into several cache entries. For each stage, sets and sizes
// give the coordinate set and size written when only a pixel shader is bound.
fixed::FixedFunctionKey ReduceFixedKey(const fixed::FixedFunctionKey& full, bool vertexShader, bool pixelShader,
                                       const std::array<uint8_t, 8>& sets, const std::array<uint8_t, 8>& sizes) {
    fixed::FixedFunctionKey key = full;
    if (vertexShader) {
        // A default-constructed key supplies the material colour sources, so every vertex-shader
        // key agrees on them.
        const fixed::FixedFunctionKey defaults;
        key.preTransformed = false;
        key.hasNormal = key.hasDiffuse = key.hasSpecular = false;
        key.lighting = false;
        key.normalizeNormals = key.localViewer = false;
        std::fill(std::begin(key.lightTypes), std::end(key.lightTypes), uint8_t{0});
        key.diffuseSource = defaults.diffuseSource;
        key.specularSource = defaults.specularSource;
        key.ambientSource = defaults.ambientSource;
        key.emissiveSource = defaults.emissiveSource;
        key.rangeFog = false;
        for (fixed::StageKey& st : key.stages) {
            st.texCoordSet = 0;
            st.texCoordSize = 0;
        }
    }
    if (pixelShader) {
        key.alphaTest = false;
        key.alphaFunc = D3DCMP_ALWAYS;
        // Survives only when no vertex shader is bound; with both shaders bound it is always
        // false.
        key.specularEnable = key.specularEnable && !vertexShader;
        key.fogTableMode = D3DFOG_NONE;
        key.stageCount = 0;
        for (fixed::StageKey& st : key.stages) st = fixed::StageKey{};
        if (!vertexShader) {
            // The fragment part of this key is thrown away; its stages only
            // make the vertex program write every coordinate register.
            key.stageCount = 8;
            for (int n = 0; n < 8; ++n) {
                fixed::StageKey& st = key.stages[n];
                st.colorOp = st.alphaOp = D3DTOP_SELECTARG1;
                st.colorArg1 = st.colorArg2 = st.alphaArg1 = st.alphaArg2 = D3DTA_DIFFUSE;
                st.texCoordSet = sets[static_cast<size_t>(n)];
                st.texCoordSize = sizes[static_cast<size_t>(n)];
            }
        }
    }
    return key;
}

HRESULT ProgramCache::Get(const ProgramKey& key, VertexShaderObject* vs, PixelShaderObject* ps,
                          const LinkedProgram*& out) {
    // Only std::bad_alloc is caught, becoming E_OUTOFMEMORY; lookup, allocation and insertion can
    // all throw it.
    try {
        if (auto it = programs_.find(key); it != programs_.end()) {
            out = it->second.get();
            return S_OK;
        }
        auto linked = std::make_unique<LinkedProgram>();
        const HRESULT hr = Build(key, vs, ps, *linked);
        // A failed build stores nothing, so the next Get with this key builds again and refreshes
        // the error text.
        if (FAILED(hr)) return hr;
        // Reached only once the build succeeded, so only shaders of cached programs are handed the
        // graveyard that DropDead reads.
        if (vs != nullptr) vs->Watch(graveyard_);
        if (ps != nullptr) ps->Watch(graveyard_);
        out = linked.get();
        // The map holds unique_ptr, so the LinkedProgram that out points to keeps its address when
        // the map rehashes. It lives until DropDead, Clear or Abandon erases its entry.
        programs_.emplace(key, std::move(linked));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ProgramCache::Build(const ProgramKey& key, VertexShaderObject* vs, PixelShaderObject* ps,
                            LinkedProgram& out) {
    // Cleared first so the error text describes this build only.
    lastError_.clear();
    std::string vertex;
    std::string fragment;
    // One generated program serves whichever stage has no shader object; with neither bound, both
    // sources come from it.
    if (vs == nullptr || ps == nullptr) {
        fixed::FixedFunctionProgram generated;
        const HRESULT hr = fixed::GenerateFixedFunction(key.fixed, generated);
        if (FAILED(hr)) {
            lastError_ = "fixed-function state the generator does not emulate";
            return hr;
        }
        if (vs == nullptr) vertex = std::move(generated.vertexSource);
        if (ps == nullptr) fragment = std::move(generated.fragmentSource);
    }
    if (vs != nullptr) {
        vertex = vs->Glsl().source;
        // Only a shader of major version 3 or above paired with the fixed fragment program gets
        // the missing outputs declared.
        if (ps == nullptr && vs->Parsed().major >= 3) DeclareFixedInputs(vertex);
        if (key.flat) MakeColorsFlat(vertex, "out");
        const auto& attributes = vs->Glsl().attributes;
        // At most kMaxShaderAttributes attributes are kept; any beyond that are dropped.
        out.attributeCount = static_cast<int>(std::min<size_t>(attributes.size(), kMaxShaderAttributes));
        for (int i = 0; i < out.attributeCount; ++i) out.attributes[static_cast<size_t>(i)] = attributes[static_cast<size_t>(i)];
    }
    if (ps != nullptr) {
        if (key.ps1xTypes != 0) {
            shader::TranslateOptions options;
            for (int n = 0; n < 8; ++n) {
                // Three bits per stage for eight stages. ps1xTypes = 2 << 3 sets only stage 1 to
                // type 2, and a zero field leaves that stage's default.
                const uint32_t t = (key.ps1xTypes >> (3 * n)) & 7u;
                if (t != 0) options.ps1xTextureTypes[static_cast<size_t>(n)] = static_cast<shader::TextureType>(t);
            }
            shader::GlslShader variant;
            const HRESULT hr = shader::TranslateToGlsl(ps->Parsed(), variant, options, &lastError_);
            // Out of memory passes through. Every other translation failure becomes E_NOTIMPL,
            // with the translator's message in lastError_.
            if (FAILED(hr)) return hr == E_OUTOFMEMORY ? hr : E_NOTIMPL;
            fragment = std::move(variant.source);
        } else {
            fragment = ps->Glsl().source;
        }
        if (key.flat) MakeColorsFlat(fragment, "in");
        // A shaderAlphaFunc of 0 means no alpha test is appended.
        if (key.shaderAlphaFunc != 0 && !AppendAlphaTest(fragment, key.shaderAlphaFunc)) return E_NOTIMPL;
    }
    out.fixedVertex = vs == nullptr;
    out.fixedPixel = ps == nullptr;
    // Returns 0 when compiling or linking fails, leaving GL's log in lastError_; the build then
    // reports E_FAIL.
    out.program = gl::BuildProgram(vertex, fragment, lastError_);
    if (out.program == 0) return E_FAIL;
    ReadLocations(out);
    if (vs != nullptr) {
        const auto& g = vs->Glsl();
        // A stage without a shader object leaves its constant counts untouched.
        out.vsCCount = g.floatConstCount;
        out.vsICount = g.intConstCount;
        out.vsBCount = g.boolConstCount;
    }
    if (ps != nullptr) {
        const auto& g = ps->Glsl();
        out.psCCount = g.floatConstCount;
        out.psICount = g.intConstCount;
        out.psBCount = g.boolConstCount;
    }
    // Leaves the new program in use: the previous one may be a program
    // already deleted (DropDead) that GL only kept while it was current.
    BindSamplerUnits(out.program);
    return S_OK;
}

bool ProgramCache::DropDead() {
    // If nothing died since the last call, the map is not walked and false is returned.
    if (graveyard_->ids.empty()) return false;
    bool dropped = false;
    for (auto it = programs_.begin(); it != programs_.end();) {
        const ProgramKey& key = it->first;
        const auto& dead = graveyard_->ids;
        // Id 0 in a key marks that stage as fixed-function, so it never matches a dead shader.
        const bool gone = (key.vertexShader != 0 &&
                           std::find(dead.begin(), dead.end(), key.vertexShader) != dead.end()) ||
                          (key.pixelShader != 0 &&
                           std::find(dead.begin(), dead.end(), key.pixelShader) != dead.end());
        if (gone) {
            // The GL program is deleted with its entry, and any pointer Get returned for it
            // dangles from here on; the true result signals that.
            glDeleteProgram(it->second->program);
            it = programs_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    // Ids are consumed here, so each dead shader is handled once.
    graveyard_->ids.clear();
    return dropped;
}

void ProgramCache::Clear() {
    // Needs the context current; unlike Abandon, it frees the GL programs.
    for (auto& entry : programs_) glDeleteProgram(entry.second->program);
    programs_.clear();
    graveyard_->ids.clear();
}

void ProgramCache::Abandon() {
    // The context is gone, so no GL call is made; only the entries and pending dead ids are
    // dropped.
    programs_.clear();
    graveyard_->ids.clear();
}

}  // namespace ossiant::d3d9::pipeline
