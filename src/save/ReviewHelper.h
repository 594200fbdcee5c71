#pragma once

namespace Platform {
class KeyValueStore;
}

// Whether to ask the player for a store review: on every fourth counted launch until the
// request has been shown once ("ReviewCompletedKey" in the key-value store).
class ReviewHelper {
public:
    static constexpr const char* ReviewCompletedKey = "ReviewCompletedKey";
    static constexpr int ShowReviewLaunchCount = 4;

    // `store` null: the process-wide store. A given store must outlive this object.
    explicit ReviewHelper(Platform::KeyValueStore* store = nullptr) : m_store(store) {}

    // The launch count is a multiple of ShowReviewLaunchCount and no review was requested yet.
    bool ShouldRequest(int launchCount);
    // Records that the request has been shown, and flushes.
    void DoneReview();
    bool IsReviewCompleted();

private:
    // Owned elsewhere; null for the process-wide store.
    Platform::KeyValueStore* m_store;
};
