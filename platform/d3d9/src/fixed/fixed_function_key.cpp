#include "fixed/fixed_function_key.h"

namespace ossiant::d3d9::fixed {

FixedFunctionInputs DefaultInputs() {
    FixedFunctionInputs in;
    auto& rs = in.renderStates;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
    rs[D3DRS_FOGVERTEXMODE] = D3DFOG_NONE;
    for (int s = 0; s < kMaxStages; ++s) {
        auto& ts = in.stageStates[s];
        ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(s);
    }
    return in;
}

namespace {

// A material colour taken from a vertex colour the stream lacks comes from
// the material, as Direct3D documents; COLORVERTEX off means the same.
uint8_t MaterialSource(DWORD source, bool colorVertex, const VertexLayout& layout) {
    if (!colorVertex) return D3DMCS_MATERIAL;
    if (source == D3DMCS_COLOR1 && layout.hasDiffuse) return D3DMCS_COLOR1;
    if (source == D3DMCS_COLOR2 && layout.hasSpecular) return D3DMCS_COLOR2;
    return D3DMCS_MATERIAL;
}

uint8_t Byte(DWORD value) { return static_cast<uint8_t>(value > 255 ? 255 : value); }

}  // namespace

FixedFunctionKey MakeKey(const FixedFunctionInputs& in) {
    const auto& rs = in.renderStates;
    const VertexLayout& layout = in.layout;
    FixedFunctionKey key;
    key.preTransformed = layout.preTransformed;
    key.hasNormal = layout.hasNormal && !layout.preTransformed;
    key.hasDiffuse = layout.hasDiffuse;
    key.hasSpecular = layout.hasSpecular;
    key.specularEnable = rs[D3DRS_SPECULARENABLE] != FALSE;
    // Screen-space vertices are never lit.
    key.lighting = rs[D3DRS_LIGHTING] != FALSE && !layout.preTransformed;
    if (key.lighting) {
        key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != FALSE;
        key.localViewer = rs[D3DRS_LOCALVIEWER] != FALSE;
        for (int i = 0; i < kMaxLights; ++i) {
            if (in.lights[i].enabled) key.lightTypes[i] = Byte(in.lights[i].type);
        }
        const bool colorVertex = rs[D3DRS_COLORVERTEX] != FALSE;
        key.diffuseSource = MaterialSource(rs[D3DRS_DIFFUSEMATERIALSOURCE], colorVertex, layout);
        key.specularSource = MaterialSource(rs[D3DRS_SPECULARMATERIALSOURCE], colorVertex, layout);
        key.ambientSource = MaterialSource(rs[D3DRS_AMBIENTMATERIALSOURCE], colorVertex, layout);
        key.emissiveSource = MaterialSource(rs[D3DRS_EMISSIVEMATERIALSOURCE], colorVertex, layout);
    }
    key.fog = rs[D3DRS_FOGENABLE] != FALSE;
    if (key.fog) {
        key.fogTableMode = Byte(rs[D3DRS_FOGTABLEMODE]);
        key.fogVertexMode = key.fogTableMode == D3DFOG_NONE ? Byte(rs[D3DRS_FOGVERTEXMODE]) : 0;
        key.rangeFog = key.fogTableMode == D3DFOG_NONE && rs[D3DRS_RANGEFOGENABLE] != FALSE;
    }
    for (int s = 0; s < kMaxStages; ++s) {
        const auto& ts = in.stageStates[s];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        // A stage with no texture whose first colour argument is the texture
        // is switched off, with every stage after it, as Direct3D's reference
        // rasteriser does: untextured geometry keeps its vertex colour and
        // alpha under the default stage states.
        if (in.textures[s] == StageTexture::None && (ts[D3DTSS_COLORARG1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE)
            break;
        StageKey& st = key.stages[s];
        st.colorOp = Byte(ts[D3DTSS_COLOROP]);
        st.colorArg1 = Byte(ts[D3DTSS_COLORARG1]);
        st.colorArg2 = Byte(ts[D3DTSS_COLORARG2]);
        st.alphaOp = Byte(ts[D3DTSS_ALPHAOP]);
        st.alphaArg1 = Byte(ts[D3DTSS_ALPHAARG1]);
        st.alphaArg2 = Byte(ts[D3DTSS_ALPHAARG2]);
        st.texture = in.textures[s];
        const DWORD set = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFFu;
        st.texCoordSet = Byte(set);
        st.texCoordSize = set < layout.texCoordCount ? layout.texCoordSize[set] : 0;
        key.stageCount = static_cast<uint8_t>(s + 1);
    }
    key.alphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE;
    if (key.alphaTest) key.alphaFunc = Byte(rs[D3DRS_ALPHAFUNC]);
    key.flatShade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    return key;
}

size_t FixedFunctionKeyHash::operator()(const FixedFunctionKey& key) const noexcept {
    // FNV-1a over the fields (not the raw bytes: padding is not zeroed).
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(key.preTransformed | key.hasNormal << 1 | key.hasDiffuse << 2 | key.hasSpecular << 3 | key.lighting << 4 |
        key.specularEnable << 5 | key.normalizeNormals << 6 | key.localViewer << 7 | key.fog << 8 |
        key.rangeFog << 9 | key.alphaTest << 10 | key.flatShade << 11);
    for (uint8_t t : key.lightTypes) mix(t);
    mix(key.diffuseSource | key.specularSource << 8 | key.ambientSource << 16 |
        static_cast<uint32_t>(key.emissiveSource) << 24);
    mix(key.fogTableMode | key.fogVertexMode << 8 | key.stageCount << 16 | static_cast<uint32_t>(key.alphaFunc) << 24);
    for (int s = 0; s < key.stageCount; ++s) {
        const StageKey& st = key.stages[s];
        mix(st.colorOp | st.colorArg1 << 8 | st.colorArg2 << 16 | static_cast<uint32_t>(st.alphaOp) << 24);
        mix(st.alphaArg1 | st.alphaArg2 << 8 | st.texCoordSet << 16 | static_cast<uint32_t>(st.texCoordSize) << 24);
        mix(static_cast<uint32_t>(st.texture));
    }
    return static_cast<size_t>(h);
}

}  // namespace ossiant::d3d9::fixed
