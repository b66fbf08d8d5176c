// A device link that counts what objects do to their device, over a real
// headless GL context, and read-backs of the GL objects behind resources.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include "device/device_link.h"
#include "gl/gl_context.h"
#include "resource/texture_storage.h"

namespace objects_test {

class FakeLink final : public ossiant::d3d9::DeviceLink {
public:
    explicit FakeLink(ossiant::d3d9::gl::GlContext& context) : limits(context.Limits()), context_(context) {}

    IDirect3DDevice9* DeviceInterface() override { return nullptr; }
    void AddDeviceReference() override { ++deviceReferences; }
    void ReleaseDeviceReference() override { --deviceReferences; }
    bool MakeCurrent() override;
    const ossiant::d3d9::gl::GlLimits& Limits() const override { return limits; }
    void CountDefaultPoolResource(int delta) override { defaultPoolResources += delta; }

    int deviceReferences = 0;
    int defaultPoolResources = 0;
    bool refuseMakeCurrent = false;
    ossiant::d3d9::gl::GlLimits limits;

private:
    ossiant::d3d9::gl::GlContext& context_;
};

// A context and a link per test; at the end every object must have let go
// of the device and of the default-pool count.
class ObjectsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FakeLink& Link() { return *link_; }

    ossiant::d3d9::gl::GlContext context_;
    std::unique_ptr<FakeLink> link_;
};

// An IUnknown that only counts, for private data.
class CountingUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    ULONG count = 1;
};

std::vector<uint8_t> Pattern(size_t size, unsigned seed);

// Bytes [0, size) of a GL buffer.
std::vector<uint8_t> ReadBuffer(GLuint buffer, size_t size);

// One uncompressed level (of one face) as GL holds it, read with the
// storage's own upload format.
std::vector<uint8_t> ReadLevel(const ossiant::d3d9::TextureStorage& storage, unsigned level, unsigned face);

GUID MakeGuid(uint32_t first);

}  // namespace objects_test
