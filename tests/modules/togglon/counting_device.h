// A device that forwards every call to a real one and counts the calls by
// name, so a test can see exactly what a piece of drawing code asked of the
// device while the pictures still come from the real device.
#pragma once

#include <map>
#include <string>

#include "d3d9/d3d9.h"

namespace togtest {

// Every override tallies its own name first and then forwards the same arguments unchanged,
// returning the real result. A call is therefore counted even when the real device fails it.
class CountingDevice final : public IDirect3DDevice9 {
public:
    // The proxy takes no reference and releases nothing, so the real device must outlive it. The
    // pointer must not be null, because each forwarded call dereferences it.
    explicit CountingDevice(IDirect3DDevice9* real) : real_(real) {}

    // Calls by method name since the last Reset.
    const std::map<std::string, int>& calls() const { return calls_; }
    // Looks up the name without inserting it, so a name never called reads 0 and leaves calls()
    // unchanged. Names must be spelled exactly as the overrides tally them, for example
    // "DrawPrimitive".
    int CallsOf(const std::string& name) const {
        const auto found = calls_.find(name);
        return found == calls_.end() ? 0 : found->second;
    }
    // Calls of methods that set device state (every Set*).
    int StateCalls() const {
        int total = 0;
        for (const auto& [name, count] : calls_)
            if (name.rfind("Set", 0) == 0) total += count;
        return total;
    }
    // Sums every tallied name, including QueryInterface, AddRef, Release and the Get* calls.
    int TotalCalls() const {
        int total = 0;
        for (const auto& entry : calls_) total += entry.second;
        return total;
    }
    // Takes no argument, so overload resolution keeps it apart from the device's
    // Reset(D3DPRESENT_PARAMETERS*). Only this one clears the counts; the device Reset is tallied
    // under "Reset" like any other call.
    void Reset() { calls_.clear(); }

    // The proxy lives on the stack of the test: reference counts go to the
    // real device untouched.
    HRESULT QueryInterface(REFIID riid, void** ppvObj) override {
        Tally("QueryInterface");
        return real_->QueryInterface(riid, ppvObj);
    }
    // Returns the real device's count, not one kept by the proxy.
    ULONG AddRef() override {
        Tally("AddRef");
        return real_->AddRef();
    }
    // The proxy's own lifetime does not depend on this count. A Release that frees the real device
    // leaves real_ dangling for every later call.
    ULONG Release() override {
        Tally("Release");
        return real_->Release();
    }
    HRESULT TestCooperativeLevel() override {
        Tally("TestCooperativeLevel");
        return real_->TestCooperativeLevel();
    }
    UINT GetAvailableTextureMem() override {
        Tally("GetAvailableTextureMem");
        return real_->GetAvailableTextureMem();
    }
    HRESULT EvictManagedResources() override {
        Tally("EvictManagedResources");
        return real_->EvictManagedResources();
    }
    // Objects returned by Get* and Create* calls are the real device's own, so calls on them are
    // not counted here.
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override {
        Tally("GetDirect3D");
        return real_->GetDirect3D(ppD3D9);
    }
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override {
        Tally("GetDeviceCaps");
        return real_->GetDeviceCaps(pCaps);
    }
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override {
        Tally("GetDisplayMode");
        return real_->GetDisplayMode(iSwapChain, pMode);
    }
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override {
        Tally("GetCreationParameters");
        return real_->GetCreationParameters(pParameters);
    }
    HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override {
        Tally("SetCursorProperties");
        return real_->SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap);
    }
    // Void methods forward with nothing to return; the tally is the only trace the proxy keeps of
    // them.
    void SetCursorPosition(int X, int Y, DWORD Flags) override {
        Tally("SetCursorPosition");
        real_->SetCursorPosition(X, Y, Flags);
    }
    BOOL ShowCursor(BOOL bShow) override {
        Tally("ShowCursor");
        return real_->ShowCursor(bShow);
    }
    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain9** pSwapChain) override {
        Tally("CreateAdditionalSwapChain");
        return real_->CreateAdditionalSwapChain(pPresentationParameters, pSwapChain);
    }
    HRESULT GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** pSwapChain) override {
        Tally("GetSwapChain");
        return real_->GetSwapChain(iSwapChain, pSwapChain);
    }
    UINT GetNumberOfSwapChains() override {
        Tally("GetNumberOfSwapChains");
        return real_->GetNumberOfSwapChains();
    }
    // The tally comes before forwarding, so a device reset that fails still counts once under
    // "Reset".
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override {
        Tally("Reset");
        return real_->Reset(pPresentationParameters);
    }
    // Present is tallied separately from BeginScene and EndScene, so a test can count frames and
    // scenes independently.
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override {
        Tally("Present");
        return real_->Present(pSourceRect, pDestRect, hDestWindowOverride, pDirtyRegion);
    }
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface9** ppBackBuffer) override {
        Tally("GetBackBuffer");
        return real_->GetBackBuffer(iSwapChain, iBackBuffer, Type, ppBackBuffer);
    }
    HRESULT GetRasterStatus(UINT iSwapChain, D3DRASTER_STATUS* pRasterStatus) override {
        Tally("GetRasterStatus");
        return real_->GetRasterStatus(iSwapChain, pRasterStatus);
    }
    HRESULT SetDialogBoxMode(BOOL bEnableDialogs) override {
        Tally("SetDialogBoxMode");
        return real_->SetDialogBoxMode(bEnableDialogs);
    }
    void SetGammaRamp(UINT iSwapChain, DWORD Flags, const D3DGAMMARAMP* pRamp) override {
        Tally("SetGammaRamp");
        real_->SetGammaRamp(iSwapChain, Flags, pRamp);
    }
    // A Get-named call with a void return, counted by TotalCalls but not by StateCalls.
    void GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp) override {
        Tally("GetGammaRamp");
        real_->GetGammaRamp(iSwapChain, pRamp);
    }
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override {
        Tally("CreateTexture");
        return real_->CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture, pSharedHandle);
    }
    HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture9** ppVolumeTexture, HANDLE* pSharedHandle) override {
        Tally("CreateVolumeTexture");
        return real_->CreateVolumeTexture(Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture, pSharedHandle);
    }
    HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle) override {
        Tally("CreateCubeTexture");
        return real_->CreateCubeTexture(EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture, pSharedHandle);
    }
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override {
        Tally("CreateVertexBuffer");
        return real_->CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer, pSharedHandle);
    }
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override {
        Tally("CreateIndexBuffer");
        return real_->CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer, pSharedHandle);
    }
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override {
        Tally("CreateRenderTarget");
        return real_->CreateRenderTarget(Width, Height, Format, MultiSample, MultisampleQuality, Lockable, ppSurface, pSharedHandle);
    }
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override {
        Tally("CreateDepthStencilSurface");
        return real_->CreateDepthStencilSurface(Width, Height, Format, MultiSample, MultisampleQuality, Discard, ppSurface, pSharedHandle);
    }
    HRESULT UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestinationSurface, const POINT* pDestPoint) override {
        Tally("UpdateSurface");
        return real_->UpdateSurface(pSourceSurface, pSourceRect, pDestinationSurface, pDestPoint);
    }
    HRESULT UpdateTexture(IDirect3DBaseTexture9* pSourceTexture, IDirect3DBaseTexture9* pDestinationTexture) override {
        Tally("UpdateTexture");
        return real_->UpdateTexture(pSourceTexture, pDestinationTexture);
    }
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) override {
        Tally("GetRenderTargetData");
        return real_->GetRenderTargetData(pRenderTarget, pDestSurface);
    }
    HRESULT GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) override {
        Tally("GetFrontBufferData");
        return real_->GetFrontBufferData(iSwapChain, pDestSurface);
    }
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface, const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter) override {
        Tally("StretchRect");
        return real_->StretchRect(pSourceSurface, pSourceRect, pDestSurface, pDestRect, Filter);
    }
    HRESULT ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) override {
        Tally("ColorFill");
        return real_->ColorFill(pSurface, pRect, color);
    }
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool, IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override {
        Tally("CreateOffscreenPlainSurface");
        return real_->CreateOffscreenPlainSurface(Width, Height, Format, Pool, ppSurface, pSharedHandle);
    }
    // Set calls on render targets and depth surfaces count toward StateCalls, the same as render
    // states.
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override {
        Tally("SetRenderTarget");
        return real_->SetRenderTarget(RenderTargetIndex, pRenderTarget);
    }
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override {
        Tally("GetRenderTarget");
        return real_->GetRenderTarget(RenderTargetIndex, ppRenderTarget);
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override {
        Tally("SetDepthStencilSurface");
        return real_->SetDepthStencilSurface(pNewZStencil);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override {
        Tally("GetDepthStencilSurface");
        return real_->GetDepthStencilSurface(ppZStencilSurface);
    }
    // BeginScene and EndScene are tallied as calls; the proxy does not check that they pair up.
    HRESULT BeginScene() override {
        Tally("BeginScene");
        return real_->BeginScene();
    }
    HRESULT EndScene() override {
        Tally("EndScene");
        return real_->EndScene();
    }
    // Clear starts with C, so it is not a state call, although it changes the target surfaces.
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override {
        Tally("Clear");
        return real_->Clear(Count, pRects, Flags, Color, Z, Stencil);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
        Tally("SetTransform");
        return real_->SetTransform(State, pMatrix);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override {
        Tally("GetTransform");
        return real_->GetTransform(State, pMatrix);
    }
    // MultiplyTransform changes a transform but does not start with "Set", so StateCalls leaves it
    // out.
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
        Tally("MultiplyTransform");
        return real_->MultiplyTransform(State, pMatrix);
    }
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override {
        Tally("SetViewport");
        return real_->SetViewport(pViewport);
    }
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override {
        Tally("GetViewport");
        return real_->GetViewport(pViewport);
    }
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override {
        Tally("SetMaterial");
        return real_->SetMaterial(pMaterial);
    }
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override {
        Tally("GetMaterial");
        return real_->GetMaterial(pMaterial);
    }
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override {
        Tally("SetLight");
        return real_->SetLight(Index, pLight);
    }
    HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override {
        Tally("GetLight");
        return real_->GetLight(Index, pLight);
    }
    // LightEnable changes device state but is named without the "Set" prefix, so StateCalls leaves
    // it out.
    HRESULT LightEnable(DWORD Index, BOOL Enable) override {
        Tally("LightEnable");
        return real_->LightEnable(Index, Enable);
    }
    HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override {
        Tally("GetLightEnable");
        return real_->GetLightEnable(Index, pEnable);
    }
    HRESULT SetClipPlane(DWORD Index, const float* pPlane) override {
        Tally("SetClipPlane");
        return real_->SetClipPlane(Index, pPlane);
    }
    HRESULT GetClipPlane(DWORD Index, float* pPlane) override {
        Tally("GetClipPlane");
        return real_->GetClipPlane(Index, pPlane);
    }
    // Each SetRenderState adds one to the same "SetRenderState" entry, whatever state type is set.
    // Per-type counts are not kept.
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
        Tally("SetRenderState");
        return real_->SetRenderState(State, Value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override {
        Tally("GetRenderState");
        return real_->GetRenderState(State, pValue);
    }
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE Type, IDirect3DStateBlock9** ppSB) override {
        Tally("CreateStateBlock");
        return real_->CreateStateBlock(Type, ppSB);
    }
    // Calls recorded into a state block between BeginStateBlock and EndStateBlock are tallied here
    // like any others. BeginStateBlock and EndStateBlock themselves are not state calls.
    HRESULT BeginStateBlock() override {
        Tally("BeginStateBlock");
        return real_->BeginStateBlock();
    }
    HRESULT EndStateBlock(IDirect3DStateBlock9** ppSB) override {
        Tally("EndStateBlock");
        return real_->EndStateBlock(ppSB);
    }
    HRESULT SetClipStatus(const D3DCLIPSTATUS9* pClipStatus) override {
        Tally("SetClipStatus");
        return real_->SetClipStatus(pClipStatus);
    }
    HRESULT GetClipStatus(D3DCLIPSTATUS9* pClipStatus) override {
        Tally("GetClipStatus");
        return real_->GetClipStatus(pClipStatus);
    }
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override {
        Tally("GetTexture");
        return real_->GetTexture(Stage, ppTexture);
    }
    // The stage and texture are not recorded; only the number of calls under "SetTexture".
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override {
        Tally("SetTexture");
        return real_->SetTexture(Stage, pTexture);
    }
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override {
        Tally("GetTextureStageState");
        return real_->GetTextureStageState(Stage, Type, pValue);
    }
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override {
        Tally("SetTextureStageState");
        return real_->SetTextureStageState(Stage, Type, Value);
    }
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override {
        Tally("GetSamplerState");
        return real_->GetSamplerState(Sampler, Type, pValue);
    }
    // Counted under one name for every sampler and state type.
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override {
        Tally("SetSamplerState");
        return real_->SetSamplerState(Sampler, Type, Value);
    }
    HRESULT ValidateDevice(DWORD* pNumPasses) override {
        Tally("ValidateDevice");
        return real_->ValidateDevice(pNumPasses);
    }
    HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) override {
        Tally("SetPaletteEntries");
        return real_->SetPaletteEntries(PaletteNumber, pEntries);
    }
    HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) override {
        Tally("GetPaletteEntries");
        return real_->GetPaletteEntries(PaletteNumber, pEntries);
    }
    HRESULT SetCurrentTexturePalette(UINT PaletteNumber) override {
        Tally("SetCurrentTexturePalette");
        return real_->SetCurrentTexturePalette(PaletteNumber);
    }
    HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) override {
        Tally("GetCurrentTexturePalette");
        return real_->GetCurrentTexturePalette(PaletteNumber);
    }
    HRESULT SetScissorRect(const RECT* pRect) override {
        Tally("SetScissorRect");
        return real_->SetScissorRect(pRect);
    }
    HRESULT GetScissorRect(RECT* pRect) override {
        Tally("GetScissorRect");
        return real_->GetScissorRect(pRect);
    }
    HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) override {
        Tally("SetSoftwareVertexProcessing");
        return real_->SetSoftwareVertexProcessing(bSoftware);
    }
    BOOL GetSoftwareVertexProcessing() override {
        Tally("GetSoftwareVertexProcessing");
        return real_->GetSoftwareVertexProcessing();
    }
    HRESULT SetNPatchMode(float nSegments) override {
        Tally("SetNPatchMode");
        return real_->SetNPatchMode(nSegments);
    }
    float GetNPatchMode() override {
        Tally("GetNPatchMode");
        return real_->GetNPatchMode();
    }
    // Draw calls count toward TotalCalls only. A test reads them with CallsOf("DrawPrimitive") and
    // the other Draw names.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override {
        Tally("DrawPrimitive");
        return real_->DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex, UINT NumVertices, UINT startIndex, UINT primCount) override {
        Tally("DrawIndexedPrimitive");
        return real_->DrawIndexedPrimitive(PrimitiveType, BaseVertexIndex, MinVertexIndex, NumVertices, startIndex, primCount);
    }
    // The vertex data pointer and stride pass straight through; the proxy copies nothing.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override {
        Tally("DrawPrimitiveUP");
        return real_->DrawPrimitiveUP(PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride);
    }
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices, UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override {
        Tally("DrawIndexedPrimitiveUP");
        return real_->DrawIndexedPrimitiveUP(PrimitiveType, MinVertexIndex, NumVertices, PrimitiveCount, pIndexData, IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride);
    }
    HRESULT ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer9* pDestBuffer, IDirect3DVertexDeclaration9* pVertexDecl, DWORD Flags) override {
        Tally("ProcessVertices");
        return real_->ProcessVertices(SrcStartIndex, DestIndex, VertexCount, pDestBuffer, pVertexDecl, Flags);
    }
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements, IDirect3DVertexDeclaration9** ppDecl) override {
        Tally("CreateVertexDeclaration");
        return real_->CreateVertexDeclaration(pVertexElements, ppDecl);
    }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override {
        Tally("SetVertexDeclaration");
        return real_->SetVertexDeclaration(pDecl);
    }
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) override {
        Tally("GetVertexDeclaration");
        return real_->GetVertexDeclaration(ppDecl);
    }
    HRESULT SetFVF(DWORD FVF) override {
        Tally("SetFVF");
        return real_->SetFVF(FVF);
    }
    HRESULT GetFVF(DWORD* pFVF) override {
        Tally("GetFVF");
        return real_->GetFVF(pFVF);
    }
    HRESULT CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader) override {
        Tally("CreateVertexShader");
        return real_->CreateVertexShader(pFunction, ppShader);
    }
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override {
        Tally("SetVertexShader");
        return real_->SetVertexShader(pShader);
    }
    // A Get call that goes through the proxy is still tallied, so reading state back changes
    // TotalCalls.
    HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) override {
        Tally("GetVertexShader");
        return real_->GetVertexShader(ppShader);
    }
    HRESULT SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) override {
        Tally("SetVertexShaderConstantF");
        return real_->SetVertexShaderConstantF(StartRegister, pConstantData, Vector4fCount);
    }
    HRESULT GetVertexShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override {
        Tally("GetVertexShaderConstantF");
        return real_->GetVertexShaderConstantF(StartRegister, pConstantData, Vector4fCount);
    }
    HRESULT SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) override {
        Tally("SetVertexShaderConstantI");
        return real_->SetVertexShaderConstantI(StartRegister, pConstantData, Vector4iCount);
    }
    HRESULT GetVertexShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override {
        Tally("GetVertexShaderConstantI");
        return real_->GetVertexShaderConstantI(StartRegister, pConstantData, Vector4iCount);
    }
    HRESULT SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) override {
        Tally("SetVertexShaderConstantB");
        return real_->SetVertexShaderConstantB(StartRegister, pConstantData, BoolCount);
    }
    HRESULT GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override {
        Tally("GetVertexShaderConstantB");
        return real_->GetVertexShaderConstantB(StartRegister, pConstantData, BoolCount);
    }
    // The stream number, buffer, offset and stride are forwarded unchanged; the tally records only
    // the name.
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes, UINT Stride) override {
        Tally("SetStreamSource");
        return real_->SetStreamSource(StreamNumber, pStreamData, OffsetInBytes, Stride);
    }
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes, UINT* pStride) override {
        Tally("GetStreamSource");
        return real_->GetStreamSource(StreamNumber, ppStreamData, pOffsetInBytes, pStride);
    }
    HRESULT SetStreamSourceFreq(UINT StreamNumber, UINT Setting) override {
        Tally("SetStreamSourceFreq");
        return real_->SetStreamSourceFreq(StreamNumber, Setting);
    }
    HRESULT GetStreamSourceFreq(UINT StreamNumber, UINT* pSetting) override {
        Tally("GetStreamSourceFreq");
        return real_->GetStreamSourceFreq(StreamNumber, pSetting);
    }
    // The index buffer pointer passes through without being checked or recorded.
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override {
        Tally("SetIndices");
        return real_->SetIndices(pIndexData);
    }
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override {
        Tally("GetIndices");
        return real_->GetIndices(ppIndexData);
    }
    HRESULT CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) override {
        Tally("CreatePixelShader");
        return real_->CreatePixelShader(pFunction, ppShader);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override {
        Tally("SetPixelShader");
        return real_->SetPixelShader(pShader);
    }
    HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) override {
        Tally("GetPixelShader");
        return real_->GetPixelShader(ppShader);
    }
    HRESULT SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) override {
        Tally("SetPixelShaderConstantF");
        return real_->SetPixelShaderConstantF(StartRegister, pConstantData, Vector4fCount);
    }
    HRESULT GetPixelShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override {
        Tally("GetPixelShaderConstantF");
        return real_->GetPixelShaderConstantF(StartRegister, pConstantData, Vector4fCount);
    }
    HRESULT SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) override {
        Tally("SetPixelShaderConstantI");
        return real_->SetPixelShaderConstantI(StartRegister, pConstantData, Vector4iCount);
    }
    HRESULT GetPixelShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override {
        Tally("GetPixelShaderConstantI");
        return real_->GetPixelShaderConstantI(StartRegister, pConstantData, Vector4iCount);
    }
    HRESULT SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) override {
        Tally("SetPixelShaderConstantB");
        return real_->SetPixelShaderConstantB(StartRegister, pConstantData, BoolCount);
    }
    HRESULT GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override {
        Tally("GetPixelShaderConstantB");
        return real_->GetPixelShaderConstantB(StartRegister, pConstantData, BoolCount);
    }
    HRESULT DrawRectPatch(UINT Handle, const float* pNumSegs, const D3DRECTPATCH_INFO* pRectPatchInfo) override {
        Tally("DrawRectPatch");
        return real_->DrawRectPatch(Handle, pNumSegs, pRectPatchInfo);
    }
    HRESULT DrawTriPatch(UINT Handle, const float* pNumSegs, const D3DTRIPATCH_INFO* pTriPatchInfo) override {
        Tally("DrawTriPatch");
        return real_->DrawTriPatch(Handle, pNumSegs, pTriPatchInfo);
    }
    // Patch calls forward the handle as given; the proxy keeps no record of which patches exist.
    HRESULT DeletePatch(UINT Handle) override {
        Tally("DeletePatch");
        return real_->DeletePatch(Handle);
    }
    // The query object comes from the real device, so its own calls are not counted.
    HRESULT CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery) override {
        Tally("CreateQuery");
        return real_->CreateQuery(Type, ppQuery);
    }

private:
    // std::map::operator[] inserts a zero count the first time a name is seen, then increments it.
    // Each override must pass its own exact name for CallsOf to find it.
    void Tally(const char* name) { ++calls_[name]; }

    // Not owned; every forwarded call goes through it.
    IDirect3DDevice9* real_;
    // Keyed by method name, so calls() iterates the names in alphabetical order, each with the
    // number of calls since construction or the last Reset().
    std::map<std::string, int> calls_;
};

}  // namespace togtest
