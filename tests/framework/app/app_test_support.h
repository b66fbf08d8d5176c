// Helpers of the frame's tests: a probe with its files in a temporary
// folder and a run clock that advances by a fixed step per frame, message
// capture, and event pumping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "probe/probe_test.h"
#include "temp_folder.h"

namespace apptest {

// Lets pending window events (paint, size, close, deferred deletes) run.
void Pump(int passes = 10);

// Records the framework's message boxes instead of showing them.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

// A probe whose log and screenshots go to a temporary folder and whose run
// clock reads `stepMilliseconds` more on every frame.
class ProbeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps until the run reports its end (or `limit` steps); the status.
    HRESULT RunToEnd(int limit = 100000);

    fixture::TempFolder folder_;
    std::unique_ptr<probe::CFrameworkProbeTest> probe_;
    MessageRecorder messages_;
    uint32_t clockMilliseconds_ = 5000;
    uint32_t stepMilliseconds_ = 10;
};

// The lines of a text file, without their line ends.
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace apptest
