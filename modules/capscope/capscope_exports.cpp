// The Direct3D information module as the shell loads it.
#include <new>

#include "capscope_test.h"

extern "C" OSSIANT_EXPORT HRESULT OvCreateTest(ITest** test) {
    if (test == nullptr) return E_INVALIDARG;
    auto* object = new (std::nothrow) capscope::CCapscopeTest();
    if (object == nullptr) return E_FAIL;
    *test = object;
    return 0;
}

extern "C" OSSIANT_EXPORT int32_t OvGetSDKVersion(void) { return OSSIANT_SDK_VERSION; }
