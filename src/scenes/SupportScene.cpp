/*
 * Builds the support page as one layer inside a new scene and answers its four buttons. scene()
 * creates the layer and runs init(), which draws the title's sky and meadow, adds a heading, then
 * the back menu and the column of page buttons. The page handlers play a tap and pass an address
 * from WebPages to the device, leaving this scene in place. Going back builds a fresh title scene,
 * so the title's whole set-up runs again.
 */
#include "scenes/SupportScene.h"

#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TransitionFade.h"
#include "platform/services/Device.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/TitleScene.h"
#include "scenes/WebPages.h"
#include "sound/SoundManager.h"

Platform::Scene* SupportScene::scene() {
    Platform::Scene* scene = Platform::Scene::create();
    auto* layer = new SupportScene();
    if (layer->init()) {
        scene->addChild(layer);
    } else {
        delete layer;
    }
    return scene;
}

bool SupportScene::init() {
    listenForTouches();
    // Sprites made by frame name are looked up in this cache, so the sheet is registered before
    // anything below is drawn.
    Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "images/title/title_scene_sprite_sheet.plist");
    m_background.draw(this, "titleback.png");
    TitleScene::AddMeadow(this);
    // The heading, where the mode selection has its own.
    if (Platform::Sprite* heading =
            Platform::Sprite::createWithSpriteFrameName("support_heading.png")) {
        // A missing frame only costs the heading; the menus are built either way.
        heading->setPosition(UI::VisibleCentre() + Platform::Vec2(0, 332));
        addChild(heading, 1);
    }
    createMenu();
    CreateButtons();
    return true;
}

void SupportScene::createMenu() {
    // The mode selection's back button, at its place and size: top right, clear of the sun.
    auto* back = Platform::MenuItemImage::create(
        "images/menu/button/back1.png", "images/menu/button/back2.png",
        [this](Platform::MenuItem* sender) { menuCloseCallback(sender); });
    if (back != nullptr) {
        // The scale follows the device's frame size through the mode selection's own function, so
        // the two back buttons stay alike when that rule changes.
        back->setScale(
            ModeSelectScene::ButtonScale(Platform::Director::getInstance()->getFrameSize()));
    }
    m_backMenu = Platform::Menu::create(back);
    m_backMenu->setPosition(UI::VisibleCentre() + ModeSelectScene::kBackButtonOffset);
    addChild(m_backMenu, 1);
}

void SupportScene::CreateButtons() {
    // Binds a member function to a menu item, so the three buttons differ only in pictures and
    // handler. The callback keeps a bare pointer to this layer and must not outlive it.
    auto make = [this](const char* normal, const char* pressed,
                       void (SupportScene::*handler)(Platform::MenuItem*)) {
        auto* item = Platform::MenuItemImage::create(
            normal, pressed,
            [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); });
        if (item != nullptr) {
            // With m_scale at 1.0 the buttons are drawn at 0.8 of their pictures; a larger m_scale
            // makes them smaller.
            item->setScale(0.8f / m_scale);
        }
        return item;
    };
    m_mainMenu = Platform::Menu::create(
        make("support/buttons/pp_e1.png", "support/buttons/pp_e2.png",
             &SupportScene::OnPrivacyPolicyButton),
        make("support/buttons/license_e1.png", "support/buttons/license_e2.png",
             &SupportScene::OnLicenseButton),
        make("support/buttons/support_e1.png", "support/buttons/support_e2.png",
             &SupportScene::OnSupportButton));
    m_mainMenu->alignItemsVerticallyWithPadding(30);
    m_mainMenu->setPosition(UI::VisibleCentre());
    addChild(m_mainMenu, 1);
}

void SupportScene::menuCloseCallback(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    // TitleScene::scene() reloads the stored sound switches and stops the music while the new
    // title is being built, before the fade is handed to the director.
    Platform::Director::getInstance()->replaceScene(
        Platform::TransitionFade::create(kFadeSec, TitleScene::scene()));
}

void SupportScene::OnPrivacyPolicyButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    Platform::Device::openURL(WebPages::PrivacyPolicyPage());
}

// Tries the build's web address first, then the page in the resources. If the file search finds
// nothing either, the press leaves only a log line and no page opens.
void SupportScene::OnLicenseButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    // Without a licence address of the build, the page the game carries.
    const std::string url = WebPages::LicensePage();
    if (!url.empty()) {
        Platform::Device::openURL(url);
        return;
    }
    const std::string page =
        Platform::FileUtils::getInstance()->fullPathForFilename(WebPages::kLicenseFile);
    if (page.empty()) {
        Platform::logf("SupportScene", "the licence page %s is not in the resources",
                       WebPages::kLicenseFile);
        return;
    }
    Platform::Device::openLocalPage(page);
}

void SupportScene::OnSupportButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    Platform::Device::openURL(WebPages::SupportFormPage());
}
