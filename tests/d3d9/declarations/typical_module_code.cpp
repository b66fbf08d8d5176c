// Direct3D 9 code written the way the framework and the modules write it,
// compiled against our headers. Nothing here runs: the checks are that it
// compiles without casts (flag ORs, enum values passed as DWORD, the
// declaration array closed by D3DDECL_END(), the raw numbers the modules
// pass) and without warnings under -Werror.
#include <cstring>

#include "d3d9/d3d9.h"

namespace typical_module_code {

struct SceneVertex {
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(SceneVertex) == 24, "the 24-byte vertex of FVF 0x142");

struct FontVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(FontVertex) == 28);

// Device creation as the framework does it, then the per-frame calls. The
// object arrives as Direct3DCreate9(D3D_SDK_VERSION) would return it; the
// call itself stays unevaluated so that this file links before the runtime
// defines the entry point.
HRESULT CreateAndDraw(decltype(Direct3DCreate9(D3D_SDK_VERSION)) d3d, HWND window,
                      IDirect3DDevice9** deviceOut) {
  if (d3d == NULL) return E_FAIL;

  D3DDISPLAYMODE desktop;
  if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
    d3d->Release();
    return E_FAIL;
  }
  D3DCAPS9 caps;
  d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
  DWORD behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if ((caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0) {
    behaviour = (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) != 0
                    ? D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE
                    : D3DCREATE_HARDWARE_VERTEXPROCESSING;
  }
  DWORD qualities = 0;
  d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, desktop.Format, TRUE,
                                  D3DMULTISAMPLE_NONE, &qualities);
  if (FAILED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_DEPTHSTENCIL,
                                    D3DRTYPE_SURFACE, D3DFMT_D24S8)) ||
      FAILED(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, desktop.Format, desktop.Format,
                                         D3DFMT_D24S8))) {
    d3d->Release();
    return E_FAIL;
  }

  D3DPRESENT_PARAMETERS pp;
  std::memset(&pp, 0, sizeof pp);
  pp.Windowed = TRUE;
  pp.BackBufferCount = 1;
  pp.BackBufferFormat = desktop.Format;
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  pp.MultiSampleQuality = 0;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
  pp.hDeviceWindow = window;
  pp.FullScreen_RefreshRateInHz = 0;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

  IDirect3DDevice9* device = NULL;
  HRESULT hr =
      d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour, &pp, &device);
  d3d->Release();
  if (FAILED(hr)) return hr;

  hr = device->TestCooperativeLevel();
  if (hr == D3DERR_DEVICELOST) return S_OK;
  if (hr == D3DERR_DEVICENOTRESET) hr = device->Reset(&pp);

  IDirect3DSurface9* backBuffer = NULL;
  D3DSURFACE_DESC backBufferDesc;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  backBuffer->GetDesc(&backBufferDesc);
  backBuffer->Release();

  // Togglon's state switches and fixed state.
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
  device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHAREF, 0x08);
  device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  device->SetRenderState(D3DRS_COLORWRITEENABLE,
                         D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                             D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);

  // Togglon's declaration and vertex buffer.
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
      {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END()};
  LPDIRECT3DVERTEXDECLARATION9 declaration = NULL;
  if (FAILED(hr = device->CreateVertexDeclaration(elements, &declaration))) return hr;

  const UINT triangleCount = 100;
  LPDIRECT3DVERTEXBUFFER9 vertices = NULL;
  hr = device->CreateVertexBuffer(triangleCount * 72, 0x48, 0, D3DPOOL_DEFAULT, &vertices, NULL);
  if (FAILED(hr)) return hr;
  SceneVertex* data = NULL;
  if (FAILED(hr = vertices->Lock(0, 0, reinterpret_cast<void**>(&data), 0))) return hr;
  data[0] = SceneVertex{0.0f, 0.0f, 0.0f, D3DCOLOR_ARGB(255, 255, 0, 0), 0.0f, 0.0f};
  if (FAILED(hr = vertices->Unlock())) return hr;

  // The font's texture, locked and filled in A4R4G4B4.
  IDirect3DTexture9* glyphs = NULL;
  device->CreateTexture(256, 256, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &glyphs, NULL);
  D3DLOCKED_RECT locked;
  glyphs->LockRect(0, &locked, NULL, 0);
  static_cast<WORD*>(locked.pBits)[0] = static_cast<WORD>(0xF * 4096 + 0x0FFF);
  glyphs->UnlockRect(0);

  IDirect3DStateBlock9* saved = NULL;
  device->BeginStateBlock();
  device->SetTexture(0, glyphs);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device->SetPixelShader(NULL);
  device->EndStateBlock(&saved);
  saved->Capture();
  saved->Apply();

  D3DMATRIX world = {};
  world._11 = world._22 = world._33 = world._44 = 1.0f;
  device->SetTransform(D3DTS_WORLD, &world);
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  device->SetVertexShaderConstantF(0, zero, 1);

  device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) {
    device->SetVertexDeclaration(declaration);
    device->SetFVF(0x140312);
    device->SetStreamSource(0, vertices, 0, sizeof(SceneVertex));
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangleCount);
    device->EndScene();
  }
  if (device->Present(NULL, NULL, NULL, NULL) == D3DERR_DEVICELOST) hr = S_OK;

  // The screenshot path.
  IDirect3DSurface9* target = NULL;
  IDirect3DSurface9* copy = NULL;
  D3DSURFACE_DESC targetDesc;
  device->GetRenderTarget(0, &target);
  target->GetDesc(&targetDesc);
  device->CreateOffscreenPlainSurface(targetDesc.Width, targetDesc.Height, targetDesc.Format,
                                      D3DPOOL_SYSTEMMEM, &copy, NULL);
  device->GetRenderTargetData(target, copy);
  device->GetFrontBufferData(0, copy);
  D3DVIEWPORT9 viewport;
  device->GetViewport(&viewport);

  copy->Release();
  target->Release();
  saved->Release();
  glyphs->Release();
  vertices->Release();
  declaration->Release();
  *deviceOut = device;
  return hr;
}

}  // namespace typical_module_code
