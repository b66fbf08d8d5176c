#include "overlay/media_search.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>

#include "host/paths.h"

namespace ossiant::framework {

std::string ModuleFolder() {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&ModuleFolder), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr || map->l_name == nullptr || map->l_name[0] == '\0') {
        // The main program's map has no name: the code is in the executable.
        return host::ExecutableDirectory();
    }
    char resolved[PATH_MAX];
    std::string path = realpath(map->l_name, resolved) != nullptr ? std::string(resolved) : std::string(map->l_name);
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool FindMediaFile(const std::string& moduleFolder, const std::string& name, std::string* found, bool isEffectFile) {
    if (found != nullptr) found->clear();
    if (name.empty()) return false;
    auto take = [&](const std::string& candidate) {
        if (!host::FileReadable(candidate)) return false;
        if (found != nullptr) *found = candidate;
        return true;
    };
    // Without a module folder its two places are not tried: an empty folder
    // would otherwise turn them into the current-directory ones.
    if (!moduleFolder.empty()) {
        if (take(host::JoinPath(moduleFolder, name))) return true;
        if (take(host::JoinPath(host::JoinPath(moduleFolder, "media"), name))) return true;
    }
    if (take(name)) return true;
    if (take(host::JoinPath("media", name))) return true;
    return isEffectFile && take(host::JoinPath("Effects", name));
}

}  // namespace ossiant::framework
