// The GL buffer behind a Direct3D vertex or index buffer, with a
// system-memory copy so that Lock hands out a pointer at once and Unlock
// uploads only the bytes locked for writing.
//
// Every method needs the GL context that owns the buffer to be current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <epoxy/gl.h>

#include "d3d9/resources.h"
#include "d3d9/status.h"
#include "d3d9/types.h"

namespace ossiant::d3d9 {

class BufferStorage {
public:
    BufferStorage() = default;
    ~BufferStorage();
    BufferStorage(const BufferStorage&) = delete;
    BufferStorage& operator=(const BufferStorage&) = delete;

    // `size` bytes, zeroed. Pools: D3DPOOL_DEFAULT, D3DPOOL_MANAGED and
    // D3DPOOL_SYSTEMMEM, which keeps its contents through a reset as a
    // managed buffer does (scratch, a zero size or a second Create:
    // D3DERR_INVALIDCALL).
    // D3DUSAGE_DYNAMIC makes D3DLOCK_DISCARD orphan the GL buffer.
    // E_OUTOFMEMORY when memory or GL storage runs out.
    HRESULT Create(UINT size, DWORD usage, D3DPOOL pool);

    // Direct3D's Lock: `size` 0 locks from `offset` to the end. Locks nest;
    // the outermost Unlock uploads the union of the ranges locked without
    // D3DLOCK_READONLY. D3DLOCK_DISCARD on a dynamic buffer gives the GL
    // buffer fresh storage first, so draws still reading the old one are
    // not waited for (bytes not written afterwards are undefined, as in
    // Direct3D). D3DLOCK_NOOVERWRITE needs nothing: the copy is in memory.
    HRESULT Lock(UINT offset, UINT size, DWORD flags, void** data);
    HRESULT Unlock();

    // Binds the GL buffer to `target` (GL_ARRAY_BUFFER or
    // GL_ELEMENT_ARRAY_BUFFER) for drawing. D3DERR_INVALIDCALL while it has
    // no GL buffer (not created, or the device is lost).
    HRESULT Bind(GLenum target) const;

    // Device loss drops the GL buffer. Reset makes a new one: a managed or
    // system-memory buffer keeps its contents and uploads them, a default-pool buffer
    // comes back zeroed. Locks keep working in between (on the copy).
    void OnDeviceLost();
    HRESULT OnDeviceReset();

    UINT Size() const { return size_; }
    DWORD Usage() const { return usage_; }
    D3DPOOL Pool() const { return pool_; }
    GLuint GlName() const { return buffer_; }
    UINT LockCount() const { return lockCount_; }
    // The system-memory copy (Size() bytes).
    const uint8_t* Contents() const { return contents_.get(); }

private:
    HRESULT CreateGlBuffer();
    GLenum UsageHint() const;

    std::unique_ptr<uint8_t[]> contents_;
    UINT size_ = 0;
    DWORD usage_ = 0;
    D3DPOOL pool_ = D3DPOOL_DEFAULT;
    GLuint buffer_ = 0;
    UINT lockCount_ = 0;
    // Bytes [dirtyBegin_, dirtyEnd_) wait for the outermost Unlock.
    UINT dirtyBegin_ = 0;
    UINT dirtyEnd_ = 0;
};

}  // namespace ossiant::d3d9
