// Shader assembly: vs_1_1 to vs_3_0 and ps_1_1 to ps_3_0 sources to
// Direct3D shader tokens, through the C preprocessor. Macros and include
// handlers are shared with the effect compiler.
#pragma once

#include "d3dx9/buffer.h"
#include "d3dx9/types.h"

// One "#define Name Definition" given by the caller; a list ends with an
// entry whose Name is null.
struct D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
};
typedef D3DXMACRO* LPD3DXMACRO;

enum D3DXINCLUDE_TYPE {
    D3DXINC_LOCAL = 0,   // #include "name"
    D3DXINC_SYSTEM = 1,  // #include <name>
    D3DXINC_FORCE_DWORD = 0x7fffffff
};

// Supplies the text of #include files. Not reference counted: the caller
// owns it. Open hands back the whole file; Close is called once for every
// successful Open with the same data pointer.
struct ID3DXInclude {
    virtual HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData, LPCVOID* ppData,
                         UINT* pBytes) = 0;
    virtual HRESULT Close(LPCVOID pData) = 0;

protected:
    ~ID3DXInclude() = default;
};
typedef ID3DXInclude* LPD3DXINCLUDE;

#define D3DXSHADER_DEBUG 0x00000001u
#define D3DXSHADER_SKIPVALIDATION 0x00000002u
#define D3DXSHADER_SKIPOPTIMIZATION 0x00000004u
#define D3DXSHADER_PACKMATRIX_ROWMAJOR 0x00000008u
#define D3DXSHADER_PACKMATRIX_COLUMNMAJOR 0x00000010u
#define D3DXSHADER_PARTIALPRECISION 0x00000020u
#define D3DXSHADER_FORCE_VS_SOFTWARE_NOOPT 0x00000040u
#define D3DXSHADER_FORCE_PS_SOFTWARE_NOOPT 0x00000080u
#define D3DXSHADER_NO_PRESHADER 0x00000100u
#define D3DXSHADER_AVOID_FLOW_CONTROL 0x00000200u
#define D3DXSHADER_PREFER_FLOW_CONTROL 0x00000400u

// ppShader receives the token stream (version token first, end token
// last). On failure ppErrorMsgs (optional) receives zero-terminated text,
// one "file(line): error Xnnnn: message" per line; on success it receives
// the warnings, or null when there are none.
D3DXAPI HRESULT D3DXAssembleShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                                   LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXBUFFER* ppShader,
                                   LPD3DXBUFFER* ppErrorMsgs);
// As above from a file; #include "x" without an include handler opens x
// beside the including file. A file that cannot be opened gives
// D3DXERR_FILENOTFOUND.
D3DXAPI HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                            DWORD Flags, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs);
#define D3DXAssembleShaderFromFile D3DXAssembleShaderFromFileA

// The version token at the start of a token stream (0 for null).
D3DXAPI DWORD D3DXGetShaderVersion(const DWORD* pFunction);
// Bytes of a token stream up to and including its end token (0 for null).
D3DXAPI UINT D3DXGetShaderSize(const DWORD* pFunction);
