/*
 * Drives the measured passes. Each pass flips between set 0 and set 1, applies the twelve-entry
 * render state table and the other chosen switches for the new set, then draws the scene once. The
 * returned set lets the next call carry on the alternation.
 */
#include "pass_loop.h"

#include "scene/profiler_scene.h"

namespace togglon {
namespace {

// One float4 of ones, written to c0 each time the vertex shader is switched.
constexpr float kConstantAfterSwitch[4] = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

const SwitchedRenderState kSwitchedRenderStates[12] = {
    {D3DRS_LIGHTING, {TRUE, FALSE}},
    {D3DRS_DITHERENABLE, {TRUE, FALSE}},
    {D3DRS_ZENABLE, {D3DZB_TRUE, D3DZB_FALSE}},
    {D3DRS_ZWRITEENABLE, {TRUE, FALSE}},
    {D3DRS_CLIPPING, {TRUE, FALSE}},
    {D3DRS_FOGENABLE, {TRUE, FALSE}},
    {D3DRS_ALPHABLENDENABLE, {TRUE, FALSE}},
    {D3DRS_ALPHATESTENABLE, {TRUE, FALSE}},
    {D3DRS_SRCBLEND, {D3DBLEND_ONE, D3DBLEND_ZERO}},
    {D3DRS_DESTBLEND, {D3DBLEND_ONE, D3DBLEND_SRCCOLOR}},
    {D3DRS_FILLMODE, {D3DFILL_SOLID, D3DFILL_WIREFRAME}},
    {D3DRS_CULLMODE, {D3DCULL_CCW, D3DCULL_CW}},
};

int32_t RunPasses(IDirect3DDevice9* device, const StateSets& sets, const PassSwitches& switches, int32_t passes,
                  int32_t activeSet) {
    for (int32_t pass = 0; pass < passes; ++pass) {
        // The flip comes before switching. From activeSet 0, three passes use sets 1, 0, 1 and
        // return 1; zero passes return activeSet unchanged.
        activeSet = 1 - activeSet;
        if (switches.renderStates) {
            for (const SwitchedRenderState& s : kSwitchedRenderStates) device->SetRenderState(s.state, s.values[activeSet]);
        }
        if (switches.vertexShaders) {
            device->SetVertexDeclaration(sets.vertexDeclarations[activeSet]);
            device->SetVertexShader(sets.vertexShaders[activeSet]);
            device->SetVertexShaderConstantF(0, kConstantAfterSwitch, 1);
            // c12 to c15 are rewritten after each shader switch, so every shader gets the same
            // transform.
            device->SetVertexShaderConstantF(12, sets.worldViewProjectionT, 4);
        }
        if (switches.pixelShaders) device->SetPixelShader(sets.pixelShaders[activeSet]);
        if (switches.textures) device->SetTexture(0, sets.textures[activeSet]);
        if (switches.vertexBuffers) {
            device->SetStreamSource(0, sets.vertexBuffers[activeSet], 0, kProfilerVertexStride);
            device->SetFVF(kProfilerVertexFvf);
        }
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, sets.triangleCount);
    }
    return activeSet;
}

}  // namespace togglon
