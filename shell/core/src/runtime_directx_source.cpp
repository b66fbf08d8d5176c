#include "core/runtime_directx_source.h"

#include <utility>

#include "host/library.h"
#include "host/paths.h"

namespace ossiant {
namespace {

// The SDK version the suite's runtime answers to.
constexpr uint32_t kSdkVersion = 31;

// A Direct3D object is a pointer to its method table, which starts with
// IUnknown's QueryInterface, AddRef and Release. The shell needs only
// Release and stays free of the runtime's headers, so it calls that slot
// directly; a stand-in class here could be devirtualised to its own pure
// declaration by an optimiser that sees no class derived from it.
constexpr int kReleaseSlot = 2;
using ReleaseFunction = uint32_t (*)(void* object);

uint32_t ReleaseObject(void* object) {
    void* const* table = *static_cast<void* const* const*>(object);
    return reinterpret_cast<ReleaseFunction>(table[kReleaseSlot])(object);
}

using CreateFunction = void* (*)(uint32_t sdkVersion);

}  // namespace

std::string RuntimeLibraryPath(const std::string& executableDirectory) {
    if (executableDirectory.empty()) return std::string();
    return host::JoinPath(executableDirectory, "lib/libossiant_d3d9.so");
}

RuntimeDirectXSource::RuntimeDirectXSource(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

bool RuntimeDirectXSource::Query(uint32_t& major, uint32_t& minor, char& letter) {
    if (libraryPath_.empty()) return false;
    host::LibraryHandle library = host::LoadLibraryFile(libraryPath_);
    if (!library) return false;
    auto create = reinterpret_cast<CreateFunction>(host::LibrarySymbol(library, "Direct3DCreate9"));
    if (!create) return false;

    void* direct3d = create(kSdkVersion);
    if (!direct3d) {
        // The runtime is there but cannot make an OpenGL context: as old as none.
        major = 0;
        minor = 0;
        letter = ' ';
        return true;
    }
    ReleaseObject(direct3d);
    major = 9;
    minor = 0;
    letter = 'c';
    return true;
}

}  // namespace ossiant
