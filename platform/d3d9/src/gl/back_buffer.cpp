#include "gl/back_buffer.h"

#include <algorithm>

#include "gl/gl_errors.h"
#include "gl/gl_state_scope.h"

namespace ossiant::d3d9::gl {

namespace {

// Allocation binds a texture and a renderbuffer; put back the device's.
class AllocationStateScope {
public:
    AllocationStateScope()
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer_);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
        // With a buffer bound, a null pointer would mean "offset 0 into it".
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    ~AllocationStateScope()
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer_));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
    }
    AllocationStateScope(const AllocationStateScope&) = delete;
    AllocationStateScope& operator=(const AllocationStateScope&) = delete;

private:
    GLint texture_ = 0;
    GLint renderbuffer_ = 0;
    GLint unpackBuffer_ = 0;
    GLint drawFramebuffer_ = 0;
};

int IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

bool SizeFits(int width, int height)
{
    const int limit = std::min(IntegerOf(GL_MAX_RENDERBUFFER_SIZE), IntegerOf(GL_MAX_TEXTURE_SIZE));
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

bool IsComplete(GLuint framebuffer)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    return glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

HRESULT BackBuffer::Create(const BackBufferDesc& desc)
{
    if (IsCreated())
        return E_FAIL;
    // Errors left by earlier calls must not be taken for ours.
    CheckGl("a call before creating a back buffer");
    if (!SizeFits(desc.width, desc.height) || desc.samples < 0)
        return E_INVALIDARG;
    if (desc.samples > 1 && desc.samples > IntegerOf(GL_MAX_SAMPLES))
        return E_NOTIMPL;

    desc_ = desc;
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colorTexture_);
    if (desc.samples > 1) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glGenRenderbuffers(1, &colorSamples_);
    } else {
        resolveFramebuffer_ = framebuffer_;
    }
    if (desc.depth != DepthFormat::None)
        glGenRenderbuffers(1, &depthBuffer_);

    const HRESULT status = AllocateStorage();
    if (FAILED(status))
        Release();
    return status;
}

HRESULT BackBuffer::AllocateStorage()
{
    AllocationStateScope scope;
    const GLenum colorFormat = InternalFormatOf(desc_.color);
    const bool multisampled = desc_.samples > 1;

    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), desc_.width, desc_.height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // One level, point sampled: complete as a texture without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    samples_ = 0;
    if (multisampled) {
        glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc_.samples, colorFormat, desc_.width,
                                         desc_.height);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples_);
    }
    if (depthBuffer_ != 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        const GLenum depthFormat = InternalFormatOf(desc_.depth);
        if (multisampled) {
            // The same count as the colour, or the framebuffer is incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, depthFormat, desc_.width,
                                             desc_.height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, desc_.width, desc_.height);
        }
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    if (multisampled) {
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorSamples_);
    } else {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               colorTexture_, 0);
    }
    if (depthBuffer_ != 0) {
        const GLenum attachment =
            HasStencil(desc_.depth) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depthBuffer_);
    }
    if (multisampled) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               colorTexture_, 0);
    }

    const HRESULT status = CheckGl("allocating a back buffer");
    if (FAILED(status))
        return status;
    if (!IsComplete(framebuffer_) || !IsComplete(resolveFramebuffer_))
        return E_NOTIMPL;
    return S_OK;
}

HRESULT BackBuffer::Resize(int width, int height)
{
    if (!IsCreated())
        return E_FAIL;
    if (!SizeFits(width, height))
        return E_INVALIDARG;
    CheckGl("a call before resizing a back buffer");
    desc_.width = width;
    desc_.height = height;
    const HRESULT status = AllocateStorage();
    if (FAILED(status))
        Release();
    return status;
}

void BackBuffer::Release()
{
    if (resolveFramebuffer_ != 0 && resolveFramebuffer_ != framebuffer_)
        glDeleteFramebuffers(1, &resolveFramebuffer_);
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    if (colorTexture_ != 0)
        glDeleteTextures(1, &colorTexture_);
    if (colorSamples_ != 0)
        glDeleteRenderbuffers(1, &colorSamples_);
    if (depthBuffer_ != 0)
        glDeleteRenderbuffers(1, &depthBuffer_);
    Abandon();
}

void BackBuffer::Abandon()
{
    framebuffer_ = resolveFramebuffer_ = colorTexture_ = colorSamples_ = depthBuffer_ = 0;
    samples_ = 0;
    desc_ = {};
}

HRESULT BackBuffer::Resolve()
{
    if (!IsCreated())
        return E_FAIL;
    if (!IsMultisampled())
        return S_OK;
    TransferStateScope scope;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    glBlitFramebuffer(0, 0, desc_.width, desc_.height, 0, 0, desc_.width, desc_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return CheckGl("resolving a back buffer");
}

HRESULT BackBuffer::ReadPixels(const PixelRect& rect, PixelLayout layout, void* dest, size_t pitch)
{
    if (!IsCreated())
        return E_FAIL;
    const PixelTransfer transfer = TransferOf(layout);
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 1 && rect.height >= 1 &&
                        rect.width <= desc_.width - rect.x && rect.height <= desc_.height - rect.y;
    const size_t rowBytes = static_cast<size_t>(rect.width) * transfer.bytesPerPixel;
    if (dest == nullptr || !inside || pitch < rowBytes)
        return E_INVALIDARG;
    HRESULT status = Resolve();
    if (FAILED(status))
        return status;

    TransferStateScope scope;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    // Framebuffer rows are already in Direct3D order (see the header): the
    // first row OpenGL returns, at rect.y, is the rect's top row.
    auto* bytes = static_cast<uint8_t*>(dest);
    if (pitch % transfer.bytesPerPixel == 0) {
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(pitch / transfer.bytesPerPixel));
        glReadPixels(rect.x, rect.y, rect.width, rect.height, transfer.format, transfer.type, bytes);
    } else {
        for (int row = 0; row < rect.height; ++row) {
            glReadPixels(rect.x, rect.y + row, rect.width, 1, transfer.format, transfer.type,
                         bytes + static_cast<size_t>(row) * pitch);
        }
    }
    status = CheckGl("reading a back buffer");
    return status;
}

HRESULT BackBuffer::ReadAll(PixelLayout layout, std::vector<uint8_t>& pixels)
{
    if (!IsCreated())
        return E_FAIL;
    const size_t rowBytes = static_cast<size_t>(desc_.width) * TransferOf(layout).bytesPerPixel;
    pixels.resize(rowBytes * static_cast<size_t>(desc_.height));
    return ReadPixels({0, 0, desc_.width, desc_.height}, layout, pixels.data(), rowBytes);
}

}  // namespace ossiant::d3d9::gl
