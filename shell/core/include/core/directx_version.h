// The installed DirectX version: where it comes from, how it is packed, and
// when the shell warns about it.
#pragma once

#include <cstdint>

namespace ossiant {

struct DirectXVersion {
    bool determined = false;
    uint32_t packed = 0;  // (major << 16) + (minor << 8) + letter index
};

// Packs a version: the letter is lowered, 'a'..'z' count 1..26, a space (or
// any other byte) adds nothing. 9.0 -> 0x90000, 8.1b -> 0x80102.
uint32_t PackDirectXVersion(uint32_t major, uint32_t minor, char letter);

// A source of the installed version. Query returns false if it cannot tell.
class IDirectXVersionSource {
public:
    virtual ~IDirectXVersionSource() = default;
    virtual bool Query(uint32_t& major, uint32_t& minor, char& letter) = 0;
};

// The source used until a Direct3D runtime can answer: it cannot tell.
class UndeterminedDirectXSource : public IDirectXVersionSource {
public:
    bool Query(uint32_t& major, uint32_t& minor, char& letter) override;
};

DirectXVersion DetectDirectXVersion(IDirectXVersionSource& source);

// True if the version was determined and is below 9.0 (0x90000).
bool DirectXWarningNeeded(const DirectXVersion& version);

}  // namespace ossiant
