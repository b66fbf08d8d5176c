// The catalogue of tests: the loaded modules and their grouping into
// categories and subcategories. All lists take new nodes at the front.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "ossiant/ITest.h"

namespace ossiant {

// One module that passed every loading check. Never unloaded; its test
// object is never released while the program runs.
struct TestModule {
    void* library = nullptr;
    ITest* test = nullptr;
    std::unique_ptr<TestAbout> about;  // what About wrote
    std::string path;                  // file it was loaded from
};

using ModuleList = std::list<TestModule>;  // newest first

// A reference to a module; owns nothing.
struct CatalogueTest {
    TestModule* module = nullptr;
};

struct CatalogueSubcategory {
    std::string name;
    std::string description;
    std::list<CatalogueTest> tests;  // newest first
};

struct CatalogueCategory {
    std::string name;
    std::string description;
    std::list<CatalogueSubcategory> subcategories;  // newest first
};

using CategoryList = std::list<CatalogueCategory>;  // newest first

// Bounded copy of a fixed 2048-byte text field (stops at the first zero or
// at the end of the buffer, whichever comes first).
std::string FieldText(const char (&field)[OSSIANT_TEXT_SIZE]);

// True if a subcategory name is exactly "System".
bool IsSystemSubcategory(const std::string& name);
bool IsSystemTest(const TestModule& module);

// Called when a module's About fails; the module is kept all the same.
using AboutFailedHandler = std::function<void(const TestModule& module)>;

// Loads one file: library, version check (>= 104, unsigned), test creation,
// About. Returns true if the module was put at the front of `modules`.
// Failures before About are silent.
bool LoadTestModule(const std::string& path, ModuleList& modules, const AboutFailedHandler& aboutFailed);

// Loads every "*.so" file of `folder` (sorted by name), then searches each
// sub-folder whose name does not begin with "." the same way, to any depth.
// A missing folder contributes nothing. Symbolic links to folders are not
// followed, so a link loop cannot make the search endless.
void DiscoverModules(const std::string& folder, ModuleList& modules, const AboutFailedHandler& aboutFailed);

// Builds the category list from the module list, walking it from the front.
void GroupTests(ModuleList& modules, CategoryList& categories);

}  // namespace ossiant
