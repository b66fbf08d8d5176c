#include "fixture_modules.h"

#include <filesystem>
#include <stdexcept>

#include "fixture_calls.h"

namespace batchtest {

const char* const kFirstTestSteering =
    "testGuid={11111111-2222-3333-4444-555555555555}\n"
    "parameter=INT|Count|3\n"
    "parameter=FLOAT|Scale|1.5\n"
    "parameter=STRING|Mode|Fast\n"
    "parameter=URL|Media|file:///opt/media//textures/base.bmp\n"
    "result=FLOAT|FPS|60\n"
    "result=URL|ScreenShot|file:///tmp/shots//last.bmp\n";

const char* const kSecondTestSteering =
    "subcategory=Other Subcategory\n"
    "subcategoryDescription=More steerable modules\n"
    "testName=Second Test\n"
    "testDescription=Line one\\nline two\n"
    "parameter=INT|Triangles|200\n"
    "result=FLOAT|FPS|30\n";

const char* const kThirdTestSteering =
    "category=Other Category\n"
    "categoryDescription=A second category\n"
    "subcategory=Third Subcategory\n"
    "testName=Third Test\n";

void FixtureModules::Install(const std::string& relative, const std::string& steering) {
    const std::string path = temp_.At("Modules/" + relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(FIXTURE_MODULE_PATH, path);
    if (!fixture::WriteTextFile(path + ".steer", steering)) throw std::runtime_error("cannot write " + path + ".steer");
}

ossiant::ModuleList& FixtureModules::Load() {
    ossiant::DiscoverModules(temp_.At("Modules"), modules_, nullptr);
    return modules_;
}

ossiant::TestModule* FixtureModules::Find(const std::string& testName) {
    for (ossiant::TestModule& module : modules_) {
        if (module.about && ossiant::FieldText(module.about->testName) == testName) return &module;
    }
    return nullptr;
}

void InstallStandardTests(FixtureModules& modules) {
    modules.Install("First.so", kFirstTestSteering);
    modules.Install("Second.so", kSecondTestSteering);
    modules.Install("Third.so", kThirdTestSteering);
    modules.Load();
}

std::string CallLog(const ossiant::TestModule& module) {
    return fixture::CallLog(module);
}

void ClearCallLog(const ossiant::TestModule& module) {
    fixture::ClearCallLog(module);
}

}  // namespace batchtest
