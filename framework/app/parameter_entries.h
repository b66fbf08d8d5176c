// The fourteen entries every Direct3D test appends to its parameter/result
// list, written from and read back into the shared settings and results.
#pragma once

#include <cstdint>

#include "common/test_settings.h"
#include "enumeration/enumeration.h"
#include "ossiant/ITest.h"

namespace ossiant::framework {

constexpr int32_t kFrameworkEntryCount = 14;

// Fills the 14 entries (kind, type, name, caption, text and value).
// `enumeration` is the settings enumeration the index texts are looked up in.
void WriteFrameworkEntries(TestParameter* entries, const TestSettings& settings, const TestResults& results,
                           const D3DEnumeration& enumeration);

// Takes the parameter values back by position; results and texts are ignored.
void ReadFrameworkEntries(const TestParameter* entries, TestSettings& settings);

// Writes a zero-terminated text into an entry's fixed buffer, cut to fit.
void SetEntryText(char (&field)[OSSIANT_TEXT_SIZE], const char* text);

// What a test says of itself through About.
struct TestDescription {
    const char* categoryName;
    const char* categoryDescription;
    const char* subcategoryName;
    const char* subcategoryDescription;
    const char* testName;
    const char* testDescription;  // lines separated by "\n"
    const char* testGuid;
    int32_t version1;
    int32_t version2;
};

// Writes every field of `about` from the description, texts cut to fit.
void FillTestAbout(TestAbout& about, const TestDescription& description);

// One entry of a test's own list.
void SetEntry(TestParameter& entry, ParameterKind kind, ParameterType type, const char* name, const char* caption,
              const char* text);

}  // namespace ossiant::framework
