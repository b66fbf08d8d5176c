// A stand-in for a test module: a shared library with the overlay code
// linked in, which reports the module folder that code finds.
#include <cstring>
#include <string>

#include "overlay/media_search.h"

extern "C" __attribute__((visibility("default"))) int OverlayProbeModuleFolder(char* buffer, int size) {
    const std::string folder = ossiant::framework::ModuleFolder();
    if (buffer == nullptr || size <= static_cast<int>(folder.size())) return -1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<int>(folder.size());
}
