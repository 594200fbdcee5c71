/*
 * Builds the settings window with its three on/off rows and keeps the buttons, Config, the sound
 * manager and the word script in step. Initialize makes six toggles, which later code finds by
 * their order in m_toggles, and LoadSetting then gives them their looks. A press runs through its
 * handler into a Choose method, which sets both toggles of the row, changes Config in memory and
 * applies the choice at once. The close button writes the store and raises `closed`; the window
 * stays up until the owner calls Finalize.
 */
#include "dialogs/SettingDialog.h"

#include "core/Words.h"
#include "dialogs/DialogParts.h"
#include "framework/Fonts.h"
#include "platform/base/Log.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "save/Config.h"
#include "sound/SoundManager.h"

namespace {

// Indices into m_toggles. They hold because Initialize calls createToggleButton in this same order
// and each call appends one, so a new row has to go in at the same place in both.
enum Toggle : size_t {
    MusicOn = 0,
    MusicOff = 1,
    EffectsOn = 2,
    EffectsOff = 3,
    KanaOn = 4,
    KanaOff = 5
};

// One switch row: the on and off buttons side by side, centred on `centre`.
void AddRow(Platform::Node* root, Platform::MenuItemToggle* on, Platform::MenuItemToggle* off,
            const Platform::Vec2& centre) {
    Platform::Menu* menu = Platform::Menu::create(on, off);
    menu->alignItemsHorizontallyWithPadding(5.0f);
    menu->setPosition(centre);
    menu->setScale(0.9f);
    root->addChild(menu, 1);
}

} // namespace

SettingDialog::~SettingDialog() {
    Finalize();
}

void SettingDialog::Initialize(Platform::Node* parent) {
    // The list must start empty, or the new buttons would land at index 6 and up while the Toggle
    // values still pointed at the old ones.
    m_toggles.clear();
    if (m_window.parent() == nullptr && parent == nullptr) {
        Platform::log("Dialog", "sound settings shown without a parent");
    }
    PiroFramework::DialogRoot* root = m_window.reopen(parent, 130);
    // A position given before the window existed was only stored; it takes effect here.
    root->setPosition(m_position);
    closed = 0;

    // The window (532 x 476 at scale 0.7, its top at y 256) holds the three rows in its lower
    // part, with a margin above its border; the row labels are painted in the picture at the
    // same heights.
    Dialogs::AddFrame(root, "sound_ui.png", Platform::Vec2(0.0f, 18.0f), 0.7f, 0);

    Platform::MenuItemToggle* musicOn = createToggleButton(
        "", 0, 0, true, [this](Platform::MenuItem* sender) { OnToggleBGM(sender); });
    Platform::MenuItemToggle* musicOff = createToggleButton(
        "", 0, 0, false, [this](Platform::MenuItem* sender) { OnToggleBGMOff(sender); });
    // The rows are 77 apart, measured from the root: 32, then 32 - 77 = -45, then -45 - 77 = -122.
    AddRow(root, musicOn, musicOff, Platform::Vec2(70.0f, 32.0f));

    Platform::MenuItemToggle* effectsOn = createToggleButton(
        "", 0, 0, true, [this](Platform::MenuItem* sender) { OnToggleSE(sender); });
    Platform::MenuItemToggle* effectsOff = createToggleButton(
        "", 0, 0, false, [this](Platform::MenuItem* sender) { OnToggleSEOff(sender); });
    AddRow(root, effectsOn, effectsOff, Platform::Vec2(70.0f, -45.0f));

    // The kana switch below them: every text of the game in kana while it is on.
    Platform::MenuItemToggle* kanaOn =
        createToggleButton("", 0, 0, true, [this](Platform::MenuItem*) { ChooseKana(true); });
    Platform::MenuItemToggle* kanaOff =
        createToggleButton("", 0, 0, false, [this](Platform::MenuItem*) { ChooseKana(false); });
    AddRow(root, kanaOn, kanaOff, Platform::Vec2(70.0f, -122.0f));

    Platform::MenuItemImage* close = Platform::MenuItemImage::create(
        GetImagePath("button/uiclose.png"), GetImagePath("button/uiclose2.png"),
        [this](Platform::MenuItem* sender) { OnCloseButton(sender); });
    close->setScale(0.9f);
    Platform::Menu* closeMenu = Platform::Menu::create(close);
    closeMenu->setPosition(240.0f, 182.0f);
    root->addChild(closeMenu, 1);

    // Has to come last: SetToggle ignores an index that is not in the list yet, so an earlier call
    // would set nothing.
    LoadSetting();
}

void SettingDialog::SetPosition(const Platform::Vec2& position) {
    m_position = position;
    if (m_window.root() != nullptr) {
        m_window.root()->setPosition(m_position);
    }
}

// The destructor calls this even if the window was never shown or is already hidden, so every step
// has to hold without an open window.
void SettingDialog::Finalize() {
    m_window.close();
    closed = 0;
    Forget();
}

// Drops the pointers and deletes nothing, since the toggles belong to the root. m_window holds
// this as its callback too, and m_toggles, being declared before m_window, outlives it.
void SettingDialog::Forget() {
    m_toggles.clear();
}

void SettingDialog::LoadSetting() {
    Config* config = Config::getInstance();
    if (config->isConfigFileExist()) {
        config->load();
        // State 0 is lit and 1 dark, so the two buttons of a row get opposite states: with bgm
        // false, MusicOn gets 1 and MusicOff 0.
        SetToggle(MusicOn, config->bgm ? 0 : 1);
        SetToggle(MusicOff, config->bgm ? 1 : 0);
        SetToggle(EffectsOn, config->se ? 0 : 1);
        SetToggle(EffectsOff, config->se ? 1 : 0);
        SetToggle(KanaOn, config->kana ? 0 : 1);
        SetToggle(KanaOff, config->kana ? 1 : 0);
    } else if (!m_toggles.empty()) {
        // Nothing saved yet: both switches show as on.
        SetToggle(EffectsOn, 0);
        SetToggle(EffectsOff, 1);
        SetToggle(MusicOn, 0);
        SetToggle(MusicOff, 1);
        SetToggle(KanaOn, 1);
        SetToggle(KanaOff, 0);
    }
}

Platform::MenuItemToggle*
SettingDialog::createToggleButton(const char* label, int, int, bool isOn,
                                  std::function<void(Platform::MenuItem*)> callback) {
    if (m_window.root() != nullptr) {
        Platform::Label* text = Platform::Label::createWithTTF(
            label != nullptr ? label : "", PiroFramework::kGameFont, 16.0f,
            Platform::Size(200.0f, 24.0f), Platform::TextHAlignment::Center,
            Platform::TextVAlignment::Top);
        m_window.root()->addChild(text);
    }
    const std::string lit = isOn ? "on1.png" : "off1.png";
    const std::string dark = isOn ? "on2.png" : "off2.png";
    // The second item swaps the pictures of the first: an on button shows on1.png in state 0 and
    // on2.png in state 1, each with the other as its pressed look.
    Platform::MenuItemToggle* toggle = Platform::MenuItemToggle::createWithCallback(
        std::move(callback),
        {Platform::MenuItemImage::createWithSpriteFrameNames(lit, dark, nullptr),
         Platform::MenuItemImage::createWithSpriteFrameNames(dark, lit, nullptr)});
    toggle->setScale(0.8f);
    m_toggles.push_back(toggle);
    return toggle;
}

void SettingDialog::SetToggle(size_t index, size_t state) {
    if (index < m_toggles.size()) {
        m_toggles[index]->setSelectedIndex(state);
    }
}

// Sets both states outright instead of flipping them, so pressing the button that is already lit
// leaves it lit.
void SettingDialog::ChooseMusic(bool on) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playSE(SoundManager::TAP);
    SetToggle(MusicOn, on ? 0 : 1);
    SetToggle(MusicOff, on ? 1 : 0);
    Config::getInstance()->bgm = on;
    sound->switchBGM(on);
}

void SettingDialog::ChooseEffects(bool on) {
    SoundManager* sound = SoundManager::getInstance();
    // Requested before the switch below, so this tap still goes by the old effects setting.
    sound->playSE(SoundManager::TAP);
    SetToggle(EffectsOn, on ? 0 : 1);
    SetToggle(EffectsOff, on ? 1 : 0);
    Config::getInstance()->se = on;
    sound->switchSE(on);
}

void SettingDialog::ChooseKana(bool on) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    SetToggle(KanaOn, on ? 0 : 1);
    SetToggle(KanaOff, on ? 1 : 0);
    Config::getInstance()->kana = on;
    // The pictures and texts drawn from now on (the turn badges at the next move, the menu
    // when it opens again, the banners) take the chosen script.
    PirotanShogi::Words::SetKana(on);
}

void SettingDialog::OnToggleBGM(Platform::MenuItem*) {
    ChooseMusic(true);
}

void SettingDialog::OnToggleBGMOff(Platform::MenuItem*) {
    ChooseMusic(false);
}

void SettingDialog::OnToggleSE(Platform::MenuItem*) {
    ChooseEffects(true);
}

void SettingDialog::OnToggleSEOff(Platform::MenuItem*) {
    ChooseEffects(false);
}

void SettingDialog::OnCloseButton(Platform::MenuItem*) {
    // Saves before raising the flag, so the settings have been handed to the store by the time the
    // owner sees `closed`.
    Config::getInstance()->save();
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    closed = 1;
}

std::string SettingDialog::GetImagePath(const std::string& name) {
    return "images/game/menu/" + name;
}

Platform::Node* SettingDialog::GetRootNode() const {
    return m_window.root();
}
