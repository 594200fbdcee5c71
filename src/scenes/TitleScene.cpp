/*
 * Shows the title picture and its menus, and leads on to mode selection, an interrupted game, the
 * past games or the lessons. Button handlers either ask for a scene change at once or, when a
 * stored game would be lost, open a question whose answer update() polls every frame.
 * m_sceneChange links the two: it is 0 while the title is active and 1 once a change is asked for,
 * which stops further changes and the polling. The sprite sheet has to be loaded before the view
 * is built.
 */
#include "scenes/TitleScene.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "framework/SceneManager.h"
#include "framework/UI.h"
#include "lessons/LessonsScene.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TransitionFade.h"
#include "platform/services/Device.h"
#include "promo/OwnAdHelper.h"
#include "save/Config.h"
#include "save/SaveDataManager.h"
#include "scenes/RecordsScene.h"
#include "scenes/WebPages.h"
#include "sound/SoundManager.h"

using PiroFramework::SceneManager;

Platform::Scene* TitleScene::scene() {
    Platform::Scene* scene = Platform::Scene::create();
    TitleScene* layer = create();
    if (layer != nullptr) {
        scene->addChild(layer);
    }
    return scene;
}

// The layer comes back in the release pool, so the caller has to add it to a parent to keep it, as
// scene() does. A layer whose init() fails is deleted here and never reaches the pool.
TitleScene* TitleScene::create() {
    auto* layer = new TitleScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return static_cast<TitleScene*>(layer->autorelease());
}

TitleScene::~TitleScene() = default;

bool TitleScene::init() {
    listenForTouches();
    // Without this update() would not run, and an answer to the discard question would go
    // unnoticed.
    scheduleUpdate();
    initScene();
    return true;
}

void TitleScene::initScene() {
    m_sceneChange = 0;
    Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "images/title/title_scene_sprite_sheet.plist");
    CreateTitleView();

    Config* config = Config::getInstance();
    config->load();
    SoundManager* sound = SoundManager::getInstance();
    // The settings store "on" and the sound manager "off", hence the negations: a stored bgm of
    // true gives bgmOff false. The stop works whatever the switch says, so music from an earlier
    // scene ends here.
    sound->bgmOff = !config->bgm;
    sound->seOff = !config->se;
    sound->stopBGM();

    (void)PirotanShogi::GameSettings::GetInstance();
    m_supportButton.CreateDefaultPosition(this);
    InitializeCrossPromotion();
}

void TitleScene::AddMeadow(Platform::Node* scene) {
    PiroFramework::BackGround::drawMeadow(scene);
}

void TitleScene::CreateTitleView() {
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    const float cx = visible.width / 2;
    const float cy = visible.height / 2;
    m_background.draw(this, "titleback.png");
    AddMeadow(this);
    createStartButton();
    struct Picture {
        const char* frame;
        float y;
        float scale;
    };
    // The parade's grass reaches the picture's edges: it is drawn at least as wide as the
    // window, so no edge of it shows.
    const float footScale = std::max(0.7f, visible.width / 800.0f);
    // Heights are relative to the window's centre. footScale stays at 0.7 up to a width of 560 and
    // grows beyond it: a width of 640 gives 640 / 800 = 0.8.
    const Picture pictures[] = {
        {"head.png", cy + 372, 0.7f},
        {"title_logo.png", cy + 152, 0.5f},
        {"foot.png", cy - 68, footScale},
    };
    for (const Picture& picture : pictures) {
        Platform::Sprite* sprite = Platform::Sprite::createWithSpriteFrameName(picture.frame);
        // A picture without a frame is skipped and the others are still drawn.
        if (sprite == nullptr) {
            continue;
        }
        sprite->setPosition(Platform::Vec2(cx, picture.y));
        sprite->setScale(picture.scale);
        addChild(sprite, 1);
    }
}

void TitleScene::createStartButton() {
    // Read once, so the menu keeps its rows for the life of this layer even if the stored game is
    // deleted later.
    const bool withContinue = SaveDataManager::getInstance()->existsSuspendGame();
    auto button = [this](const char* normal, const char* pressed,
                         void (TitleScene::*handler)(Platform::MenuItem*)) {
        auto* item = Platform::MenuItemImage::create(
            normal, pressed,
            [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); });
        if (item != nullptr) {
            item->setScale(0.6f);
        }
        return static_cast<Platform::MenuItem*>(item);
    };
    std::vector<Platform::MenuItem*> items;
    if (withContinue) {
        items.push_back(button("images/title/button/continue1.png",
                               "images/title/button/continue2.png", &TitleScene::OnResumeButton));
    }
    items.push_back(button("images/title/button/start1.png", "images/title/button/start2.png",
                           &TitleScene::OnStartButton));
    // Help has to stay the last item: items.back() below takes it as the button that shares its
    // row with the records.
    items.push_back(button("images/title/button/help1.png", "images/title/button/help2.png",
                           &TitleScene::OnHelpButton));
    m_titleMenu = Platform::Menu::createWithItems(items);
    m_titleMenu->alignItemsVerticallyWithPadding(8);
    // The extra row for continue makes the column taller, so its centre moves 20 further down,
    // from 250 to 270 below the window's centre.
    m_titleMenu->setPosition(UI::VisibleCentre() + Platform::Vec2(0, -(withContinue ? 270 : 250)));
    addChild(m_titleMenu, 4);

    // The past games beside the help, in the last row: help moves to the left half.
    Platform::MenuItem* help = items.back();
    Platform::MenuItem* records =
        button("images/title/button/kiroku1.png", "images/title/button/kiroku2.png",
               &TitleScene::OnRecordsButton);
    // A menu of its own keeps the records button out of the column's layout. Help's position is
    // relative to the title menu, so that menu's position is added: with the menu 250 below the
    // centre and help at -90 inside it, the records stand 340 below the centre, level with help.
    m_recordsMenu = Platform::Menu::create(records);
    if (help != nullptr) {
        help->setPosition(Platform::Vec2(-kRowHalfGap, help->getPosition().y));
        m_recordsMenu->setPosition(m_titleMenu->getPosition() +
                                   Platform::Vec2(kRowHalfGap, help->getPosition().y));
    }
    addChild(m_recordsMenu, 4);
}

// Goes straight to mode selection when no game is stored. Otherwise it only opens the question and
// leaves m_sceneChange at 0, because update() reads the answer only in that state.
void TitleScene::OnStartButton(Platform::MenuItem*) {
    if (m_sceneChange != 0) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (!SaveDataManager::getInstance()->existsSuspendGame()) {
        m_sceneChange = 1;
        SceneManager::GetInstance()->ChangeScene(SceneManager::ModeSelect);
        return;
    }
    m_dialog.Initialize(this, "", true);
    m_dialog.SetPosition(UI::VisibleCentre() + Platform::Vec2(0, 80));
    SetButtonsEnabled(false);
}

// The title's buttons and the support gear; only the question's buttons react while it is up.
void TitleScene::SetButtonsEnabled(bool enabled) {
    m_titleMenu->setEnabled(enabled);
    if (m_recordsMenu != nullptr) {
        m_recordsMenu->setEnabled(enabled);
    }
    if (Platform::Menu* gear = m_supportButton.GetMenu()) {
        gear->setEnabled(enabled);
    }
}

void TitleScene::OnResumeButton(Platform::MenuItem*) {
    // A second press while the first change is under way would start a second game scene.
    if (m_sceneChange != 0) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    // Set before the change is requested; nothing in this layer clears it afterwards, as the next
    // title is a new layer that starts at 0.
    m_sceneChange = 1;
    SceneManager::GetInstance()->ChangeScene(SceneManager::Game);
}

void TitleScene::OnRecordsButton(Platform::MenuItem*) {
    if (m_sceneChange != 0) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    m_sceneChange = 1;
    SceneManager::GetInstance()->ChangeScene(SceneManager::Records);
}

// A build with a help address opens that page; otherwise the game's own lessons.
void TitleScene::OnHelpButton(Platform::MenuItem*) {
    // The web page leaves the title in place, so that path does not touch m_sceneChange. Only the
    // lessons replace the scene and need the guard.
    const std::string help = WebPages::HelpPage();
    if (!help.empty()) {
        Platform::Device::openURL(help);
        SoundManager::getInstance()->playSE(SoundManager::TAP);
        return;
    }
    if (m_sceneChange != 0) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    m_sceneChange = 1;
    Platform::Director::getInstance()->replaceScene(
        Platform::TransitionFade::create(SceneManager::kFadeSec, Lessons::LessonsScene::scene()));
}

void TitleScene::update(float) {
    // Once a change is under way the answer is no longer read, so a Yes deletes the stored game
    // and requests mode selection a single time.
    if (m_sceneChange == 0) {
        switch (m_dialog.answer) {
        case DiscardInterruptedGameDialog::No:
            m_dialog.Finalize();
            SetButtonsEnabled(true);
            break;
        case DiscardInterruptedGameDialog::Yes:
            // The stored game goes only after a Yes; a No closes the question and keeps it for the
            // continue button.
            SaveDataManager::getInstance()->deleteSuspendGame();
            m_sceneChange = 1;
            SceneManager::GetInstance()->ChangeScene(SceneManager::ModeSelect);
            SetButtonsEnabled(true);
            break;
        default:
            break;
        }
    }
    // Every frame, whatever the flag.
    ObserveCrossPromotion();
    // One question at a time: while the discard question, the review request or the offer is
    // open, nothing behind it opens another.
    if (m_sceneChange == 0) {
        // Worked out anew each frame, so the buttons come back by themselves when a dialog closes.
        // It follows the cross-promotion step so that the helper's state is read after its turn in
        // this frame.
        SetButtonsEnabled(!m_dialog.IsShown() && !OwnAdHelper::GetInstance()->IsDialogOpen());
    }
}

void TitleScene::InitializeCrossPromotion() {
    OwnAdHelper::GetInstance()->Initialize(this);
}

void TitleScene::ObserveCrossPromotion() {
    // The helper is told whether the discard question is up, so it can take that into account.
    OwnAdHelper::GetInstance()->ObserveOwnAdDialg(m_dialog.IsShown());
}
