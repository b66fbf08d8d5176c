// What the runner's tests share: real fixture modules loaded from copies
// in a temporary folder, batches built from them, and a driver that runs
// idle passes and records which module calls each pass made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/catalogue.h"
#include "core/command_line.h"
#include "core/runner.h"
#include "temp_folder.h"

namespace runnertest {

// Copies of the fixture module, each with its own steering and call log.
class FixtureModules {
public:
    // Installs "<tag>.so" with `steering` and loads it; fails the test
    // (and throws) if it is not accepted.
    const ossiant::TestModule& Load(const std::string& tag, const std::string& steering);

    struct Loaded {
        std::string tag;
        const ossiant::TestModule* module;
    };
    const std::vector<Loaded>& loaded() const { return loaded_; }

private:
    fixture::TempFolder temp_;
    ossiant::ModuleList modules_;
    std::vector<Loaded> loaded_;
};

// Steering text placing a fixture test in the batch and fixing its run.
std::string Steering(const std::string& category, const std::string& subcategory, const std::string& test,
                     const std::string& behaviour);

std::string CallLog(const ossiant::TestModule& module);
void ClearCallLog(const ossiant::TestModule& module);
// The log's lines, in order.
std::vector<std::string> CallLines(const ossiant::TestModule& module);

// A subset holding the module's description and current entries, with the
// first entry ("Count" in the fixture's default list) set to `count`.
std::unique_ptr<ossiant::Subset> SubsetOf(const ossiant::TestModule& module, const std::string& name, int32_t count);

// Files a subset under its own category, subcategory and test names, as
// "Add to Batch" does, keeping its name.
ossiant::Subset* AddToBatch(ossiant::Batch& batch, std::unique_ptr<ossiant::Subset> subset);

// Every subset, oldest first at every level.
std::vector<ossiant::Subset*> AllSubsets(const ossiant::Batch& batch);

// The subset the cursors point at, or null.
ossiant::Subset* SubsetUnderCursors(const ossiant::Batch& batch);

// Non-fatal checks that every cursor is at its list's oldest node and
// every subset is idle.
void ExpectRewound(const ossiant::Batch& batch);

// The entry named `name` of a subset; fails the test if there is none.
const TestParameter& EntryNamed(const ossiant::Subset& subset, const std::string& name);

struct PassRecord {
    std::vector<std::string> calls;  // "tag:Call ..." in the order of watching
    bool browser = false;
};

// Runs idle passes and records, for each, the calls made on the watched
// modules and whether the browser was asked for.
class RunDriver {
public:
    RunDriver(ossiant::BatchRunner& runner, ossiant::Batch& batch) : runner_(runner), batch_(batch) {}

    // Records calls on `module` from now on, tagged "<tag>:".
    void Watch(const std::string& tag, const ossiant::TestModule& module);
    // Watches every module loaded so far, tagged as loaded.
    void WatchAll(const FixtureModules& modules);

    // One idle pass; returns what IdleStep returned.
    bool Pass();

    // Passes until the browser is asked for; returns how many passes that
    // took (including the last), or fails the test after `limit` passes.
    int RunToBrowser(int limit = 1000);

    ossiant::CommandLine commandLine;
    std::vector<PassRecord> passes;
    // The subsets set up, by name, in order (a single run as "<single>");
    // seen on watched modules only.
    std::vector<std::string> started;

private:
    struct Watched {
        std::string tag;
        const ossiant::TestModule* module;
        size_t seen;
    };

    ossiant::BatchRunner& runner_;
    ossiant::Batch& batch_;
    std::vector<Watched> watched_;
};

// The calls of every pass, flattened.
std::vector<std::string> AllCalls(const std::vector<PassRecord>& passes);

// Lines of `calls` equal to one of `wanted` (e.g. only the Creates).
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::vector<std::string>& wanted);

// Non-fatal check that every Create in a module's log is followed by
// exactly one Destroy before the next Create, that Step comes only inside
// a run and SetParameters only outside one, and that no run is left open.
void ExpectBalancedRuns(const ossiant::TestModule& module, const std::string& tag);

}  // namespace runnertest
