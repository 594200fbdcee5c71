/*
 * Checks that the sound switches, the launch count and the review mark survive a restart of the
 * app. Each test writes through one object, replaces the store by one opened on the same file and
 * reads back through a new object. Objects made before Reopen were given the old store's pointer,
 * so they must not be used after it.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/services/KeyValueStore.h"
#include "save/ApplicationLaunchCounter.h"
#include "save/Config.h"
#include "save/ReviewHelper.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using Platform::KeyValueStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The store as the next start of the app finds it.
    std::unique_ptr<KeyValueStore> Reopen() {
        // Closes the old store first, so the file is not open twice.
        store.reset();
        return std::make_unique<KeyValueStore>(dir.StoreFile());
    }

    // Must be declared before `store`: members are built in this order and destroyed in reverse,
    // so the store closes before its folder is removed.
    PirotanShogi::Testing::StoreDir dir;
    std::unique_ptr<KeyValueStore> store = std::make_unique<KeyValueStore>(dir.StoreFile());
};

TEST_F(SettingsStoreTest, FreshInstallHasSoundOnUntilTheSwitchesAreSaved) {
    Config config(store.get());
    EXPECT_FALSE(config.isConfigFileExist());
    // Wrong values on purpose, so that load has to replace them with the defaults, true and 3.
    config.bgm = false;
    config.gameCount = 0;
    config.load();
    EXPECT_TRUE(config.bgm);
    EXPECT_TRUE(config.se);
    EXPECT_EQ(config.gameCount, 3);

    config.bgm = false;
    config.save();
    EXPECT_TRUE(config.isConfigFileExist());

    store = Reopen();
    Config next(store.get());
    EXPECT_TRUE(next.isConfigFileExist());
    next.load();
    EXPECT_FALSE(next.bgm);
    EXPECT_TRUE(next.se);
    EXPECT_EQ(next.gameCount, 3);
    EXPECT_TRUE(store->getBoolForKey("init", false));
}

TEST_F(SettingsStoreTest, LaunchesAreCountedAcrossStarts) {
    {
        ApplicationLaunchCounter counter(store.get());
        EXPECT_EQ(counter.GetLaunchCount(), 0);
        counter.CountLaunchApp();
        counter.CountLaunchApp();
    }
    store = Reopen();
    ApplicationLaunchCounter counter(store.get());
    counter.CountLaunchApp();
    EXPECT_EQ(counter.GetLaunchCount(), 3);
    EXPECT_EQ(store->getIntegerForKey("LaunchCountForReview", 0), 3);

    // A damaged count at the integer limit does not overflow.
    store->setIntegerForKey("LaunchCountForReview", 2147483647);
    counter.CountLaunchApp();
    EXPECT_EQ(counter.GetLaunchCount(), 2147483647);
}

TEST_F(SettingsStoreTest, ReviewIsRequestedOnEveryFourthLaunchUntilShownOnce) {
    ReviewHelper review(store.get());
    struct Case {
        int count;
        bool expected;
    };
    // Multiples of 4 ask for a review, and 0 is one of them.
    const Case before[] = {{0, true}, {4, true}, {8, true}, {5, false}, {1, false}};
    for (const Case& c : before) {
        EXPECT_EQ(review.ShouldRequest(c.count), c.expected) << c.count;
    }
    // Asking does not mark the review as done; DoneReview does.
    EXPECT_FALSE(review.IsReviewCompleted());

    review.DoneReview();
    store = Reopen();
    ReviewHelper after(store.get());
    EXPECT_TRUE(after.IsReviewCompleted());
    for (int count : {0, 4, 5, 8}) {
        EXPECT_FALSE(after.ShouldRequest(count)) << count;
    }
    EXPECT_EQ(store->getIntegerForKey("ReviewCompletedKey", 0), 1);
}

} // namespace
