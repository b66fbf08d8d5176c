#include <cstdint>

#include "core/batch_model.h"

namespace ossiant {
namespace {

// Far beyond any module's list; a larger count is garbage and would make a
// huge allocation.
constexpr int32_t kMaxModuleEntries = 4096;

constexpr const char kAboutFailed[] = "ERROR: pTest->About() failed";
constexpr const char kGetParametersFailed[] = "ERROR: pTest->GetParameters() failed";

void Report(const InterfaceErrorHandler& onError, const char* message) {
    if (onError) onError(message);
}

}  // namespace

std::unique_ptr<Subset> SubsetFromTest(ITest* test, const InterfaceErrorHandler& onError) {
    if (test == nullptr) return nullptr;
    auto subset = std::make_unique<Subset>();
    subset->test = test;
    subset->about = std::make_unique<TestAbout>();  // zeroed: About may write nothing
    if (FAILED(test->About(subset->about.get()))) Report(onError, kAboutFailed);

    int32_t count = 0;
    if (FAILED(test->GetParameters(nullptr, &count))) {
        Report(onError, kGetParametersFailed);
        count = 0;
    } else if (count < 0 || count > kMaxModuleEntries) {
        Report(onError, kGetParametersFailed);
        count = 0;
    }

    // Value-initialised entries: kind and type (and everything else) zero.
    subset->entries.resize(static_cast<size_t>(count));
    subset->entryCount = count;
    if (count > 0) {
        // The module gets its own copy of the count, so it cannot change
        // what was allocated.
        int32_t filled = count;
        if (FAILED(test->GetParameters(subset->entries.data(), &filled))) Report(onError, kGetParametersFailed);
    }
    return subset;
}

SubsetNameCheck CheckSubsetName(const std::string& name) {
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 20 || byte >= 128 || c == '/' || c == '\\') return SubsetNameCheck::EscapeCharacter;
        if (c == '*') return SubsetNameCheck::Star;
        // Batch files keep texts in quotes without escapes: a quote in a name
        // would make the file unreadable.
        if (c == '"') return SubsetNameCheck::Quote;
    }
    return SubsetNameCheck::Accepted;
}

}  // namespace ossiant
