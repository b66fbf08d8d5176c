// Where the running program lives.
#pragma once

#include <string>

namespace host {

// Folder of the running executable (from /proc/self/exe), without a
// trailing "/". Empty if it cannot be read.
std::string ExecutableDirectory();

// Joins two path pieces with exactly one "/" between them.
std::string JoinPath(const std::string& folder, const std::string& name);

// True if `path` is a regular file that can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace host
