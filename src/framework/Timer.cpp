/*
 * Moves a timer between armed and resting: the start functions arm it, update() counts only while
 * armed, and expiry disarms it.
 */
#include "framework/Timer.h"

namespace PiroFramework {

void Timer::init() {
    accumTime = 0.0f;
    expired = false;
    started = false;
    neverExpire = false;
}

void Timer::start(float limitTimeSec, bool neverExpire_) {
    accumTime = 0.0f;
    limitTime = limitTimeSec;
    neverExpire = neverExpire_;
    expired = false;
    started = true;
}

void Timer::startInfinity() {
    accumTime = 0.0f;
    neverExpire = false;
    expired = false;
    started = true;
    limitTime = infinityTime;
}

// Unlike init(), keeps neverExpire, so restart() counts again under the same terms.
void Timer::reset() {
    accumTime = 0.0f;
    expired = false;
    started = false;
}

bool Timer::update(float dtSec) {
    if (!started) {
        return false;
    }
    accumTime += dtSec;
    // With limit 1.0 and steps of 0.5, the second update returns false and the third true.
    if (accumTime > limitTime && !neverExpire) {
        accumTime = 0.0f;
        expired = true;
        started = false;
        return true;
    }
    return false;
}

} // namespace PiroFramework
