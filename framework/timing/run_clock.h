// The run clock: decides when a run of `testingTime` seconds ends and what
// its frame rate was, and tells the test when to write progress lines. A
// test advances it once per drawn frame; the frame delta it publishes is
// also what the test animates with.
#pragma once

#include <cstdint>
#include <functional>

namespace ossiant::framework {

// Seconds of the current run, as 32-bit floats; all 0 between runs.
struct RunClockState {
    float currentTime = 0.0f;      // since the run's first frame
    float previousTime = 0.0f;
    float frameDelta = 0.0f;
    float accumulatedTime = 0.0f;
    float frameCount = 0.0f;       // includes the first frame (delta 0)
    float logAccumulator = 0.0f;
};

// What one frame asks of the caller, in this order: "starting...", then the
// end of the run ("finishing..." when logging, the screenshot), then
// "running...".
struct RunClockTick {
    bool started = false;     // first frame of the run: write "starting..." (only when logInterval > 0)
    bool ended = false;       // accumulated time exceeded testingTime on this frame
    float fps = 0;            // frames ÷ accumulated, valid when ended
    bool logRunning = false;  // write "running..." after the end handling
};

class RunClock {
public:
    // Milliseconds of a monotonic timer that wraps at 2^32; an empty source
    // means host::MillisecondsNow.
    using MillisecondSource = std::function<uint32_t()>;

    explicit RunClock(MillisecondSource source = {});

    // Once per drawn frame. A logInterval of 0 or less asks for no log
    // lines at all. The frame that ends the run also clears the clock, so
    // the next call starts a new run.
    RunClockTick Advance(float testingTime, float logInterval);

    // All zero, as between runs; the next Advance is a run's first frame.
    void Clear();

    const RunClockState& state() const { return state_; }
    float frameDelta() const { return state_.frameDelta; }

private:
    MillisecondSource source_;
    RunClockState state_;
    // Times count from the run's first frame rather than from system start:
    // seconds since boot in a float lose whole milliseconds after a few
    // hours of up-time and make the frame rate wrong.
    uint32_t runStartMilliseconds_ = 0;
    // A run's times start at 0, so the first frame cannot be told by a zero
    // previous time.
    bool running_ = false;
};

}  // namespace ossiant::framework
