#include "adapter/adapter_info.h"

#include "adapter/adapter_identifier.h"

namespace ossiant::d3d9 {

HRESULT ProbeAdapter(gl::GlContext& context, AdapterInfo* adapter) {
    if (adapter == nullptr) return E_POINTER;
    if (!context.IsCreated() || FAILED(context.MakeCurrent())) return E_FAIL;
    adapter->limits = context.Limits();
    adapter->identifier = MakeAdapterIdentifier(adapter->limits);
    adapter->modes = ReadDisplayModes();
    adapter->formats = FormatSupportTable::Probe(adapter->limits);
    return S_OK;
}

}  // namespace ossiant::d3d9
