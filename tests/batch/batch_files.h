// Helpers the batch file tests share: subsets made by hand, a batch of the
// standard fixture tests, and the suite's loaded modules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/batch.h"
#include "fixture_modules.h"
#include "recording_tree_view.h"

namespace batchtest {

struct EntrySpec {
    int32_t kind;
    int32_t type;
    const char* name;
    int32_t intValue;
    float floatValue;
    const char* text;
};

struct AboutSpec {
    const char* category;
    const char* categoryDescription;
    const char* subcategory;
    const char* subcategoryDescription;
    const char* test;
    const char* testDescription;
    const char* guid;
    int32_t version1;
    int32_t version2;
};

// A subset with exactly these fields, bound to no test.
std::unique_ptr<ossiant::Subset> MadeSubset(const AboutSpec& about, const std::vector<EntrySpec>& entries);

// The three standard tests, loaded once for the whole test program.
FixtureModules& SharedModules();

// A batch of the standard tests, filled through the modules as "Add to
// Batch" does: three subsets of "Fixture Test" (the newest renamed
// "Quick look" and its Count set to 7), one of "Second Test", one of
// "Third Test", added in a mixed order.
void FillStandardBatch(ossiant::Batch& batch, RecordingTreeView* view);

// Writes the batch and returns the file's text.
std::string SavedText(const ossiant::Batch& batch, const std::string& path);

}  // namespace batchtest
