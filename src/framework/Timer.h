#pragma once

namespace PiroFramework {

// A count-up timer driven by the frame time. start() arms it with a limit; update() adds the
// frame's time and reports true exactly once, on the first update that carries it strictly
// past the limit. Then it rests (expired, not started) until it is started again.
class Timer {
public:
    Timer() { init(); }

    // Clears the time and the flags; the limit stays.
    void init();
    void start(float limitTimeSec, bool neverExpire);
    // Counts with no limit.
    void startInfinity();
    // Continues counting from the current time.
    void restart() { started = true; }
    void stop() { started = false; }
    void reset();
    // Adds `dtSec` while started; true on the update that expires the timer.
    bool update(float dtSec);

    bool isStart() const { return started; }
    bool isExpired() const { return expired; }
    float getAccumTime() const { return accumTime; }

private:
    float accumTime = 0.0f;
    float limitTime = 0.0f;
    float infinityTime = 3.4028235e38f; // the largest finite float
    bool expired = false;
    bool started = false;
    bool neverExpire = false;
};

} // namespace PiroFramework
