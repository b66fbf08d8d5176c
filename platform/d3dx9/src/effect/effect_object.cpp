#include "effect/effect_object.h"

#include <cstring>
#include <new>

#include "effect/parameter_store.h"
#include "effect/state_tables.h"

namespace ossiant::d3dx9 {
namespace {

constexpr const char* kCreator = "Ossiant D3DX9 effect compiler";

bool VersionSupported(DWORD version, DWORD supported) {
    const DWORD wanted = version & 0xFFFFu;
    const DWORD limit = supported & 0xFFFFu;
    return wanted <= limit;
}

}  // namespace

EffectObject::EffectObject(IDirect3DDevice9* device, EffectDescription&& description)
    : device_(device), description_(std::move(description)) {
    device_->AddRef();
    textures_.assign(description_.objects.size(), nullptr);
    for (uint32_t i = 0; i < description_.nodes.size(); ++i)
        parameterHandles_[description_.nodes[i].handleName.c_str()] = i;
    for (uint32_t t = 0; t < description_.techniques.size(); ++t) {
        TechniqueRecord& technique = description_.techniques[t];
        techniqueHandles_[technique.name.c_str()] = t;
        for (uint32_t p = 0; p < technique.passes.size(); ++p)
            passHandles_[technique.passes[p].handleName.c_str()] = {t, p};
    }
}

void EffectObject::CreateDeviceObjects() {
    D3DCAPS9 caps{};
    device_->GetDeviceCaps(&caps);
    shaders_.assign(description_.shaders.size(), nullptr);
    for (size_t i = 0; i < description_.shaders.size(); ++i) {
        const ShaderProgram& program = description_.shaders[i];
        // Programs the device cannot run stay uncreated: the techniques
        // using them are not valid, and the first valid one is current.
        if (program.pixel) {
            if (!VersionSupported(program.tokens[0], caps.PixelShaderVersion)) continue;
            IDirect3DPixelShader9* shader = nullptr;
            if (SUCCEEDED(device_->CreatePixelShader(program.tokens.data(), &shader))) shaders_[i] = shader;
        } else {
            if (!VersionSupported(program.tokens[0], caps.VertexShaderVersion)) continue;
            IDirect3DVertexShader9* shader = nullptr;
            if (SUCCEEDED(device_->CreateVertexShader(program.tokens.data(), &shader))) shaders_[i] = shader;
        }
    }
    for (uint32_t t = 0; t < description_.techniques.size(); ++t) {
        if (TechniqueIsValid(t)) {
            currentTechnique_ = t;
            break;
        }
    }
    if (currentTechnique_ == kNoIndex && !description_.techniques.empty()) currentTechnique_ = 0;
}

EffectObject::~EffectObject() {
    saved_.Clear();
    for (IDirect3DBaseTexture9* texture : textures_)
        if (texture != nullptr) texture->Release();
    for (IUnknown* shader : shaders_)
        if (shader != nullptr) shader->Release();
    device_->Release();
}

HRESULT EffectObject::QueryInterface(REFIID, void** ppvObj) {
    if (ppvObj != nullptr) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG EffectObject::AddRef() { return ++references_; }

ULONG EffectObject::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

StateContext EffectObject::Context() const {
    return StateContext{description_, description_.words, description_.objects, textures_, shaders_};
}

// ---- Lookup -----------------------------------------------------------------

uint32_t EffectObject::FindPath(uint32_t parent, std::string_view path) const {
    size_t at = 0;
    const auto segment = [&]() {
        const size_t start = at;
        while (at < path.size() && path[at] != '.' && path[at] != '[') ++at;
        return path.substr(start, at - start);
    };
    const std::string_view first = segment();
    uint32_t node = kNoIndex;
    if (parent == kNoIndex) {
        for (uint32_t top : description_.parameters)
            if (description_.nodes[top].name == first) node = top;
    } else {
        for (uint32_t member : description_.nodes[parent].members)
            if (description_.nodes[member].name == first) node = member;
    }
    while (node != kNoIndex && at < path.size()) {
        if (path[at] == '[') {
            size_t close = path.find(']', at);
            if (close == std::string_view::npos || close == at + 1) return kNoIndex;
            uint64_t index = 0;
            for (size_t i = at + 1; i < close; ++i) {
                if (path[i] < '0' || path[i] > '9' || index > 0xFFFFFFFFu) return kNoIndex;
                index = index * 10 + static_cast<uint64_t>(path[i] - '0');
            }
            const std::vector<uint32_t>& elements = description_.nodes[node].elementNodes;
            if (index >= elements.size()) return kNoIndex;
            node = elements[static_cast<size_t>(index)];
            at = close + 1;
        } else {
            ++at;  // '.'
            const std::string_view name = segment();
            uint32_t found = kNoIndex;
            for (uint32_t member : description_.nodes[node].members)
                if (description_.nodes[member].name == name) found = member;
            node = found;
        }
    }
    return node;
}

uint32_t EffectObject::FindParameter(D3DXHANDLE handle) const {
    if (handle == nullptr) return kNoIndex;
    const auto found = parameterHandles_.find(handle);
    if (found != parameterHandles_.end()) return found->second;
    return FindPath(kNoIndex, handle);
}

uint32_t EffectObject::FindTechnique(D3DXHANDLE handle) const {
    if (handle == nullptr) return kNoIndex;
    const auto found = techniqueHandles_.find(handle);
    if (found != techniqueHandles_.end()) return found->second;
    for (uint32_t t = 0; t < description_.techniques.size(); ++t)
        if (!description_.techniques[t].name.empty() && description_.techniques[t].name == handle) return t;
    return kNoIndex;
}

bool EffectObject::FindPass(D3DXHANDLE handle, uint32_t& technique, uint32_t& pass) const {
    if (handle == nullptr) return false;
    const auto found = passHandles_.find(handle);
    if (found == passHandles_.end()) return false;
    technique = found->second.first;
    pass = found->second.second;
    return true;
}

HRESULT EffectObject::GetDesc(D3DXEFFECT_DESC* pDesc) {
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    pDesc->Creator = kCreator;
    pDesc->Parameters = static_cast<UINT>(description_.parameters.size());
    pDesc->Techniques = static_cast<UINT>(description_.techniques.size());
    pDesc->Functions = static_cast<UINT>(description_.functions.size());
    return D3D_OK;
}

HRESULT EffectObject::GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) {
    const uint32_t node = FindParameter(hParameter);
    if (pDesc == nullptr || node == kNoIndex) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    // Array elements answer with their array's name.
    const ParameterNode* named = &n;
    while (named->name.empty() && named->parent != kNoIndex) named = &description_.nodes[named->parent];
    pDesc->Name = named->name.c_str();
    pDesc->Semantic = n.semantic.empty() ? nullptr : n.semantic.c_str();
    pDesc->Class = n.cls;
    pDesc->Type = n.type;
    pDesc->Rows = n.rows;
    pDesc->Columns = n.columns;
    pDesc->Elements = n.elements;
    pDesc->Annotations = static_cast<UINT>(n.annotations.size());
    pDesc->StructMembers = static_cast<UINT>(n.members.size());
    pDesc->Flags = n.flags;
    pDesc->Bytes = IsNumericType(n.type) || n.cls == D3DXPC_STRUCT
                       ? n.wordCount * 4u
                       : n.objectCount * static_cast<UINT>(sizeof(void*));
    return D3D_OK;
}

HRESULT EffectObject::GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) {
    const uint32_t t = FindTechnique(hTechnique);
    if (pDesc == nullptr || t == kNoIndex) return D3DERR_INVALIDCALL;
    const TechniqueRecord& technique = description_.techniques[t];
    pDesc->Name = technique.name.empty() ? nullptr : technique.name.c_str();
    pDesc->Passes = static_cast<UINT>(technique.passes.size());
    pDesc->Annotations = static_cast<UINT>(technique.annotations.size());
    return D3D_OK;
}

HRESULT EffectObject::GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) {
    uint32_t t = 0;
    uint32_t p = 0;
    if (pDesc == nullptr || !FindPass(hPass, t, p)) return D3DERR_INVALIDCALL;
    const PassRecord& pass = description_.techniques[t].passes[p];
    pDesc->Name = pass.name.empty() ? nullptr : pass.name.c_str();
    pDesc->Annotations = static_cast<UINT>(pass.annotations.size());
    pDesc->pVertexShaderFunction = nullptr;
    pDesc->pPixelShaderFunction = nullptr;
    const StateContext context = Context();
    for (const StateAssignment& state : pass.states) {
        if (state.kind != StateKind::VertexShader && state.kind != StateKind::PixelShader) continue;
        uint32_t shader = kNoIndex;
        if (!ResolveShader(context, state, shader) || shader >= description_.shaders.size()) continue;
        const DWORD* tokens = description_.shaders[shader].tokens.data();
        if (state.kind == StateKind::VertexShader)
            pDesc->pVertexShaderFunction = tokens;
        else
            pDesc->pPixelShaderFunction = tokens;
    }
    return D3D_OK;
}

D3DXHANDLE EffectObject::GetParameter(D3DXHANDLE hParameter, UINT Index) {
    if (hParameter == nullptr) {
        if (Index >= description_.parameters.size()) return nullptr;
        return description_.nodes[description_.parameters[Index]].handleName.c_str();
    }
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex) return nullptr;
    const std::vector<uint32_t>& members = description_.nodes[node].members;
    if (Index >= members.size()) return nullptr;
    return description_.nodes[members[Index]].handleName.c_str();
}

D3DXHANDLE EffectObject::GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName) {
    if (pName == nullptr) return nullptr;
    uint32_t parent = kNoIndex;
    if (hParameter != nullptr) {
        parent = FindParameter(hParameter);
        if (parent == kNoIndex) return nullptr;
    }
    const uint32_t node = FindPath(parent, pName);
    return node == kNoIndex ? nullptr : description_.nodes[node].handleName.c_str();
}

D3DXHANDLE EffectObject::GetParameterBySemantic(D3DXHANDLE hParameter, LPCSTR pSemantic) {
    if (pSemantic == nullptr) return nullptr;
    const std::vector<uint32_t>* candidates = &description_.parameters;
    if (hParameter != nullptr) {
        const uint32_t parent = FindParameter(hParameter);
        if (parent == kNoIndex) return nullptr;
        candidates = &description_.nodes[parent].members;
    }
    for (uint32_t node : *candidates) {
        const std::string& semantic = description_.nodes[node].semantic;
        if (!semantic.empty() && EqualsIgnoringCase(semantic, pSemantic))
            return description_.nodes[node].handleName.c_str();
    }
    return nullptr;
}

D3DXHANDLE EffectObject::GetParameterElement(D3DXHANDLE hParameter, UINT Index) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex) return nullptr;
    const std::vector<uint32_t>& elements = description_.nodes[node].elementNodes;
    if (Index >= elements.size()) return nullptr;
    return description_.nodes[elements[Index]].handleName.c_str();
}

D3DXHANDLE EffectObject::GetAnnotationByName(D3DXHANDLE hObject, LPCSTR pName) {
    if (hObject == nullptr || pName == nullptr) return nullptr;
    const std::vector<uint32_t>* annotations = nullptr;
    uint32_t t = 0;
    uint32_t p = 0;
    if (FindPass(hObject, t, p)) {
        annotations = &description_.techniques[t].passes[p].annotations;
    } else if (const auto technique = techniqueHandles_.find(hObject); technique != techniqueHandles_.end()) {
        annotations = &description_.techniques[technique->second].annotations;
    } else if (const uint32_t node = FindParameter(hObject); node != kNoIndex) {
        annotations = &description_.nodes[node].annotations;
    } else if (const uint32_t named = FindTechnique(hObject); named != kNoIndex) {
        annotations = &description_.techniques[named].annotations;
    }
    if (annotations == nullptr) return nullptr;
    for (uint32_t node : *annotations)
        if (description_.nodes[node].name == pName) return description_.nodes[node].handleName.c_str();
    return nullptr;
}

D3DXHANDLE EffectObject::GetTechnique(UINT Index) {
    if (Index >= description_.techniques.size()) return nullptr;
    return description_.techniques[Index].name.c_str();
}

D3DXHANDLE EffectObject::GetTechniqueByName(LPCSTR pName) {
    if (pName == nullptr) return nullptr;
    for (const TechniqueRecord& technique : description_.techniques)
        if (!technique.name.empty() && technique.name == pName) return technique.name.c_str();
    return nullptr;
}

D3DXHANDLE EffectObject::GetPass(D3DXHANDLE hTechnique, UINT Index) {
    const uint32_t t = FindTechnique(hTechnique);
    if (t == kNoIndex || Index >= description_.techniques[t].passes.size()) return nullptr;
    return description_.techniques[t].passes[Index].handleName.c_str();
}

D3DXHANDLE EffectObject::GetPassByName(D3DXHANDLE hTechnique, LPCSTR pName) {
    const uint32_t t = FindTechnique(hTechnique);
    if (t == kNoIndex || pName == nullptr) return nullptr;
    for (const PassRecord& pass : description_.techniques[t].passes)
        if (!pass.name.empty() && pass.name == pName) return pass.handleName.c_str();
    return nullptr;
}

// ---- Values -----------------------------------------------------------------

void EffectObject::NumericLeaves(uint32_t node, std::vector<uint32_t>& leaves) const {
    const ParameterNode& n = description_.nodes[node];
    const std::vector<uint32_t>& children = !n.elementNodes.empty() ? n.elementNodes : n.members;
    if (children.empty()) {
        if (IsNumericType(n.type)) leaves.push_back(node);
        return;
    }
    for (uint32_t child : children) NumericLeaves(child, leaves);
}

uint32_t EffectObject::NumericNode(D3DXHANDLE handle) const {
    const uint32_t node = FindParameter(handle);
    if (node == kNoIndex) return kNoIndex;
    const ParameterNode& n = description_.nodes[node];
    return IsNumericType(n.type) || n.cls == D3DXPC_STRUCT ? node : kNoIndex;
}

const ParameterNode* EffectObject::ValueNode(D3DXHANDLE handle) const {
    const uint32_t node = NumericNode(handle);
    if (node == kNoIndex) return nullptr;
    const ParameterNode& n = description_.nodes[node];
    return n.wordCount == 0 || n.cls == D3DXPC_STRUCT ? nullptr : &n;
}

HRESULT EffectObject::SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex || pData == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (IsNumericType(n.type) || n.cls == D3DXPC_STRUCT) {
        if (Bytes > n.wordCount * 4u || Bytes % 4u != 0) return D3DERR_INVALIDCALL;
        std::vector<uint32_t> leaves;
        NumericLeaves(node, leaves);
        const auto* bytes = static_cast<const uint8_t*>(pData);
        size_t offset = 0;
        for (uint32_t leaf : leaves) {
            const ParameterNode& l = description_.nodes[leaf];
            for (uint32_t i = 0; i < l.wordCount && offset < Bytes; ++i, offset += 4) {
                uint32_t word;
                std::memcpy(&word, bytes + offset, 4);
                description_.words[l.wordOffset + i] = l.type == D3DXPT_BOOL ? (word != 0 ? 1u : 0u) : word;
            }
        }
        return D3D_OK;
    }
    if (IsTextureType(n.type)) {
        if (Bytes < n.objectCount * sizeof(void*)) return D3DERR_INVALIDCALL;
        for (uint32_t i = 0; i < n.objectCount; ++i) {
            IDirect3DBaseTexture9* texture = nullptr;
            std::memcpy(&texture, static_cast<const uint8_t*>(pData) + i * sizeof(void*), sizeof(void*));
            SetTextureSlot(n.objectOffset + i, texture);
        }
        return D3D_OK;
    }
    if (n.type == D3DXPT_STRING && n.objectCount == 1 && Bytes >= sizeof(LPCSTR)) {
        LPCSTR text = nullptr;
        std::memcpy(&text, pData, sizeof(LPCSTR));
        return SetString(hParameter, text);
    }
    return D3DERR_INVALIDCALL;
}

HRESULT EffectObject::GetValue(D3DXHANDLE hParameter, LPVOID pData, UINT Bytes) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex || pData == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (IsNumericType(n.type) || n.cls == D3DXPC_STRUCT) {
        if (Bytes < n.wordCount * 4u) return D3DERR_INVALIDCALL;
        if (n.wordCount > 0) std::memcpy(pData, description_.words.data() + n.wordOffset, n.wordCount * 4u);
        return D3D_OK;
    }
    if (Bytes < n.objectCount * sizeof(void*)) return D3DERR_INVALIDCALL;
    auto* out = static_cast<uint8_t*>(pData);
    for (uint32_t i = 0; i < n.objectCount; ++i) {
        const void* value = nullptr;
        if (IsTextureType(n.type)) {
            IDirect3DBaseTexture9* texture = textures_[n.objectOffset + i];
            if (texture != nullptr) texture->AddRef();
            value = texture;
        } else if (n.type == D3DXPT_STRING) {
            value = description_.objects[n.objectOffset + i].text.c_str();
        } else {
            return D3DERR_INVALIDCALL;
        }
        std::memcpy(out + i * sizeof(void*), &value, sizeof(void*));
    }
    return D3D_OK;
}

HRESULT EffectObject::SetBool(D3DXHANDLE hParameter, BOOL b) {
    const ParameterNode* target = ValueNode(hParameter);
    if (target == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = *target;
    description_.words[n.wordOffset] = WordFromBool(n.type, b != FALSE);
    return D3D_OK;
}

HRESULT EffectObject::GetBool(D3DXHANDLE hParameter, BOOL* pb) {
    const ParameterNode* target = ValueNode(hParameter);
    if (pb == nullptr || target == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = *target;
    *pb = WordAsBool(n.type, description_.words[n.wordOffset]) ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT EffectObject::SetInt(D3DXHANDLE hParameter, INT value) {
    const ParameterNode* target = ValueNode(hParameter);
    if (target == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = *target;
    description_.words[n.wordOffset] = WordFromInt(n.type, value);
    return D3D_OK;
}

HRESULT EffectObject::GetInt(D3DXHANDLE hParameter, INT* pn) {
    const ParameterNode* target = ValueNode(hParameter);
    if (pn == nullptr || target == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = *target;
    *pn = WordAsInt(n.type, description_.words[n.wordOffset]);
    return D3D_OK;
}

HRESULT EffectObject::SetFloat(D3DXHANDLE hParameter, FLOAT f) {
    const ParameterNode* target = ValueNode(hParameter);
    if (target == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = *target;
    description_.words[n.wordOffset] = WordFromFloat(n.type, f);
    return D3D_OK;
}

HRESULT EffectObject::GetFloat(D3DXHANDLE hParameter, FLOAT* pf) {
    const ParameterNode* target = ValueNode(hParameter);
    if (pf == nullptr || target == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = *target;
    *pf = WordAsFloat(n.type, description_.words[n.wordOffset]);
    return D3D_OK;
}

// Arrays of values fill the parameter's components in order; values past
// its end are ignored, as D3DX does.
HRESULT EffectObject::SetIntArray(D3DXHANDLE hParameter, const INT* pn, UINT Count) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || (pn == nullptr && Count > 0)) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> leaves;
    NumericLeaves(node, leaves);
    UINT next = 0;
    for (uint32_t leaf : leaves) {
        const ParameterNode& l = description_.nodes[leaf];
        for (uint32_t i = 0; i < l.wordCount && next < Count; ++i)
            description_.words[l.wordOffset + i] = WordFromInt(l.type, pn[next++]);
    }
    return D3D_OK;
}

HRESULT EffectObject::SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || (pf == nullptr && Count > 0)) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> leaves;
    NumericLeaves(node, leaves);
    UINT next = 0;
    for (uint32_t leaf : leaves) {
        const ParameterNode& l = description_.nodes[leaf];
        for (uint32_t i = 0; i < l.wordCount && next < Count; ++i)
            description_.words[l.wordOffset + i] = WordFromFloat(l.type, pf[next++]);
    }
    return D3D_OK;
}

HRESULT EffectObject::SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || pVector == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if ((n.cls != D3DXPC_VECTOR && n.cls != D3DXPC_SCALAR) || n.elements > 0) return D3DERR_INVALIDCALL;
    const float values[4] = {pVector->x, pVector->y, pVector->z, pVector->w};
    for (uint32_t i = 0; i < n.columns && i < 4; ++i)
        description_.words[n.wordOffset + i] = WordFromFloat(n.type, values[i]);
    return D3D_OK;
}

HRESULT EffectObject::GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || pVector == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if ((n.cls != D3DXPC_VECTOR && n.cls != D3DXPC_SCALAR) || n.elements > 0) return D3DERR_INVALIDCALL;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < n.columns && i < 4; ++i)
        values[i] = WordAsFloat(n.type, description_.words[n.wordOffset + i]);
    *pVector = D3DXVECTOR4(values[0], values[1], values[2], values[3]);
    return D3D_OK;
}

HRESULT EffectObject::SetVectorArray(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector, UINT Count) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || (pVector == nullptr && Count > 0)) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (n.cls != D3DXPC_VECTOR && n.cls != D3DXPC_SCALAR) return D3DERR_INVALIDCALL;
    const UINT elements = n.elements == 0 ? 1u : n.elements;
    if (Count > elements) return D3DERR_INVALIDCALL;
    for (UINT e = 0; e < Count; ++e) {
        const uint32_t target = n.elements == 0 ? node : n.elementNodes[e];
        const ParameterNode& element = description_.nodes[target];
        const float values[4] = {pVector[e].x, pVector[e].y, pVector[e].z, pVector[e].w};
        for (uint32_t i = 0; i < element.columns && i < 4; ++i)
            description_.words[element.wordOffset + i] = WordFromFloat(element.type, values[i]);
    }
    return D3D_OK;
}

// Matrices are stored as the caller's D3DX matrix (row r, column c at
// r * columns + c), whatever their declared majority; the majority only
// decides how they are laid into shader registers.
HRESULT EffectObject::SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) {
    return SetMatrixArray(hParameter, pMatrix, 1);
}

HRESULT EffectObject::GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || pMatrix == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if ((n.cls != D3DXPC_MATRIX_ROWS && n.cls != D3DXPC_MATRIX_COLUMNS) || n.elements > 0) return D3DERR_INVALIDCALL;
    std::memset(pMatrix, 0, sizeof(*pMatrix));
    for (uint32_t r = 0; r < n.rows; ++r)
        for (uint32_t c = 0; c < n.columns; ++c)
            pMatrix->m[r][c] = WordAsFloat(n.type, description_.words[n.wordOffset + r * n.columns + c]);
    return D3D_OK;
}

HRESULT EffectObject::SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix, UINT Count) {
    const uint32_t node = NumericNode(hParameter);
    if (node == kNoIndex || (pMatrix == nullptr && Count > 0)) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (n.cls != D3DXPC_MATRIX_ROWS && n.cls != D3DXPC_MATRIX_COLUMNS) return D3DERR_INVALIDCALL;
    const UINT elements = n.elements == 0 ? 1u : n.elements;
    if (Count > elements) return D3DERR_INVALIDCALL;
    for (UINT e = 0; e < Count; ++e) {
        const ParameterNode& element = description_.nodes[n.elements == 0 ? node : n.elementNodes[e]];
        for (uint32_t r = 0; r < element.rows; ++r)
            for (uint32_t c = 0; c < element.columns; ++c)
                description_.words[element.wordOffset + r * element.columns + c] =
                    WordFromFloat(element.type, pMatrix[e].m[r][c]);
    }
    return D3D_OK;
}

HRESULT EffectObject::SetMatrixTranspose(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) {
    if (pMatrix == nullptr) return D3DERR_INVALIDCALL;
    D3DXMATRIX transposed;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) transposed.m[r][c] = pMatrix->m[c][r];
    return SetMatrixArray(hParameter, &transposed, 1);
}

HRESULT EffectObject::SetString(D3DXHANDLE hParameter, LPCSTR pString) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex || pString == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (n.type != D3DXPT_STRING || n.objectCount != 1 || n.elements > 0) return D3DERR_INVALIDCALL;
    description_.objects[n.objectOffset].text = pString;
    return D3D_OK;
}

HRESULT EffectObject::GetString(D3DXHANDLE hParameter, LPCSTR* ppString) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex || ppString == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (n.type != D3DXPT_STRING || n.objectCount != 1 || n.elements > 0) return D3DERR_INVALIDCALL;
    *ppString = description_.objects[n.objectOffset].text.c_str();
    return D3D_OK;
}

void EffectObject::SetTextureSlot(uint32_t slot, IDirect3DBaseTexture9* texture) {
    if (texture != nullptr) texture->AddRef();
    if (textures_[slot] != nullptr) textures_[slot]->Release();
    textures_[slot] = texture;
}

HRESULT EffectObject::SetTexture(D3DXHANDLE hParameter, LPDIRECT3DBASETEXTURE9 pTexture) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (!IsTextureType(n.type) || n.objectCount != 1 || n.elements > 0) return D3DERR_INVALIDCALL;
    SetTextureSlot(n.objectOffset, pTexture);
    return D3D_OK;
}

HRESULT EffectObject::GetTexture(D3DXHANDLE hParameter, LPDIRECT3DBASETEXTURE9* ppTexture) {
    const uint32_t node = FindParameter(hParameter);
    if (node == kNoIndex || ppTexture == nullptr) return D3DERR_INVALIDCALL;
    const ParameterNode& n = description_.nodes[node];
    if (!IsTextureType(n.type) || n.objectCount != 1 || n.elements > 0) return D3DERR_INVALIDCALL;
    *ppTexture = textures_[n.objectOffset];
    if (*ppTexture != nullptr) (*ppTexture)->AddRef();
    return D3D_OK;
}

// ---- Techniques and passes --------------------------------------------------

bool EffectObject::ShaderUsable(uint32_t shader) const {
    return shader == kNoIndex || (shader < shaders_.size() && shaders_[shader] != nullptr);
}

bool EffectObject::TechniqueIsValid(uint32_t technique) const {
    if (technique >= description_.techniques.size()) return false;
    const StateContext context = Context();
    for (const PassRecord& pass : description_.techniques[technique].passes) {
        for (const StateAssignment& state : pass.states) {
            if (state.kind != StateKind::VertexShader && state.kind != StateKind::PixelShader) continue;
            if (state.source == ValueSource::IndexedArray) {
                // Every program the index may pick has to run here.
                const ParameterNode& array = description_.nodes[state.parameter];
                for (uint32_t element : array.elementNodes) {
                    const ParameterNode& e = description_.nodes[element];
                    if (!ShaderUsable(description_.objects[e.objectOffset].shader)) return false;
                }
                continue;
            }
            uint32_t shader = kNoIndex;
            if (!ResolveShader(context, state, shader) || !ShaderUsable(shader)) return false;
        }
    }
    return true;
}

HRESULT EffectObject::SetTechnique(D3DXHANDLE hTechnique) {
    const uint32_t t = FindTechnique(hTechnique);
    if (t == kNoIndex || begun_) return D3DERR_INVALIDCALL;
    currentTechnique_ = t;
    return D3D_OK;
}

D3DXHANDLE EffectObject::GetCurrentTechnique() {
    if (currentTechnique_ == kNoIndex) return nullptr;
    return description_.techniques[currentTechnique_].name.c_str();
}

HRESULT EffectObject::ValidateTechnique(D3DXHANDLE hTechnique) {
    const uint32_t t = FindTechnique(hTechnique);
    if (t == kNoIndex) return D3DERR_INVALIDCALL;
    return TechniqueIsValid(t) ? D3D_OK : E_FAIL;
}

HRESULT EffectObject::FindNextValidTechnique(D3DXHANDLE hTechnique, D3DXHANDLE* pTechnique) {
    if (pTechnique == nullptr) return D3DERR_INVALIDCALL;
    *pTechnique = nullptr;
    uint32_t start = 0;
    if (hTechnique != nullptr) {
        const uint32_t t = FindTechnique(hTechnique);
        if (t == kNoIndex) return D3DERR_INVALIDCALL;
        start = t + 1;
    }
    for (uint32_t t = start; t < description_.techniques.size(); ++t) {
        if (TechniqueIsValid(t)) {
            *pTechnique = description_.techniques[t].name.c_str();
            return D3D_OK;
        }
    }
    return S_FALSE;
}

HRESULT EffectObject::Begin(UINT* pPasses, DWORD Flags) {
    if (currentTechnique_ == kNoIndex || begun_) return D3DERR_INVALIDCALL;
    const TechniqueRecord& technique = description_.techniques[currentTechnique_];
    try {
        if ((Flags & D3DXFX_DONOTSAVESTATE) == 0)
            saved_.Capture(device_, Context(), technique, Flags);
        else
            saved_.Clear();
    } catch (const std::bad_alloc&) {
        saved_.Clear();
        return E_OUTOFMEMORY;
    }
    begun_ = true;
    inPass_ = false;
    activePass_ = kNoIndex;
    beginFlags_ = Flags;
    if (pPasses != nullptr) *pPasses = static_cast<UINT>(technique.passes.size());
    return D3D_OK;
}

HRESULT EffectObject::ApplyPass(uint32_t pass, bool onlyParameterStates) {
    const StateContext context = Context();
    HRESULT result = D3D_OK;
    try {
        for (const StateAssignment& state : description_.techniques[currentTechnique_].passes[pass].states) {
            if (onlyParameterStates && !DependsOnParameters(context, state)) continue;
            const HRESULT hr = ApplyState(device_, context, state);
            if (FAILED(hr) && SUCCEEDED(result)) result = hr;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return result;
}

HRESULT EffectObject::Pass(UINT pass) {
    if (!begun_ || inPass_ || pass >= description_.techniques[currentTechnique_].passes.size())
        return D3DERR_INVALIDCALL;
    activePass_ = pass;
    return ApplyPass(pass, false);
}

HRESULT EffectObject::BeginPass(UINT pass) {
    if (!begun_ || inPass_ || pass >= description_.techniques[currentTechnique_].passes.size())
        return D3DERR_INVALIDCALL;
    const HRESULT hr = ApplyPass(pass, false);
    if (FAILED(hr)) return hr;
    activePass_ = pass;
    inPass_ = true;
    return hr;
}

HRESULT EffectObject::CommitChanges() {
    if (!begun_ || activePass_ == kNoIndex) return D3DERR_INVALIDCALL;
    return ApplyPass(activePass_, true);
}

HRESULT EffectObject::EndPass() {
    if (!begun_ || !inPass_) return D3DERR_INVALIDCALL;
    inPass_ = false;
    return D3D_OK;
}

HRESULT EffectObject::End() {
    if (!begun_) return D3DERR_INVALIDCALL;
    saved_.Restore(device_);
    begun_ = false;
    inPass_ = false;
    activePass_ = kNoIndex;
    return D3D_OK;
}

HRESULT EffectObject::GetDevice(LPDIRECT3DDEVICE9* ppDevice) {
    if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

// The effect makes no resources in the default pool, so a lost device
// leaves it nothing to free or remake.
HRESULT EffectObject::OnLostDevice() { return D3D_OK; }
HRESULT EffectObject::OnResetDevice() { return D3D_OK; }

HRESULT CreateEffectObject(IDirect3DDevice9* device, EffectDescription&& description, ID3DXEffect** effect) {
    *effect = nullptr;
    try {
        EffectObject* created = new EffectObject(device, std::move(description));
        try {
            created->CreateDeviceObjects();
        } catch (const std::bad_alloc&) {
            created->Release();
            return E_OUTOFMEMORY;
        }
        *effect = created;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace ossiant::d3dx9
