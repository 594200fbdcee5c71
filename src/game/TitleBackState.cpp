#include "game/TitleBackState.h"

#include "framework/SceneManager.h"
#include "promo/Admob.h"

namespace PirotanShogi {

void TitleBackState::OnEnter() {
    // Every return to the title asks the Java side for an interstitial advertisement.
    PiroFramework::Admob::showInterstitial();
    PiroFramework::SceneManager::GetInstance()->ChangeScene(PiroFramework::SceneManager::Title);
}

} // namespace PirotanShogi
