#include "timing/frame_clock.h"

#include <utility>

#include "host/clock.h"

namespace ossiant::framework {

FrameClock::FrameClock(SecondsSource source) : source_(std::move(source)) {
    if (!source_) source_ = host::SecondsNow;
}

void FrameClock::Reset() {
    baseTime_ = 0.0;
    stopTime_ = 0.0;
    lastElapsedTime_ = 0.0;
    stopped_ = false;
}

void FrameClock::Start() {
    const double now = source_();
    if (stopped_) baseTime_ += now - stopTime_;
    stopTime_ = 0.0;
    lastElapsedTime_ = now;
    stopped_ = false;
}

void FrameClock::Stop() {
    const double now = CurrentTime();
    stopTime_ = now;
    lastElapsedTime_ = now;
    stopped_ = true;
}

double FrameClock::AbsoluteTime() {
    return source_();
}

double FrameClock::AppTime() {
    return CurrentTime() - baseTime_;
}

double FrameClock::ElapsedTime() {
    const double now = CurrentTime();
    const double elapsed = now - lastElapsedTime_;
    lastElapsedTime_ = now;
    return elapsed;
}

double FrameClock::CurrentTime() {
    return stopped_ ? stopTime_ : source_();
}

}  // namespace ossiant::framework
