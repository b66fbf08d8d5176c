#include "resource/buffer_storage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gl/gl_errors.h"
#include "resource/upload_scope.h"

namespace ossiant::d3d9 {

BufferStorage::~BufferStorage()
{
    OnDeviceLost();
}

GLenum BufferStorage::UsageHint() const
{
    return (usage_ & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

HRESULT BufferStorage::Create(UINT size, DWORD usage, D3DPOOL pool)
{
    if (contents_ || size == 0 || (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM))
        return D3DERR_INVALIDCALL;
    contents_.reset(new (std::nothrow) uint8_t[size]());
    if (!contents_)
        return E_OUTOFMEMORY;
    size_ = size;
    usage_ = usage;
    pool_ = pool;
    const HRESULT status = CreateGlBuffer();
    if (FAILED(status)) {
        contents_.reset();
        size_ = 0;
    }
    return status;
}

HRESULT BufferStorage::CreateGlBuffer()
{
    gl::TakeGlError();  // errors of earlier calls are not ours
    UploadScope scope(GL_NONE);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size_), contents_.get(), UsageHint());
    const HRESULT status = gl::CheckGl("BufferStorage create");
    if (FAILED(status)) {
        glDeleteBuffers(1, &buffer_);
        buffer_ = 0;
        return status == E_OUTOFMEMORY ? E_OUTOFMEMORY : D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT BufferStorage::Lock(UINT offset, UINT size, DWORD flags, void** data)
{
    if (data == nullptr)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (!contents_ || offset > size_ || size > size_ - offset)
        return D3DERR_INVALIDCALL;
    const UINT end = size == 0 ? size_ : offset + size;
    if (end == offset)
        return D3DERR_INVALIDCALL;

    if ((flags & D3DLOCK_DISCARD) != 0 && (usage_ & D3DUSAGE_DYNAMIC) != 0 && buffer_ != 0) {
        UploadScope scope(GL_NONE);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size_), nullptr, UsageHint());
    }
    if ((flags & D3DLOCK_READONLY) == 0) {
        if (dirtyBegin_ == dirtyEnd_) {
            dirtyBegin_ = offset;
            dirtyEnd_ = end;
        } else {
            dirtyBegin_ = std::min(dirtyBegin_, offset);
            dirtyEnd_ = std::max(dirtyEnd_, end);
        }
    }
    ++lockCount_;
    *data = contents_.get() + offset;
    return D3D_OK;
}

HRESULT BufferStorage::Unlock()
{
    if (lockCount_ == 0)
        return D3DERR_INVALIDCALL;
    if (--lockCount_ != 0)
        return D3D_OK;
    HRESULT status = D3D_OK;
    if (dirtyBegin_ != dirtyEnd_ && buffer_ != 0) {
        gl::TakeGlError();
        UploadScope scope(GL_NONE);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(dirtyBegin_),
                        static_cast<GLsizeiptr>(dirtyEnd_ - dirtyBegin_), contents_.get() + dirtyBegin_);
        status = gl::CheckGl("BufferStorage unlock");
        if (FAILED(status) && status != E_OUTOFMEMORY)
            status = D3DERR_INVALIDCALL;
    }
    dirtyBegin_ = dirtyEnd_ = 0;
    return status;
}

HRESULT BufferStorage::Bind(GLenum target) const
{
    if (buffer_ == 0 || (target != GL_ARRAY_BUFFER && target != GL_ELEMENT_ARRAY_BUFFER))
        return D3DERR_INVALIDCALL;
    glBindBuffer(target, buffer_);
    return D3D_OK;
}

void BufferStorage::OnDeviceLost()
{
    if (buffer_ != 0) {
        glDeleteBuffers(1, &buffer_);
        buffer_ = 0;
    }
}

HRESULT BufferStorage::OnDeviceReset()
{
    if (!contents_)
        return D3DERR_INVALIDCALL;
    if (buffer_ != 0)
        return D3D_OK;
    if (pool_ == D3DPOOL_DEFAULT)
        std::memset(contents_.get(), 0, size_);
    // Whatever was written while lost is in the copy uploaded here.
    return CreateGlBuffer();
}

}  // namespace ossiant::d3d9
