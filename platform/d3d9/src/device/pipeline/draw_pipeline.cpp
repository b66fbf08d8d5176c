/*
 * Turns the state tracker's recorded Direct3D 9 state into GL calls just before each draw. Create
 * sets up sampler objects, vertex arrays and the Direct3D default state once a context is current.
 * PrepareDraw then takes the tracker's dirty record and applies changed render, viewport and
 * scissor state. It also chooses the vertex input, picks or links a program keyed by shaders and
 * fixed-function state, binds textures, uploads uniforms, and binds arrays and indices. The `gl_`
 * cache skips repeated binds, and `forceAll_` makes the next PrepareDraw resend everything.
 * Destroy releases GL objects and unbinds, while Abandon drops them without those unbind calls.
 */
#include "device/pipeline/draw_pipeline.h"

#include <algorithm>
#include <memory>
#include <new>

#include "device/pipeline/render_state_apply.h"
#include "device/pipeline/uniform_upload.h"
#include "device/shader_objects.h"
#include "device/texture_objects.h"
#include "device/vertex_declaration_object.h"
#include "state/state_defaults.h"

namespace ossiant::d3d9 {

namespace {

TextureResource* Texture(const state::DeviceState& s, int slot) {
    return static_cast<TextureResource*>(s.textures[static_cast<size_t>(slot)]);
}

// Cube and volume map to their own kinds. Every other texture kind counts as 2D.
fixed::StageTexture StageKind(const TextureResource* texture) {
    if (texture == nullptr) return fixed::StageTexture::None;
    switch (texture->Storage().Desc().kind) {
        case TextureKind::Cube: return fixed::StageTexture::Cube;
        case TextureKind::Volume: return fixed::StageTexture::Volume;
        default: return fixed::StageTexture::Tex2D;
    }
}

// GL texture unit of a sampler slot: pixel sampler n on unit n, vertex
// sampler n on unit 16 + n (where translated vs_3_0 programs look).
int UnitOf(int slot) { return slot; }

// Render states that change the generated code (the program key).
std::bitset<state::kRenderStateCount> KeyStates() {
    // This is computed once, through the function-local static in PrepareDraw.
    std::bitset<state::kRenderStateCount> m;
    for (D3DRENDERSTATETYPE rs :
         {D3DRS_SHADEMODE, D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC, D3DRS_LIGHTING, D3DRS_COLORVERTEX,
          D3DRS_LOCALVIEWER, D3DRS_NORMALIZENORMALS, D3DRS_SPECULARENABLE, D3DRS_DIFFUSEMATERIALSOURCE,
          D3DRS_SPECULARMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_FOGENABLE,
          D3DRS_FOGTABLEMODE, D3DRS_FOGVERTEXMODE, D3DRS_RANGEFOGENABLE})
        m.set(static_cast<size_t>(rs));
    return m;
}

// Render states that travel as uniforms rather than GL state.
bool ColorStateChanged(const std::bitset<state::kRenderStateCount>& dirty) {
    // These are the states behind the kFixedColors uniform group in PrepareDraw.
    return dirty.test(D3DRS_TEXTUREFACTOR) || dirty.test(D3DRS_AMBIENT) || dirty.test(D3DRS_FOGCOLOR) ||
           dirty.test(D3DRS_FOGSTART) || dirty.test(D3DRS_FOGEND) || dirty.test(D3DRS_FOGDENSITY) ||
           dirty.test(D3DRS_ALPHAREF);
}

}  // namespace

HRESULT DrawPipeline::Create(const gl::GlLimits& limits) {
    // A second Create without Destroy or Abandon fails.
    if (created_) return E_FAIL;
    // The allocation is non-throwing so that a failure comes back as E_OUTOFMEMORY. The defaults
    // are only needed while Create runs.
    std::unique_ptr<state::DeviceState> defaults(new (std::nothrow) state::DeviceState());
    if (defaults == nullptr) return E_OUTOFMEMORY;
    // If GL reports 8 combined units, 8 units are used. A report of 0 falls back to 16. Either way
    // the result is capped at kSamplerCount.
    unitCount_ = std::min(limits.maxCombinedTextureUnits > 0 ? limits.maxCombinedTextureUnits : 16,
                          state::kSamplerCount);
    // Mirror-once addressing is available on GL 4.4 and later, or through either extension.
    const bool mirrorOnce = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge") ||
                            epoxy_has_gl_extension("GL_EXT_texture_mirror_clamp_to_edge");
    // Without anisotropic filtering the sampler maximum is 1.0.
    samplers_.Create(limits.anisotropy ? limits.maxAnisotropy : 1.0f, mirrorOnce);
    arrays_.Create();
    // Direct3D's flat shading takes the first vertex's colour.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Culling names faces against GL's counter-clockwise front (see
    // ApplyRenderStates).
    glFrontFace(GL_CCW);
    created_ = true;
    // This sets `forceAll_`, so the first PrepareDraw sends every piece of state, not just the
    // dirty ones.
    InvalidateGlState();
    // Direct3D 9's initial state, sent now so GL holds it before any draw.
    state::ResetToDefaults(*defaults, state::DefaultsParams{});
    pipeline::ApplyRenderStates(*defaults, depthBits_, gl_);
    for (int slot = 0; slot < unitCount_; ++slot) {
        // Apply returns the number of GL calls it made, which feeds the `otherCalls_` counter.
        otherCalls_ += static_cast<uint64_t>(samplers_.Apply(slot, defaults->samplerStates[static_cast<size_t>(slot)]));
        gl_.BindSampler(UnitOf(slot), samplers_.Name(slot));
    }
    return S_OK;
}

void DrawPipeline::Destroy() {
    if (!created_) return;
    programs_.Clear();
    samplers_.Destroy();
    arrays_.Destroy();
    glBindVertexArray(0);
    glUseProgram(0);
    program_ = nullptr;
    // Stored textures may outlive nothing once the pipeline is gone, so the list of raised base
    // levels is emptied.
    raisedBase_.clear();
    created_ = false;
}

void DrawPipeline::Abandon() {
    programs_.Abandon();
    samplers_.Abandon();
    arrays_.Abandon();
    program_ = nullptr;
    raisedBase_.clear();
    created_ = false;
}

void DrawPipeline::InvalidateGlState() {
    // After this neither the binding cache nor the vertex arrays trust what GL holds. The next
    // PrepareDraw forces a full resend.
    gl_.Invalidate();
    arrays_.Invalidate();
    forceAll_ = true;
}

bool DrawPipeline::PrimitiveToGl(D3DPRIMITIVETYPE type, UINT count, GLenum& mode, GLsizei& vertexCount) {
    switch (type) {
        case D3DPT_POINTLIST: mode = GL_POINTS; vertexCount = static_cast<GLsizei>(count); return true;
        case D3DPT_LINELIST: mode = GL_LINES; vertexCount = static_cast<GLsizei>(count * 2); return true;
        case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; vertexCount = static_cast<GLsizei>(count + 1); return true;
        // The count is in primitives. 10 triangles in a list take 30 vertices, a 10-triangle strip
        // or fan takes 12, and a 10-line strip takes 11. Unknown types answer false.
        case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; vertexCount = static_cast<GLsizei>(count * 3); return true;
        case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; vertexCount = static_cast<GLsizei>(count + 2); return true;
        case D3DPT_TRIANGLEFAN: mode = GL_TRIANGLE_FAN; vertexCount = static_cast<GLsizei>(count + 2); return true;
        default: return false;
    }
}

HRESULT DrawPipeline::SelectInput(const state::DeviceState& s, uint32_t flags, bool force) {
    // Reselection is skipped only when an input is already chosen and neither the FVF nor the
    // declaration changed.
    if (!force && input_ != nullptr && (flags & (state::kDirtyFvf | state::kDirtyVertexDeclaration)) == 0)
        return S_OK;
    // The serial changes on every reselection, and `arrays_` is given it, so a new input is
    // noticed even if it has the same address.
    ++inputSerial_;
    input_ = nullptr;
    // A bound declaration wins over the FVF. With neither, `input_` stays null and the draw fails,
    // so the next call reselects.
    if (s.vertexDeclaration != nullptr) {
        input_ = &static_cast<VertexDeclarationObject*>(s.vertexDeclaration)->Input();
    } else if (s.fvf != 0) {
        if (FAILED(InputFromFvf(s.fvf, fvfInput_))) return D3DERR_INVALIDCALL;
        input_ = &fvfInput_;
    }
    return input_ != nullptr ? S_OK : D3DERR_INVALIDCALL;
}

void DrawPipeline::CollectLights(const state::DeviceState& s) {
    // Enabled lights fill the slots in the map's order until the slots run out. With 8 slots and
    // lights 0, 3 and 5 enabled, slots 0 to 2 take them and slots 3 to 7 are cleared for the key.
    lights_.fill(nullptr);
    size_t n = 0;
    for (const auto& [index, entry] : s.lights) {
        if (!entry.enabled) continue;
        if (n == lights_.size()) break;
        lights_[n] = &entry.light;
        fixedInputs_.lights[n] = {true, entry.light.Type};
        ++n;
    }
    for (; n < lights_.size(); ++n) fixedInputs_.lights[n] = {};
}

HRESULT DrawPipeline::SelectProgram(const state::DeviceState& s, bool& changed) {
    changed = false;
    fixedInputs_.renderStates = s.renderStates;
    fixedInputs_.stageStates = s.stageStates;
    for (int stage = 0; stage < fixed::kMaxStages; ++stage)
        fixedInputs_.textures[static_cast<size_t>(stage)] = StageKind(Texture(s, stage));
    fixedInputs_.layout = input_->layout;

    // Screen-space vertices always take the fixed vertex program, even with
    // a vertex shader bound (the overlay font draws that way).
    auto* vs = input_->preTransformed ? nullptr : static_cast<VertexShaderObject*>(s.vertexShader);
    auto* ps = static_cast<PixelShaderObject*>(s.pixelShader);
    pipeline::ProgramKey key;
    key.vertexShader = vs != nullptr ? vs->Id() : 0;
    key.pixelShader = ps != nullptr ? ps->Id() : 0;
    key.flat = s.renderStates[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    // The fixed-function key is built only when at least one stage has no shader. With both
    // shaders bound it stays default.
    if (vs == nullptr || ps == nullptr) {
        std::array<uint8_t, 8> sets{}, sizes{};
        for (int n = 0; n < 8; ++n) {
            // The low 16 bits of TEXCOORDINDEX name the coordinate set. For a value of 0x00010002,
            // set 2 is used, and its size comes from the layout only if the layout has at least 3
            // sets; otherwise it is 0.
            const DWORD set = s.stageStates[static_cast<size_t>(n)][D3DTSS_TEXCOORDINDEX] & 0xFFFFu;
            sets[static_cast<size_t>(n)] = static_cast<uint8_t>(set & 7u);
            const auto& layout = input_->layout;
            sizes[static_cast<size_t>(n)] = set < layout.texCoordCount ? layout.texCoordSize[set] : 0;
        }
        key.fixed = pipeline::ReduceFixedKey(fixed::MakeKey(fixedInputs_), vs != nullptr, ps != nullptr, sets, sizes);
    }
    if (ps != nullptr) {
        const DWORD func = s.renderStates[D3DRS_ALPHAFUNC];
        if (s.renderStates[D3DRS_ALPHATESTENABLE] != 0 && func != D3DCMP_ALWAYS)
            key.shaderAlphaFunc = static_cast<uint8_t>(func > 255 ? 255 : func);
        if (ps->Parsed().major < 2) {
            for (int n = 0; n < 8; ++n) {
                const fixed::StageTexture kind = fixedInputs_.textures[static_cast<size_t>(n)];
                uint32_t code = 0;
                if (kind == fixed::StageTexture::Cube) code = static_cast<uint32_t>(shader::TextureType::Cube);
                if (kind == fixed::StageTexture::Volume) code = static_cast<uint32_t>(shader::TextureType::Volume);
                // Each stage gets 3 bits, stage n at bits 3n to 3n+2, so 8 stages fill 24 bits. A
                // cube texture on stage 2 is shifted by 6.
                key.ps1xTypes |= code << (3 * n);
            }
        }
    }
    // An equal key keeps the current program without touching the cache.
    if (program_ != nullptr && key == key_) return S_OK;
    const pipeline::LinkedProgram* linked = nullptr;
    const size_t before = programs_.Size();
    const HRESULT hr = programs_.Get(key, vs, ps, linked);
    // When the cache grew (a new link) or the lookup failed, `gl_`'s record of the current program
    // is dropped, so the next UseProgram is not skipped.
    if (programs_.Size() != before || FAILED(hr)) gl_.ForgetProgram();
    if (FAILED(hr)) return hr;
    // `changed` is true only when a different linked program results, which triggers full uniform
    // and constant uploads.
    changed = linked != program_;
    program_ = linked;
    key_ = key;
    return S_OK;
}

void DrawPipeline::BindTextures(const state::DeviceState& s, const std::bitset<state::kSamplerCount>& dirty,
                                bool force) {
    for (int slot = 0; slot < unitCount_; ++slot) {
        // Without force, only slots whose texture changed are rebound.
        if (!force && !dirty.test(static_cast<size_t>(slot))) continue;
        const TextureResource* texture = Texture(s, slot);
        // An empty slot binds name 0 on the 2D target.
        if (texture == nullptr)
            gl_.BindTexture(UnitOf(slot), GL_TEXTURE_2D, 0);
        else
            gl_.BindTexture(UnitOf(slot), texture->Storage().GlTarget(), texture->Storage().GlName(), true);
        // Sampler objects are rebound only on a forced pass. Otherwise they stay bound from
        // Create.
        if (force) gl_.BindSampler(UnitOf(slot), samplers_.Name(slot));
        ApplyBaseLevel(s, slot);
    }
}

// Direct3D's MAXMIPLEVEL names the most detailed level sampled. With
// mipmapping the sampler's minimum LOD does it; without, GL samples the
// base level, so the texture's base level moves instead.
void DrawPipeline::ApplyBaseLevel(const state::DeviceState& s, int slot) {
    const TextureResource* texture = Texture(s, slot);
    if (texture == nullptr) return;
    const auto& states = s.samplerStates[static_cast<size_t>(slot)];
    GLint want = 0;
    // A level is raised only with mipmapping off and a limit above 0. It is clamped to the last
    // level: with 5 levels, a MAXMIPLEVEL of 7 gives 4 and a MAXMIPLEVEL of 2 gives 2.
    if (states[D3DSAMP_MIPFILTER] == D3DTEXF_NONE && states[D3DSAMP_MAXMIPLEVEL] > 0) {
        const GLint last = static_cast<GLint>(texture->Storage().LevelCount()) - 1;
        want = std::min(static_cast<GLint>(states[D3DSAMP_MAXMIPLEVEL]), std::max(last, 0));
    }
    // `raisedBase_` lists textures whose base level was moved. A later bind with no limit finds
    // them here and sets the level back to 0.
    const auto listed = std::find(raisedBase_.begin(), raisedBase_.end(), texture);
    if (want == 0 && listed == raisedBase_.end()) return;  // the usual case: nothing to do
    const GLenum target = texture->Storage().GlTarget();
    gl_.BindTexture(UnitOf(slot), target, texture->Storage().GlName());
    GLint current = 0;
    // The base level lives on the texture, not the sampler, so it is read back from GL. The
    // counter takes 1 call for the read, or 2 when it is also set.
    glGetTexParameteriv(target, GL_TEXTURE_BASE_LEVEL, &current);
    if (current != want) glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, want);
    otherCalls_ += current != want ? 2 : 1;
    if (want == 0) {
        raisedBase_.erase(listed);
    } else if (listed == raisedBase_.end()) {
        try {
            raisedBase_.push_back(texture);
        } catch (const std::bad_alloc&) {
            // Not listed: a later bind with no limit leaves its base raised.
        }
    }
}

HRESULT DrawPipeline::PrepareDraw(state::StateTracker& tracker, int targetWidth, int targetHeight) {
    (void)targetWidth;
    (void)targetHeight;
    if (!created_) return D3DERR_INVALIDCALL;
    const state::DeviceState& s = tracker.State();
    // Programs are dropped only when the cache reports dead ones. The vertex arrays and the
    // program record are then invalidated, since their GL names may be reused.
    if (programs_.HasDead() && programs_.DropDead()) {
        // Program addresses and GL names may come back for other programs.
        program_ = nullptr;
        arrays_.Invalidate();
        gl_.ForgetProgram();
    }
    // `force` is captured before `forceAll_` is set to true below, so this draw still knows
    // whether it was a forced pass.
    const bool force = forceAll_;
    // Looks at the dirty record before taking from it: most draws change
    // little, and each take is a call into the tracker.
    const state::DirtyState& dirty = tracker.Dirty();
    std::bitset<state::kRenderStateCount> renderDirty;
    if (dirty.renderStates.any()) renderDirty = tracker.TakeDirtyRenderStates();
    const uint32_t flags = dirty.flags != 0 ? tracker.TakeDirtyFlags() : 0u;
    std::bitset<state::kSamplerCount> textureDirty;
    if (dirty.textures.any()) textureDirty = tracker.TakeDirtyTextures();
    const bool transformDirty = dirty.transforms.any();
    if (transformDirty) tracker.TakeDirtyTransforms();
    std::bitset<state::kStreamCount> streamDirty;
    if (dirty.streams.any()) streamDirty = tracker.TakeDirtyStreams();
    pipeline::ConstantChanges constants;
    if (!dirty.vertexConstantsF.Empty()) constants.vertexF = tracker.TakeDirtyVertexConstantsF();
    if (!dirty.pixelConstantsF.Empty()) constants.pixelF = tracker.TakeDirtyPixelConstantsF();
    constants.vertexI = (flags & state::kDirtyVertexConstantsI) != 0;
    constants.vertexB = (flags & state::kDirtyVertexConstantsB) != 0;
    constants.pixelI = (flags & state::kDirtyPixelConstantsI) != 0;
    constants.pixelB = (flags & state::kDirtyPixelConstantsB) != 0;
    bool stageDirty = false;
    for (int stage = 0; stage < state::kStageCount; ++stage) {
        if (dirty.stageStates[static_cast<size_t>(stage)].any()) {
            tracker.TakeDirtyStageStates(stage);
            stageDirty = true;
        }
    }
    std::bitset<state::kSamplerCount> samplerDirty;
    for (int slot = 0; slot < state::kSamplerCount; ++slot) {
        const bool changed = dirty.samplerStates[static_cast<size_t>(slot)].any();
        if (changed) {
            tracker.TakeDirtySamplerStates(slot);
            samplerDirty.set(static_cast<size_t>(slot));
        }
        // Only slots below `unitCount_` reach GL. Dirty bits of higher slots are still taken, so
        // those changes are dropped.
        if ((changed || force) && slot < unitCount_)
            otherCalls_ += static_cast<uint64_t>(samplers_.Apply(slot, s.samplerStates[static_cast<size_t>(slot)]));
    }

    // A failure below leaves dirty state unsent: send everything next time.
    forceAll_ = true;
    if (force || renderDirty.any()) pipeline::ApplyRenderStates(s, depthBits_, gl_);
    if (force || (flags & state::kDirtyViewport)) pipeline::ApplyViewport(s.viewport, gl_);
    if (force || (flags & state::kDirtyScissor)) pipeline::ApplyScissor(s.scissorRect, gl_);
    HRESULT hr = SelectInput(s, flags, force);
    if (FAILED(hr)) return hr;
    if (force || (flags & state::kDirtyLights)) CollectLights(s);

    const uint32_t programFlags = state::kDirtyFvf | state::kDirtyVertexDeclaration | state::kDirtyVertexShader |
                                  state::kDirtyPixelShader | state::kDirtyLights;
    bool programChanged = false;
    // The function-local static is built on first use and shared by every pipeline.
    static const std::bitset<state::kRenderStateCount> kKeyStates = KeyStates();
    // A texture of another kind (2D, cube, volume) changes the code; one of
    // the same kind does not.
    bool textureKindChanged = false;
    // Only stages below fixed::kMaxStages feed the key, so only they are compared.
    for (int stage = 0; stage < fixed::kMaxStages && textureDirty.any(); ++stage) {
        if (textureDirty.test(static_cast<size_t>(stage)) &&
            StageKind(Texture(s, stage)) != fixedInputs_.textures[static_cast<size_t>(stage)])
            textureKindChanged = true;
    }
    if (force || program_ == nullptr || (renderDirty & kKeyStates).any() || stageDirty || textureKindChanged ||
        (flags & programFlags)) {
        hr = SelectProgram(s, programChanged);
        if (FAILED(hr)) {
            // A null program makes the next PrepareDraw reselect, because `program_ == nullptr` is
            // one of the conditions above.
            program_ = nullptr;
            return hr;
        }
    }
    gl_.UseProgram(program_->program);
    if (force || textureDirty.any()) BindTextures(s, textureDirty, force);
    // A slot whose sampler states changed but whose texture did not still needs its base level
    // rechecked. BindTextures already did this for the changed-texture and forced slots.
    for (int slot = 0; samplerDirty.any() && slot < unitCount_; ++slot) {
        if (samplerDirty.test(static_cast<size_t>(slot)) && !textureDirty.test(static_cast<size_t>(slot)) && !force)
            ApplyBaseLevel(s, slot);
    }

    uint32_t groups = 0;
    if (force || programChanged) {
        // A forced pass or a new program sends every fixed-function group. Otherwise only the
        // groups whose inputs changed are sent.
        groups = pipeline::kFixedAll;
    } else {
        if (transformDirty) groups |= pipeline::kFixedMatrices;
        if (flags & state::kDirtyMaterial) groups |= pipeline::kFixedMaterial;
        if (flags & state::kDirtyLights) groups |= pipeline::kFixedLights;
        if (ColorStateChanged(renderDirty)) groups |= pipeline::kFixedColors;
        if (flags & state::kDirtyViewport) groups |= pipeline::kFixedViewport;
    }
    if (groups & pipeline::kFixedViewport) {
        // Y turned over; half a pixel right and down in Direct3D terms.
        const float w = s.viewport.Width > 0 ? static_cast<float>(s.viewport.Width) : 1.0f;
        const float h = s.viewport.Height > 0 ? static_cast<float>(s.viewport.Height) : 1.0f;
        // For an 800-pixel-wide viewport the third value is 1/800 = 0.00125. A zero size is
        // guarded to 1 so the division stays finite.
        posFixup_ = {1.0f, -1.0f, 1.0f / w, 1.0f / h};
    }
    if (groups != 0) {
        pipeline::UploadFixedUniforms(*program_, s, lights_, posFixup_, groups);
        ++otherCalls_;
    }
    // Shader constants are uploaded only when at least one stage runs a shader. `all` resends
    // every register when the program is new or the pass is forced.
    if (!program_->fixedVertex || !program_->fixedPixel) {
        constants.all = force || programChanged;
        const bool any = constants.all || !constants.vertexF.Empty() || !constants.pixelF.Empty() ||
                         constants.vertexI || constants.vertexB || constants.pixelI || constants.pixelB;
        if (any) {
            pipeline::UploadShaderConstants(*program_, s, constants);
            ++otherCalls_;
        }
    }
    // Stream dirty bits go over as a mask, bit n for stream n. Any failure returns with
    // `forceAll_` still set, as set above.
    hr = arrays_.Apply(*input_, inputSerial_, *program_, s, static_cast<uint32_t>(streamDirty.to_ulong()), gl_);
    if (FAILED(hr)) return hr;
    // The index buffer is rebound on a forced pass or after SetIndices changed it.
    arrays_.BindIndices(s.indices, force || (flags & state::kDirtyIndices) != 0);
    // Only a fully successful pass clears the force. Any earlier return leaves it set, so the next
    // draw resends everything.
    forceAll_ = false;
    return S_OK;
}

}  // namespace ossiant::d3d9
