#include "view/ResultView.h"

#include "framework/Fonts.h"
#include "framework/UI.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"

namespace {

constexpr int kDisplayZOrder = 201;

} // namespace

ResultView::~ResultView() {
    hide();
}

const char* ResultView::GetBannerFrameName(PirotanShogi::Shogi::Result result, bool topMovedFirst) {
    // The bottom player is gote when the top side moves first.
    const bool bottomIsGote = topMovedFirst;
    switch (result) {
    case PirotanShogi::Shogi::RESULT_1P_WIN:
        return bottomIsGote ? "gotewin.png" : "sentewin.png";
    case PirotanShogi::Shogi::RESULT_2P_WIN:
        return bottomIsGote ? "sentewin.png" : "gotewin.png";
    default:
        return "";
    }
}

void ResultView::Initialize(Platform::Node* scene, PirotanShogi::Shogi::Result result,
                            bool topMovedFirst) {
    hide();
    m_scene = scene;
    m_result = result;
    m_topMovedFirst = topMovedFirst;
    m_shown = false;
    // Kept off the release pool until Draw adds it, so it survives between the two calls.
    m_pending.reset(new Platform::Node());
    m_container = m_pending.get();
    m_container->setPosition(UI::VisibleCentre());
}

void ResultView::Draw() {
    m_shown = true;
    if (m_scene == nullptr || m_container == nullptr) {
        return;
    }
    if (m_pending) {
        m_scene->addChild(m_pending.release(), kDisplayZOrder);
    }
    SoundManager::getInstance()->playSE(SoundManager::RESULT);
    const std::string frame = GetBannerFrameName(m_result, m_topMovedFirst);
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
    m_container = nullptr;
}
