// ID3DXEffect over a compiled EffectDescription: handles, parameter
// values, technique selection and the Begin / pass / End cycle.
#pragma once

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "d3dx9/effect.h"
#include "effect/effect_description.h"
#include "effect/state_application.h"

namespace ossiant::d3dx9 {

// Makes the effect's shaders on `device` and hands back an effect with one
// reference (it holds one on the device). E_OUTOFMEMORY when memory runs out.
HRESULT CreateEffectObject(IDirect3DDevice9* device, EffectDescription&& description, ID3DXEffect** effect);

// COM-style effect with a reference count. One instance owns the compiled description and the
// per-effect textures and shaders, resolves handles against the description, and tracks the Begin,
// BeginPass, EndPass, End cycle through begun_, inPass_ and activePass_.
class EffectObject final : public ID3DXEffect {
public:
    // The description comes in through an rvalue reference, so the caller should treat its own
    // object as moved-from.
    EffectObject(IDirect3DDevice9* device, EffectDescription&& description);
    void CreateDeviceObjects();

    HRESULT QueryInterface(REFIID riid, void** ppvObj) override;
    // AddRef and Release work on the atomic references_, which starts at 1, so a new object
    // already holds the reference CreateEffectObject hands back.
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) override;
    HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) override;
    HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) override;
    HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) override;
    D3DXHANDLE GetParameter(D3DXHANDLE hParameter, UINT Index) override;
    D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName) override;
    D3DXHANDLE GetParameterBySemantic(D3DXHANDLE hParameter, LPCSTR pSemantic) override;
    D3DXHANDLE GetParameterElement(D3DXHANDLE hParameter, UINT Index) override;
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE hObject, LPCSTR pName) override;
    D3DXHANDLE GetTechnique(UINT Index) override;
    D3DXHANDLE GetTechniqueByName(LPCSTR pName) override;
    D3DXHANDLE GetPass(D3DXHANDLE hTechnique, UINT Index) override;
    D3DXHANDLE GetPassByName(D3DXHANDLE hTechnique, LPCSTR pName) override;

    HRESULT SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) override;
    HRESULT GetValue(D3DXHANDLE hParameter, LPVOID pData, UINT Bytes) override;
    HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) override;
    HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) override;
    HRESULT SetInt(D3DXHANDLE hParameter, INT n) override;
    HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) override;
    HRESULT SetIntArray(D3DXHANDLE hParameter, const INT* pn, UINT Count) override;
    HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) override;
    HRESULT GetFloat(D3DXHANDLE hParameter, FLOAT* pf) override;
    HRESULT SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) override;
    HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) override;
    HRESULT GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) override;
    HRESULT SetVectorArray(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector, UINT Count) override;
    HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override;
    HRESULT GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) override;
    HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix, UINT Count) override;
    HRESULT SetMatrixTranspose(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override;
    HRESULT SetString(D3DXHANDLE hParameter, LPCSTR pString) override;
    HRESULT GetString(D3DXHANDLE hParameter, LPCSTR* ppString) override;
    HRESULT SetTexture(D3DXHANDLE hParameter, LPDIRECT3DBASETEXTURE9 pTexture) override;
    HRESULT GetTexture(D3DXHANDLE hParameter, LPDIRECT3DBASETEXTURE9* ppTexture) override;

    HRESULT SetTechnique(D3DXHANDLE hTechnique) override;
    D3DXHANDLE GetCurrentTechnique() override;
    HRESULT ValidateTechnique(D3DXHANDLE hTechnique) override;
    HRESULT FindNextValidTechnique(D3DXHANDLE hTechnique, D3DXHANDLE* pTechnique) override;
    HRESULT Begin(UINT* pPasses, DWORD Flags) override;
    HRESULT Pass(UINT Pass) override;
    HRESULT BeginPass(UINT Pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;

    HRESULT GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;

private:
    // With the destructor private, outside code can neither delete an effect nor create one on the
    // stack, so its lifetime ends only through members such as Release.
    ~EffectObject() override;

    StateContext Context() const;
    uint32_t FindParameter(D3DXHANDLE handle) const;
    uint32_t FindPath(uint32_t parent, std::string_view path) const;
    uint32_t FindTechnique(D3DXHANDLE handle) const;
    // Reports a pass handle as a technique index and a pass index through the two out-parameters;
    // the bool says whether the handle was found.
    bool FindPass(D3DXHANDLE handle, uint32_t& technique, uint32_t& pass) const;
    uint32_t NumericNode(D3DXHANDLE handle) const;  // kNoIndex unless a numeric parameter
    // A numeric parameter holding values directly (not a struct): the one
    // Set/Get of a single value reads and writes. Null otherwise.
    const ParameterNode* ValueNode(D3DXHANDLE handle) const;
    // Writes node indices into the caller's leaves vector rather than returning a new one.
    void NumericLeaves(uint32_t node, std::vector<uint32_t>& leaves) const;
    bool TechniqueIsValid(uint32_t technique) const;
    bool ShaderUsable(uint32_t shader) const;
    HRESULT ApplyPass(uint32_t pass, bool onlyParameterStates);
    void SetTextureSlot(uint32_t slot, IDirect3DBaseTexture9* texture);

    std::atomic<ULONG> references_{1};
    IDirect3DDevice9* device_;
    EffectDescription description_;
    std::vector<IDirect3DBaseTexture9*> textures_;
    std::vector<IUnknown*> shaders_;
    // std::vector<bool> is bit-packed, so its elements cannot be taken by address the way the
    // entries of shaders_ can.
    std::vector<bool> shaderSupported_;
    // D3DXHANDLE is a const char*, and these maps hash the pointer, not the text, so two equal
    // strings at different addresses are different keys.
    std::unordered_map<const char*, uint32_t> parameterHandles_;
    std::unordered_map<const char*, uint32_t> techniqueHandles_;
    // A pass handle maps to its (technique, pass) index pair, the same two values FindPass
    // reports.
    std::unordered_map<const char*, std::pair<uint32_t, uint32_t>> passHandles_;
    // kNoIndex means no technique has been chosen yet.
    uint32_t currentTechnique_ = kNoIndex;
    // Both flags start false, so a new effect is outside any Begin and any pass.
    bool begun_ = false;
    bool inPass_ = false;
    uint32_t activePass_ = kNoIndex;
    // Keeps the Flags given to Begin so that later calls in the same cycle can read them.
    DWORD beginFlags_ = 0;
    SavedDeviceState saved_;
};

}  // namespace ossiant::d3dx9
