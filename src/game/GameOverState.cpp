#include "game/GameOverState.h"

#include "core/Words.h"
#include "game/Banner.h"
#include "game/GameScene.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "save/SaveDataManager.h"
#include "sound/SoundManager.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

void GameOverState::OnEnter() {
    m_timer.init();
    m_timer.start(kResultWaitSec, false);
    m_phase = Start;
    // Nothing chosen stays on the board under the banner, the result and the replay.
    m_view->ClearSelection();
    m_scene->GetMenuView().SetEnable(false);
    // The record is written before the stored game goes, in this one step: a game closed or
    // killed at any moment from here on is either recorded or still stored.
    m_scene->GetKifuRecorder().OnGameOver(*m_shogi);
    m_scene->GetKifuRecorder().WriteRecord();
    SaveDataManager::getInstance()->deleteSuspendGame();
}

void GameOverState::Update(float dt) {
    switch (m_phase) {
    case Start:
        m_phase = BannerShown;
        CreateStartSprite();
        break;
    case BannerFinished:
        m_phase = WaitingForResult;
        break;
    case WaitingForResult:
        if (m_timer.update(dt)) {
            if (!m_view->IsShowResult()) {
                m_view->ShowResult();
            }
            m_phase = ResultShown;
        }
        break;
    case ResultShown:
    case BannerShown:
    case ContinueShown:
        break;
    }
}

void GameOverState::OnTouchEnded(TouchPoint& point) {
    (void)point;
    // A touch during the banner or the wait does nothing, so it cannot skip the result.
    if (m_phase != ResultShown) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    m_view->HideResult();
    m_view->ShowContinue();
    m_phase = ContinueShown;
}

void GameOverState::CreateStartSprite() {
    m_banner = Platform::Sprite::createWithSpriteFrameName(Words::Picture("taikyokusyuryo.png"));
    SoundManager::getInstance()->playSE(SoundManager::CLAPPERS);
    if (m_banner == nullptr) {
        OnFinishAnimation();
        return;
    }
    ShowBanner(m_scene, m_banner,
               Platform::Sequence::create(
                   Platform::FadeIn::create(2.0f), Platform::DelayTime::create(2.0f),
                   Platform::FadeOut::create(1.0f),
                   Platform::CallFunc::create([this] { OnFinishAnimation(); })));
}

} // namespace PirotanShogi
