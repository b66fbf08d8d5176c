#include "core/directx_version.h"

namespace ossiant {

uint32_t PackDirectXVersion(uint32_t major, uint32_t minor, char letter) {
    uint32_t letterIndex = 0;
    char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    if (lower >= 'a' && lower <= 'z') letterIndex = static_cast<uint32_t>(lower - 'a' + 1);
    return (major << 16) + (minor << 8) + letterIndex;
}

bool UndeterminedDirectXSource::Query(uint32_t&, uint32_t&, char&) {
    // No Direct3D runtime to ask yet, and the system-file fallback has
    // nothing to read on this platform.
    return false;
}

DirectXVersion DetectDirectXVersion(IDirectXVersionSource& source) {
    uint32_t major = 0;
    uint32_t minor = 0;
    char letter = ' ';
    DirectXVersion version;
    if (source.Query(major, minor, letter)) {
        version.determined = true;
        version.packed = PackDirectXVersion(major, minor, letter);
    }
    return version;
}

bool DirectXWarningNeeded(const DirectXVersion& version) {
    return version.determined && version.packed < 0x90000u;
}

}  // namespace ossiant
