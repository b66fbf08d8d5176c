// Making a subset from a loaded test: its description, its current values,
// and what happens when the module's calls fail.
#include <gtest/gtest.h>

#include <cstring>

#include "core/batch_model.h"
#include "fixture_modules.h"

namespace batchtest {
namespace {

using ossiant::FieldText;

struct Messages {
    std::vector<std::string> seen;
    ossiant::InterfaceErrorHandler Handler() {
        return [this](const char* message) { seen.push_back(message); };
    }
};

TEST(SubsetFromTest, CopiesDescriptionAndCurrentValues) {
    FixtureModules modules;
    modules.Install("First.so", kFirstTestSteering);
    modules.Load();
    ossiant::TestModule* module = modules.Find("Fixture Test");
    ASSERT_NE(module, nullptr);
    Messages messages;
    ClearCallLog(*module);

    auto subset = ossiant::SubsetFromTest(module->test, messages.Handler());
    ASSERT_NE(subset, nullptr);
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_EQ(CallLog(*module), "About\nGetParameters null 0\nGetParameters list 6\n");
    EXPECT_EQ(subset->test, module->test);
    EXPECT_EQ(FieldText(subset->about->testName), "Fixture Test");
    EXPECT_EQ(FieldText(subset->about->testGuid), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(subset->about->version1, 104);
    ASSERT_EQ(subset->entryCount, 6);
    ASSERT_EQ(subset->entries.size(), 6u);
    EXPECT_EQ(subset->entries[0].intValue, 3);
    EXPECT_EQ(subset->entries[1].floatValue, 1.5f);
    EXPECT_EQ(FieldText(subset->entries[2].text), "Fast");
    EXPECT_EQ(FieldText(subset->entries[3].text), "file:///opt/media//textures/base.bmp");
    EXPECT_EQ(subset->entries[4].kind, ParameterKind::RESULT);
    EXPECT_EQ(subset->entries[4].type, ParameterType::FLOAT);
    // The module writes only the value field of the entry's type: the other
    // one keeps the zero the shell put there.
    EXPECT_EQ(subset->entries[0].floatValue, 0.0f);
    EXPECT_EQ(subset->entries[1].intValue, 0);
    EXPECT_EQ(subset->name, "");
    EXPECT_EQ(subset->parent, nullptr);
}

TEST(SubsetFromTest, FailedCallsAreReportedAndTheSubsetIsMadeAnyway) {
    struct Case {
        const char* steering;
        std::vector<std::string> messages;
        const char* testName;  // what the subset's description holds
    };
    const Case cases[] = {
        {"aboutResult=E_FAIL\n", {"ERROR: pTest->About() failed"}, ""},
        {"getParametersResult=E_FAIL\n", {"ERROR: pTest->GetParameters() failed"}, "Fixture Test"},
        {"aboutResult=E_FAIL\ngetParametersResult=0x80070057\n",
         {"ERROR: pTest->About() failed", "ERROR: pTest->GetParameters() failed"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steering);
        FixtureModules modules;
        modules.Install("Failing.so", c.steering);
        modules.Load();
        ASSERT_EQ(modules.modules().size(), 1u);
        Messages messages;
        auto subset = ossiant::SubsetFromTest(modules.modules().front().test, messages.Handler());
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(messages.seen, c.messages);
        EXPECT_EQ(FieldText(subset->about->testName), c.testName);
        // The default list has four entries; a failed fill leaves them zeroed.
        ASSERT_EQ(subset->entryCount, 4);
        ASSERT_EQ(subset->entries.size(), 4u);
        const bool filled = c.messages.back().find("GetParameters") == std::string::npos;
        EXPECT_EQ(static_cast<int>(subset->entries[0].kind), filled ? 1 : 0);
        EXPECT_EQ(static_cast<int>(subset->entries[0].type), filled ? 1 : 0);
    }
}

// A module that reports whatever count it is told to; counts the calls.
class CountingTest : public ITest {
public:
    explicit CountingTest(int32_t count) : count_(count) {}
    HRESULT About(TestAbout* about) override {
        std::strcpy(about->testName, "Counting");
        return S_OK;
    }
    HRESULT Create() override { return S_OK; }
    HRESULT Destroy() override { return S_OK; }
    HRESULT ShowSettings(int32_t, int32_t, int32_t, int32_t) override { return S_OK; }
    HRESULT HideSettings() override { return S_OK; }
    HRESULT GetParameters(TestParameter* list, int32_t* count) override {
        ++calls;
        if (list == nullptr) {
            *count = count_;
            return S_OK;
        }
        // Tries to change the caller's count while filling.
        for (int32_t i = 0; i < *count; ++i) list[i].intValue = i + 1;
        *count = count_ + 1000;
        return S_OK;
    }
    HRESULT SetParameters(const TestParameter*, int32_t) override { return S_OK; }
    HRESULT UpdateSettings() override { return S_OK; }
    HRESULT Step() override { return S_OK; }
    void Release() override {}
    int calls = 0;

private:
    int32_t count_;
};

TEST(SubsetFromTest, GarbageCountsAllocateNothing) {
    struct Case {
        int32_t reported;
        int32_t expected;
        int calls;
        bool reported_as_failure;
    };
    const Case cases[] = {
        {5, 5, 2, false},
        {0, 0, 1, false},
        {-1, 0, 1, true},
        {INT32_MIN, 0, 1, true},
        {INT32_MAX, 0, 1, true},
        {1 << 20, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        CountingTest test(c.reported);
        Messages messages;
        auto subset = ossiant::SubsetFromTest(&test, messages.Handler());
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(subset->entryCount, c.expected);
        EXPECT_EQ(subset->entries.size(), static_cast<size_t>(c.expected));
        EXPECT_EQ(test.calls, c.calls);
        EXPECT_EQ(messages.seen.size(), c.reported_as_failure ? 1u : 0u);
        if (c.expected > 0) {
            EXPECT_EQ(subset->entries.back().intValue, c.expected);
        }
    }
}

TEST(SubsetFromTest, NoTestNoSubset) {
    Messages messages;
    EXPECT_EQ(ossiant::SubsetFromTest(nullptr, messages.Handler()), nullptr);
    EXPECT_TRUE(messages.seen.empty());
}

}  // namespace
}  // namespace batchtest
