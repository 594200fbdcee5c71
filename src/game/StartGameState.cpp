/*
 * Runs the opening banner as a small phase machine and then hands the game to the side that moves
 * first. The timer starts the banner, and the banner's action sequence reports back through
 * callbacks that only play a sound or set the phase. The change of state itself is made in Update.
 */
#include "game/StartGameState.h"

#include "core/Words.h"
#include "flow/StateManager.h"
#include "game/Banner.h"
#include "game/GameScene.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "sound/SoundManager.h"

namespace PirotanShogi {

void StartGameState::OnEnter() {
    m_phase = Waiting;
    m_timer.start(kBannerDelaySec, false);
    m_scene->GetMenuView().SetEnable(false);
}

void StartGameState::OnLeave() {
    MenuView& menu = m_scene->GetMenuView();
    menu.SetEnable(true);
    menu.UpdateTurnFor2P(m_shogi->IsPlayerTurn());
}

void StartGameState::Update(float dt) {
    switch (m_phase) {
    case Waiting:
        if (m_timer.update(dt)) {
            CreateStartSprite();
            m_phase = BannerShown;
        }
        break;
    case BannerShown:
        break;
    case BannerFinished: {
        // Set before the change is requested, so a further update of this state cannot request it
        // twice.
        m_phase = Done;
        // In a two-player game the second side's first turn is also InGame; AITurn needs both a
        // CPU opponent and the second side to move.
        const bool cpuFirst = !m_shogi->Setup().TwoPlayers() && m_shogi->Is2PTurn();
        stateManager->ChangeState(cpuFirst ? AITurn : InGame, 0);
        RemoveBanner();
        break;
    }
    case Done:
        break;
    }
}

void StartGameState::CreateStartSprite() {
    RemoveBanner();
    const bool resumed = stateManager->GetParameter() == 1;
    m_banner = Platform::Sprite::createWithSpriteFrameName(
        Words::Picture(resumed ? "taikyokusaikai.png" : "start.png"));
    if (m_banner == nullptr) {
        OnFinishAnimation(); // no picture: play begins without the banner
        return;
    }
    // The steps run one after another, so the clappers sound once the fade-in is complete, 1 + 2 =
    // 3 s after entry. The callbacks hold this state's pointer, so it must outlive the running
    // sequence.
    ShowBanner(m_scene, m_banner,
               Platform::Sequence::create(
                   Platform::FadeIn::create(kFadeInSec),
                   Platform::CallFunc::create([this] { OnSECallback(); }),
                   Platform::DelayTime::create(kHoldSec), Platform::FadeOut::create(kFadeOutSec),
                   Platform::CallFunc::create([this] { OnFinishAnimation(); })));
}

void StartGameState::OnSECallback() {
    SoundManager::getInstance()->playSE(SoundManager::CLAPPERS);
}

void StartGameState::RemoveBanner() {
    if (m_banner != nullptr) {
        // The pointer is cleared with the removal, which lets a repeated call do nothing.
        m_scene->removeChild(m_banner, true);
        m_banner = nullptr;
    }
}

} // namespace PirotanShogi
