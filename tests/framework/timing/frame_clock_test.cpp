// The frame clock's commands against a hand-moved seconds source: stopped
// spans leave app time, elapsed time counts from the last query, start or
// stop.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/clock.h"
#include "timing/frame_clock.h"

namespace {

using ossiant::framework::FrameClock;

enum class Command { Start, Stop, Absolute, App, Elapsed, Reset };

struct Step {
    double now;       // the source's reading during the command
    Command command;
    double expected;  // for the queries; ignored for Start, Stop and Reset
    bool stoppedAfter;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

class FrameClockScript : public testing::TestWithParam<Script> {};

TEST_P(FrameClockScript, AnswersEveryCommand) {
    double now = 0.0;
    FrameClock clock([&now] { return now; });
    const std::vector<Step>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        now = step.now;
        double got = NAN;
        switch (step.command) {
            case Command::Start: clock.Start(); break;
            case Command::Stop: clock.Stop(); break;
            case Command::Reset: clock.Reset(); break;
            case Command::Absolute: got = clock.AbsoluteTime(); break;
            case Command::App: got = clock.AppTime(); break;
            case Command::Elapsed: got = clock.ElapsedTime(); break;
        }
        if (!std::isnan(got)) {
            EXPECT_DOUBLE_EQ(got, step.expected) << "step " << i << " at " << step.now;
        }
        EXPECT_EQ(clock.stopped(), step.stoppedAfter) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FrameClockScript,
    testing::Values(
        // A fresh clock has base 0: app time is the source's time.
        Script{"Fresh",
               {{7.5, Command::Absolute, 7.5, false},
                {7.5, Command::App, 7.5, false},
                {7.5, Command::Elapsed, 7.5, false},
                {8.0, Command::Elapsed, 0.5, false}}},
        // Stopped from 13 to 25: app time freezes at 13, then goes on
        // without the 12 stopped seconds; absolute time never stops.
        Script{"StopAndStart",
               {{10.0, Command::Start, 0, false},
                {13.0, Command::Stop, 0, true},
                {20.0, Command::App, 13.0, true},
                {20.0, Command::Elapsed, 0.0, true},
                {21.0, Command::Absolute, 21.0, true},
                {25.0, Command::Start, 0, false},
                {26.0, Command::App, 14.0, false},
                {26.0, Command::Elapsed, 1.0, false}}},
        // Two pauses add up; a second stop keeps the first stop time.
        Script{"TwoPausesAndDoubleStop",
               {{0.0, Command::Start, 0, false},
                {2.0, Command::Stop, 0, true},
                {4.0, Command::Stop, 0, true},
                {5.0, Command::Start, 0, false},
                {6.0, Command::App, 3.0, false},
                {6.0, Command::Stop, 0, true},
                {10.0, Command::Start, 0, false},
                {10.5, Command::App, 3.5, false}}},
        // Elapsed time counts from the last query, and start and stop both
        // restart it: time before a stop is not reported after the start.
        Script{"ElapsedRestarts",
               {{1.0, Command::Start, 0, false},
                {1.5, Command::Elapsed, 0.5, false},
                {1.75, Command::Elapsed, 0.25, false},
                {1.75, Command::Elapsed, 0.0, false},
                {2.5, Command::Stop, 0, true},
                {7.0, Command::Start, 0, false},
                {7.5, Command::Elapsed, 0.5, false}}},
        // Starting a running clock only restarts elapsed time.
        Script{"StartWhileRunning",
               {{3.0, Command::Start, 0, false},
                {4.0, Command::Start, 0, false},
                {5.0, Command::App, 5.0, false},
                {5.0, Command::Elapsed, 1.0, false}}},
        // Reset returns to the fresh state, even from a stop.
        Script{"ResetWhileStopped",
               {{0.0, Command::Start, 0, false},
                {1.0, Command::Stop, 0, true},
                {9.0, Command::Start, 0, false},
                {9.0, Command::Stop, 0, true},
                {12.0, Command::Reset, 0, false},
                {12.0, Command::App, 12.0, false},
                {13.0, Command::App, 13.0, false}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST(FrameClockSource, DefaultsToTheHostClock) {
    FrameClock clock;
    const double before = host::SecondsNow();
    const double got = clock.AbsoluteTime();
    const double after = host::SecondsNow();
    EXPECT_LE(before, got);
    EXPECT_LE(got, after);
}

}  // namespace
