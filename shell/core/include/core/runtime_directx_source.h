// The installed DirectX version as our Direct3D runtime library tells it.
#pragma once

#include <string>

#include "core/directx_version.h"

namespace ossiant {

// Where the shell finds the runtime: "lib/libossiant_d3d9.so" below the
// executable's folder; empty when that folder is unknown.
std::string RuntimeLibraryPath(const std::string& executableDirectory);

// Loads the runtime library and asks its Direct3DCreate9 for an object:
// one means 9.0c, none means Direct3D 9 cannot run here (0.0, no letter).
// Query returns false when the library or its entry point is missing.
class RuntimeDirectXSource : public IDirectXVersionSource {
public:
    explicit RuntimeDirectXSource(std::string libraryPath);
    bool Query(uint32_t& major, uint32_t& minor, char& letter) override;

private:
    std::string libraryPath_;
};

}  // namespace ossiant
