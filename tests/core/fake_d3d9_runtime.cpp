// A stand-in for the Direct3D runtime library: Direct3DCreate9 answers as
// the test steers it, with an object that counts its releases. Built a
// second time without Direct3DCreate9 (FAKE_RUNTIME_WITHOUT_CREATE).
#include <new>

#include "d3d9/interfaces.h"
#include "fake_d3d9_runtime.h"
#include "ossiant/ITest.h"

namespace {

int32_t gAnswer = kFakeRuntimeObject;
FakeRuntimeCounters gCounters{};

// Built on the runtime's own interface, so the slots the shell calls are the
// ones a real object has. Only the IUnknown methods do anything.
class FakeDirect3D final : public IDirect3D9 {
public:
    FakeDirect3D() { ++gCounters.liveObjects; }

    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ++gCounters.releases;
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT RegisterSoftwareDevice(void*) override { return D3DERR_NOTAVAILABLE; }
    UINT GetAdapterCount() override { return 0; }
    HRESULT GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER9*) override { return D3DERR_NOTAVAILABLE; }
    UINT GetAdapterModeCount(UINT, D3DFORMAT) override { return 0; }
    HRESULT EnumAdapterModes(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*) override { return D3DERR_NOTAVAILABLE; }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_NOTAVAILABLE; }
    HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override { return D3DERR_NOTAVAILABLE; }
    HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE, DWORD*) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS9*) override { return D3DERR_NOTAVAILABLE; }
    HMONITOR GetAdapterMonitor(UINT) override { return nullptr; }
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9**) override {
        return D3DERR_NOTAVAILABLE;
    }

private:
    ~FakeDirect3D() override { --gCounters.liveObjects; }
    ULONG references_ = 1;
};

}  // namespace

extern "C" {

OSSIANT_EXPORT void FakeRuntimeReset(int32_t answer) {
    gAnswer = answer;
    gCounters = FakeRuntimeCounters{0, 0, 0, gCounters.liveObjects};
}

OSSIANT_EXPORT FakeRuntimeCounters FakeRuntimeReadCounters() { return gCounters; }

#ifndef FAKE_RUNTIME_WITHOUT_CREATE
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    ++gCounters.createCalls;
    gCounters.lastSdkVersion = sdkVersion;
    if (gAnswer == kFakeRuntimeNull) return nullptr;
    return new (std::nothrow) FakeDirect3D();
}
#endif

}  // extern "C"
