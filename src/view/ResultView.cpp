/*
 * Builds and removes the end-of-game display. Initialize prepares a detached container, Draw moves
 * it into the scene and fills it, and hide takes it down in either state. m_container points at
 * the node throughout, while m_pending holds it only until Draw, which is how hide tells the two
 * states apart. Initialize has to come before Draw, and the hint count has to be set before Draw
 * reads it.
 */
#include "view/ResultView.h"

#include "core/Words.h"
#include "framework/Fonts.h"
#include "framework/UI.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"

namespace {

constexpr int kDisplayZOrder = 201;

} // namespace

// The prompt's actions capture this object, so the container must leave the scene, with cleanup,
// before the object dies.
ResultView::~ResultView() {
    hide();
}

std::string ResultView::GetBannerFrameName(PirotanShogi::Shogi::Result result, bool topMovedFirst,
                                           bool againstCpu) {
    // Against the CPU the result names the child: a win, or a calm picture of its own.
    if (againstCpu && result != PirotanShogi::Shogi::RESULT_NONE) {
        return PirotanShogi::Words::Picture(
            result == PirotanShogi::Shogi::RESULT_1P_WIN ? "win1p.png" : "lose1p.png");
    }
    // The bottom player is gote when the top side moves first.
    const bool bottomIsGote = topMovedFirst;
    // With topMovedFirst set, RESULT_1P_WIN gives "gotewin.png" and RESULT_2P_WIN "sentewin.png".
    switch (result) {
    case PirotanShogi::Shogi::RESULT_1P_WIN:
        return PirotanShogi::Words::Picture(bottomIsGote ? "gotewin.png" : "sentewin.png");
    case PirotanShogi::Shogi::RESULT_2P_WIN:
        return PirotanShogi::Words::Picture(bottomIsGote ? "sentewin.png" : "gotewin.png");
    default:
        return "";
    }
}

void ResultView::Initialize(Platform::Node* scene, PirotanShogi::Shogi::Result result,
                            bool topMovedFirst, bool againstCpu) {
    // Must run before m_container is overwritten, or a container already drawn would stay in the
    // scene with nothing pointing at it.
    hide();
    m_scene = scene;
    m_result = result;
    m_topMovedFirst = topMovedFirst;
    m_againstCpu = againstCpu;
    m_shown = false;
    // Kept off the release pool until Draw adds it, so it survives between the two calls.
    m_pending.reset(new Platform::Node());
    m_container = m_pending.get();
    m_container->setPosition(UI::VisibleCentre());
}

void ResultView::Draw() {
    // Set even when the early return below draws nothing; only Initialize clears it.
    m_shown = true;
    if (m_scene == nullptr || m_container == nullptr) {
        return;
    }
    if (m_pending) {
        m_scene->addChild(m_pending.release(), kDisplayZOrder);
    }
    SoundManager::getInstance()->playSE(SoundManager::RESULT);
    const std::string frame = GetBannerFrameName(m_result, m_topMovedFirst, m_againstCpu);
    // Without a winner the sound is all there is: no banner, hint count or prompt.
    if (frame.empty()) {
        return;
    }
    if (Platform::Sprite* banner = Platform::Sprite::createWithSpriteFrameName(frame)) {
        banner->setScale(0.5f);
        m_container->addChild(banner, kBaseZOrder + 1);
    }
    if (m_hints > 0) {
        Platform::Label* hints = Platform::Label::createWithTTF(
            "ヒント " + std::to_string(m_hints) + "かい", PiroFramework::kGameFont, 32);
        hints->setTextColor(Platform::Color3B(74, 44, 20));
        hints->setPosition(Platform::Vec2(0.0f, -100.0f));
        m_container->addChild(hints, kBaseZOrder + 2);
    }
    // After a second, the prompt that says what to do next, pulsing until the touch.
    // On a balloon of its own, so that it reads over the pieces.
    m_prompt = Platform::Node::create();
    m_prompt->setPosition(Platform::Vec2(0.0f, -170.0f));
    if (Platform::Sprite* back = Platform::Sprite::createWithSpriteFrameName("baloon_window.png")) {
        back->setScale(1.0f, 1.1f);
        m_prompt->addChild(back, 0);
    }
    Platform::Label* words = Platform::Label::createWithTTF(
        PirotanShogi::Words::Text(PirotanShogi::Words::TapPrompt), PiroFramework::kGameFont, 40);
    words->setTextColor(Platform::Color3B(74, 44, 20));
    m_prompt->addChild(words, 1);
    m_prompt->setVisible(false);
    m_container->addChild(m_prompt, kBaseZOrder + 2);
    // The delay runs as an action of the prompt itself, so removing the container with cleanup
    // also cancels a prompt that has not appeared yet.
    m_prompt->runAction(Platform::Sequence::create(Platform::DelayTime::create(kPromptAfterSec),
                                                   Platform::CallFunc::create([this] {
                                                       m_prompt->setVisible(true);
                                                       Pulse();
                                                   })));
}

// One beat lasts a second, half up to 1.15 and half back to 1.0, and its last step starts the
// next. Nothing here ends the chain; it stops when hide removes the container.
void ResultView::Pulse() {
    m_prompt->runAction(Platform::Sequence::create(
        Platform::ScaleTo::create(0.5f, 1.15f), Platform::ScaleTo::create(0.5f, 1.0f),
        Platform::CallFunc::create([this] { Pulse(); })));
}

void ResultView::hide() {
    if (m_container == nullptr) {
        return;
    }
    if (m_pending) {
        m_pending.reset();
    } else if (m_container->getParent() != nullptr) {
        m_container->removeFromParentAndCleanup(true);
    }
    // Clearing both pointers makes a second hide do nothing.
    m_container = nullptr;
    m_prompt = nullptr;
}
