// Generated code: compiles and links for a matrix of keys, lists exactly the
// uniforms it declares, and refuses state outside what the caps claim.
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "adapter/device_caps.h"
#include "fixed/fixed_function_glsl.h"
#include "fixed/fixed_program_cache.h"
#include "gl/gl_context.h"

namespace {

using namespace ossiant::d3d9::fixed;

// Every op the caps claim, with its D3DTEXOPCAPS bit (1 << (op - 1)).
const D3DTEXTUREOP kOps[] = {D3DTOP_DISABLE,           D3DTOP_SELECTARG1,         D3DTOP_SELECTARG2,
                             D3DTOP_MODULATE,          D3DTOP_MODULATE2X,         D3DTOP_MODULATE4X,
                             D3DTOP_ADD,               D3DTOP_ADDSIGNED,          D3DTOP_SUBTRACT,
                             D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_BLENDTEXTUREALPHA,  D3DTOP_BLENDFACTORALPHA,
                             D3DTOP_BLENDCURRENTALPHA, D3DTOP_DOTPRODUCT3};

FixedFunctionInputs Inputs(D3DTEXTUREOP op, int stages, bool lighting, bool rhw) {
    FixedFunctionInputs in = DefaultInputs();
    in.layout.preTransformed = rhw;
    in.layout.hasNormal = !rhw;
    in.layout.hasDiffuse = true;
    in.layout.hasSpecular = true;
    in.layout.texCoordCount = 2;
    in.renderStates[D3DRS_LIGHTING] = lighting ? TRUE : FALSE;
    in.renderStates[D3DRS_SPECULARENABLE] = lighting ? TRUE : FALSE;
    in.lights[0] = {true, D3DLIGHT_DIRECTIONAL};
    in.lights[3] = {true, D3DLIGHT_POINT};
    in.lights[5] = {true, D3DLIGHT_SPOT};
    const DWORD args[] = {D3DTA_TEXTURE, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_SPECULAR | D3DTA_ALPHAREPLICATE};
    for (int s = 0; s < stages; ++s) {
        auto& ts = in.stageStates[s];
        ts[D3DTSS_COLOROP] = op;
        ts[D3DTSS_ALPHAOP] = op;
        ts[D3DTSS_COLORARG1] = args[s];
        ts[D3DTSS_COLORARG2] = s == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG1] = args[(s + 1) % 3];
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(s % 2);
        in.textures[s] = s == 2 ? StageTexture::Cube : StageTexture::Tex2D;
    }
    return in;
}

TEST(FixedGenerate, OpsAreExactlyTheCapsClaim) {
    DWORD bits = 0;
    for (D3DTEXTUREOP op : kOps) bits |= 1u << (op - 1);
    EXPECT_EQ(bits, ossiant::d3d9::kFixedFunctionTextureOps);
}

TEST(FixedGenerate, EveryOpCompilesAndLinksAcrossStagesLightingAndRhw) {
    ossiant::d3d9::gl::GlContext context;
    ASSERT_EQ(context.Create(), S_OK) << context.LastError();
    FixedProgramCache cache;
    for (D3DTEXTUREOP op : kOps) {
        for (int stages = 1; stages <= 3; ++stages) {
            for (bool lighting : {false, true}) {
                for (bool rhw : {false, true}) {
                    FixedFunctionInputs in = Inputs(op, stages, lighting, rhw);
                    if (stages == 3) {
                        // Also fog and alpha test in the matrix.
                        in.renderStates[D3DRS_FOGENABLE] = TRUE;
                        in.renderStates[D3DRS_FOGVERTEXMODE] = D3DFOG_EXP2;
                        in.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
                        in.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_GREATEREQUAL;
                    }
                    const FixedFunctionKey key = MakeKey(in);
                    EXPECT_EQ(key.stageCount, op == D3DTOP_DISABLE ? 0 : stages);
                    GLuint program = 0;
                    EXPECT_EQ(cache.Get(key, program), S_OK)
                        << "op " << op << " stages " << stages << " lighting " << lighting << " rhw " << rhw << "\n"
                        << cache.LastError();
                    EXPECT_NE(program, 0u);
                }
            }
        }
    }
    // DISABLE: one stage-less key for 1 and 2 stages, another with fog and
    // alpha test for 3; each with lighting x rhw.
    EXPECT_EQ(cache.Size(), (std::size(kOps) - 1) * 3 * 4 + 8);
    GLuint again = 0, first = 0;
    ASSERT_EQ(cache.Get(MakeKey(Inputs(D3DTOP_ADD, 2, true, false)), first), S_OK);
    const size_t size = cache.Size();
    ASSERT_EQ(cache.Get(MakeKey(Inputs(D3DTOP_ADD, 2, true, false)), again), S_OK);
    EXPECT_EQ(again, first);
    EXPECT_EQ(cache.Size(), size);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

std::set<std::string> DeclaredUniforms(const std::string& source) {
    std::set<std::string> names;
    const std::regex declaration(R"(uniform \w+ (\w+))");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

TEST(FixedGenerate, UniformListMatchesTheDeclarations) {
    for (bool lighting : {false, true}) {
        for (bool rhw : {false, true}) {
            for (DWORD fogTable : {D3DFOG_NONE, D3DFOG_LINEAR}) {
                FixedFunctionInputs in = Inputs(D3DTOP_MODULATE, 2, lighting, rhw);
                in.renderStates[D3DRS_FOGENABLE] = TRUE;
                in.renderStates[D3DRS_FOGTABLEMODE] = fogTable;
                in.renderStates[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
                in.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
                FixedFunctionProgram program;
                ASSERT_EQ(GenerateFixedFunction(MakeKey(in), program), S_OK);
                std::set<std::string> declared = DeclaredUniforms(program.vertexSource);
                declared.merge(DeclaredUniforms(program.fragmentSource));
                const std::set<std::string> listed(program.uniforms.begin(), program.uniforms.end());
                EXPECT_EQ(listed, declared) << "lighting " << lighting << " rhw " << rhw << " table " << fogTable;
                EXPECT_EQ(listed.count("ossiant_posFixup"), 1u);
                EXPECT_EQ(listed.count("ossiant_viewport"), rhw ? 1u : 0u);
                EXPECT_EQ(listed.count("ossiant_lightDiffuse"), lighting && !rhw ? 1u : 0u);
            }
        }
    }
}

TEST(FixedGenerate, RefusesStateOutsideWhatTheCapsClaim) {
    struct Case {
        const char* name;
        void (*apply)(FixedFunctionInputs&);
    };
    const Case cases[] = {
        {"ADDSMOOTH", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_COLOROP] = D3DTOP_ADDSMOOTH; }},
        {"LERP alpha", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_ALPHAOP] = D3DTOP_LERP; }},
        {"BUMPENVMAP", [](FixedFunctionInputs& in) { in.stageStates[1][D3DTSS_COLOROP] = D3DTOP_BUMPENVMAP; }},
        {"TEMP argument", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_COLORARG1] = D3DTA_TEMP; }},
        {"CONSTANT argument", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_ALPHAARG2] = D3DTA_CONSTANT; }},
        {"unknown modifier", [](FixedFunctionInputs& in) { in.stageStates[0][D3DTSS_COLORARG2] = 0x40; }},
        {"unknown light type",
         [](FixedFunctionInputs& in) {
             in.lights[1].enabled = true;
             in.lights[1].type = static_cast<D3DLIGHTTYPE>(9);
         }},
        {"unknown alpha function",
         [](FixedFunctionInputs& in) {
             in.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
             in.renderStates[D3DRS_ALPHAFUNC] = 0;
         }},
        {"unknown fog mode",
         [](FixedFunctionInputs& in) {
             in.renderStates[D3DRS_FOGENABLE] = TRUE;
             in.renderStates[D3DRS_FOGTABLEMODE] = 7;
         }},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = Inputs(D3DTOP_MODULATE, 2, true, false);
        c.apply(in);
        FixedFunctionProgram program;
        program.vertexSource = "untouched";
        EXPECT_EQ(GenerateFixedFunction(MakeKey(in), program), E_NOTIMPL) << c.name;
        EXPECT_EQ(program.vertexSource, "untouched") << c.name;
    }
}

}  // namespace
