#include "runner_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "core/batch_model.h"
#include "fixture_calls.h"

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
    loaded_.push_back({tag, &modules_.front()});
    return modules_.front();
}

std::string Steering(const std::string& category, const std::string& subcategory, const std::string& test,
                     const std::string& behaviour) {
    return "category=" + category + "\nsubcategory=" + subcategory + "\ntestName=" + test + "\n" + behaviour + "\n";
}

std::string CallLog(const TestModule& module) {
    return fixture::CallLog(module);
}

void ClearCallLog(const TestModule& module) {
    fixture::ClearCallLog(module);
}

std::vector<std::string> CallLines(const TestModule& module) {
    std::vector<std::string> lines;
    std::istringstream in(CallLog(module));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::unique_ptr<Subset> SubsetOf(const TestModule& module, const std::string& name, int32_t count) {
    auto subset = ossiant::SubsetFromTest(module.test, [](const char* message) { ADD_FAILURE() << message; });
    subset->name = name;
    subset->entries.at(0).intValue = count;
    ClearCallLog(module);
    return subset;
}

Subset* AddToBatch(Batch& batch, std::unique_ptr<Subset> subset) {
    const std::string name = subset->name;
    return ossiant::InsertSubset(batch, std::move(subset), nullptr, &name);
}

std::vector<Subset*> AllSubsets(const Batch& batch) {
    return ossiant::SubsetsInRunOrder(batch);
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

void RunDriver::WatchAll(const FixtureModules& modules) {
    for (const FixtureModules::Loaded& loaded : modules.loaded()) Watch(loaded.tag, *loaded.module);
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
        } else if (line.rfind("SetParameters", 0) == 0) {
            EXPECT_FALSE(open) << tag << ": SetParameters during a run";
        }
    }
    EXPECT_FALSE(open) << tag << ": run never destroyed";
}

}  // namespace runnertest
