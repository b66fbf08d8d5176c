#include "modules_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "fixture_calls.h"

namespace coretest {

std::string ModulesFolder::Install(const std::string& relative, const std::string& steering, const char* build) {
    std::string path = root() + "/" + relative;
    std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(build, target);
    if (!steering.empty() && !fixture::WriteTextFile(path + ".steer", steering)) {
        throw std::runtime_error("cannot write " + path + ".steer");
    }
    return path;
}

std::string Names(const std::string& category, const std::string& subcategory, const std::string& test) {
    return "category=" + category + "\nsubcategory=" + subcategory + "\ntestName=" + test + "\n";
}

std::string CallLogOf(const ossiant::TestModule& module) {
    return fixture::CallLogOfLibrary(module.library);
}

std::string CallLogOfFile(const std::string& path) {
    // RTLD_NOLOAD finds a library only if it is loaded already.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return "<not loaded>";
    std::string log = fixture::CallLogOfLibrary(library);
    dlclose(library);  // drops only the reference taken just now
    return log;
}

}  // namespace coretest
