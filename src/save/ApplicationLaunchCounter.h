#pragma once

#include <string>

namespace Platform {
class KeyValueStore;
}

// Counts the launches of the app in the key-value store ("LaunchCountForReview"), so the
// review request can be shown on selected launches.
class ApplicationLaunchCounter {
public:
    // `store` null: the process-wide store. A given store must outlive this object.
    explicit ApplicationLaunchCounter(Platform::KeyValueStore* store = nullptr);

    // Adds one launch and flushes.
    void CountLaunchApp();
    // The stored count, 0 when none.
    int GetLaunchCount();

private:
    const std::string m_key = "LaunchCountForReview";
    // Owned elsewhere; null for the process-wide store.
    Platform::KeyValueStore* m_store;
};
