#pragma once

#include "save/ApplicationLaunchCounter.h"
#include "save/ReviewHelper.h"

namespace Platform {
class Node;
}

// Decides at each app start whether this run shows the review request or the
// cross-promotion offer, starts the one that applies, and, called every frame by the title
// scene, shows the offer once its picture is ready and removes it after the answer.
class OwnAdHelper {
public:
    static OwnAdHelper* GetInstance();

    // Once per app start: counts the start, then requests the offer unless a review is due.
    void RequestOwnAd();
    // Each time the title scene is set up, with the scene: shows the review request when due.
    void Initialize(Platform::Node* node);
    // Every frame of the title scene.
    void ObserveOwnAdDialg();

    // The offer has been shown in this run.
    static bool m_HasShowDialog;

    OwnAdHelper(const OwnAdHelper&) = delete;
    OwnAdHelper& operator=(const OwnAdHelper&) = delete;

private:
    OwnAdHelper() = default;

    static OwnAdHelper* m_pInstance;
    ApplicationLaunchCounter m_launchCounter;
    ReviewHelper m_reviewHelper;
    // The title scene, for the review dialog and the offer; not owned. Set by Initialize for
    // each title scene, which outlives the frames that observe it.
    Platform::Node* m_reviewParent = nullptr;
    Platform::Node* m_titleScene = nullptr;
};
