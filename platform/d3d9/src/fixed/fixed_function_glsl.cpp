#include "fixed/fixed_function_glsl.h"

#include <new>

namespace ossiant::d3d9::fixed {

namespace {

// Whether the vertex program needs the view-space position.
bool NeedsEyePosition(const FixedFunctionKey& key) {
    return !key.preTransformed && (key.lighting || key.fog);
}

bool KnownCompare(uint8_t func) { return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS; }

bool KnownFog(uint8_t mode) { return mode <= D3DFOG_LINEAR; }

std::string Num(int n) { return std::to_string(n); }

std::string MaterialColor(uint8_t source, const char* material) {
    if (source == D3DMCS_COLOR1) return "diffuseIn";
    if (source == D3DMCS_COLOR2) return "specularIn";
    return material;
}

// The fog factor formula for `mode` at distance `d` (a GLSL expression).
std::string FogFormula(uint8_t mode, const std::string& d) {
    switch (mode) {
        case D3DFOG_LINEAR:
            return "(ossiant_fogParams.y - " + d + ") / (ossiant_fogParams.y - ossiant_fogParams.x)";
        case D3DFOG_EXP:
            return "exp(-(" + d + ") * ossiant_fogParams.z)";
        case D3DFOG_EXP2:
            return "exp(-((" + d + ") * ossiant_fogParams.z) * ((" + d + ") * ossiant_fogParams.z))";
        default:
            return "1.0";
    }
}

std::string LightCode(const FixedFunctionKey& key, int i) {
    const std::string n = Num(i);
    std::string s = "  {\n";
    const uint8_t type = key.lightTypes[i];
    if (type == D3DLIGHT_DIRECTIONAL) {
        s += "    vec3 L = normalize(-(mat3(ossiant_view) * ossiant_lightDirection[" + n + "]));\n";
        s += "    float att = 1.0;\n";
    } else {
        s += "    vec3 toLight = (ossiant_view * vec4(ossiant_lightPosition[" + n + "], 1.0)).xyz - eye;\n";
        s += "    float d = length(toLight);\n";
        s += "    vec3 L = toLight / max(d, 1e-20);\n";
        s += "    vec4 a = ossiant_lightAtten[" + n + "];\n";
        s += "    float att = d > a.w ? 0.0 : 1.0 / max(a.x + a.y * d + a.z * d * d, 1e-20);\n";
        if (type == D3DLIGHT_SPOT) {
            // rho against cos(theta/2) (inner) and cos(phi/2) (outer).
            s += "    vec4 sp = ossiant_lightSpot[" + n + "];\n";
            s += "    float rho = dot(-L, normalize(mat3(ossiant_view) * ossiant_lightDirection[" + n + "]));\n";
            s += "    att *= rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 : pow(max((rho - sp.y) / max(sp.x - sp.y, 1e-20), 0.0), sp.z));\n";
        }
    }
    s += "    ambientSum += att * ossiant_lightAmbient[" + n + "].rgb;\n";
    s += "    float nl = dot(N, L);\n";
    s += "    if (nl > 0.0) {\n";
    s += "      diffuseSum += att * nl * ossiant_lightDiffuse[" + n + "].rgb;\n";
    if (key.specularEnable) {
        // Orthogonal viewer: the direction toward the viewer is -z.
        s += key.localViewer ? "      vec3 H = normalize(normalize(-eye) + L);\n"
                             : "      vec3 H = normalize(vec3(0.0, 0.0, -1.0) + L);\n";
        s += "      float nh = max(dot(N, H), 0.0);\n";
        s += "      if (nh > 0.0) specularSum += att * pow(nh, ossiant_matPower) * ossiant_lightSpecular[" + n +
             "].rgb;\n";
    }
    s += "    }\n  }\n";
    return s;
}

HRESULT VertexProgram(const FixedFunctionKey& key, std::string& s) {
    s = "#version 330 core\n";
    s += "uniform vec4 ossiant_posFixup;\n";
    if (key.preTransformed) {
        s += "uniform vec4 ossiant_viewport;\n";
        s += "layout(location = 0) in vec4 ossiant_inPosition;\n";
    } else {
        s += "uniform mat4 ossiant_world;\nuniform mat4 ossiant_view;\nuniform mat4 ossiant_projection;\n";
        s += "layout(location = 0) in vec3 ossiant_inPosition;\n";
    }
    if (key.hasNormal) s += "layout(location = 1) in vec3 ossiant_inNormal;\n";
    if (key.hasDiffuse) s += "layout(location = 2) in vec4 ossiant_inColor0;\n";
    if (key.hasSpecular) s += "layout(location = 3) in vec4 ossiant_inColor1;\n";
    bool setUsed[kMaxTexCoordSets] = {};
    for (int st = 0; st < key.stageCount; ++st) {
        const StageKey& stage = key.stages[st];
        if (stage.texCoordSize > 0 && stage.texCoordSet < kMaxTexCoordSets) setUsed[stage.texCoordSet] = true;
    }
    for (int n = 0; n < kMaxTexCoordSets; ++n) {
        if (setUsed[n]) s += "layout(location = " + Num(4 + n) + ") in vec4 ossiant_inTexCoord" + Num(n) + ";\n";
    }
    if (key.lighting) {
        s += "uniform vec4 ossiant_ambient;\nuniform vec4 ossiant_matDiffuse;\nuniform vec4 ossiant_matAmbient;\n"
             "uniform vec4 ossiant_matSpecular;\nuniform vec4 ossiant_matEmissive;\nuniform float ossiant_matPower;\n"
             "uniform vec4 ossiant_lightDiffuse[8];\nuniform vec4 ossiant_lightSpecular[8];\n"
             "uniform vec4 ossiant_lightAmbient[8];\nuniform vec3 ossiant_lightPosition[8];\n"
             "uniform vec3 ossiant_lightDirection[8];\nuniform vec4 ossiant_lightAtten[8];\n"
             "uniform vec4 ossiant_lightSpot[8];\n";
    }
    const bool vertexFog = key.fog && key.fogTableMode == D3DFOG_NONE && key.fogVertexMode != D3DFOG_NONE;
    if (vertexFog && !key.preTransformed) s += "uniform vec4 ossiant_fogParams;\n";
    const char* flat = key.flatShade ? "flat " : "";
    s += std::string(flat) + "out vec4 ossiant_COLOR0;\n" + flat + "out vec4 ossiant_COLOR1;\nout vec4 ossiant_FOG0;\n";
    for (int n = 0; n < key.stageCount; ++n) s += "out vec4 ossiant_TEXCOORD" + Num(n) + ";\n";

    s += "void main() {\n";
    s += key.hasDiffuse ? "  vec4 diffuseIn = ossiant_inColor0;\n" : "  vec4 diffuseIn = vec4(1.0);\n";
    s += key.hasSpecular ? "  vec4 specularIn = ossiant_inColor1;\n" : "  vec4 specularIn = vec4(0.0);\n";
    if (key.preTransformed) {
        // Screen pixels back to Direct3D clip space; clip = (ndc * w, w)
        // keeps the interpolation perspective-correct.
        s += "  vec4 p = ossiant_inPosition;\n";
        s += "  float w = p.w != 0.0 ? 1.0 / p.w : 1.0;\n";
        s += "  vec2 ndc = vec2((p.x - ossiant_viewport.x) / ossiant_viewport.z * 2.0 - 1.0,\n"
             "                  1.0 - (p.y - ossiant_viewport.y) / ossiant_viewport.w * 2.0);\n";
        s += "  vec4 clip = vec4(ndc * w, p.z * w, w);\n";
    } else {
        s += "  vec4 worldPos = ossiant_world * vec4(ossiant_inPosition, 1.0);\n";
        s += "  vec4 viewPos = ossiant_view * worldPos;\n";
        s += "  vec4 clip = ossiant_projection * viewPos;\n";
        if (NeedsEyePosition(key)) s += "  vec3 eye = viewPos.xyz;\n";
    }
    s += "  gl_Position = vec4(clip.x * ossiant_posFixup.x + ossiant_posFixup.z * clip.w,\n"
         "                     clip.y * ossiant_posFixup.y + ossiant_posFixup.w * clip.w,\n"
         "                     2.0 * clip.z - clip.w, clip.w);\n";
    if (key.lighting) {
        if (key.hasNormal) {
            s += "  mat3 worldView = mat3(ossiant_view) * mat3(ossiant_world);\n";
            s += "  vec3 N = transpose(inverse(worldView)) * ossiant_inNormal;\n";
            if (key.normalizeNormals) s += "  N = normalize(N);\n";
        } else {
            s += "  vec3 N = vec3(0.0);\n";
        }
        s += "  vec3 ambientSum = vec3(0.0);\n  vec3 diffuseSum = vec3(0.0);\n  vec3 specularSum = vec3(0.0);\n";
        for (int i = 0; i < kMaxLights; ++i) {
            const uint8_t type = key.lightTypes[i];
            if (type == 0) continue;
            if (type != D3DLIGHT_POINT && type != D3DLIGHT_SPOT && type != D3DLIGHT_DIRECTIONAL) return E_NOTIMPL;
            s += LightCode(key, i);
        }
        const std::string md = MaterialColor(key.diffuseSource, "ossiant_matDiffuse");
        const std::string ma = MaterialColor(key.ambientSource, "ossiant_matAmbient");
        const std::string ms = MaterialColor(key.specularSource, "ossiant_matSpecular");
        const std::string me = MaterialColor(key.emissiveSource, "ossiant_matEmissive");
        s += "  ossiant_COLOR0 = clamp(vec4(" + me + ".rgb + " + ma + ".rgb * (ossiant_ambient.rgb + ambientSum) + " +
             md + ".rgb * diffuseSum, " + md + ".a), 0.0, 1.0);\n";
        s += key.specularEnable
                 ? "  ossiant_COLOR1 = clamp(vec4(" + ms + ".rgb * specularSum, specularIn.a), 0.0, 1.0);\n"
                 : "  ossiant_COLOR1 = vec4(0.0, 0.0, 0.0, specularIn.a);\n";
    } else {
        s += "  ossiant_COLOR0 = diffuseIn;\n  ossiant_COLOR1 = specularIn;\n";
    }
    s += "  ossiant_FOG0 = vec4(0.0);\n";
    if (key.fog) {
        if (!KnownFog(key.fogTableMode) || !KnownFog(key.fogVertexMode)) return E_NOTIMPL;
        if (key.fogTableMode != D3DFOG_NONE) {
            // Pixel fog reads the eye depth (w fog), or the screen z of a
            // pre-transformed vertex.
            s += key.preTransformed ? "  ossiant_FOG0.x = p.z;\n" : "  ossiant_FOG0.x = eye.z;\n";
        } else if (vertexFog) {
            if (key.preTransformed) {
                // The application computed the factor: specular alpha.
                s += key.hasSpecular ? "  ossiant_FOG0.x = specularIn.a;\n" : "  ossiant_FOG0.x = 1.0;\n";
            } else {
                s += key.rangeFog ? "  float fogDistance = length(eye);\n" : "  float fogDistance = eye.z;\n";
                s += "  ossiant_FOG0.x = clamp(" + FogFormula(key.fogVertexMode, "fogDistance") + ", 0.0, 1.0);\n";
            }
        } else {
            s += "  ossiant_FOG0.x = 1.0;\n";
        }
    }
    for (int n = 0; n < key.stageCount; ++n) {
        const StageKey& stage = key.stages[n];
        const bool present = stage.texCoordSize > 0 && stage.texCoordSet < kMaxTexCoordSets;
        s += "  ossiant_TEXCOORD" + Num(n) + " = " +
             (present ? "ossiant_inTexCoord" + Num(stage.texCoordSet) : std::string("vec4(0.0, 0.0, 0.0, 1.0)")) + ";\n";
    }
    s += "}\n";
    return S_OK;
}

// A stage argument as a vec4 expression; empty when not supported.
std::string Argument(uint8_t arg, int stage) {
    std::string v;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE: v = "diffuse"; break;
        case D3DTA_CURRENT: v = "current"; break;
        case D3DTA_TEXTURE: v = "tex" + Num(stage); break;
        case D3DTA_TFACTOR: v = "ossiant_textureFactor"; break;
        case D3DTA_SPECULAR: v = "specular"; break;
        default: return {};
    }
    if (arg & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) return {};
    if (arg & D3DTA_COMPLEMENT) v = "(vec4(1.0) - " + v + ")";
    if (arg & D3DTA_ALPHAREPLICATE) v = v + ".aaaa";
    return v;
}

// The op on two arguments, `sw` the swizzle (rgb or a); empty when the op
// is not one the capabilities claim.
std::string Operation(uint8_t op, const std::string& a1, const std::string& a2, const std::string& sw, int stage) {
    const std::string x = a1 + "." + sw;
    const std::string y = a2 + "." + sw;
    auto blend = [&](const std::string& alpha) { return "mix(" + y + ", " + x + ", " + alpha + ")"; };
    switch (op) {
        case D3DTOP_SELECTARG1: return x;
        case D3DTOP_SELECTARG2: return y;
        case D3DTOP_MODULATE: return x + " * " + y;
        case D3DTOP_MODULATE2X: return "2.0 * " + x + " * " + y;
        case D3DTOP_MODULATE4X: return "4.0 * " + x + " * " + y;
        case D3DTOP_ADD: return x + " + " + y;
        case D3DTOP_ADDSIGNED: return x + " + " + y + " - 0.5";
        case D3DTOP_SUBTRACT: return x + " - " + y;
        case D3DTOP_BLENDDIFFUSEALPHA: return blend("diffuse.a");
        case D3DTOP_BLENDTEXTUREALPHA: return blend("tex" + Num(stage) + ".a");
        case D3DTOP_BLENDFACTORALPHA: return blend("ossiant_textureFactor.a");
        case D3DTOP_BLENDCURRENTALPHA: return blend("current.a");
        default: return {};
    }
}

HRESULT FragmentProgram(const FixedFunctionKey& key, std::string& s) {
    s = "#version 330 core\n";
    const char* flat = key.flatShade ? "flat " : "";
    s += std::string(flat) + "in vec4 ossiant_COLOR0;\n" + flat + "in vec4 ossiant_COLOR1;\nin vec4 ossiant_FOG0;\n";
    for (int n = 0; n < key.stageCount; ++n) {
        s += "in vec4 ossiant_TEXCOORD" + Num(n) + ";\n";
        switch (key.stages[n].texture) {
            case StageTexture::Tex2D: s += "uniform sampler2D s" + Num(n) + ";\n"; break;
            case StageTexture::Cube: s += "uniform samplerCube s" + Num(n) + ";\n"; break;
            case StageTexture::Volume: s += "uniform sampler3D s" + Num(n) + ";\n"; break;
            case StageTexture::None: break;
        }
    }
    s += "uniform vec4 ossiant_textureFactor;\n";
    if (key.fog) s += "uniform vec4 ossiant_fogColor;\n";
    if (key.fog && key.fogTableMode != D3DFOG_NONE) s += "uniform vec4 ossiant_fogParams;\n";
    if (key.alphaTest) s += "uniform float ossiant_alphaRef;\n";
    s += "layout(location = 0) out vec4 ossiant_oC0;\n";
    s += "void main() {\n";
    s += "  vec4 diffuse = ossiant_COLOR0;\n  vec4 specular = ossiant_COLOR1;\n  vec4 current = diffuse;\n";
    for (int n = 0; n < key.stageCount; ++n) {
        const StageKey& st = key.stages[n];
        const std::string t = "tex" + Num(n);
        const std::string coord = "ossiant_TEXCOORD" + Num(n);
        switch (st.texture) {
            case StageTexture::Tex2D: s += "  vec4 " + t + " = texture(s" + Num(n) + ", " + coord + ".xy);\n"; break;
            case StageTexture::Cube:
            case StageTexture::Volume: s += "  vec4 " + t + " = texture(s" + Num(n) + ", " + coord + ".xyz);\n"; break;
            // Direct3D documents opaque white for a stage with no texture, so
            // untextured geometry keeps its vertex colour under the defaults.
            case StageTexture::None: s += "  vec4 " + t + " = vec4(1.0);\n"; break;
        }
        const std::string c1 = Argument(st.colorArg1, n), c2 = Argument(st.colorArg2, n);
        if (c1.empty() || c2.empty()) return E_NOTIMPL;
        s += "  {\n    vec4 r;\n";
        if (st.colorOp == D3DTOP_DOTPRODUCT3) {
            // The dot product goes to every channel, alpha included.
            s += "    r = vec4(clamp(4.0 * dot(" + c1 + ".rgb - 0.5, " + c2 + ".rgb - 0.5), 0.0, 1.0));\n";
        } else {
            const std::string color = Operation(st.colorOp, c1, c2, "rgb", n);
            if (color.empty()) return E_NOTIMPL;
            s += "    r.rgb = clamp(" + color + ", 0.0, 1.0);\n";
            if (st.alphaOp == D3DTOP_DISABLE) {
                s += "    r.a = current.a;\n";
            } else if (st.alphaOp == D3DTOP_DOTPRODUCT3) {
                const std::string a1 = Argument(st.alphaArg1, n), a2 = Argument(st.alphaArg2, n);
                if (a1.empty() || a2.empty()) return E_NOTIMPL;
                s += "    r.a = clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0);\n";
            } else {
                const std::string a1 = Argument(st.alphaArg1, n), a2 = Argument(st.alphaArg2, n);
                if (a1.empty() || a2.empty()) return E_NOTIMPL;
                const std::string alpha = Operation(st.alphaOp, a1, a2, "a", n);
                if (alpha.empty()) return E_NOTIMPL;
                s += "    r.a = clamp(" + alpha + ", 0.0, 1.0);\n";
            }
        }
        s += "    current = r;\n  }\n";
    }
    if (key.specularEnable) s += "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    if (key.fog) {
        if (key.fogTableMode != D3DFOG_NONE) {
            s += "  float fogFactor = clamp(" + FogFormula(key.fogTableMode, "ossiant_FOG0.x") + ", 0.0, 1.0);\n";
        } else if (key.fogVertexMode != D3DFOG_NONE) {
            s += "  float fogFactor = clamp(ossiant_FOG0.x, 0.0, 1.0);\n";
        } else {
            s += "  float fogFactor = 1.0;\n";
        }
        s += "  current.rgb = mix(ossiant_fogColor.rgb, current.rgb, fogFactor);\n";
    }
    if (key.alphaTest) {
        if (!KnownCompare(key.alphaFunc)) return E_NOTIMPL;
        // Compared as the 8-bit values Direct3D compares.
        s += "  float alpha8 = floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5);\n";
        s += "  float ref8 = floor(clamp(ossiant_alphaRef, 0.0, 1.0) * 255.0 + 0.5);\n";
        static const char* const kPass[] = {"false", "alpha8 < ref8", "alpha8 == ref8", "alpha8 <= ref8",
                                            "alpha8 > ref8", "alpha8 != ref8", "alpha8 >= ref8", "true"};
        s += "  if (!(" + std::string(kPass[key.alphaFunc - D3DCMP_NEVER]) + ")) discard;\n";
    }
    s += "  ossiant_oC0 = current;\n}\n";
    return S_OK;
}

void ListUniforms(const FixedFunctionKey& key, std::vector<std::string>& u) {
    u = {"ossiant_posFixup", "ossiant_textureFactor"};
    if (key.preTransformed) {
        u.push_back("ossiant_viewport");
    } else {
        u.insert(u.end(), {"ossiant_world", "ossiant_view", "ossiant_projection"});
    }
    if (key.lighting) {
        u.insert(u.end(), {"ossiant_ambient", "ossiant_matDiffuse", "ossiant_matAmbient", "ossiant_matSpecular",
                           "ossiant_matEmissive", "ossiant_matPower", "ossiant_lightDiffuse", "ossiant_lightSpecular",
                           "ossiant_lightAmbient", "ossiant_lightPosition", "ossiant_lightDirection",
                           "ossiant_lightAtten", "ossiant_lightSpot"});
    }
    if (key.fog) {
        u.push_back("ossiant_fogColor");
        const bool vertexFormula = !key.preTransformed && key.fogVertexMode != D3DFOG_NONE;
        if (key.fogTableMode != D3DFOG_NONE || vertexFormula) u.push_back("ossiant_fogParams");
    }
    if (key.alphaTest) u.push_back("ossiant_alphaRef");
    for (int n = 0; n < key.stageCount; ++n) {
        if (key.stages[n].texture != StageTexture::None) u.push_back("s" + Num(n));
    }
}

}  // namespace

HRESULT GenerateFixedFunction(const FixedFunctionKey& key, FixedFunctionProgram& out) noexcept {
    try {
        FixedFunctionProgram program;
        HRESULT hr = VertexProgram(key, program.vertexSource);
        if (FAILED(hr)) return hr;
        hr = FragmentProgram(key, program.fragmentSource);
        if (FAILED(hr)) return hr;
        ListUniforms(key, program.uniforms);
        out = std::move(program);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace ossiant::d3d9::fixed
