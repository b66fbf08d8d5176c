// The library's edge: no C++ exception leaves a D3DX function.
#pragma once

#include <new>

#include "d3dx9/status.h"

namespace ossiant::d3dx9 {

template <class Body>
HRESULT Guarded(Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace ossiant::d3dx9
