#include "runner_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "fixture_api.h"
#include "host/library.h"

namespace runnertest {

using ossiant::Batch;
using ossiant::BatchCategory;
using ossiant::BatchSubCategory;
using ossiant::BatchTest;
using ossiant::Subset;
using ossiant::TestModule;

const TestModule& FixtureModules::Load(const std::string& tag, const std::string& steering) {
    std::string path = temp_.At(tag + ".so");
    std::filesystem::copy_file(FIXTURE_MODULE_PATH, path);
    if (!fixture::WriteTextFile(path + ".steer", steering)) throw std::runtime_error("cannot write " + path + ".steer");
    if (!ossiant::LoadTestModule(path, modules_, nullptr)) {
        ADD_FAILURE() << "fixture copy " << tag << " was not loaded";
        throw std::runtime_error("fixture copy not loaded");
    }
    ClearCallLog(modules_.front());
    return modules_.front();
}

std::string Steering(const std::string& category, const std::string& subcategory, const std::string& test,
                     const std::string& behaviour) {
    return "category=" + category + "\nsubcategory=" + subcategory + "\ntestName=" + test + "\n" + behaviour + "\n";
}

std::string CallLog(const TestModule& module) {
    auto log = reinterpret_cast<FixtureCallLogFn>(host::LibrarySymbol(module.library, FIXTURE_EXPORT_CALL_LOG));
    return log ? std::string(log()) : std::string("<no log>");
}

void ClearCallLog(const TestModule& module) {
    auto clear =
        reinterpret_cast<FixtureClearCallLogFn>(host::LibrarySymbol(module.library, FIXTURE_EXPORT_CLEAR_CALL_LOG));
    if (clear) clear();
}

std::vector<std::string> CallLines(const TestModule& module) {
    std::vector<std::string> lines;
    std::istringstream in(CallLog(module));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::unique_ptr<Subset> SubsetOf(const TestModule& module, const std::string& name, int32_t count) {
    auto subset = std::make_unique<Subset>();
    subset->name = name;
    subset->test = module.test;
    subset->about = std::make_unique<TestAbout>(*module.about);
    int32_t length = 0;
    module.test->GetParameters(nullptr, &length);
    subset->entries.resize(static_cast<size_t>(length));
    module.test->GetParameters(subset->entries.data(), &length);
    subset->entryCount = length;
    subset->entries.at(0).intValue = count;
    ClearCallLog(module);
    return subset;
}

namespace {

template <typename Node>
Node* Named(ossiant::NodeList<Node>& list, const std::string& name) {
    for (Node* node : list.NewestFirst()) {
        if (node->name == name) return node;
    }
    return nullptr;
}

}  // namespace

Subset* AddToBatch(Batch& batch, std::unique_ptr<Subset> subset) {
    const TestAbout& about = *subset->about;
    BatchCategory* category = Named(batch.categories, ossiant::FieldText(about.categoryName));
    if (category == nullptr) {
        auto made = std::make_unique<BatchCategory>();
        made->name = ossiant::FieldText(about.categoryName);
        category = batch.categories.PushFront(std::move(made));
    }
    BatchSubCategory* subcategory = Named(category->subcategories, ossiant::FieldText(about.subcategoryName));
    if (subcategory == nullptr) {
        auto made = std::make_unique<BatchSubCategory>();
        made->name = ossiant::FieldText(about.subcategoryName);
        made->parent = category;
        subcategory = category->subcategories.PushFront(std::move(made));
    }
    BatchTest* test = Named(subcategory->tests, ossiant::FieldText(about.testName));
    if (test == nullptr) {
        auto made = std::make_unique<BatchTest>();
        made->name = ossiant::FieldText(about.testName);
        made->parent = subcategory;
        test = subcategory->tests.PushFront(std::move(made));
    }
    subset->parent = test;
    return test->subsets.PushFront(std::move(subset));
}

std::vector<Subset*> AllSubsets(const Batch& batch) {
    std::vector<Subset*> all;
    for (BatchCategory* category : batch.categories.OldestFirst()) {
        for (BatchSubCategory* subcategory : category->subcategories.OldestFirst()) {
            for (BatchTest* test : subcategory->tests.OldestFirst()) {
                for (Subset* subset : test->subsets.OldestFirst()) all.push_back(subset);
            }
        }
    }
    return all;
}

Subset* SubsetUnderCursors(const Batch& batch) {
    BatchCategory* category = batch.categories.cursor();
    BatchSubCategory* subcategory = category ? category->subcategories.cursor() : nullptr;
    BatchTest* test = subcategory ? subcategory->tests.cursor() : nullptr;
    return test ? test->subsets.cursor() : nullptr;
}

void ExpectRewound(const Batch& batch) {
    EXPECT_EQ(batch.categories.cursor(), batch.categories.oldest());
    for (BatchCategory* category : batch.categories.OldestFirst()) {
        EXPECT_EQ(category->subcategories.cursor(), category->subcategories.oldest()) << category->name;
        for (BatchSubCategory* subcategory : category->subcategories.OldestFirst()) {
            EXPECT_EQ(subcategory->tests.cursor(), subcategory->tests.oldest()) << subcategory->name;
            for (BatchTest* test : subcategory->tests.OldestFirst()) {
                EXPECT_EQ(test->subsets.cursor(), test->subsets.oldest()) << test->name;
                for (Subset* subset : test->subsets.OldestFirst()) {
                    EXPECT_EQ(subset->stepState, ossiant::kSubsetIdle) << subset->name;
                }
            }
        }
    }
}

const TestParameter& EntryNamed(const Subset& subset, const std::string& name) {
    for (const TestParameter& entry : subset.entries) {
        if (ossiant::FieldText(entry.name) == name) return entry;
    }
    ADD_FAILURE() << subset.name << " has no entry " << name;
    throw std::runtime_error("no such entry");
}

void RunDriver::Watch(const std::string& tag, const TestModule& module) {
    watched_.push_back({tag, &module, CallLog(module).size()});
}

bool RunDriver::Pass() {
    bool browser = runner_.IdleStep(batch_, commandLine);
    PassRecord record;
    record.browser = browser;
    bool created = false;
    for (Watched& watched : watched_) {
        std::string log = CallLog(*watched.module);
        std::istringstream fresh(log.substr(std::min(watched.seen, log.size())));
        for (std::string line; std::getline(fresh, line);) {
            record.calls.push_back(watched.tag + ":" + line);
            if (line == "Create") created = true;
        }
        watched.seen = log.size();
    }
    if (created) {
        Subset* subset = SubsetUnderCursors(batch_);
        started.push_back(subset && runner_.runState() == ossiant::kRunBatchGoing ? subset->name : "<single>");
    }
    passes.push_back(record);
    return browser;
}

int RunDriver::RunToBrowser(int limit) {
    for (int count = 1; count <= limit; ++count) {
        if (Pass()) return count;
    }
    ADD_FAILURE() << "no browser after " << limit << " passes";
    return -1;
}

std::vector<std::string> AllCalls(const std::vector<PassRecord>& passes) {
    std::vector<std::string> calls;
    for (const PassRecord& pass : passes) calls.insert(calls.end(), pass.calls.begin(), pass.calls.end());
    return calls;
}

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        if (std::find(wanted.begin(), wanted.end(), call) != wanted.end()) kept.push_back(call);
    }
    return kept;
}

void ExpectBalancedRuns(const TestModule& module, const std::string& tag) {
    bool open = false;
    for (const std::string& line : CallLines(module)) {
        if (line == "Create") {
            EXPECT_FALSE(open) << tag << ": Create while a run is open";
            open = true;
        } else if (line == "Destroy") {
            EXPECT_TRUE(open) << tag << ": Destroy without a run";
            open = false;
        } else if (line == "Step") {
            EXPECT_TRUE(open) << tag << ": Step without a run";
        }
    }
    EXPECT_FALSE(open) << tag << ": run never destroyed";
}

}  // namespace runnertest
