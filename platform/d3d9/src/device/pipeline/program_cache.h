// Linked GL programs for each pairing of a vertex side (a vertex shader
// object or the fixed-function vertex program) and a pixel side (a pixel
// shader object or the fixed-function fragment program), with the uniform
// locations the pipeline uploads to. Programs of destroyed shader objects
// are dropped through a shared graveyard of their ids.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "device/shader_objects.h"
#include "fixed/fixed_function_key.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::pipeline {

struct ProgramKey {
    uint64_t vertexShader = 0;  // ShaderData::Id(), 0 for fixed function
    uint64_t pixelShader = 0;
    // The fixed-function state of whichever side is fixed; the fields of a
    // side a shader replaces are left at their defaults.
    fixed::FixedFunctionKey fixed;
    // ps 1.x texture kinds, three bits per stage; 0 when all are 2D.
    uint32_t ps1xTypes = 0;
    // Alpha test appended to a pixel shader: D3DCMP_*, 0 for none.
    uint8_t shaderAlphaFunc = 0;
    // D3DSHADE_FLAT: colours are not interpolated.
    bool flat = false;

    bool operator==(const ProgramKey&) const = default;
};

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& key) const noexcept;
};

inline constexpr int kMaxShaderAttributes = 16;

struct LinkedProgram {
    GLuint program = 0;
    bool fixedVertex = true;
    bool fixedPixel = true;
    // Fixed-function uniforms (-1 when the program has none).
    GLint posFixup = -1, viewport = -1, world = -1, view = -1, projection = -1;
    GLint textureFactor = -1, ambient = -1, fogColor = -1, fogParams = -1, alphaRef = -1;
    GLint matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
    GLint lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1, lightDirection = -1,
          lightAtten = -1, lightSpot = -1;
    // Shader constant files and the registers each program reads.
    GLint vsC = -1, vsI = -1, vsB = -1, psC = -1, psI = -1, psB = -1;
    uint32_t vsCCount = 0, vsICount = 0, vsBCount = 0, psCCount = 0, psICount = 0, psBCount = 0;
    // Vertex shader inputs by usage and index.
    std::array<shader::AttributeBinding, kMaxShaderAttributes> attributes{};
    int attributeCount = 0;
};

class ProgramCache {
public:
    ProgramCache() : graveyard_(std::make_shared<ShaderGraveyard>()) {}
    ~ProgramCache() = default;  // Clear() or Abandon() first
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // The program for `key`; `vs` / `ps` are the objects the key names
    // (null for a fixed side). Building a program leaves it in use (the
    // caller's record of the bound program is then stale). E_NOTIMPL for fixed-function state the
    // generator does not emulate or a ps 1.x variant the translator cannot
    // make; E_FAIL when GL refuses the code (LastError()); E_OUTOFMEMORY.
    HRESULT Get(const ProgramKey& key, VertexShaderObject* vs, PixelShaderObject* ps, const LinkedProgram*& out);

    // Deletes the programs of shader objects destroyed since the last
    // call; true when any went (pointers from Get may then be stale).
    bool DropDead();
    bool HasDead() const { return !graveyard_->ids.empty(); }

    void Clear();
    void Abandon();
    size_t Size() const { return programs_.size(); }
    const std::string& LastError() const { return lastError_; }

private:
    HRESULT Build(const ProgramKey& key, VertexShaderObject* vs, PixelShaderObject* ps, LinkedProgram& out);

    std::shared_ptr<ShaderGraveyard> graveyard_;
    std::unordered_map<ProgramKey, std::unique_ptr<LinkedProgram>, ProgramKeyHash> programs_;
    std::string lastError_;
};

// The fixed-function key with the fields of the side a shader replaces
// reset, and for a pixel shader fed by the fixed vertex program, every
// texture coordinate register passed through: register n carries set
// `sets[n]` with `sizes[n]` components (0: absent).
fixed::FixedFunctionKey ReduceFixedKey(const fixed::FixedFunctionKey& full, bool vertexShader, bool pixelShader,
                                       const std::array<uint8_t, 8>& sets, const std::array<uint8_t, 8>& sizes);

}  // namespace ossiant::d3d9::pipeline
