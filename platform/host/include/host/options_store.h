// The per-user store of the shell's options: named 32-bit integers in one
// small text file ("Name=Value" lines) that the shell and the test modules
// both read. A missing, unreadable or damaged file reads as "no values", so
// every caller gets its defaults and nothing fails to start because of it.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// $XDG_CONFIG_HOME (else $HOME/.config) + "/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options".
std::string OptionsFilePath();

class OptionsStore {
public:
    explicit OptionsStore(std::string path = OptionsFilePath());

    // The stored value, or `fallback` when the file or the value is missing
    // or the value is not a 32-bit integer.
    int32_t ReadInt(const char* name, int32_t fallback) const;

    // Stores one value, keeping the others; creates the folders as needed.
    // Replaces the file atomically. False if it could not be written, in
    // which case the old file is left as it was.
    bool WriteInt(const char* name, int32_t value);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace host
