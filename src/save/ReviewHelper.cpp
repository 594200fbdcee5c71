/*
 * Decides from the launch count and a stored mark whether to ask for a review.
 */
#include "save/ReviewHelper.h"

#include "save/StoreAccess.h"

using PirotanShogi::StoreOf;

bool ReviewHelper::ShouldRequest(int launchCount) {
    // The mark is read only on multiples: 8 % 4 is 0, 6 % 4 is 2.
    return launchCount % ShowReviewLaunchCount == 0 && !IsReviewCompleted();
}

void ReviewHelper::DoneReview() {
    Platform::KeyValueStore& store = StoreOf(m_store);
    store.setIntegerForKey(ReviewCompletedKey, 1);
    store.flush();
}

bool ReviewHelper::IsReviewCompleted() {
    return StoreOf(m_store).getIntegerForKey(ReviewCompletedKey, 0) > 0;
}
