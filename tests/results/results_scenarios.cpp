#include "results_scenarios.h"

#include <filesystem>
#include <stdexcept>

#include "core/batch_model.h"
#include "fixture_api.h"
#include "host/library.h"

namespace resultstest {

const char kAlphaSteering[] =
    "category=Bench\n"
    "subcategory=Synthetic\n"
    "testName=Alpha\n"
    "parameter=INT|Count|3\n"
    "parameter=FLOAT|Scale|1.5\n"
    "result=FLOAT|FPS|61.256\n"
    "parameter=STRING|Mode|Fast\n"
    "result=INT|Drift|-12\n"
    "result=STRING|Note|Stable\n"
    "result=URL|Screenshot|file:///tmp/x.bmp\n"
    "stepsUntilEnd=2\n";

const char kBetaSteering[] =
    "category=Bench\n"
    "subcategory=Experimental\n"
    "testName=Beta\n"
    "parameter=INT|Triangles|200\n"
    "parameter=STRING|Sorting|Front to back\n"
    "result=FLOAT|FPS|30\n";

ITest* FixtureModules::Load(const std::string& name, const std::string& steering) {
    std::string path = temp_.At("Modules/" + name + ".so");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(FIXTURE_MODULE_PATH, path);
    if (!fixture::WriteTextFile(path + ".steer", steering)) throw std::runtime_error("cannot write " + path + ".steer");
    if (!ossiant::LoadTestModule(path, modules_, [](const ossiant::TestModule&) {})) {
        throw std::runtime_error("cannot load " + path);
    }
    return modules_.front().test;
}

std::string FixtureModules::CallLog(const ITest* test) const {
    for (const ossiant::TestModule& module : modules_) {
        if (module.test != test) continue;
        auto log = reinterpret_cast<FixtureCallLogFn>(host::LibrarySymbol(module.library, FIXTURE_EXPORT_CALL_LOG));
        return log ? std::string(log()) : std::string();
    }
    return std::string();
}

HRESULT RunToEnd(ITest* test) {
    HRESULT status = test->Create();
    if (FAILED(status)) {
        test->Destroy();
        return E_FAIL;
    }
    for (int pass = 0; pass < 1000; ++pass) {
        status = test->Step();
        if (FAILED(status)) break;
    }
    test->Destroy();
    return status;
}

void SetFirstParameter(ITest* test, int32_t value) {
    int32_t count = 0;
    if (FAILED(test->GetParameters(nullptr, &count)) || count <= 0) throw std::runtime_error("no parameters");
    std::vector<TestParameter> list(static_cast<size_t>(count));
    test->GetParameters(list.data(), &count);
    list[0].intValue = value;
    test->SetParameters(list.data(), count);
}

ossiant::Subset* AddSubset(ossiant::Batch& batch, ITest* test) {
    auto subset = ossiant::SubsetFromTest(test, [](const char* message) { throw std::runtime_error(message); });
    return ossiant::InsertSubset(batch, std::move(subset), nullptr);
}

HRESULT RunSubset(ossiant::Subset& subset) {
    subset.test->SetParameters(subset.entries.data(), subset.entryCount);
    HRESULT status = subset.test->Create();
    if (SUCCEEDED(status)) {
        for (int pass = 0; pass < 1000; ++pass) {
            status = subset.test->Step();
            if (FAILED(status)) {
                subset.test->GetParameters(subset.entries.data(), &subset.entryCount);
                break;
            }
        }
    } else {
        status = E_FAIL;
    }
    subset.test->Destroy();
    subset.status = status;
    return status;
}

ossiant::ResultsDocument PassedSingleRun(FixtureModules& modules) {
    ITest* alpha = modules.Load("AlphaPassed", std::string(kAlphaSteering) + "endResult=TEST_PASSED\n");
    HRESULT status = RunToEnd(alpha);
    return ossiant::ResultsFromSingleRun(alpha, status);
}

ossiant::ResultsDocument InterruptedSingleRun(FixtureModules& modules) {
    ITest* alpha = modules.Load("AlphaInterrupted", std::string(kAlphaSteering) + "endResult=TEST_INTERRUPTED\n");
    HRESULT status = RunToEnd(alpha);
    return ossiant::ResultsFromSingleRun(alpha, status);
}

void BuildInterruptedBatch(FixtureModules& modules, ossiant::Batch& batch) {
    ITest* alpha = modules.Load("Alpha", kAlphaSteering);
    ITest* beta = modules.Load("Beta", kBetaSteering);
    ossiant::Subset* alpha0 = AddSubset(batch, alpha);
    AddSubset(batch, beta);
    SetFirstParameter(alpha, 4);
    ossiant::Subset* alpha1 = AddSubset(batch, alpha);
    SetFirstParameter(alpha, 5);
    AddSubset(batch, alpha);

    if (RunSubset(*alpha0) != TEST_PASSED) throw std::runtime_error("Alpha #0 did not pass");
    // The fixture passes every run; the user's Esc during the second subset
    // is recorded as the runner would record it. Its entries still hold
    // the results the module reported, which no document may show.
    RunSubset(*alpha1);
    alpha1->status = TEST_INTERRUPTED;
}

ossiant::ResultEntry Parameter(const std::string& name, const std::string& text) {
    ossiant::ResultEntry entry;
    entry.kind = ParameterKind::PARAMETER;
    entry.type = ParameterType::STRING;
    entry.name = name;
    entry.text = text;
    return entry;
}

ossiant::ResultEntry Result(ParameterType type, const std::string& name, const std::string& text, float floatValue,
                            int32_t intValue) {
    ossiant::ResultEntry entry;
    entry.kind = ParameterKind::RESULT;
    entry.type = type;
    entry.name = name;
    entry.text = text;
    entry.floatValue = floatValue;
    entry.intValue = intValue;
    return entry;
}

ossiant::ResultsSubset MakeSubset(const std::string& name, HRESULT status, std::vector<ossiant::ResultEntry> entries) {
    ossiant::ResultsSubset subset;
    subset.name = name;
    subset.status = status;
    subset.entries = std::move(entries);
    return subset;
}

ossiant::ResultsDocument SingleRun(const std::string& testName, HRESULT status,
                                   std::vector<ossiant::ResultEntry> entries) {
    ossiant::ResultsDocument results;
    results.mode = ossiant::ResultsMode::SingleRun;
    results.categoryName = "Bench";
    results.subcategoryName = "Synthetic";
    results.testName = testName;
    results.status = status;
    results.entries = std::move(entries);
    return results;
}

ossiant::ResultsTest TestOf(const std::string& name, std::vector<ossiant::ResultsSubset> subsets) {
    ossiant::ResultsTest test;
    test.name = name;
    test.subsets = std::move(subsets);
    return test;
}

ossiant::ResultsDocument BatchOf(std::vector<ossiant::ResultsTest> tests) {
    ossiant::ResultsDocument results;
    results.mode = ossiant::ResultsMode::Batch;
    ossiant::ResultsCategory& category = results.categories.emplace_back();
    category.name = "Bench";
    ossiant::ResultsSubcategory& subcategory = category.subcategories.emplace_back();
    subcategory.name = "Synthetic";
    subcategory.tests = std::move(tests);
    return results;
}

}  // namespace resultstest
