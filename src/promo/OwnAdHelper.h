#pragma once

#include "save/ApplicationLaunchCounter.h"
#include "save/ReviewHelper.h"

namespace Platform {
class Node;
}

// Decides at each app start whether this run shows the review request or the
// cross-promotion offer, starts the one that applies, and, called every frame by the title
// scene, shows the one that is due and removes the offer after the answer. Only one question
// is open at a time: while the title has a question of its own open, both wait.
class OwnAdHelper {
public:
    static OwnAdHelper* GetInstance();

    // Once per app start: counts the start, then requests the offer unless a review is due.
    void RequestOwnAd();
    // Each time the title scene is set up, with the scene: a due review request is shown on
    // the first frame the title observes with no question of its own open.
    void Initialize(Platform::Node* node);
    // Every frame of the title scene; `titleQuestionOpen` holds back a review request or an
    // offer that would open over the title's own question.
    void ObserveOwnAdDialg(bool titleQuestionOpen = false);
    // The review request or the offer is open on the title.
    bool IsDialogOpen() const;

    // The offer has been shown in this run.
    static bool m_HasShowDialog;

    OwnAdHelper(const OwnAdHelper&) = delete;
    OwnAdHelper& operator=(const OwnAdHelper&) = delete;

private:
    OwnAdHelper() = default;

    ApplicationLaunchCounter m_launchCounter;
    ReviewHelper m_reviewHelper;
    // The title scene, for the review dialog and the offer; not owned. Set by Initialize for
    // each title scene, which outlives the frames that observe it.
    Platform::Node* m_titleScene = nullptr;
    // The review request of this title is due and not shown yet.
    bool m_reviewWaiting = false;
};
