// Scenes, clearing and drawing.
#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

#include "device/buffer_objects.h"
#include "device/device.h"
#include "device/surface_objects.h"

namespace ossiant::d3d9 {

namespace {

// Grows a device-held scratch buffer to at least `size` bytes.
template <typename Create>
HRESULT EnsureScratch(ObjectBase*& scratch, UINT size, UINT& capacity, Create create) {
    // Capacity only grows: a request that fits the current buffer reuses it, whatever its size.
    if (scratch != nullptr && capacity >= size) return D3D_OK;
    // Growth starts at 4096 bytes or the old capacity and doubles; from a capacity of 0, a
    // 10000-byte request goes 4096, 8192, 16384.
    UINT grown = std::max<UINT>(4096, capacity);
    while (grown < size) grown *= 2;
    ObjectBase* made = nullptr;
    const HRESULT hr = create(grown, made);
    if (FAILED(hr)) return hr;
    // The old buffer is let go only after the new one exists, so a failed creation keeps the old
    // scratch and capacity.
    if (scratch != nullptr) scratch->Unhold();
    // Held, with no public reference, so it keeps no reference on the device.
    made->Hold();
    made->ReleasePublicReference();
    scratch = made;
    capacity = grown;
    return D3D_OK;
}

// Always locks from offset 0 with no flags, so the data lands at the start of the buffer; a failed
// lock returns before any copy.
HRESULT FillBuffer(BufferStorage& storage, const void* data, UINT size) {
    void* target = nullptr;
    HRESULT hr = storage.Lock(0, size, 0, &target);
    if (FAILED(hr)) return hr;
    std::memcpy(target, data, size);
    return storage.Unlock();
}

}  // namespace

// Scenes do not nest: a second BeginScene or an unmatched EndScene fails.
HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    // The flush is skipped when the context cannot be made current, yet EndScene still succeeds.
    if (MakeCurrent()) glFlush();
    return D3D_OK;
}

// Gives 0 when no render target or no back buffer is set; TargetHeight below works the same way.
int Device::TargetWidth() const {
    return renderTarget_ != nullptr && renderTarget_->Buffer() != nullptr ? renderTarget_->Buffer()->Width() : 0;
}

int Device::TargetHeight() const {
    return renderTarget_ != nullptr && renderTarget_->Buffer() != nullptr ? renderTarget_->Buffer()->Height() : 0;
}

void Device::BindRenderTarget() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, renderTarget_->Buffer()->DrawFramebuffer());
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if ((count > 0 && rects == nullptr) || (flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0)
        return D3DERR_INVALIDCALL;
    gl::BackBuffer* target = renderTarget_ != nullptr ? renderTarget_->Buffer() : nullptr;
    if (target == nullptr) return D3DERR_INVALIDCALL;
    // Depth exists for a clear only while a depth surface is bound and the target's format has
    // depth; stencil also needs a format with stencil.
    const bool hasDepth = depthBound_ && target->Desc().depth != gl::DepthFormat::None;
    if ((flags & D3DCLEAR_ZBUFFER) && !hasDepth) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !(hasDepth && gl::HasStencil(target->Desc().depth)))
        return D3DERR_INVALIDCALL;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;

    // Clears cover the viewport, cut by each rectangle and, when the
    // scissor test is on, by the scissor rectangle.
    const state::DeviceState& s = tracker_.State();
    // For example, a viewport at X 10, Y 20, size 100 by 50 gives 10, 20, 110, 70; with the
    // scissor test on and a scissor of 0, 0, 64, 64, it becomes 10, 20, 64, 64.
    LONG left = static_cast<LONG>(s.viewport.X);
    LONG top = static_cast<LONG>(s.viewport.Y);
    LONG right = left + static_cast<LONG>(s.viewport.Width);
    LONG bottom = top + static_cast<LONG>(s.viewport.Height);
    if (s.renderStates[D3DRS_SCISSORTESTENABLE]) {
        left = std::max(left, s.scissorRect.left);
        top = std::max(top, s.scissorRect.top);
        right = std::min(right, s.scissorRect.right);
        bottom = std::min(bottom, s.scissorRect.bottom);
    }

    BindRenderTarget();
    // The clear binds the target itself, so the next draw need not bind it again.
    targetDirty_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    // D3DCOLOR is ARGB, so 0xFF336699 becomes red 0.2, green 0.4, blue 0.6, alpha 1.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 ((color >> 24) & 0xFF) / 255.0f);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(static_cast<GLint>(stencil));
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
    // The scissor test stays on for every piece so that each glClear is limited to its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    // With no rectangles there is one piece, the whole viewport area found above.
    const DWORD pieces = count == 0 ? 1 : count;
    for (DWORD i = 0; i < pieces; ++i) {
        LONG x1 = left, y1 = top, x2 = right, y2 = bottom;
        if (count > 0) {
            x1 = std::max(x1, rects[i].x1);
            y1 = std::max(y1, rects[i].y1);
            x2 = std::min(x2, rects[i].x2);
            y2 = std::min(y2, rects[i].y2);
        }
        // A rectangle that misses the area, or is empty, is skipped without error.
        if (x2 <= x1 || y2 <= y1) continue;
        // Rows are stored top-down, so Direct3D rectangles go to GL as they are.
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    }
    pipeline_.InvalidateGlState();
    return D3D_OK;
}

HRESULT Device::PrepareDraw() {
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    // The framebuffer is rebound only after something marked the target dirty; the pipeline then
    // sends its changed state for the target's size.
    if (targetDirty_) {
        BindRenderTarget();
        targetDirty_ = false;
    }
    return pipeline_.PrepareDraw(tracker_, TargetWidth(), TargetHeight());
}

HRESULT Device::UploadUserVertices(const void* data, UINT size) {
    const HRESULT hr = EnsureScratch(upVertices_, size, upVertexCapacity_, [this](UINT bytes, ObjectBase*& made) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        // The vertex scratch is a managed, write-only buffer with no FVF, so its length needs no
        // vertex-size check.
        const HRESULT created = CreateVertexBufferObject(*this, bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer);
        made = SUCCEEDED(created) ? ToObject(buffer) : nullptr;
        return created;
    });
    if (FAILED(hr)) return hr;
    return FillBuffer(static_cast<VertexBufferObject*>(upVertices_)->Storage(), data, size);
}

HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    GLenum mode = GL_TRIANGLES;
    GLsizei vertices = 0;
    // The primitive type is checked before the count, so a bad type fails even when the count is
    // 0, and a count of 0 succeeds without touching GL.
    if (!DrawPipeline::PrimitiveToGl(type, primitiveCount, mode, vertices)) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    if (renderTarget_ == nullptr) return D3DERR_INVALIDCALL;
    const HRESULT hr = PrepareDraw();
    if (FAILED(hr)) return hr;
    glDrawArrays(mode, static_cast<GLint>(startVertex), vertices);
    tracker_.RecordDraw(primitiveCount);
    return D3D_OK;
}

HRESULT Device::DrawIndexed(D3DPRIMITIVETYPE type, INT baseVertex, UINT startIndex, UINT primitiveCount) {
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    if (!DrawPipeline::PrimitiveToGl(type, primitiveCount, mode, count)) return D3DERR_INVALIDCALL;
    // Unlike Draw, a missing index buffer or render target fails here before the zero-count
    // shortcut.
    auto* indices = static_cast<IndexBufferObject*>(tracker_.State().indices);
    if (indices == nullptr || renderTarget_ == nullptr) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    const UINT size = indices->IndexSize();
    // Comparing against the index count left after startIndex avoids adding the two; with 600
    // bytes of 16-bit indices (300), startIndex 290 and 12 indices fail because only 10 remain.
    if (startIndex > indices->Storage().Size() / size ||
        static_cast<UINT>(count) > indices->Storage().Size() / size - startIndex)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = PrepareDraw();
    if (FAILED(hr)) return hr;
    // With an element buffer bound, GL reads the pointer argument as a byte offset into it.
    const auto offset = static_cast<uintptr_t>(startIndex) * size;
    glDrawElementsBaseVertex(mode, count, size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(offset), baseVertex);
    tracker_.RecordDraw(primitiveCount);
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    return Draw(type, startVertex, primitiveCount);
}

// The minimum index and vertex count are ignored; only the range of indices is checked.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
    return DrawIndexed(type, baseVertex, startIndex, primitiveCount);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data, UINT stride) {
    GLenum mode = GL_TRIANGLES;
    GLsizei vertices = 0;
    if (data == nullptr || stride == 0 || !DrawPipeline::PrimitiveToGl(type, primitiveCount, mode, vertices))
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    // The upload takes vertex count times stride bytes from the caller's data and stores them at
    // offset 0, so the draw starts at vertex 0.
    HRESULT hr = UploadUserVertices(data, static_cast<UINT>(vertices) * stride);
    if (FAILED(hr)) return hr;
    auto* buffer = static_cast<VertexBufferObject*>(upVertices_);
    // As in Direct3D, the call leaves stream 0 unset.
    SetStreamSource(0, buffer, 0, stride);
    hr = Draw(type, 0, primitiveCount);
    // Stream 0 is cleared even when the draw fails, and the draw's result is what is returned.
    SetStreamSource(0, nullptr, 0, 0);
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                       UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                       const void* vertexData, UINT stride) {
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    if (indexData == nullptr || vertexData == nullptr || stride == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) ||
        !DrawPipeline::PrimitiveToGl(type, primitiveCount, mode, count))
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    if (!MakeCurrent()) return D3DERR_DEVICELOST;
    // Vertices are copied from index 0, so the upload must cover minIndex too: minIndex 4, 10
    // vertices and stride 32 give 448 bytes.
    const UINT vertexBytes = (minIndex + numVertices) * stride;
    const UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4u : 2u;
    const UINT indexBytes = static_cast<UINT>(count) * indexSize;
    HRESULT hr = UploadUserVertices(vertexData, vertexBytes);
    if (FAILED(hr)) return hr;
    // An index buffer's format is fixed at creation, so 16-bit and 32-bit indices each keep their
    // own scratch buffer and capacity.
    ObjectBase*& indexScratch = indexSize == 4 ? upIndices32_ : upIndices16_;
    UINT& indexCapacity = indexSize == 4 ? upIndex32Capacity_ : upIndex16Capacity_;
    hr = EnsureScratch(indexScratch, indexBytes, indexCapacity, [this, indexFormat](UINT bytes, ObjectBase*& made) {
        IDirect3DIndexBuffer9* buffer = nullptr;
        const HRESULT created =
            CreateIndexBufferObject(*this, bytes, D3DUSAGE_WRITEONLY, indexFormat, D3DPOOL_MANAGED, &buffer);
        made = SUCCEEDED(created) ? ToObject(buffer) : nullptr;
        return created;
    });
    if (FAILED(hr)) return hr;
    auto* vertices = static_cast<VertexBufferObject*>(upVertices_);
    auto* indices = static_cast<IndexBufferObject*>(indexScratch);
    hr = FillBuffer(indices->Storage(), indexData, indexBytes);
    if (FAILED(hr)) return hr;
    // Direct3D leaves stream 0 and the indices unset afterwards.
    SetStreamSource(0, vertices, 0, stride);
    SetIndices(indices);
    // Indices were stored at offset 0 and vertices from index 0, so the draw uses base vertex 0
    // and start index 0.
    hr = DrawIndexed(type, 0, 0, primitiveCount);
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    return hr;
}

}  // namespace ossiant::d3d9
