// The application frame's clock: paces frame moving and feeds the frame
// rate the overlays show. It can be stopped (while the test window is
// paused) and started again; app time then leaves the stopped span out.
#pragma once

#include <functional>

namespace ossiant::framework {

class FrameClock {
public:
    // Seconds of a monotonic clock; an empty source means host::SecondsNow.
    using SecondsSource = std::function<double()>;

    explicit FrameClock(SecondsSource source = {});

    // Base, stop time and last elapsed time 0, not stopped: the state a
    // freshly loaded module has.
    void Reset();

    // Leaves a stop (moving the base past the stopped span) and makes the
    // next elapsed time count from now.
    void Start();
    // Freezes app and elapsed time at this moment. Stopping twice keeps the
    // first stop time.
    void Stop();

    // The source's time, stopped or not.
    double AbsoluteTime();
    // Seconds since the base, without the spans spent stopped.
    double AppTime();
    // Seconds since the last elapsed query, start or stop; 0 while stopped.
    double ElapsedTime();

    bool stopped() const { return stopped_; }

private:
    // The time every command but Start and AbsoluteTime works with: frozen
    // at the stop time while stopped.
    double CurrentTime();

    SecondsSource source_;
    double baseTime_ = 0.0;
    double stopTime_ = 0.0;
    double lastElapsedTime_ = 0.0;
    bool stopped_ = false;
};

}  // namespace ossiant::framework
