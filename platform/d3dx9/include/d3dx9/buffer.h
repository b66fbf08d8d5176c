// ID3DXBuffer: a block of bytes D3DX hands back (shader tokens, error
// texts, mesh adjacency, materials). Text buffers end with a zero byte,
// which GetBufferSize counts.
#pragma once

#include "d3d9/interfaces.h"
#include "d3dx9/api.h"

struct ID3DXBuffer : IUnknown {
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

D3DXAPI HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);
