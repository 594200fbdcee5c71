/*
 * Feeds a timer hand-picked time steps and checks when it counts, expires and rests. No clock is
 * involved, so the results depend on the order of calls alone.
 */
#include "framework/Timer.h"

#include <gtest/gtest.h>

namespace PiroFramework {
namespace {

TEST(TimerTest, ExpiresOnceOnTheUpdateThatPassesTheLimit) {
    Timer timer;
    EXPECT_FALSE(timer.update(10.0f)); // not started: nothing counts
    EXPECT_EQ(timer.getAccumTime(), 0.0f);

    timer.start(1.0f, false);
    EXPECT_FALSE(timer.update(0.5f));
    // 0.5 + 0.5 is exactly 1.0 in binary, so this tests the limit itself without rounding; the
    // next 0.25 passes it.
    EXPECT_FALSE(timer.update(0.5f)); // exactly at the limit is not past it
    EXPECT_TRUE(timer.isStart());
    EXPECT_TRUE(timer.update(0.25f));
    EXPECT_TRUE(timer.isExpired());
    EXPECT_FALSE(timer.isStart());
    EXPECT_EQ(timer.getAccumTime(), 0.0f);

    EXPECT_FALSE(timer.update(5.0f)); // rests until started again
    EXPECT_EQ(timer.getAccumTime(), 0.0f);
    timer.start(0.1f, false);
    // Starting again clears the expired state left by the previous run.
    EXPECT_FALSE(timer.isExpired());
    EXPECT_TRUE(timer.update(0.2f));
}

TEST(TimerTest, NeverExpiringAndInfiniteTimersKeepCounting) {
    Timer timer;
    timer.start(1.0f, true);
    EXPECT_FALSE(timer.update(3.0f));
    EXPECT_FLOAT_EQ(timer.getAccumTime(), 3.0f);

    timer.stop();
    EXPECT_FALSE(timer.update(1.0f));
    timer.restart();
    EXPECT_FALSE(timer.update(1.0f));
    // 3.0 before the stop, nothing during it, 1.0 after.
    EXPECT_FLOAT_EQ(timer.getAccumTime(), 4.0f); // restart continues from where it stopped

    timer.startInfinity();
    EXPECT_FALSE(timer.update(1.0e6f));
    EXPECT_TRUE(timer.isStart());

    timer.reset();
    EXPECT_FALSE(timer.isStart());
    EXPECT_EQ(timer.getAccumTime(), 0.0f);
}

} // namespace
} // namespace PiroFramework
