// Method signatures the modules, the framework and D3DX call, checked as
// exact member-function types: a swapped argument, a wrong width or a
// missing const is a compile error here rather than a silent conversion at
// a call site.
#include <type_traits>

#include "d3d9/d3d9.h"

namespace {

// A pointer to a member function of Interface with the function type F.
template <class Interface, class F>
using MemberFunction = F Interface::*;

#define SIGNATURE(Interface, Method, ...)                                                   \
  static_assert(std::is_same_v<decltype(&Interface::Method), MemberFunction<Interface, __VA_ARGS__>>, \
                #Interface "::" #Method)

// Entry point and reference counting.
static_assert(std::is_same_v<decltype(&Direct3DCreate9), IDirect3D9* (*)(UINT)>);
SIGNATURE(IUnknown, AddRef, ULONG());
SIGNATURE(IUnknown, Release, ULONG());
SIGNATURE(IUnknown, QueryInterface, HRESULT(REFIID, void**));
static_assert(std::is_abstract_v<IDirect3DDevice9>);

// Every object is reachable through its base interfaces.
static_assert(std::is_base_of_v<IUnknown, IDirect3D9>);
static_assert(std::is_base_of_v<IDirect3DBaseTexture9, IDirect3DTexture9>);
static_assert(std::is_base_of_v<IDirect3DBaseTexture9, IDirect3DCubeTexture9>);
static_assert(std::is_base_of_v<IDirect3DBaseTexture9, IDirect3DVolumeTexture9>);
static_assert(std::is_base_of_v<IDirect3DResource9, IDirect3DBaseTexture9>);
static_assert(std::is_base_of_v<IDirect3DResource9, IDirect3DSurface9>);
static_assert(std::is_base_of_v<IDirect3DResource9, IDirect3DVertexBuffer9>);
static_assert(std::is_base_of_v<IDirect3DResource9, IDirect3DIndexBuffer9>);
static_assert(!std::is_base_of_v<IDirect3DResource9, IDirect3DVolume9>);
static_assert(std::is_base_of_v<IUnknown, IDirect3DStateBlock9>);
static_assert(std::is_base_of_v<IUnknown, IDirect3DSwapChain9>);
static_assert(std::is_same_v<LPDIRECT3DDEVICE9, IDirect3DDevice9*>);
static_assert(std::is_same_v<LPDIRECT3DVERTEXBUFFER9, IDirect3DVertexBuffer9*>);

// IDirect3D9
SIGNATURE(IDirect3D9, GetAdapterCount, UINT());
SIGNATURE(IDirect3D9, GetAdapterIdentifier, HRESULT(UINT, DWORD, D3DADAPTER_IDENTIFIER9*));
SIGNATURE(IDirect3D9, GetAdapterModeCount, UINT(UINT, D3DFORMAT));
SIGNATURE(IDirect3D9, EnumAdapterModes, HRESULT(UINT, D3DFORMAT, UINT, D3DDISPLAYMODE*));
SIGNATURE(IDirect3D9, GetAdapterDisplayMode, HRESULT(UINT, D3DDISPLAYMODE*));
SIGNATURE(IDirect3D9, CheckDeviceType, HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL));
SIGNATURE(IDirect3D9, CheckDeviceFormat,
          HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT));
SIGNATURE(IDirect3D9, CheckDeviceMultiSampleType,
          HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE, DWORD*));
SIGNATURE(IDirect3D9, CheckDepthStencilMatch,
          HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT));
SIGNATURE(IDirect3D9, GetDeviceCaps, HRESULT(UINT, D3DDEVTYPE, D3DCAPS9*));
SIGNATURE(IDirect3D9, CreateDevice,
          HRESULT(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9**));

// IDirect3DDevice9
SIGNATURE(IDirect3DDevice9, TestCooperativeLevel, HRESULT());
SIGNATURE(IDirect3DDevice9, Reset, HRESULT(D3DPRESENT_PARAMETERS*));
SIGNATURE(IDirect3DDevice9, Present, HRESULT(const RECT*, const RECT*, HWND, const RGNDATA*));
SIGNATURE(IDirect3DDevice9, GetBackBuffer,
          HRESULT(UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9**));
SIGNATURE(IDirect3DDevice9, GetDeviceCaps, HRESULT(D3DCAPS9*));
SIGNATURE(IDirect3DDevice9, Clear, HRESULT(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD));
SIGNATURE(IDirect3DDevice9, BeginScene, HRESULT());
SIGNATURE(IDirect3DDevice9, EndScene, HRESULT());
SIGNATURE(IDirect3DDevice9, GetRenderTarget, HRESULT(DWORD, IDirect3DSurface9**));
SIGNATURE(IDirect3DDevice9, CreateOffscreenPlainSurface,
          HRESULT(UINT, UINT, D3DFORMAT, D3DPOOL, IDirect3DSurface9**, HANDLE*));
SIGNATURE(IDirect3DDevice9, GetRenderTargetData, HRESULT(IDirect3DSurface9*, IDirect3DSurface9*));
SIGNATURE(IDirect3DDevice9, GetFrontBufferData, HRESULT(UINT, IDirect3DSurface9*));
SIGNATURE(IDirect3DDevice9, GetViewport, HRESULT(D3DVIEWPORT9*));
SIGNATURE(IDirect3DDevice9, SetViewport, HRESULT(const D3DVIEWPORT9*));
SIGNATURE(IDirect3DDevice9, CreateTexture,
          HRESULT(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9**, HANDLE*));
SIGNATURE(IDirect3DDevice9, CreateCubeTexture,
          HRESULT(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture9**, HANDLE*));
SIGNATURE(IDirect3DDevice9, CreateVolumeTexture,
          HRESULT(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DVolumeTexture9**,
                  HANDLE*));
SIGNATURE(IDirect3DDevice9, CreateVertexBuffer,
          HRESULT(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9**, HANDLE*));
SIGNATURE(IDirect3DDevice9, CreateIndexBuffer,
          HRESULT(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer9**, HANDLE*));
SIGNATURE(IDirect3DDevice9, CreateVertexDeclaration,
          HRESULT(const D3DVERTEXELEMENT9*, IDirect3DVertexDeclaration9**));
SIGNATURE(IDirect3DDevice9, CreateVertexShader, HRESULT(const DWORD*, IDirect3DVertexShader9**));
SIGNATURE(IDirect3DDevice9, CreatePixelShader, HRESULT(const DWORD*, IDirect3DPixelShader9**));
SIGNATURE(IDirect3DDevice9, BeginStateBlock, HRESULT());
SIGNATURE(IDirect3DDevice9, EndStateBlock, HRESULT(IDirect3DStateBlock9**));
SIGNATURE(IDirect3DDevice9, CreateStateBlock, HRESULT(D3DSTATEBLOCKTYPE, IDirect3DStateBlock9**));
SIGNATURE(IDirect3DDevice9, SetRenderState, HRESULT(D3DRENDERSTATETYPE, DWORD));
SIGNATURE(IDirect3DDevice9, GetRenderState, HRESULT(D3DRENDERSTATETYPE, DWORD*));
SIGNATURE(IDirect3DDevice9, SetTextureStageState, HRESULT(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD));
SIGNATURE(IDirect3DDevice9, SetSamplerState, HRESULT(DWORD, D3DSAMPLERSTATETYPE, DWORD));
SIGNATURE(IDirect3DDevice9, SetTransform, HRESULT(D3DTRANSFORMSTATETYPE, const D3DMATRIX*));
SIGNATURE(IDirect3DDevice9, SetFVF, HRESULT(DWORD));
SIGNATURE(IDirect3DDevice9, SetVertexDeclaration, HRESULT(IDirect3DVertexDeclaration9*));
SIGNATURE(IDirect3DDevice9, SetVertexShader, HRESULT(IDirect3DVertexShader9*));
SIGNATURE(IDirect3DDevice9, SetPixelShader, HRESULT(IDirect3DPixelShader9*));
SIGNATURE(IDirect3DDevice9, SetVertexShaderConstantF, HRESULT(UINT, const float*, UINT));
SIGNATURE(IDirect3DDevice9, SetVertexShaderConstantI, HRESULT(UINT, const int*, UINT));
SIGNATURE(IDirect3DDevice9, SetVertexShaderConstantB, HRESULT(UINT, const BOOL*, UINT));
SIGNATURE(IDirect3DDevice9, SetPixelShaderConstantF, HRESULT(UINT, const float*, UINT));
SIGNATURE(IDirect3DDevice9, SetStreamSource, HRESULT(UINT, IDirect3DVertexBuffer9*, UINT, UINT));
SIGNATURE(IDirect3DDevice9, SetIndices, HRESULT(IDirect3DIndexBuffer9*));
SIGNATURE(IDirect3DDevice9, SetTexture, HRESULT(DWORD, IDirect3DBaseTexture9*));
SIGNATURE(IDirect3DDevice9, DrawPrimitive, HRESULT(D3DPRIMITIVETYPE, UINT, UINT));
SIGNATURE(IDirect3DDevice9, DrawIndexedPrimitive,
          HRESULT(D3DPRIMITIVETYPE, INT, UINT, UINT, UINT, UINT));
SIGNATURE(IDirect3DDevice9, DrawPrimitiveUP, HRESULT(D3DPRIMITIVETYPE, UINT, const void*, UINT));
SIGNATURE(IDirect3DDevice9, SetCursorProperties, HRESULT(UINT, UINT, IDirect3DSurface9*));
SIGNATURE(IDirect3DDevice9, SetCursorPosition, void(int, int, DWORD));
SIGNATURE(IDirect3DDevice9, ShowCursor, BOOL(BOOL));

// Resources
SIGNATURE(IDirect3DTexture9, LockRect, HRESULT(UINT, D3DLOCKED_RECT*, const RECT*, DWORD));
SIGNATURE(IDirect3DTexture9, UnlockRect, HRESULT(UINT));
SIGNATURE(IDirect3DTexture9, GetLevelDesc, HRESULT(UINT, D3DSURFACE_DESC*));
SIGNATURE(IDirect3DTexture9, GetSurfaceLevel, HRESULT(UINT, IDirect3DSurface9**));
SIGNATURE(IDirect3DCubeTexture9, LockRect,
          HRESULT(D3DCUBEMAP_FACES, UINT, D3DLOCKED_RECT*, const RECT*, DWORD));
SIGNATURE(IDirect3DVolumeTexture9, LockBox, HRESULT(UINT, D3DLOCKED_BOX*, const D3DBOX*, DWORD));
SIGNATURE(IDirect3DBaseTexture9, GetLevelCount, DWORD());
SIGNATURE(IDirect3DResource9, GetType, D3DRESOURCETYPE());
SIGNATURE(IDirect3DSurface9, GetDesc, HRESULT(D3DSURFACE_DESC*));
SIGNATURE(IDirect3DSurface9, LockRect, HRESULT(D3DLOCKED_RECT*, const RECT*, DWORD));
SIGNATURE(IDirect3DVertexBuffer9, Lock, HRESULT(UINT, UINT, void**, DWORD));
SIGNATURE(IDirect3DVertexBuffer9, Unlock, HRESULT());
SIGNATURE(IDirect3DIndexBuffer9, Lock, HRESULT(UINT, UINT, void**, DWORD));
SIGNATURE(IDirect3DIndexBuffer9, GetDesc, HRESULT(D3DINDEXBUFFER_DESC*));
SIGNATURE(IDirect3DVertexDeclaration9, GetDeclaration, HRESULT(D3DVERTEXELEMENT9*, UINT*));
SIGNATURE(IDirect3DVertexShader9, GetFunction, HRESULT(void*, UINT*));
SIGNATURE(IDirect3DStateBlock9, Capture, HRESULT());
SIGNATURE(IDirect3DStateBlock9, Apply, HRESULT());
SIGNATURE(IDirect3DSwapChain9, Present,
          HRESULT(const RECT*, const RECT*, HWND, const RGNDATA*, DWORD));
SIGNATURE(IDirect3DSwapChain9, GetFrontBufferData, HRESULT(IDirect3DSurface9*));
SIGNATURE(IDirect3DQuery9, GetData, HRESULT(void*, DWORD, DWORD));

}  // namespace
