#include "timing/run_clock.h"

#include <utility>

#include "host/clock.h"

namespace ossiant::framework {

RunClock::RunClock(MillisecondSource source) : source_(std::move(source)) {
    if (!source_) source_ = host::MillisecondsNow;
}

RunClockTick RunClock::Advance(float testingTime, float logInterval) {
    RunClockTick tick;
    const uint32_t milliseconds = source_();
    const bool logging = logInterval > 0.0f;

    const bool firstFrame = !running_;
    if (firstFrame) {
        running_ = true;
        runStartMilliseconds_ = milliseconds;
    }
    // Unsigned subtraction: the timer may wrap during a run.
    const uint32_t sinceStart = milliseconds - runStartMilliseconds_;
    const float now = static_cast<float>(sinceStart * 0.001);
    state_.currentTime = now;

    if (firstFrame) {
        // Nothing has elapsed yet: the delta stays 0.
        tick.started = logging;
    } else {
        state_.frameDelta = now - state_.previousTime;
    }
    state_.previousTime = now;
    state_.accumulatedTime += state_.frameDelta;
    state_.frameCount += 1.0f;

    if (state_.accumulatedTime > testingTime) {
        tick.ended = true;
        tick.fps = state_.frameCount / state_.accumulatedTime;
        Clear();
    }

    if (logging) {
        state_.logAccumulator += state_.frameDelta;
        if (logInterval <= state_.logAccumulator) {
            state_.logAccumulator = 0.0f;
            tick.logRunning = true;
        }
    }
    return tick;
}

void RunClock::Clear() {
    state_ = RunClockState{};
    runStartMilliseconds_ = 0;
    running_ = false;
}

}  // namespace ossiant::framework
