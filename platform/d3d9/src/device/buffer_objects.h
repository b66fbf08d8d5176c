// Vertex and index buffers as Direct3D objects over BufferStorage.
#pragma once

#include "device/object_base.h"
#include "device/private_data.h"
#include "resource/buffer_storage.h"

namespace ossiant::d3d9 {

// ObjectBase's counting, out of line: where GCC inlines its delete into a
// caller it reports a false free-nonheap-object.
class BufferCounting : public ObjectBase {
public:
    explicit BufferCounting(DeviceLink* device) : ObjectBase(device) {}
    ULONG ReleasePublicReference() override;
    void Unhold() override;

protected:
    ~BufferCounting() override = default;
};

class VertexBufferObject final : public ComObject<IDirect3DVertexBuffer9, BufferCounting> {
public:
    VertexBufferObject(DeviceLink* device, DWORD fvf) : ComObject(device), fvf_(fvf) {}

    BufferStorage& Storage() { return storage_; }
    DWORD Fvf() const { return fvf_; }

    // IDirect3DResource9
    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override;
    HRESULT GetPrivateData(REFGUID, void*, DWORD*) override;
    HRESULT FreePrivateData(REFGUID) override;
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    // IDirect3DVertexBuffer9
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

private:
    ~VertexBufferObject() override;
    friend HRESULT CreateVertexBufferObject(DeviceLink&, UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9**);

    BufferStorage storage_;
    PrivateDataStore privateData_;
    DWORD fvf_ = 0;
    DWORD priority_ = 0;
    bool countedInDefaultPool_ = false;
};

class IndexBufferObject final : public ComObject<IDirect3DIndexBuffer9, BufferCounting> {
public:
    IndexBufferObject(DeviceLink* device, D3DFORMAT format) : ComObject(device), format_(format) {}

    BufferStorage& Storage() { return storage_; }
    // D3DFMT_INDEX16 or D3DFMT_INDEX32.
    D3DFORMAT Format() const { return format_; }
    UINT IndexSize() const { return format_ == D3DFMT_INDEX32 ? 4u : 2u; }

    HRESULT GetDevice(IDirect3DDevice9** device) override { return GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override;
    HRESULT GetPrivateData(REFGUID, void*, DWORD*) override;
    HRESULT FreePrivateData(REFGUID) override;
    DWORD SetPriority(DWORD priority) override;
    DWORD GetPriority() override { return priority_; }
    void PreLoad() override {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

private:
    ~IndexBufferObject() override;
    friend HRESULT CreateIndexBufferObject(DeviceLink&, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer9**);

    BufferStorage storage_;
    PrivateDataStore privateData_;
    D3DFORMAT format_ = D3DFMT_INDEX16;
    DWORD priority_ = 0;
    bool countedInDefaultPool_ = false;
};

// CreateVertexBuffer / CreateIndexBuffer after the device has checked its
// own state: validates the arguments as Direct3D does (D3DERR_INVALIDCALL),
// makes the GL buffer (the link's context is made current here).
HRESULT CreateVertexBufferObject(DeviceLink& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                 IDirect3DVertexBuffer9** buffer);
HRESULT CreateIndexBufferObject(DeviceLink& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DIndexBuffer9** buffer);

// Every IDirect3DVertexBuffer9 / IDirect3DIndexBuffer9 in the process is one
// of ours, so the cast is exact; null stays null.
inline VertexBufferObject* ToObject(IDirect3DVertexBuffer9* buffer) {
    return static_cast<VertexBufferObject*>(buffer);
}
inline IndexBufferObject* ToObject(IDirect3DIndexBuffer9* buffer) {
    return static_cast<IndexBufferObject*>(buffer);
}

}  // namespace ossiant::d3d9
