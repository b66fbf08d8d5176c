// Vertex and index buffers as Direct3D objects over BufferStorage.
#pragma once

#include "device/object_base.h"
#include "device/private_data.h"
#include "resource/buffer_storage.h"

namespace ossiant::d3d9 {

// What vertex and index buffers share: the storage, the resource methods,
// locking with the context current, and the default-pool count.
class BufferResource : public ObjectBase {
public:
    explicit BufferResource(DeviceLink* device) : ObjectBase(device) {}

    BufferStorage& Storage() { return storage_; }

    // Creation only: makes the storage (context current) and counts a
    // default-pool buffer.
    HRESULT MakeStorage(DeviceLink& device, UINT length, DWORD usage, D3DPOOL pool);

protected:
    ~BufferResource() override;

    HRESULT LockStorage(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT UnlockStorage();
    // Priorities only mean something to managed resources.
    DWORD ChangePriority(DWORD priority);

    BufferStorage storage_;
    PrivateDataStore privateData_;
    DWORD priority_ = 0;
    bool countedInDefaultPool_ = false;
};

// The IDirect3DResource9 methods and locks of one buffer interface.
template <class Interface>
class BufferObject : public ComObject<Interface, BufferResource> {
public:
    explicit BufferObject(DeviceLink* device) : ComObject<Interface, BufferResource>(device) {}

    HRESULT GetDevice(IDirect3DDevice9** device) override { return this->GetDeviceInterface(device); }
    HRESULT SetPrivateData(REFGUID id, const void* data, DWORD size, DWORD flags) override {
        return this->privateData_.Set(id, data, size, flags);
    }
    HRESULT GetPrivateData(REFGUID id, void* data, DWORD* size) override {
        return this->privateData_.Get(id, data, size);
    }
    HRESULT FreePrivateData(REFGUID id) override { return this->privateData_.Free(id); }
    DWORD SetPriority(DWORD priority) override { return this->ChangePriority(priority); }
    DWORD GetPriority() override { return this->priority_; }
    void PreLoad() override {}
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override {
        return this->LockStorage(offset, size, data, flags);
    }
    HRESULT Unlock() override { return this->UnlockStorage(); }
};

class VertexBufferObject final : public BufferObject<IDirect3DVertexBuffer9> {
public:
    VertexBufferObject(DeviceLink* device, DWORD fvf) : BufferObject(device), fvf_(fvf) {}

    DWORD Fvf() const { return fvf_; }

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

private:
    ~VertexBufferObject() override = default;

    DWORD fvf_ = 0;
};

class IndexBufferObject final : public BufferObject<IDirect3DIndexBuffer9> {
public:
    IndexBufferObject(DeviceLink* device, D3DFORMAT format) : BufferObject(device), format_(format) {}

    // D3DFMT_INDEX16 or D3DFMT_INDEX32.
    D3DFORMAT Format() const { return format_; }
    UINT IndexSize() const { return format_ == D3DFMT_INDEX32 ? 4u : 2u; }

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

private:
    ~IndexBufferObject() override = default;

    D3DFORMAT format_ = D3DFMT_INDEX16;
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
