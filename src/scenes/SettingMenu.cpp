/*
 * Builds the settings panel as a tree of sprites and menus and lets its arrows change the shared
 * GameSettings directly. CreateSettingMenu has to come first, since it makes the root that the
 * other steps build under; the caller then places that root in a scene. An arrow press writes the
 * new setting and then takes one of two paths: it swaps a single value picture when the rows stay
 * the same, or asks for a full rebuild at the next frame when a row appears or disappears. The
 * value sprites, indexed by setting, link the two paths, and a null entry marks a row without a
 * picture to swap. Nothing is held back until OK, which only settles who moves first and changes
 * the scene.
 */
#include "scenes/SettingMenu.h"

#include <algorithm>
#include <cstdio>

#include "framework/SceneManager.h"
#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "rules/BoardRules.h"
#include "sound/SoundManager.h"
#include "view/BoardLook.h"

using PirotanShogi::GameSettings;

std::string SettingMenu::GetImagePath(const std::string& name) {
    return "images/menu/" + name;
}

// The value pictures keep one scale from the panel's opening through every arrow press.
float SettingMenu::ValueScale(SettingItem item) {
    return item == Level ? 0.8f : (item == Handicap ? 0.5f : 0.64f);
}

const char* SettingMenu::LabelFrame(SettingItem item) {
    switch (item) {
    case Turn:
        return "teban.png";
    case Level:
        return "tuyosa.png";
    case Board:
        return "setting_ban_sentaku.png";
    case Handicap:
        return "handicap.png";
    default:
        return "";
    }
}

void SettingMenu::CreateSettingMenu(GameSettings::GameMode mode) {
    m_mode = mode;
    m_root = Platform::Node::create();
    m_root->setPosition(UI::VisibleCentre());
    // A handicap the board does not offer (another board's, or a stored one) becomes none.
    GameSettings& settings = GameSettings::GetInstance();
    const std::vector<int> offered = OfferedHandicaps(settings.boardType);
    if (std::find(offered.begin(), offered.end(), settings.handicap) == offered.end()) {
        settings.handicap = GameSettings::HIRATE;
    }
    // Runs after the handicap is corrected because the rows depend on it: against the CPU, a
    // leftover handicap would hide the turn row.
    Layout();
}

void SettingMenu::Layout() {
    // Removing the children takes the old value sprites with them, so the pointers are cleared
    // next. A row that is not built again, such as the turn row once a handicap is chosen, would
    // otherwise leave its entry pointing at a removed sprite.
    m_root->removeAllChildren();
    for (Platform::Sprite*& value : m_values) {
        value = nullptr;
    }
    Platform::Sprite* caption = Platform::Sprite::createWithSpriteFrameName("setting.png");
    if (caption != nullptr) {
        caption->setPosition(Platform::Vec2(0, 332));
        m_root->addChild(caption, 3);
    }
    const GameSettings& settings = GameSettings::GetInstance();
    // The offered list always starts with HIRATE, so more than one entry means the board has at
    // least one real handicap. StepBoard later compares this stored answer with the one for the
    // new board.
    m_handicapRow = OfferedHandicaps(settings.boardType).size() > 1;
    const bool handicap = settings.handicap != GameSettings::HIRATE;

    using Callback = Platform::MenuItem::Callback;
    // Turns a member function into a menu callback. The callback holds this object's plain
    // pointer, so the panel object must outlive the menu items built here.
    auto bind = [this](void (SettingMenu::*handler)(Platform::MenuItem*)) -> Callback {
        return [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); };
    };
    // The rows stand 70 apart from the top, whichever are shown (the turn row goes while a
    // handicap is chosen); OK stands below the last row with room under the board picture's
    // caption, and the panel ends below OK.
    std::vector<SelectorUIConfig> rows;
    auto add = [&](SettingItem item, void (SettingMenu::*prev)(Platform::MenuItem*),
                   void (SettingMenu::*next)(Platform::MenuItem*)) {
        // The count of rows added so far gives the height: the first row stands at 250, the second
        // at 180, the third at 110. The order of the add calls is therefore the order on screen.
        const float y = kFirstRowY - kRowGap * static_cast<float>(rows.size());
        rows.push_back({item, Platform::Vec2(0, y), bind(prev), bind(next)});
    };
    if (m_mode == GameSettings::VS_CPU) {
        if (!handicap) {
            add(Turn, &SettingMenu::OnPrevTurnButton, &SettingMenu::OnNextTurnButton);
        }
        add(Level, &SettingMenu::OnPrevLevelButton, &SettingMenu::OnNextLevelButton);
    }
    add(Board, &SettingMenu::OnPrevBoardButton, &SettingMenu::OnNextBoardButton);
    if (m_handicapRow) {
        add(Handicap, &SettingMenu::OnPrevHandicapButton, &SettingMenu::OnNextHandicapButton);
    }
    // The board row is added in both modes, so rows is never empty here. With four rows the last
    // is at 40, OK at -48 and the panel's bottom at -108; with two rows they are at 180, 92 and
    // 32.
    const float okY = rows.back().position.y - kOkBelowLastRow;
    m_panelBottom = okY - kPanelBelowOk;
    for (SelectorUIConfig& row : rows) {
        CreateSettingSelectorUI(row);
    }

    auto* ok = Platform::MenuItemImage::create(GetImagePath("button/OK1.png"),
                                               GetImagePath("button/OK2.png"),
                                               bind(&SettingMenu::OnOKButton));
    m_okMenu = Platform::Menu::create(ok);
    m_okMenu->setPosition(Platform::Vec2(0, okY));
    m_root->addChild(m_okMenu, 2);
}

void SettingMenu::RequestLayout() {
    // Not inside the arrow's own callback: the rows, that arrow among them, are built anew.
    if (m_root != nullptr) {
        // Layout reads the settings when it runs, not when it is requested, so a change made in
        // between is included.
        m_root->scheduleOnce([this](float) { Layout(); }, "layout", 0.0f);
    }
}

std::vector<int> SettingMenu::OfferedHandicaps(BoardType type) {
    std::vector<int> offered{GameSettings::HIRATE};
    // Counts through the enum's values, so the handicaps must stay consecutive from SENTE_KYO to
    // SENTE_10. The ascending order is also the order in which the arrows step through them.
    for (int value = GameSettings::SENTE_KYO; value <= GameSettings::SENTE_10; ++value) {
        if (PirotanShogi::OffersHandicap(type, value)) {
            offered.push_back(value);
        }
    }
    return offered;
}

void SettingMenu::StepHandicap(int step) {
    GameSettings& settings = GameSettings::GetInstance();
    const std::vector<int> offered = OfferedHandicaps(settings.boardType);
    const auto at = std::find(offered.begin(), offered.end(), settings.handicap);
    // A handicap missing from the list counts as the first entry, so a step forward from it leads
    // to the first real handicap, if there is one.
    const int index = at == offered.end() ? 0 : static_cast<int>(at - offered.begin());
    const int count = static_cast<int>(offered.size());
    // In C++ the remainder of a negative number is not positive, hence the second round. With 4
    // entries, stepping back from index 0 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, the last one.
    // The count is at least 1, so the division is valid, and with one entry the handicap stays
    // none.
    const int next = ((index + step) % count + count) % count;
    // Noted before the handicap is overwritten, because the test below compares the state before
    // and after the step.
    const bool wasEven = settings.handicap == GameSettings::HIRATE;
    settings.handicap = static_cast<GameSettings::Handicap>(offered[next]);
    // The turn row comes and goes with the handicap.
    if (wasEven != (settings.handicap == GameSettings::HIRATE) && m_mode == GameSettings::VS_CPU) {
        RequestLayout();
    } else {
        // Reached when going from one handicap to another, or with two players, where there is no
        // turn row to show or hide.
        UpdateSettingMenu(Handicap);
    }
}

// Only drops the pointers and removes no node from the scene. Afterwards RequestLayout and
// UpdateSettingMenu do nothing, as both check the root first.
void SettingMenu::Destroy() {
    m_root = nullptr;
    m_okMenu = nullptr;
    for (Platform::Sprite*& value : m_values) {
        value = nullptr;
    }
}

void SettingMenu::CreateSettingSelectorUI(SelectorUIConfig& config) {
    const float x = config.position.x;
    const float y = config.position.y;
    Platform::Sprite* label = Platform::Sprite::createWithSpriteFrameName(LabelFrame(config.item));
    if (label != nullptr) {
        label->setPosition(Platform::Vec2(x - 140, y));
        label->setScale(0.8f);
        m_root->addChild(label, 2);
    }
    // Every row's arrows stand in line, as wide apart as the handicap's longer words ask.
    const float valueX = x + kValueX;
    Platform::Sprite* value =
        Platform::Sprite::createWithSpriteFrameName(GetValueSpriteName(config.item));
    if (value != nullptr) {
        value->setPosition(Platform::Vec2(valueX, y));
        value->setScale(ValueScale(config.item));
        m_root->addChild(value, 2);
    }
    // A null is stored as well; UpdateSettingMenu then leaves this row alone until the next
    // Layout.
    m_values[config.item] = value;

    auto* left = Platform::MenuItemImage::create(GetImagePath("button/left_button.png"),
                                                 GetImagePath("button/left_button_pushed.png"),
                                                 config.prevCallback);
    auto* right = Platform::MenuItemImage::create(GetImagePath("button/right_button.png"),
                                                  GetImagePath("button/right_button_pushed.png"),
                                                  config.nextCallback);
    for (Platform::MenuItem* arrow :
         {static_cast<Platform::MenuItem*>(left), static_cast<Platform::MenuItem*>(right)}) {
        if (arrow != nullptr) {
            arrow->setScale(0.8f);
        }
    }
    Platform::Menu* arrows = Platform::Menu::create(left, right);
    arrows->alignItemsHorizontallyWithPadding(kArrowPadding);
    // Centred on the value's own position, so the two arrows stand on either side of the picture.
    arrows->setPosition(Platform::Vec2(valueX, y));
    m_root->addChild(arrows, 2);
    config.menu = arrows;
}

std::string SettingMenu::GetValueSpriteName(SettingItem item) const {
    const GameSettings& settings = GameSettings::GetInstance();
    switch (item) {
    case Turn:
        if (settings.turn == GameSettings::SENTE) {
            return "teban_sente.png";
        }
        return settings.turn == GameSettings::GOTE ? "teban_gote.png" : "";
    case Level:
        if (settings.level >= GameSettings::LEVEL_MIN &&
            settings.level <= GameSettings::LEVEL_MAX) {
            // The fixed text takes 16 characters and the terminator one, which leaves 15 for the
            // number, enough for a 32-bit int.
            char name[32];
            std::snprintf(name, sizeof name, "tuyosa_level%d.png",
                          static_cast<int>(settings.level));
            return name;
        }
        return "";
    case Board: {
        const PirotanShogi::BoardLook* look = PirotanShogi::LookOf(settings.boardType);
        return look != nullptr ? look->selectorPicture : "";
    }
    case Handicap:
        // なし, or the pieces with their giver: the CPU, or the top player of two.
        if (settings.handicap == GameSettings::HIRATE) {
            return "handicap_0.png";
        }
        if (settings.handicap > GameSettings::HIRATE &&
            settings.handicap <= GameSettings::SENTE_10) {
            // The mode picks the giver: handicap 3 gives handicap_cpu_3.png against the CPU and
            // handicap_top_3.png for two players. CreateSettingMenu therefore stores the mode
            // before it lays out the rows.
            return std::string(m_mode == GameSettings::VS_CPU ? "handicap_cpu_" : "handicap_top_") +
                   std::to_string(static_cast<int>(settings.handicap)) + ".png";
        }
        return "";
    default:
        return "";
    }
}

void SettingMenu::UpdateSettingMenu(int item) {
    if (item < 0 || item >= kItemCount || m_root == nullptr) {
        return;
    }
    if (m_values[item] == nullptr) {
        return; // the row is not shown
    }
    // The position is read before the old sprite is removed, since the new picture takes its place
    // from it.
    const Platform::Vec2 position = m_values[item]->getPosition();
    m_root->removeChild(m_values[item], true);
    // Cleared at once, so that the early return below leaves no pointer to the removed sprite.
    m_values[item] = nullptr;
    Platform::Sprite* value = Platform::Sprite::createWithSpriteFrameName(
        GetValueSpriteName(static_cast<SettingItem>(item)));
    if (value == nullptr) {
        Platform::logf("SettingMenu", "no picture for the value of setting %d", item);
        return;
    }
    value->setPosition(position);
    value->setScale(ValueScale(static_cast<SettingItem>(item)));
    m_root->addChild(value, 2);
    m_values[item] = value;
}

Platform::Sprite* SettingMenu::GetValueSprite(SettingItem item) const {
    return item >= 0 && item < kItemCount ? m_values[item] : nullptr;
}

namespace {

// With two values, back and forward are the same step, so both turn arrows use this. A turn that
// is neither value becomes SENTE.
void ToggleTurn() {
    GameSettings& settings = GameSettings::GetInstance();
    settings.turn = settings.turn == GameSettings::SENTE ? GameSettings::GOTE : GameSettings::SENTE;
}

} // namespace

void SettingMenu::OnPrevTurnButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    ToggleTurn();
    UpdateSettingMenu(Turn);
}

void SettingMenu::OnNextTurnButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    ToggleTurn();
    UpdateSettingMenu(Turn);
}

void SettingMenu::OnPrevLevelButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    // Wraps from the lowest level to the highest; a value below the range also lands on the
    // highest.
    settings.level =
        settings.level <= GameSettings::LEVEL_MIN ? GameSettings::LEVEL_MAX : settings.level - 1;
    UpdateSettingMenu(Level);
}

void SettingMenu::OnNextLevelButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    // The mirror of the previous arrow: the highest level, or a value above it, goes to the
    // lowest.
    settings.level =
        settings.level < GameSettings::LEVEL_MAX ? settings.level + 1 : GameSettings::LEVEL_MIN;
    UpdateSettingMenu(Level);
}

namespace {

// After a board change: a handicap the new board does not offer becomes none. True when the
// handicap changed.
bool KeepHandicapValid() {
    GameSettings& settings = GameSettings::GetInstance();
    const std::vector<int> offered = SettingMenu::OfferedHandicaps(settings.boardType);
    if (std::find(offered.begin(), offered.end(), settings.handicap) != offered.end()) {
        return false;
    }
    // HIRATE is in every board's offered list, so this value is valid whichever board was chosen.
    settings.handicap = GameSettings::HIRATE;
    return true;
}

} // namespace

void SettingMenu::StepBoard(int step) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    // Adding the count first keeps the sum from going negative: with four boards, stepping back
    // from 0 gives (0 - 1 + 4) % 4 = 3. One addition is enough because the step is only -1 or 1.
    settings.boardType =
        static_cast<BoardType>((settings.boardType + step + kBoardTypeCount) % kBoardTypeCount);
    const bool changed = KeepHandicapValid();
    // Two cases change the rows: a handicap reset to none brings the turn row back against the
    // CPU, and the handicap row itself may come or go. m_handicapRow still describes the previous
    // board here, as only Layout updates it.
    if (changed || m_handicapRow != (OfferedHandicaps(settings.boardType).size() > 1)) {
        RequestLayout();
    } else {
        UpdateSettingMenu(Board);
        // Returns without effect when the board has no handicap row.
        UpdateSettingMenu(Handicap);
    }
}

void SettingMenu::OnPrevBoardButton(Platform::MenuItem*) {
    StepBoard(-1);
}

void SettingMenu::OnNextBoardButton(Platform::MenuItem*) {
    StepBoard(1);
}

void SettingMenu::OnPrevHandicapButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    StepHandicap(-1);
}

void SettingMenu::OnNextHandicapButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    StepHandicap(1);
}

void SettingMenu::OnOKButton(Platform::MenuItem*) {
    // The giver of a handicap, the CPU or the top player, moves first.
    GameSettings& settings = GameSettings::GetInstance();
    // Overrides whatever turn was chosen before the handicap hid that row. Without a handicap the
    // chosen turn stands. It is written before the scene change so that the setting is already in
    // place when the game scene is asked for.
    if (settings.handicap != GameSettings::HIRATE) {
        settings.turn = GameSettings::GOTE;
    }
    PiroFramework::SceneManager::GetInstance()->ChangeScene(PiroFramework::SceneManager::Game);
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
}
