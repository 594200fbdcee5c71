/*
 * Shows the saved games as a scrolling list and replays a chosen one on the board, with a graph of
 * who was ahead. ReadList() fills m_list and ShowList() draws it; a tap on a row leads to
 * OpenRecord(), which replaces the list's nodes by a RecordReplay and its views. The two modes are
 * told apart by whether m_replay is set, and the touch handlers branch on it. In a replay,
 * GoToMove() keeps the board, controls and graph on one move. update() feeds the graph from the
 * evaluator and carries out the way back to the list and the answer to the delete question.
 */
#include "scenes/RecordsScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "framework/Fonts.h"
#include "framework/LayoutData.h"
#include "framework/SceneManager.h"
#include "game/KifuRecorder.h"
#include "platform/base/Log.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/RecordRows.h"
#include "sound/SoundManager.h"
#include "view/DestinationView.h"

using PirotanShogi::GameSettings;

namespace {

constexpr const char* kTag = "RecordsScene";
constexpr const char* kSolid = "images/records/solid.png";
// Side length of the solid picture. Band() divides by it to turn a wanted size into a scale, so it
// has to match the image.
constexpr float kSolidSize = 8.0f;
// The list: a header band at the top, rows below it.
constexpr float kHeaderHeight = 128.0f;
constexpr float kListBottom = 16.0f;
constexpr float kRowHalfWidth = 300.0f;
// Half the size of a row's touch area, measured from its centre: 600 by 104 in all. RowAt() uses
// it.
constexpr float kRowHalfHeight = 52.0f;
// The replay: the band under the board holds the line of words, the picture, the replay
// controls and the record's buttons; the board and hands are scaled into the rest.
constexpr float kReplayBand = 380.0f;
// Heights in the band: the record's buttons, the replay controls, the picture, the words.
constexpr float kButtonsY = 58.0f;
constexpr float kControlsY = 134.0f;
constexpr float kGraphBottom = 192.0f;
constexpr float kGraphHeight = 126.0f;
constexpr float kInfoY = 344.0f;
// Below the window's centre, the foot of the bottom hand; half a turn label's height.
constexpr float kHandFoot = 350.0f;
constexpr float kTurnLabelHalfHeight = 24.0f;
constexpr float kButtonScale = 0.45f;
// The replay's step buttons 44 pixels tall on a 480 x 800 screen.
constexpr float kControlsScale = 1.1f;

const Platform::Color3B kInk(74, 44, 20);
const Platform::Color3B kWin(210, 50, 40);
const Platform::Color3B kLoss(40, 90, 200);

// The header lies above the rows, so rows scrolling up pass behind it.
enum ListZ : int { Rows = 1, Header = 10, HeaderText = 11 };
enum ReplayZ : int { Board = 1, Graph = 10, Info = 12, Buttons = 15, Controls = 20 };

Platform::Label* MakeLabel(const std::string& text, float size, const Platform::Color3B& colour) {
    Platform::Label* label = Platform::Label::createWithTTF(text, PiroFramework::kGameFont, size);
    label->setTextColor(colour);
    return label;
}

// Stretches the solid picture into a coloured rectangle whose lower left corner is at (x, y),
// thanks to the (0, 0) anchor. A height of 128 becomes a scale of 128 / 8 = 16. Returns null if
// the picture gives no sprite, which callers have to check.
Platform::Sprite* Band(float x, float y, float w, float h, const Platform::Color3B& colour) {
    Platform::Sprite* sprite = Platform::Sprite::create(kSolid);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(Platform::Vec2(0, 0));
        sprite->setPosition(Platform::Vec2(x, y));
        sprite->setScale(w / kSolidSize, h / kSolidSize);
        sprite->setColor(colour);
    }
    return sprite;
}

Platform::Size Visible() {
    return Platform::Director::getInstance()->getVisibleSize();
}

// Copies what the engine needs to play the game through. OpenRecord() uses it for the whole game,
// and UpdateReplay() cuts the copied move list short to reach an earlier position.
ShogiEngine::EngineGame EngineGameOf(const PirotanShogi::KifGame& game) {
    ShogiEngine::EngineGame played;
    played.boardType = game.boardType;
    played.handicap = game.handicap;
    played.firstSide = game.firstSide;
    played.moves = game.moves;
    return played;
}

// The set-up the record's game was played with, as the board model and the views read it.
PirotanShogi::GameSetup SetupOf(const PirotanShogi::KifGame& game) {
    PirotanShogi::GameSetup setup;
    setup.boardType = game.boardType;
    setup.mode = game.mode;
    setup.level = game.level;
    setup.handicap = static_cast<GameSettings::Handicap>(game.handicap);
    setup.turn = game.firstSide == 1 ? GameSettings::GOTE : GameSettings::SENTE;
    if (setup.FirstSide() != game.firstSide) {
        // The top side began a game that no set-up of this mode starts that way.
        setup.mode = GameSettings::VS_CPU;
    }
    return setup;
}

} // namespace

// If init() fails the scene is returned without a layer, and From() then gives null for it. The
// layer is handed to autorelease() only on success, so the delete in the other branch is the only
// release.
Platform::Scene* RecordsScene::scene(const PirotanShogi::CpuTurnTiming& timing) {
    Platform::Scene* scene = Platform::Scene::create();
    auto* layer = new RecordsScene(timing);
    if (layer->init()) {
        scene->addChild(static_cast<RecordsScene*>(layer->autorelease()));
    } else {
        delete layer;
    }
    return scene;
}

RecordsScene* RecordsScene::From(Platform::Node* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    for (Platform::Node* child : scene->getChildren()) {
        if (auto* records = dynamic_cast<RecordsScene*>(child)) {
            return records;
        }
    }
    return nullptr;
}

// Lets go of the question and then the replay while the layer itself is still whole, in the same
// order as CloseReplay().
RecordsScene::~RecordsScene() {
    m_deleteQuestion.Finalize();
    m_replay.reset();
}

bool RecordsScene::init() {
    listenForTouches();
    scheduleUpdate();
    Platform::SpriteFrameCache* cache = Platform::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"game_scene.plist", "game_scene3.plist", "board.plist", "koma.plist", "shogi_ui.plist"}) {
        cache->addSpriteFramesWithFile(sheet);
    }
    m_background.draw(this, "game_back.png");
    ReadList();
    ShowList();
    SoundManager::getInstance()->stopBGM();
    return true;
}

// --- the list -----------------------------------------------------------------------------

void RecordsScene::ReadList() {
    // Starts from a fresh list, so the early return below leaves no games of an earlier read on
    // show.
    m_list = PirotanShogi::KifFolderList();
    const std::string store = Platform::KeyValueStore::getInstance()->getFilePath();
    // An empty path means the store has no file. The flag is kept apart from m_list.state because
    // the folder is then never looked at, yet EmptyText() must still report a failure and not an
    // empty collection.
    m_storeUsable = !store.empty();
    if (!m_storeUsable) {
        Platform::log(kTag, "the store has no file, so there is no records folder");
        return;
    }
    m_list = PirotanShogi::ListKifFolder(PirotanShogi::KifuRecorder::RecordFolder());
    for (const std::string& skipped : m_list.skipped) {
        Platform::log(kTag, "a record is left out: " + skipped);
    }
    if (m_list.state == PirotanShogi::KifFolderList::Unreadable) {
        Platform::log(kTag, "the records folder " + PirotanShogi::KifuRecorder::RecordFolder() +
                                " cannot be read");
    }
}

// Empty whenever there is a record to show, even if others were skipped. Otherwise it separates a
// list that could not be read from one with no games in it. The '|' marks a line break, which
// ShowList() turns into a newline.
std::string RecordsScene::EmptyText() const {
    if (!m_list.records.empty()) {
        return std::string();
    }
    if (!m_storeUsable || m_list.state == PirotanShogi::KifFolderList::Unreadable) {
        return "きろくを よめなかったよ";
    }
    return "まだ きろくが ないよ|さいごまで さした ゲームが|ここに のこるよ";
}

// Rebuilds everything from m_list and can be called while a list is already up, since HideList()
// removes the old nodes first. It does not read the folder; after a change on disk ReadList() has
// to run before it.
void RecordsScene::ShowList() {
    HideList();
    const Platform::Size visible = Visible();
    m_listRoot = Platform::Node::create();
    addChild(m_listRoot, 5);
    m_rowsRoot = Platform::Node::create();
    m_listRoot->addChild(m_rowsRoot, Rows);

    if (Platform::Sprite* header = Band(0, visible.height - kHeaderHeight, visible.width,
                                        kHeaderHeight, Platform::Color3B(250, 232, 190))) {
        m_listRoot->addChild(header, Header);
    }
    Platform::Label* title = MakeLabel("きろく", 52, kInk);
    title->setPosition(Platform::Vec2(visible.width / 2, visible.height - kHeaderHeight / 2));
    m_listRoot->addChild(title, HeaderText);

    auto* back = Platform::MenuItemImage::create(
        PirotanShogi::KifuPlayerView::GetImagePath("back1.png"),
        PirotanShogi::KifuPlayerView::GetImagePath("back2.png"),
        [this](Platform::MenuItem* sender) { OnBackToTitle(sender); });
    if (back != nullptr) {
        back->setScale(0.4f);
    }
    Platform::Menu* menu = Platform::Menu::create(back);
    menu->setPosition(Platform::Vec2(100, visible.height - kHeaderHeight / 2));
    m_listRoot->addChild(menu, HeaderText);

    const std::string empty = EmptyText();
    if (!empty.empty()) {
        std::string text = empty;
        std::replace(text.begin(), text.end(), '|', '\n');
        if (Platform::Sprite* panel = Platform::Sprite::create("images/records/row.png")) {
            panel->setScale(1.0f, 1.8f);
            panel->setPosition(Platform::Vec2(visible.width / 2, visible.height / 2));
            m_listRoot->addChild(panel, Rows);
        }
        m_emptyLabel = MakeLabel(text, 30, kInk);
        m_emptyLabel->setDimensions(visible.width - 60, 0);
        m_emptyLabel->setHorizontalAlignment(Platform::TextHAlignment::Center);
        m_emptyLabel->setPosition(Platform::Vec2(visible.width / 2, visible.height / 2));
        m_listRoot->addChild(m_emptyLabel, Rows + 1);
    }
    // HideList() leaves m_scroll alone, so coming back from a replay shows the list where it was
    // left. If a deletion made the list shorter, the offset is pulled back to the new end.
    ScrollTo(std::min(m_scroll, MaxScroll()));
}

// The node pointers and m_rows refer to children of m_listRoot, so they are cleared along with it.
// DrawRows() takes a null m_rowsRoot as the sign that there is no list to draw.
void RecordsScene::HideList() {
    if (m_listRoot != nullptr) {
        m_listRoot->removeFromParentAndCleanup(true);
    }
    m_listRoot = nullptr;
    m_rowsRoot = nullptr;
    m_emptyLabel = nullptr;
    m_rows.clear();
}

// In a window 800 high, 800 - 128 - 16 = 656 is free for rows, so ten rows can scroll by 10 *
// kRowPitch - 656. A list that fits gives 0 and cannot be scrolled.
float RecordsScene::MaxScroll() const {
    const float shown = Visible().height - kHeaderHeight - kListBottom;
    return std::max(0.0f, static_cast<float>(m_list.records.size()) * kRowPitch - shown);
}

void RecordsScene::ScrollTo(float offset) {
    m_scroll = std::clamp(offset, 0.0f, MaxScroll());
    DrawRows();
}

// Only the rows on screen exist; the others are made as they scroll in and removed as they
// scroll out, so hundreds of games cost no more than a screenful.
void RecordsScene::DrawRows() {
    if (m_rowsRoot == nullptr) {
        return;
    }
    const Platform::Size visible = Visible();
    const float top = visible.height - kHeaderHeight;
    // First pass: rows already made are moved to the new offset or dropped once their centre is
    // more than a pitch outside the list's top or the window's foot. erase() returns the next
    // entry, so the iterator advances in only one of the two branches.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const float y = top - kRowPitch / 2 - static_cast<float>(it->first) * kRowPitch + m_scroll;
        if (y < -kRowPitch || y > top + kRowPitch) {
            it->second->removeFromParentAndCleanup(true);
            it = m_rows.erase(it);
        } else {
            it->second->setPosition(Platform::Vec2(visible.width / 2, y));
            ++it;
        }
    }
    // Second pass: starts near the first visible row instead of at row 0. At a scroll of 5 pitches
    // it starts at row 4, whose centre is half a pitch above the list's top. The max() keeps the
    // value from going negative before the cast to size_t.
    const float firstShown = std::floor(std::max(0.0f, m_scroll - kRowPitch) / kRowPitch);
    for (size_t i = static_cast<size_t>(firstShown); i < m_list.records.size(); ++i) {
        const float y = top - kRowPitch / 2 - static_cast<float>(i) * kRowPitch + m_scroll;
        // Rows run downwards with rising index, so the first one too far below the window ends the
        // search.
        if (y < -kRowPitch) {
            break;
        }
        if (y > top + kRowPitch || m_rows.count(i) != 0) {
            continue;
        }
        Platform::Node* row = MakeRow(i);
        row->setPosition(Platform::Vec2(visible.width / 2, y));
        m_rowsRoot->addChild(row);
        m_rows[i] = row;
    }
}

// Lines are placed relative to the row's centre, so DrawRows() moves a row by setting one
// position. The left lines are anchored at their left edge and start at -272 whatever their
// length, while the result is centred on 228. `index` must be a valid record; DrawRows() checks
// that.
Platform::Node* RecordsScene::MakeRow(size_t index) {
    const RecordRowText text = RowTextOf(m_list.records[index].game);
    Platform::Node* row = Platform::Node::create();
    if (Platform::Sprite* ground = Platform::Sprite::create("images/records/row.png")) {
        row->addChild(ground);
    }
    struct Line {
        std::string text;
        float x, y, size;
        Platform::Color3B colour;
        bool left;
    };
    const Line lines[] = {
        {text.when + "　" + text.board, -272, 20, 30, kInk, true},
        {text.opponent + "　" + text.handicap, -272, -22, 26, kInk, true},
        {text.result, 228, 0, 44, text.won ? kWin : kLoss, false},
    };
    for (const Line& line : lines) {
        Platform::Label* label = MakeLabel(line.text, line.size, line.colour);
        if (line.left) {
            label->setAnchorPoint(Platform::Vec2(0, 0.5f));
        }
        label->setPosition(Platform::Vec2(line.x, line.y));
        row->addChild(label, 1);
    }
    return row;
}

// Has an answer only for rows that exist as nodes at the moment; a record scrolled well out of the
// window gives nullopt.
std::optional<Platform::Vec2> RecordsScene::RowCentre(size_t index) const {
    const auto it = m_rows.find(index);
    if (it == m_rows.end()) {
        return std::nullopt;
    }
    return it->second->getPosition();
}

// Touch points are compared directly with row positions, which works because neither m_listRoot
// nor m_rowsRoot is moved from the origin. Points in the header are turned down first, since rows
// scrolled behind it still exist. A gap between rows gives -1.
int RecordsScene::RowAt(const Platform::Vec2& point) const {
    if (point.y > Visible().height - kHeaderHeight) {
        return -1;
    }
    for (const auto& [index, row] : m_rows) {
        const Platform::Vec2 centre = row->getPosition();
        if (std::fabs(point.x - centre.x) <= kRowHalfWidth &&
            std::fabs(point.y - centre.y) <= kRowHalfHeight) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void RecordsScene::OnBackToTitle(Platform::MenuItem*) {
    if (m_sceneChange != 0) {
        return;
    }
    // Set once and tested by the touch handlers too, so after the first tap neither a second scene
    // change nor a row can be started.
    m_sceneChange = 1;
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    PiroFramework::SceneManager::GetInstance()->ChangeScene(PiroFramework::SceneManager::Title);
}

// --- touches ----------------------------------------------------------------------------

bool RecordsScene::onTouchBegan(Platform::Touch* touch) {
    // Resets everything the last gesture left behind before looking at the new one. With a scene
    // change under way or the delete question up, m_touchRow stays -1 and m_touchOnGraph false, so
    // the later events of this touch open no row and move no replay.
    const Platform::Vec2 point = touch->getLocation();
    m_touchStart = point;
    m_scrollAtStart = m_scroll;
    m_dragging = false;
    m_touchOnGraph = false;
    m_touchRow = -1;
    if (m_sceneChange != 0 || m_deleteQuestion.IsShown()) {
        return true;
    }
    if (m_replay) {
        const int move = m_replay->graph.MoveAt(point);
        if (move >= 0) {
            m_touchOnGraph = true;
            SoundManager::getInstance()->playSE(SoundManager::TAP);
            GoToMove(move);
        }
        return true;
    }
    m_touchRow = RowAt(point);
    return true;
}

void RecordsScene::onTouchMoved(Platform::Touch* touch) {
    const Platform::Vec2 point = touch->getLocation();
    if (m_replay) {
        // Only a touch that began on the graph steps through the moves. Events that stay on the
        // same move are dropped, so the board is not synced again for each small motion.
        if (m_touchOnGraph) {
            const int move = m_replay->graph.MoveAt(point);
            if (move >= 0 && move != m_replay->record.currentIndex) {
                GoToMove(move);
            }
        }
        return;
    }
    if (m_sceneChange != 0) {
        return;
    }
    // Up to kDragSlop the touch still counts as a tap. Once past it m_dragging stays set, even if
    // the finger returns, until the touch is cancelled or a new one begins.
    if (!m_dragging && std::fabs(point.y - m_touchStart.y) > kDragSlop) {
        m_dragging = true;
    }
    if (m_dragging) {
        // Measured from the start of the touch, not from the last event: a finger that began at y
        // 300 with scroll 50 and is now at 420 asks for 50 + 120 = 170.
        ScrollTo(m_scrollAtStart + (point.y - m_touchStart.y));
    }
}

// A row opens only if the finger lifts on the row it came down on and never dragged. The row is
// copied to `chosen` before the members are reset.
void RecordsScene::onTouchEnded(Platform::Touch* touch) {
    const Platform::Vec2 point = touch->getLocation();
    const int chosen = m_touchRow;
    m_touchOnGraph = false;
    m_touchRow = -1;
    if (m_replay || m_dragging || m_sceneChange != 0 || chosen < 0 || RowAt(point) != chosen) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    OpenRecord(static_cast<size_t>(chosen));
}

void RecordsScene::onTouchCancelled(Platform::Touch*) {
    m_touchRow = -1;
    m_touchOnGraph = false;
    m_dragging = false;
}

// --- the replay -------------------------------------------------------------------------

const PirotanShogi::KifRecord* RecordsScene::Shown() const {
    // Null unless a replay is open. The pointer leads into m_list, so it must not be used after
    // ReadList() has replaced the list.
    return m_replay && m_shownIndex < m_list.records.size() ? &m_list.records[m_shownIndex]
                                                            : nullptr;
}

// Returns false for an index out of range or a record the engine refuses. HideList() runs only
// after the engine has accepted the game, so a refused record leaves the list on screen.
bool RecordsScene::OpenRecord(size_t index) {
    if (index >= m_list.records.size()) {
        return false;
    }
    CloseReplay();
    const PirotanShogi::KifGame& game = m_list.records[index].game;
    const ShogiEngine::EngineGame played = EngineGameOf(game);
    // The engine takes the record's board, start and moves: the record's steps refill the
    // board model from it.
    if (!ShogiEngine::CShogiEngine::GetInstance().SetUp(played, game.level)) {
        Platform::log(kTag, "the record " + m_list.records[index].fileName + " does not replay");
        return false;
    }
    HideList();
    m_shownIndex = index;
    m_replayRoot = Platform::Node::create();
    addChild(m_replayRoot, 5);
    m_boardHolder = Platform::Node::create();
    m_replayRoot->addChild(m_boardHolder, Board);
    m_controlsHolder = Platform::Node::create();
    m_replayRoot->addChild(m_controlsHolder, Controls);
    // The holders come first because the replay's controls are built on m_controlsHolder.
    m_replay = std::make_unique<RecordReplay>(m_controlsHolder, *this);

    RecordReplay& replay = *m_replay;
    replay.shogi.Initialize(SetupOf(game), false);
    // Kept before any move is shown; GoToMove() counts every later turn from it.
    replay.firstTurn = replay.shogi.turn;
    replay.view.init(m_boardHolder);
    replay.view.draw();
    // The record's moves have to be there before LayOutReplay(), which sizes the graph by their
    // number.
    replay.record.Initialize(replay.shogi, replay.view);
    LayOutReplay();
    replay.controls.SetAskBeforeBack(false);
    // The move shown is named as in the game's replay: its square and the piece on it.
    replay.controls.SetMoveNamer([&replay](int index) -> std::string {
        // Index -1 is the position before the first move and has no name. Capturing `replay` by
        // reference holds because it is the object that owns these controls, so both end together.
        if (index < 0 || index >= static_cast<int>(replay.record.moves.size())) {
            return "";
        }
        return DestinationView::NameOfMadeMove(replay.shogi,
                                               replay.record.moves[static_cast<size_t>(index)]);
    });
    // A child's finger needs them bigger than the result screen has room for.
    replay.controls.SetButtonScale(kControlsScale);
    replay.controls.Initialize();
    // The replay opens on the starting position. The evaluator starts last, and its results are
    // collected by UpdateReplay() from the next frames on.
    GoToMove(-1);
    replay.evaluator.Start(played);
    return true;
}

void RecordsScene::LayOutReplay() {
    const Platform::Size visible = Visible();
    const float w = visible.width;
    const float h = visible.height;
    // 1. The board, both hands and the turn labels (in the corners, below the hands), scaled
    // from the lowest of them to the window's top into the space above the band.
    const float label =
        PirotanShogi::LayoutData::GetStackPosition(0, PirotanShogi::LayoutData::LabelSlot).y;
    const float lowest = std::min(label - kTurnLabelHalfHeight, h / 2 - kHandFoot);
    // Maps the stretch from `lowest` to the window's top onto the space above the band. With h =
    // 800 and lowest = 50 the scale is 420 / 750 = 0.56 and the holder sits at 380 - 28 = 352, so
    // the foot lands on 380 and the top on 352 + 448 = 800. `lowest` is at most h / 2 - 350, so
    // the divisor stays positive. The x offset keeps the board centred, and the scale never goes
    // above 1.
    const float scale = std::min(1.0f, (h - kReplayBand) / (h - lowest));
    m_boardHolder->setScale(scale);
    m_boardHolder->setPosition(Platform::Vec2(w / 2 * (1 - scale), kReplayBand - scale * lowest));
    // 2. The replay controls, whose row the result screen puts at the window's foot.
    const float controlsRow = h / 2 + PirotanShogi::LayoutData::GetKifuPlayerButtonOffset().y;
    // Shifts the whole holder so that the controls' own row lands on kControlsY. If that row were
    // at 60, the holder would move up by 74.
    m_controlsHolder->setPosition(Platform::Vec2(0, kControlsY - controlsRow));
    // 3. The picture of who was ahead, between the controls and the line of words.
    m_replay->graph.Initialize(m_replayRoot, Platform::Rect(30, kGraphBottom, w - 60, kGraphHeight),
                               static_cast<int>(m_replay->record.moves.size()), Graph);
    // 4. The line of words, and the record's buttons at the bottom.
    m_info = MakeLabel("", 28, kInk);
    m_info->setDimensions(w - 40, 0);
    m_info->setHorizontalAlignment(Platform::TextHAlignment::Center);
    m_info->setPosition(Platform::Vec2(w / 2, kInfoY));
    m_replayRoot->addChild(m_info, Info);

    auto button = [this](const char* normal, const char* pressed,
                         void (RecordsScene::*handler)(Platform::MenuItem*)) {
        auto* item = Platform::MenuItemImage::create(
            normal, pressed,
            [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); });
        if (item != nullptr) {
            item->setScale(kButtonScale);
        }
        return item;
    };
    // Both variants share one handler; OnShare() asks canDownload() again to decide what to do.
    Platform::MenuItemImage* share =
        Platform::Device::canDownload()
            ? button("images/records/download1.png", "images/records/download2.png",
                     &RecordsScene::OnShare)
            : button("images/records/copy1.png", "images/records/copy2.png",
                     &RecordsScene::OnShare);
    Platform::MenuItemImage* erase =
        button("images/records/delete1.png", "images/records/delete2.png", &RecordsScene::OnDelete);
    Platform::MenuItemImage* why =
        button("images/records/why1.png", "images/records/why2.png", &RecordsScene::OnWhy);
    m_whyButton = why;
    m_replayMenu = Platform::Menu::create(share, erase, why);
    m_replayMenu->alignItemsHorizontallyWithPadding(24);
    m_replayMenu->setPosition(Platform::Vec2(w / 2, kButtonsY));
    m_replayMenu->setEnabled(true);
    m_replayRoot->addChild(m_replayMenu, Buttons);
    // Greyed out and disabled until UpdateReplay() has found a marked move, so it stays that way
    // for a game without one.
    if (m_whyButton != nullptr) {
        m_whyButton->setEnabled(false);
        m_whyButton->setOpacity(120);
    }
}

// Also works with nothing open, as OpenRecord() calls it each time. The replay goes before
// m_replayRoot because its views are built on nodes below that root; the raw pointers are cleared
// last. It does not bring the list back, so a caller returning to it must call ShowList() next.
void RecordsScene::CloseReplay() {
    m_deleteQuestion.Finalize();
    m_replay.reset();
    if (m_replayRoot != nullptr) {
        m_replayRoot->removeFromParentAndCleanup(true);
    }
    m_replayRoot = nullptr;
    m_boardHolder = nullptr;
    m_controlsHolder = nullptr;
    m_replayMenu = nullptr;
    m_whyButton = nullptr;
    m_info = nullptr;
}

// Move -1 is the start and 0 the position after the first move, so the turn is firstTurn + move +
// 1: firstTurn at -1, firstTurn + 3 at move 2. Values out of range are clamped. The index and the
// turn are set before Sync() and Refresh(), so both work on the new move.
void RecordsScene::GoToMove(int move) {
    if (!m_replay) {
        return;
    }
    RecordReplay& replay = *m_replay;
    move = std::clamp(move, -1, replay.record.GetLastIndex());
    replay.record.currentIndex = move;
    replay.shogi.turn = replay.firstTurn + move + 1;
    replay.record.Sync();
    replay.controls.Refresh();
    replay.graph.SetCurrent(move);
}

void RecordsScene::SetInfo(const std::string& text) {
    if (m_info != nullptr) {
        m_info->setString(text);
    }
}

std::string RecordsScene::InfoText() const {
    return m_info != nullptr ? m_info->getString() : std::string();
}

// Dereferences m_replay without a check, so it may be called only while a replay is open; update()
// sees to that.
void RecordsScene::UpdateReplay() {
    RecordReplay& replay = *m_replay;
    // A virtual clock's frames take no time: each waits for the next point, so that a
    // scripted run fills the picture the same way every time. On the wall clock a frame only
    // takes an answer that is in, and the picture fills as the searches end.
    if (m_timing.waitInFrame) {
        replay.evaluator.WaitForNext();
    } else {
        replay.evaluator.Poll();
    }
    replay.graph.SetPoints(replay.evaluator.Points());
    // The `marked` flag lets this block run once, on the first frame after the searches are done,
    // even when no move was marked.
    if (!replay.marked && replay.evaluator.IsDone()) {
        replay.marked = true;
        const int marked = replay.evaluator.MarkedMove();
        replay.graph.SetMarked(marked);
        if (const std::optional<ShogiEngine::Te> best = replay.evaluator.Suggestion()) {
            ShogiEngine::EngineGame before = EngineGameOf(Shown()->game);
            // Keeps only the moves before the marked one. With marked = 12, moves 0 to 11 remain,
            // which gives the position where move 12 was chosen and the suggestion would have been
            // played instead.
            before.moves.resize(static_cast<size_t>(marked));
            ShogiEngine::Kyokumen position;
            ShogiEngine::UsiReadResult read;
            // If the game does not replay completely to that point, the suggestion stays empty and
            // OnWhy() falls back to its general sentence.
            if (ShogiEngine::ReplayGame(position, before, read) && read.complete) {
                replay.suggestion = MoveNameOf(position, *best);
            }
        }
        if (m_whyButton != nullptr && marked >= 0) {
            m_whyButton->setEnabled(true);
            m_whyButton->setOpacity(255);
        }
    }
    // Repeated on each frame so that the graph follows currentIndex even when it was changed by
    // something other than GoToMove().
    replay.graph.SetCurrent(replay.record.currentIndex);
}

// Reads the file again so that the text handed out is what is on disk now, and says so in the info
// line if that fails. Where downloads are available the file is offered as one, otherwise its text
// goes to the clipboard, whose success decides the message.
void RecordsScene::OnShare(Platform::MenuItem*) {
    const PirotanShogi::KifRecord* record = Shown();
    if (record == nullptr || m_deleteQuestion.IsShown()) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    std::string text;
    if (!PirotanShogi::ReadRecordFile(record->path, text)) {
        Platform::log(kTag, "cannot read " + record->path + " again");
        SetInfo("きろくを よめなかったよ");
        return;
    }
    if (Platform::Device::canDownload()) {
        Platform::Device::offerDownload(record->fileName, text);
        SetInfo("ダウンロードしたよ：" + record->fileName);
    } else if (Platform::Device::setClipboardText(text)) {
        SetInfo("コピーしたよ：" + record->fileName);
    } else {
        SetInfo("コピー できなかったよ");
    }
}

// Only asks; update() deletes the file once the answer is in. Until then the record's buttons are
// disabled and the replay controls hidden, and a "no" has to undo both.
void RecordsScene::OnDelete(Platform::MenuItem*) {
    if (Shown() == nullptr || m_deleteQuestion.IsShown()) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    m_deleteQuestion.Initialize(this, "kakunin_kiroku_kesu.png", true,
                                PirotanShogi::PiroYesNoDialog::YesOrNo);
    m_replayMenu->setEnabled(false);
    if (Platform::Node* controls = m_replay->controls.GetRootNode()) {
        controls->setVisible(false);
    }
}

void RecordsScene::OnWhy(Platform::MenuItem*) {
    if (!m_replay || !m_replay->marked || m_deleteQuestion.IsShown()) {
        return;
    }
    const int marked = m_replay->evaluator.MarkedMove();
    if (marked < 0) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    // The board shows the marked move already made, while the sentence names the move suggested in
    // its place, from the position just before.
    GoToMove(marked);
    SetInfo(m_replay->suggestion.empty() ? "ここで ながれが かわったよ"
                                         : "ここは " + m_replay->suggestion + " が よかったね");
}

// The replay is updated first, while it surely still exists, because both branches below may close
// it.
void RecordsScene::update(float) {
    if (m_replay) {
        UpdateReplay();
    }
    // The flag is cleared before the switch so that it happens once. Returning skips the answer
    // check, as CloseReplay() has already finalized the question.
    if (m_backToList) {
        m_backToList = false;
        CloseReplay();
        ShowList();
        return;
    }
    if (m_deleteQuestion.answer == 1) {
        m_deleteQuestion.Finalize();
        // The file is removed while the replay is still open, since Shown() needs m_replay and its
        // pointer would not outlive ReadList(). The error_code form of remove() reports a failure
        // without throwing; it is only logged, and because the list is then read from disk again,
        // a file that could not be deleted shows up again.
        if (const PirotanShogi::KifRecord* record = Shown()) {
            std::error_code ec;
            std::filesystem::remove(record->path, ec);
            Platform::log(kTag, ec ? "cannot delete " + record->path + ": " + ec.message()
                                   : "deleted the record " + record->path);
            Platform::KeyValueStore::notifyFilesChanged();
        }
        CloseReplay();
        ReadList();
        ShowList();
    } else if (m_deleteQuestion.answer == 2) {
        // A "no" keeps the replay on its current move and reverses what OnDelete() switched off.
        m_deleteQuestion.Finalize();
        if (m_replayMenu != nullptr) {
            m_replayMenu->setEnabled(true);
        }
        if (Platform::Node* controls = m_replay ? m_replay->controls.GetRootNode() : nullptr) {
            controls->setVisible(true);
        }
    }
}
