// Where a test module finds its media files (pictures, meshes, effect and
// shader sources): beside the module first, then relative to the current
// directory.
#pragma once

#include <string>

namespace ossiant::framework {

// The folder of the shared library this code is linked into (without a
// trailing "/"), or the executable's folder when it is linked into a
// program. Empty if neither can be found.
std::string ModuleFolder();

// Tries, in order: moduleFolder/name, moduleFolder/media/name, name (the
// current directory), media/name; effect files also Effects/name after all
// of those. The first that opens for reading wins: true, and its path in
// *found (which may be null). False when none does (*found is cleared).
bool FindMediaFile(const std::string& moduleFolder, const std::string& name, std::string* found,
                   bool isEffectFile = false);

}  // namespace ossiant::framework
