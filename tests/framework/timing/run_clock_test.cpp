// The run clock against a hand-moved millisecond timer: when a run ends,
// the frame rate it reports, the progress-log requests, and times that stay
// exact whatever the timer read when the run began.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "host/clock.h"
#include "timing/run_clock.h"

namespace {

using ossiant::framework::RunClock;
using ossiant::framework::RunClockState;
using ossiant::framework::RunClockTick;

// One frame as the clock saw it: its tick and the state it left.
struct Frame {
    RunClockTick tick;
    RunClockState state;
};

// Frames `stepMs` apart from `startMs` until the run ends (or `limit`
// frames). The timer is a plain uint32, so it wraps as the real one does.
std::vector<Frame> RunFrames(uint32_t startMs, uint32_t stepMs, float testingTime, float logInterval,
                       size_t limit = 100000) {
    uint32_t now = startMs;
    RunClock clock([&now] { return now; });
    std::vector<Frame> frames;
    for (size_t i = 0; i < limit; ++i) {
        const RunClockTick tick = clock.Advance(testingTime, logInterval);
        frames.push_back({tick, clock.state()});
        if (tick.ended) break;
        now += stepMs;
    }
    return frames;
}

bool IsZero(const RunClockState& s) {
    return s.currentTime == 0 && s.previousTime == 0 && s.frameDelta == 0 && s.accumulatedTime == 0 &&
           s.frameCount == 0 && s.logAccumulator == 0;
}

TEST(RunClockEnd, TenMillisecondFramesEndWhenAccumulatedTimeFirstExceedsTestingTime) {
    const std::vector<Frame> frames = RunFrames(5000, 10, 10.0f, 0.0f);
    ASSERT_TRUE(frames.back().tick.ended);
    const size_t n = frames.size();
    // 10 s of 10 ms deltas after the first frame: frame 1001 sits at 10 s
    // (float sums may just pass 10 there), frame 1002 is past it.
    ASSERT_GE(n, 1001u);
    ASSERT_LE(n, 1002u);

    // The frame before the end had not exceeded the testing time; every
    // frame, the first included, was counted.
    const RunClockState& before = frames[n - 2].state;
    EXPECT_LE(before.accumulatedTime, 10.0f);
    EXPECT_EQ(before.frameCount, static_cast<float>(n - 1));
    EXPECT_GT(before.accumulatedTime + 0.01f, 10.0f);

    // fps = frames drawn ÷ time from the first to the last frame.
    const float expected = static_cast<float>(n) / ((n - 1) * 0.01f);
    EXPECT_NEAR(frames.back().tick.fps, expected, expected * 1e-4f);
    for (size_t i = 0; i + 1 < n; ++i) ASSERT_FALSE(frames[i].tick.ended) << "frame " << i + 1;

    // The ending frame leaves the clock as between runs.
    EXPECT_TRUE(IsZero(frames.back().state));
}

TEST(RunClockEnd, ZeroTestingTimeEndsAtTheSecondFrame) {
    const std::vector<Frame> frames = RunFrames(1234, 10, 0.0f, 0.0f);
    ASSERT_EQ(frames.size(), 2u);
    // The first frame's delta is 0, which does not exceed 0.
    EXPECT_FALSE(frames[0].tick.ended);
    EXPECT_EQ(frames[0].state.frameCount, 1.0f);
    EXPECT_EQ(frames[0].state.frameDelta, 0.0f);
    EXPECT_TRUE(frames[1].tick.ended);
    EXPECT_NEAR(frames[1].tick.fps, 200.0f, 200.0f * 1e-5f);  // 2 frames in 10 ms
}

// The clock counts from the run's first frame, so where the millisecond
// timer stood (just after boot, about to wrap, after weeks of up-time)
// changes nothing. Seconds since boot in a float lose the milliseconds
// there: 49 days are 4.2 million seconds, where a float steps by 0.5.
TEST(RunClockEnd, TimesDoNotDependOnTheTimerReadingAtTheStart) {
    const std::vector<Frame> reference = RunFrames(0, 10, 1.0f, 0.0f);
    ASSERT_TRUE(reference.back().tick.ended);
    for (size_t i = 1; i + 1 < reference.size(); ++i)
        ASSERT_NEAR(reference[i].state.frameDelta, 0.01f, 1e-6f) << "frame " << i + 1;

    const uint32_t fortyNineDays = 49u * 24u * 3600u * 1000u;
    for (const uint32_t start : {0xFFFFFFFFu - 25u, fortyNineDays, 0x80000000u}) {
        SCOPED_TRACE(start);
        const std::vector<Frame> frames = RunFrames(start, 10, 1.0f, 0.0f);
        ASSERT_EQ(frames.size(), reference.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].state.currentTime, reference[i].state.currentTime) << "frame " << i + 1;
            EXPECT_EQ(frames[i].state.frameDelta, reference[i].state.frameDelta) << "frame " << i + 1;
        }
        EXPECT_EQ(frames.back().tick.fps, reference.back().tick.fps);
    }
}

TEST(RunClockEnd, FirstFrameIsZeroAndTheSecondIsNotTakenForAFirst) {
    uint32_t now = 3000000000u;
    RunClock clock([&now] { return now; });
    const RunClockTick first = clock.Advance(10.0f, 1.0f);
    EXPECT_TRUE(first.started);
    EXPECT_EQ(clock.state().currentTime, 0.0f);
    EXPECT_EQ(clock.state().previousTime, 0.0f);
    EXPECT_EQ(clock.frameDelta(), 0.0f);
    EXPECT_EQ(clock.state().frameCount, 1.0f);

    // The run's times start at 0, so "previous time 0" cannot mean "first
    // frame" any more.
    now += 10;
    const RunClockTick second = clock.Advance(10.0f, 1.0f);
    EXPECT_FALSE(second.started);
    EXPECT_NEAR(clock.frameDelta(), 0.01f, 1e-7f);
    EXPECT_EQ(clock.state().accumulatedTime, clock.frameDelta());
    EXPECT_EQ(clock.state().frameCount, 2.0f);
}

// After a run's end, or after Clear, the next frame starts a new run at 0,
// however far the timer has moved on.
TEST(RunClockEnd, NextRunStartsAfreshAfterTheEndOrAClear) {
    uint32_t now = 100;
    RunClock clock([&now] { return now; });
    for (const bool byClear : {false, true}) {
        SCOPED_TRACE(byClear ? "Clear" : "end of run");
        clock.Advance(0.0f, 1.0f);
        now += 40;
        if (byClear) {
            clock.Clear();
            EXPECT_TRUE(IsZero(clock.state()));
        } else {
            ASSERT_TRUE(clock.Advance(0.0f, 1.0f).ended);
        }
        now += 5000;
        const RunClockTick tick = clock.Advance(0.0f, 1.0f);
        EXPECT_TRUE(tick.started);
        EXPECT_FALSE(tick.ended);
        EXPECT_EQ(clock.state().currentTime, 0.0f);
        EXPECT_EQ(clock.frameDelta(), 0.0f);
        EXPECT_EQ(clock.state().frameCount, 1.0f);
        now += 20;
        const RunClockTick next = clock.Advance(0.0f, 1.0f);
        EXPECT_TRUE(next.ended);
        EXPECT_NEAR(next.fps, 100.0f, 1e-3f);  // 2 frames in 20 ms
        now += 1;
    }
}

// Frames 250 ms apart keep every sum exact in float. testingTime 10: frame
// k sits at (k - 1) × 0.25 s, so frame 41 reaches exactly 10 s (not past
// it) and frame 42 ends the run. The log accumulator reaches 2.5 every 10
// deltas: frames 11, 21, 31 and 41 ask for "running..."; the ending frame
// adds the cleared delta 0 and asks for nothing more.
TEST(RunClockLog, IntervalOfTwoAndAHalfSecondsOverTenSeconds) {
    const std::vector<Frame> frames = RunFrames(777, 250, 10.0f, 2.5f);
    ASSERT_EQ(frames.size(), 42u);
    std::vector<size_t> started, running, ended;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].tick.started) started.push_back(i + 1);
        if (frames[i].tick.logRunning) running.push_back(i + 1);
        if (frames[i].tick.ended) ended.push_back(i + 1);
    }
    EXPECT_EQ(started, std::vector<size_t>{1});
    EXPECT_EQ(running, (std::vector<size_t>{11, 21, 31, 41}));
    EXPECT_EQ(ended, std::vector<size_t>{42});
    EXPECT_FLOAT_EQ(frames.back().tick.fps, 42.0f / 10.25f);
    EXPECT_EQ(frames[40].state.logAccumulator, 0.0f);  // reset by the request at frame 41
    EXPECT_EQ(frames[39].state.logAccumulator, 2.25f);
}

// No log interval, no log requests at all; the run still ends on time.
TEST(RunClockLog, NoRequestsWithoutAPositiveInterval) {
    for (const float interval : {0.0f, -1.0f}) {
        SCOPED_TRACE(interval);
        const std::vector<Frame> frames = RunFrames(0, 250, 10.0f, interval);
        ASSERT_EQ(frames.size(), 42u);
        for (const Frame& frame : frames) {
            EXPECT_FALSE(frame.tick.started);
            EXPECT_FALSE(frame.tick.logRunning);
            EXPECT_EQ(frame.state.logAccumulator, 0.0f);
        }
        EXPECT_TRUE(frames.back().tick.ended);
    }
}

TEST(RunClockSource, DefaultsToTheHostTimer) {
    RunClock clock;
    const uint32_t before = host::MillisecondsNow();
    clock.Advance(10.0f, 0.0f);
    clock.Advance(10.0f, 0.0f);
    const uint32_t after = host::MillisecondsNow();
    // Both readings lie between `before` and `after`.
    EXPECT_GE(clock.frameDelta(), 0.0f);
    EXPECT_LE(clock.frameDelta(), static_cast<float>((after - before) * 0.001) + 1e-6f);
    EXPECT_EQ(clock.state().currentTime, clock.frameDelta());
}

}  // namespace
