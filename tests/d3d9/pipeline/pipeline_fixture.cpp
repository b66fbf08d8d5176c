/*
 * Sets up a GL context, a back buffer bound for drawing, a fake device link, a state tracker reset
 * to Direct3D defaults with lighting off, and a DrawPipeline, for the pipeline tests. Helpers
 * create managed vertex buffers, index buffers, textures and shaders through the link, and record
 * them in objects_ so TearDown releases them before the pipeline and buffer go. Clear and Pixel
 * issue GL calls outside the pipeline, so each calls InvalidateGlState, and the next PrepareDraw
 * resends its state. The pixelsValid_ flag keeps a single read of the back buffer until a draw or
 * clear marks it stale.
 */
#include "pipeline_fixture.h"

#include <cstdlib>

namespace pipeline_test {

void PipelineTest::SetUp() {
    // The context must exist and be current before the back buffer, the pipeline or any GL call.
    ASSERT_EQ(context_.Create(), S_OK) << context_.LastError();
    gl::BackBufferDesc desc;
    desc.width = kSize;
    desc.height = kSize;
    desc.depth = gl::DepthFormat::D24S8;
    ASSERT_EQ(buffer_.Create(desc), S_OK);
    // Binding the back buffer's draw framebuffer makes every draw and clear land in the 16 x 16
    // buffer.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    link_ = std::make_unique<FakeLink>(context_);
    tracker_ = std::make_unique<state::StateTracker>();
    state::DefaultsParams params;
    params.backBufferWidth = kSize;
    params.backBufferHeight = kSize;
    params.autoDepthStencil = true;
    tracker_->Reset(params);
    // Most tests draw unlit vertex colours.
    tracker_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The pipeline is sized from the context's limits.
    ASSERT_EQ(pipeline_.Create(context_.Limits()), S_OK);
    // Clear runs last so the buffer starts black and the pipeline starts with its GL cache
    // invalidated.
    Clear();
}

void PipelineTest::TearDown() {
    // If SetUp failed before the context existed, there is nothing to release.
    if (!context_.IsCreated()) return;
    context_.MakeCurrent();
    // The context is made current first because releasing these objects can touch GL. They are
    // released before the pipeline is destroyed.
    for (IUnknown* object : objects_) object->Release();
    objects_.clear();
    pipeline_.Destroy();
    buffer_.Release();
}

void PipelineTest::Clear(D3DCOLOR color, float depth, int stencil) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    // The scissor test and write masks limit glClear, so they are opened first to make the clear
    // reach every pixel and plane.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // D3DCOLOR is ARGB: red in bits 16 to 23, green in bits 8 to 15, blue in the low byte, alpha
    // in the top byte. For example, 0xFF000080 clears to (0, 0, 128/255, 1).
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 24) & 0xFF) / 255.0f);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The masks, scissor and clear values above are GL state the pipeline may track, so it must
    // resend its own.
    pipeline_.InvalidateGlState();
    pixelsValid_ = false;
}

void PipelineTest::SetStream(UINT stream, const Vertices& data, UINT stride, UINT offset) {
    IDirect3DVertexBuffer9* vb = nullptr;
    const UINT size = static_cast<UINT>(data.Bytes().size());
    ASSERT_EQ(CreateVertexBufferObject(*link_, size, 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
    // The buffer is recorded before Lock, so TearDown still releases it if a later ASSERT returns
    // early.
    objects_.push_back(vb);
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, data.Bytes().data(), size);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    tracker_->SetStreamSource(stream, ToObject(vb), offset, stride);
}

IDirect3DIndexBuffer9* PipelineTest::MakeIndices(const std::vector<uint16_t>& indices) {
    IDirect3DIndexBuffer9* ib = nullptr;
    const UINT size = static_cast<UINT>(indices.size() * 2);
    // This function returns a value, where gtest's ASSERT cannot be used, so failures are EXPECTs
    // followed by a null check.
    EXPECT_EQ(CreateIndexBufferObject(*link_, size, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    if (ib == nullptr) return nullptr;
    objects_.push_back(ib);
    void* p = nullptr;
    EXPECT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, indices.data(), size);
    EXPECT_EQ(ib->Unlock(), D3D_OK);
    tracker_->SetIndices(ToObject(ib));
    return ib;
}

HRESULT PipelineTest::Draw(D3DPRIMITIVETYPE type, UINT count, UINT start) {
    // The flag is cleared before anything else, so even a failed draw forces a fresh read.
    pixelsValid_ = false;
    const HRESULT hr = pipeline_.PrepareDraw(*tracker_, kSize, kSize);
    if (FAILED(hr)) return hr;
    GLenum mode = 0;
    GLsizei vertices = 0;
    // Turns the Direct3D primitive type and count into a GL mode and vertex count. A refusal comes
    // back as D3DERR_INVALIDCALL.
    if (!DrawPipeline::PrimitiveToGl(type, count, mode, vertices)) return D3DERR_INVALIDCALL;
    glDrawArrays(mode, static_cast<GLint>(start), vertices);
    // A GL error is a non-fatal test failure, and it also returns E_FAIL so a caller's
    // ASSERT_EQ(S_OK) stops.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ADD_FAILURE() << "GL error 0x" << std::hex << error;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT PipelineTest::DrawIndexed(D3DPRIMITIVETYPE type, UINT count, INT baseVertex) {
    pixelsValid_ = false;
    const HRESULT hr = pipeline_.PrepareDraw(*tracker_, kSize, kSize);
    if (FAILED(hr)) return hr;
    GLenum mode = 0;
    GLsizei vertices = 0;
    if (!DrawPipeline::PrimitiveToGl(type, count, mode, vertices)) return D3DERR_INVALIDCALL;
    // nullptr means byte offset 0 into the bound element array buffer. baseVertex is added to each
    // 16-bit index.
    glDrawElementsBaseVertex(mode, vertices, GL_UNSIGNED_SHORT, nullptr, baseVertex);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ADD_FAILURE() << "GL error 0x" << std::hex << error;
        return E_FAIL;
    }
    return S_OK;
}

Rgba PipelineTest::Pixel(int x, int y) {
    if (!pixelsValid_) {
        // On a failed read, every channel is -1 and the flag stays false, so the next call tries
        // again.
        if (buffer_.ReadAll(gl::PixelLayout::Rgba8, pixels_) != S_OK) return {-1, -1, -1, -1};
        // The readback is GL work outside the pipeline, so the draw framebuffer is bound again and
        // the pipeline is told to resend.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
        pipeline_.InvalidateGlState();
        pixelsValid_ = true;
    }
    // Rows are 16 pixels of 4 bytes each. For example, (8, 8) starts at (8 * 16 + 8) * 4 = 544.
    const size_t at = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
    // An out-of-range coordinate gives -1 in every channel, which fails any 0 to 255 expectation
    // with a small tolerance.
    if (at + 4 > pixels_.size()) return {-1, -1, -1, -1};
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

IDirect3DTexture9* PipelineTest::MakeTexture(D3DFORMAT format, UINT width, UINT height, const void* texels,
                                             UINT rowBytes, DWORD sampler) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(CreateTexture2DObject(*link_, width, height, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
    if (texture == nullptr) return nullptr;
    objects_.push_back(texture);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // DXT formats store 4 x 4 blocks, so the rows copied are block rows. A height of 6 gives 2,
    // and rowBytes is then bytes per block row.
    const UINT rows = (format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5) ? (height + 3) / 4
                                                                                                  : height;
    for (UINT y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * static_cast<UINT>(locked.Pitch),
                    static_cast<const uint8_t*>(texels) + y * rowBytes, rowBytes);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    tracker_->SetTexture(sampler, ToTextureResource(texture));
    // Draws must keep landing in the back buffer after the texture work, so its framebuffer is
    // bound again.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer_.DrawFramebuffer());
    return texture;
}

IDirect3DVertexShader9* PipelineTest::MakeVertexShader(const std::vector<uint32_t>& words) {
    IDirect3DVertexShader9* shader = nullptr;
    EXPECT_EQ(CreateVertexShaderObject(*link_, words.data(), &shader), D3D_OK);
    // Only a created shader is recorded. A refused one leaves nothing to release.
    if (shader != nullptr) objects_.push_back(shader);
    return shader;
}

IDirect3DPixelShader9* PipelineTest::MakePixelShader(const std::vector<uint32_t>& words) {
    IDirect3DPixelShader9* shader = nullptr;
    EXPECT_EQ(CreatePixelShaderObject(*link_, words.data(), &shader), D3D_OK);
    if (shader != nullptr) objects_.push_back(shader);
    return shader;
}

void PipelineTest::ScreenQuad(D3DCOLOR color, float z, float left, float top, float right, float bottom) {
    Vertices v;
    // The vertices go top-left, top-right, bottom-left, bottom-right, so a strip of two triangles
    // covers the rectangle. Each vertex is 16 bytes of XYZRHW plus a 4-byte colour, which gives
    // the stride of 20.
    v.F({left, top, z, 1.0f}).C(color);
    v.F({right, top, z, 1.0f}).C(color);
    v.F({left, bottom, z, 1.0f}).C(color);
    v.F({right, bottom, z, 1.0f}).C(color);
    SetStream(0, v, 20);
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
}

void ExpectRgba(const Rgba& got, const Rgba& want, int tolerance, const std::string& what) {
    // Each channel is checked on its own, so every channel off by more than tolerance gets its own
    // message. For example, 127 against 128 passes with tolerance 1.
    for (int c = 0; c < 4; ++c) {
        EXPECT_LE(std::abs(got[c] - want[c]), tolerance)
            << what << ": channel " << c << " is " << got[c] << ", expected " << want[c];
    }
}

}  // namespace pipeline_test
