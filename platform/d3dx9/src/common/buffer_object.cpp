#include "common/buffer_object.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace ossiant::d3dx9 {
namespace {

class BufferObject final : public ID3DXBuffer {
public:
    explicit BufferObject(size_t size) : bytes_(size) {}

    HRESULT QueryInterface(REFIID, void** ppvObj) override {
        if (ppvObj != nullptr) *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    void* GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    ~BufferObject() override = default;

    std::atomic<ULONG> references_{1};
    std::vector<unsigned char> bytes_;
};

}  // namespace

ID3DXBuffer* MakeBuffer(size_t size) {
    if (size > std::numeric_limits<DWORD>::max()) return nullptr;
    try {
        return new BufferObject(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

ID3DXBuffer* MakeTextBuffer(std::string_view text) {
    ID3DXBuffer* buffer = MakeBuffer(text.size() + 1);
    if (buffer != nullptr && !text.empty()) std::memcpy(buffer->GetBufferPointer(), text.data(), text.size());
    return buffer;
}

void HandOver(ID3DXBuffer* buffer, ID3DXBuffer** out) {
    if (out != nullptr) {
        *out = buffer;
    } else if (buffer != nullptr) {
        buffer->Release();
    }
}

}  // namespace ossiant::d3dx9

HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer) {
    if (ppBuffer == nullptr) return D3DERR_INVALIDCALL;
    *ppBuffer = ossiant::d3dx9::MakeBuffer(NumBytes);
    return *ppBuffer != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
