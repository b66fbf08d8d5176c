// The steering side of the stand-in Direct3D runtime the version tests load.
#pragma once

#include <cstdint>

// What the next Direct3DCreate9 calls answer: an object, or none.
enum FakeRuntimeAnswer : int32_t { kFakeRuntimeObject = 0, kFakeRuntimeNull = 1 };

// Counters since the last reset, except liveObjects: the objects alive now.
struct FakeRuntimeCounters {
    int32_t createCalls;
    uint32_t lastSdkVersion;
    int32_t releases;
    int32_t liveObjects;
};

extern "C" {
typedef void (*FakeRuntimeResetFn)(int32_t answer);
typedef FakeRuntimeCounters (*FakeRuntimeReadCountersFn)();
}

#define FAKE_RUNTIME_RESET "FakeRuntimeReset"
#define FAKE_RUNTIME_READ_COUNTERS "FakeRuntimeReadCounters"
