/*
 * Makes and serves the Direct3D vertex and index buffers that sit on a BufferStorage. Each
 * creation function clears the out-pointer, checks its own arguments and the shared ones in
 * CheckBufferArguments, then hands over to MakeBuffer, which makes the link's context current,
 * builds the object and has MakeStorage create the storage. A default-pool buffer is counted on
 * the device link once its storage exists and uncounted in the destructor, with
 * countedInDefaultPool_ pairing the two. Lock and Unlock make the context current before they
 * reach the storage, and GetDesc reads usage, pool and size back from it.
 */
#include "device/buffer_objects.h"

#include <new>

namespace ossiant::d3d9 {

namespace {

// Usages a buffer may be created with; the others belong to textures and
// surfaces.
constexpr DWORD kBufferUsages = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_DONOTCLIP |
                                D3DUSAGE_POINTS | D3DUSAGE_RTPATCHES | D3DUSAGE_NPATCHES | D3DUSAGE_DYNAMIC;

// Rejects a zero length, any usage bit outside kBufferUsages, any pool but default, managed or
// system memory, and dynamic together with managed.
HRESULT CheckBufferArguments(UINT length, DWORD usage, D3DPOOL pool)
{
    if (length == 0 || (usage & ~kBufferUsages) != 0)
        return D3DERR_INVALIDCALL;
    // Scratch buffers cannot be drawn from; a dynamic buffer cannot be
    // managed.
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    if (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC) != 0)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Bytes of one vertex of a flexible vertex format.
UINT FvfVertexSize(DWORD fvf)
{
    UINT size = 0;
    // Unknown or absent position bits leave the size at 0, so the checks below add only the other
    // elements.
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW: size = 16; break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    // The blend-weight values step by 2 from XYZRHW, so XYZB1 gives 12 + 4 * 1 = 16 bytes and
    // XYZB5 gives 12 + 4 * 5 = 32.
    case D3DFVF_XYZB5: size = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2); break;
    default: break;
    }
    if ((fvf & D3DFVF_NORMAL) != 0)
        size += 12;
    for (const DWORD element : {D3DFVF_PSIZE, D3DFVF_DIFFUSE, D3DFVF_SPECULAR})
        if ((fvf & element) != 0)
            size += 4;
    // For example, XYZ | NORMAL | DIFFUSE with one texture set whose format bits are 0 comes to 12
    // + 12 + 4 + 8 = 36 bytes.
    const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (DWORD set = 0; set < sets; ++set) {
        // Two bits a set from bit 16: 0 two floats, 1 three, 2 four, 3 one.
        static constexpr UINT kFloats[4] = {2, 3, 4, 1};
        size += 4 * kFloats[(fvf >> (16 + 2 * set)) & 3u];
    }
    return size;
}

// The part both creation calls share, once their own arguments are checked.
template <class Object, class Interface, class Extra>
HRESULT MakeBuffer(DeviceLink& device, UINT length, DWORD usage, D3DPOOL pool, Interface** buffer, Extra extra)
{
    // The storage makes a GL buffer, so the context must be current before the object is built.
    if (!device.MakeCurrent())
        return D3DERR_INVALIDCALL;
    // The nothrow new turns an allocation failure into E_OUTOFMEMORY instead of an exception.
    auto* object = new (std::nothrow) Object(&device, extra);
    if (object == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT status = object->MakeStorage(device, length, usage, pool);
    if (FAILED(status)) {
        // The destructors are not public, so a half-made object is dropped through Release; its
        // destructor then undoes any default-pool count.
        object->Release();
        return status;
    }
    *buffer = object;
    return D3D_OK;
}

}  // namespace

BufferResource::~BufferResource()
{
    // The GL buffer is deleted by the storage, which needs the context.
    if (Link() != nullptr)
        Link()->MakeCurrent();
    if (countedInDefaultPool_)
        Link()->CountDefaultPoolResource(-1);
}

// The count is taken only after the storage succeeds, so a failed creation leaves the device's
// default-pool total unchanged.
HRESULT BufferResource::MakeStorage(DeviceLink& device, UINT length, DWORD usage, D3DPOOL pool)
{
    const HRESULT status = storage_.Create(length, usage, pool);
    if (FAILED(status))
        return status;
    if (pool == D3DPOOL_DEFAULT) {
        countedInDefaultPool_ = true;
        device.CountDefaultPoolResource(+1);
    }
    return D3D_OK;
}

HRESULT BufferResource::LockStorage(UINT offset, UINT size, void** data, DWORD flags)
{
    if (Link() == nullptr || !Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    return storage_.Lock(offset, size, flags, data);
}

HRESULT BufferResource::UnlockStorage()
{
    if (Link() == nullptr || !Link()->MakeCurrent())
        return D3DERR_INVALIDCALL;
    return storage_.Unlock();
}

// Outside the managed pool the priority is neither stored nor changed and 0 comes back; for a
// managed buffer, SetPriority(5) then SetPriority(9) returns 5.
DWORD BufferResource::ChangePriority(DWORD priority)
{
    if (storage_.Pool() != D3DPOOL_MANAGED)
        return 0;
    const DWORD previous = priority_;
    priority_ = priority;
    return previous;
}

HRESULT VertexBufferObject::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_VERTEXDATA;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = storage_.Usage();
    desc->Pool = storage_.Pool();
    desc->Size = storage_.Size();
    // An FVF of 0 here means the buffer was created without a vertex format.
    desc->FVF = fvf_;
    return D3D_OK;
}

HRESULT CreateVertexBufferObject(DeviceLink& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                 IDirect3DVertexBuffer9** buffer)
{
    // The out-pointer is cleared first, so every later failure leaves the caller with null.
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    HRESULT status = CheckBufferArguments(length, usage, pool);
    if (FAILED(status))
        return status;
    // An FVF buffer must hold at least one vertex (its length need not be
    // a multiple of the vertex).
    if (fvf != 0 && length < FvfVertexSize(fvf))
        return D3DERR_INVALIDCALL;
    // For example, FVF XYZ (12 bytes) with length 8 fails above, while length 20 passes even
    // though it holds one and two-thirds vertices.
    return MakeBuffer<VertexBufferObject>(device, length, usage, pool, buffer, fvf);
}

HRESULT IndexBufferObject::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = storage_.Usage();
    desc->Pool = storage_.Pool();
    desc->Size = storage_.Size();
    return D3D_OK;
}

HRESULT CreateIndexBufferObject(DeviceLink& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DIndexBuffer9** buffer)
{
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // The format is checked before the shared arguments, so a bad format fails even when the
    // length is also 0.
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)
        return D3DERR_INVALIDCALL;
    HRESULT status = CheckBufferArguments(length, usage, pool);
    if (FAILED(status))
        return status;
    return MakeBuffer<IndexBufferObject>(device, length, usage, pool, buffer, format);
}

}  // namespace ossiant::d3d9
