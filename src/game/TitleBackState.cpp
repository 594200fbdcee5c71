#include "game/TitleBackState.h"

#include "framework/SceneManager.h"

namespace PirotanShogi {

namespace {

// Where the interstitial advertisement is asked for on every return to the title; the bridge
// to the Java side comes with the cross-promotion work.
void RequestInterstitial() {}

} // namespace

void TitleBackState::OnEnter() {
    RequestInterstitial();
    PiroFramework::SceneManager::GetInstance()->ChangeScene(PiroFramework::SceneManager::Title);
}

} // namespace PirotanShogi
