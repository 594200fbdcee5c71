/*
 * Shows a teaching scene for shogi that moves between a list of lessons, the steps of one lesson
 * and one-move puzzles. Each page is built anew under m_pageNode after ClearPage has dropped the
 * old one with its pending actions. The position lives in m_pos, and DrawBoard redraws sprites,
 * cursor and marks from it and the selection. A touch goes to the handler of the current page,
 * which hands a legal move to Slide; that animates it, makes it on m_pos, redraws and runs a
 * continuation. While m_busy is set, board touches do nothing, though menu buttons still answer.
 */
#include "lessons/LessonsScene.h"

#include <algorithm>
#include <sstream>

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "core/ShogiUtil.h"
#include "core/Words.h"
#include "engine/CShogiEngineKomaType.h"
#include "engine/MoveGenerator.h"
#include "engine/USI.h"
#include "framework/Fonts.h"
#include "framework/SceneManager.h"
#include "framework/UI.h"
#include "lessons/LessonProgress.h"
#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"
#include "sound/SoundManager.h"
#include "view/KomaView.h"

namespace Lessons {

namespace {

using PirotanShogi::Koma;
using PirotanShogi::Puzzle;
using PirotanShogi::UsiSquare;
using ShogiEngine::MoveGenerator;
using ShogiEngine::Te;

constexpr const char* kTag = "Lessons";
// The page lies below the back button's layer (5 under 10), so nothing a page draws can cover the
// way back.
constexpr int kPageZ = 5;
constexpr int kBackZ = 10;
// Inside the board: the chosen piece's frame under the marks, the pieces over both.
constexpr int kCursorZ = 1;
// OnLessonTouch finds the marks to blink by this z-order alone, so any other sprite put on the
// board node at this height would blink with them.
constexpr int kMarkZ = 2;
constexpr int kPieceZ = 3;
// Also the height of the hand counts. Slide lifts the moving piece one above it, so the piece
// passes over marks, stars and other pieces.
constexpr int kStarZ = 4;
constexpr float kSlideSec = 0.3f; // a piece's slide, as in a game
constexpr const char* kStamp = "images/lessons/stamp.png";
constexpr const char* kNoStamp = "images/lessons/nostamp.png";
constexpr const char* kNext = "images/game/KifuPlayer/next1.png";
constexpr const char* kNextPressed = "images/game/KifuPlayer/next2.png";
constexpr const char* kStar = "images/lessons/star.png";

Platform::Vec2 Centre() {
    return UI::VisibleCentre();
}

// Gives 0 for text that is not a square. Cell 0 stands for "no square" throughout the scene:
// m_selected, CellAt and the targets rely on it.
int CellOf(const std::string& square) {
    const std::optional<UsiSquare> s = PirotanShogi::MoveText::ParseSquare(square);
    return s ? s->ToCell() : 0;
}

std::string SquareOf(int cell) {
    return PirotanShogi::MoveText::SquareText(UsiSquare::FromCell(cell));
}

void PlaySE(SoundManager::SE se) {
    SoundManager::getInstance()->playSE(se);
}

// May return null if the item cannot be made; the scale is then skipped and the caller gets the
// null, which ShowList tests for before placing the button.
Platform::MenuItemImage* Button(const std::string& normal, const std::string& pressed, float scale,
                                std::function<void(Platform::MenuItem*)> handler) {
    auto* item = Platform::MenuItemImage::create(normal, pressed, handler);
    if (item != nullptr) {
        item->setScale(scale);
    }
    return item;
}

// Null when the piece has no frame name, so callers test the result before placing it. The other
// side's pieces are the same pictures turned by 180 degrees, to face the child.
Platform::Sprite* PieceSprite(int code, float scale) {
    const Koma koma(PirotanShogi::ShogiUtil::ToShogiViewKomaType(code),
                    PirotanShogi::ShogiUtil::IsSente(code));
    const std::string frame = PirotanShogi::KomaView::GetSpriteFrameName(koma);
    Platform::Sprite* sprite =
        frame.empty() ? nullptr : Platform::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setScale(scale);
        if (!koma.isSente) {
            sprite->setRotation(180);
        }
    }
    return sprite;
}

// Filters twice: ReadPuzzles reports entries it cannot read, then PuzzleFault checks each puzzle
// that was read. A bad entry costs one log line and is dropped, and the rest keep their order in
// the file. A missing file gives an empty list, which the puzzle pages cope with.
std::vector<Puzzle> ReadShippedPuzzles() {
    // The full path serves the log lines; the data itself is read by the short name.
    const std::string path = Platform::FileUtils::getInstance()->fullPathForFilename("puzzles.txt");
    const auto bytes = Platform::FileUtils::getInstance()->getDataFromFile("puzzles.txt");
    if (!bytes) {
        Platform::logf(kTag, "no puzzle file puzzles.txt: the puzzle sets are empty");
        return {};
    }
    std::vector<std::string> faults;
    std::vector<Puzzle> puzzles =
        PirotanShogi::ReadPuzzles(std::string(bytes->begin(), bytes->end()), faults);
    for (const std::string& fault : faults) {
        Platform::logf(kTag, "%s: %s (left out)", path.c_str(), fault.c_str());
    }
    // A puzzle that no longer has one winning answer is no puzzle for a child.
    std::vector<Puzzle> good;
    for (const Puzzle& puzzle : puzzles) {
        const std::string fault = PirotanShogi::PuzzleFault(puzzle);
        if (fault.empty()) {
            good.push_back(puzzle);
        } else {
            Platform::logf(kTag, "%s: %s %s: %s (left out)", path.c_str(), puzzle.sfen.c_str(),
                           puzzle.answer.c_str(), fault.c_str());
        }
    }
    return good;
}

// The engine position of an SFEN; nothing (and a log line) when it does not read.
std::optional<ShogiEngine::SfenPosition> ReadPosition(const std::string& sfen) {
    // An SFEN is four fields parted by blanks: board, side to move, hands and move number. A field
    // that is absent stays an empty string and is left for ReadSfen to judge.
    std::istringstream in(sfen);
    std::string board, side, hands, ply;
    in >> board >> side >> hands >> ply;
    ShogiEngine::SfenPosition position;
    std::string why;
    if (!ShogiEngine::USI::ReadSfen(board, side, hands, ply, position, why)) {
        Platform::logf(kTag, "lesson position '%s' does not read: %s", sfen.c_str(), why.c_str());
        return std::nullopt;
    }
    return position;
}

// The piece a piece lesson teaches: the one its first step moves. 0 for other lessons.
int LessonPiece(const Lesson& lesson) {
    // Steps may be empty, so this test has to come before steps.front() is touched.
    if (lesson.kind != Kind::Piece || lesson.steps.empty()) {
        return 0;
    }
    const std::optional<ShogiEngine::SfenPosition> position =
        ReadPosition(lesson.steps.front().sfen);
    return position ? position->position.board[CellOf(lesson.steps.front().from)] : 0;
}

// The title of a lesson: a piece lesson's is its piece's name in kana, with the kanji on the
// piece beside it unless the player chose kana only.
std::string TitleOf(const Lesson& lesson) {
    const int code = LessonPiece(lesson);
    // Code 0 covers lessons of another kind as well as a piece lesson whose position does not
    // read; both fall back to the title written in the lesson.
    if (code == 0) {
        return lesson.title;
    }
    const PirotanShogi::KomaType kind = PirotanShogi::ShogiUtil::ToShogiViewKomaType(code);
    const std::string kana = PirotanShogi::Words::PieceName(kind, false, true);
    return PirotanShogi::Words::IsKana()
               ? kana
               : kana + "（" + PirotanShogi::Words::PieceName(kind, false, false) + "）";
}

// OwnCode takes the side out of the piece code, so one comparison with kKing serves for either
// side's king. Drops are ruled out first, since a drop takes nothing.
bool IsKingCapture(const Te& te) {
    return !te.utu &&
           PirotanShogi::PieceCode::OwnCode(te.capture) == PirotanShogi::PieceCode::kKing;
}

} // namespace

// The scene is returned even if the layer could not be made; it is then simply empty.
Platform::Scene* LessonsScene::scene() {
    Platform::Scene* scene = Platform::Scene::create();
    LessonsScene* layer = create();
    if (layer != nullptr) {
        scene->addChild(layer);
    }
    return scene;
}

// Two-phase construction: a layer whose init fails is deleted here, while a good one is handed to
// the autorelease pool and lives on through the parent that takes it.
LessonsScene* LessonsScene::create() {
    auto* layer = new LessonsScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return static_cast<LessonsScene*>(layer->autorelease());
}

LessonsScene::~LessonsScene() = default;

// The file is read and checked on the first call, and the list is kept for the rest of the run, so
// the reference stays valid and later calls cost nothing.
const std::vector<Puzzle>& LessonsScene::AllPuzzles() {
    static const std::vector<Puzzle> puzzles = ReadShippedPuzzles();
    return puzzles;
}

// Set 2 holds the 9 x 9 puzzles; sets 0 and 1 share the smaller boards, in file order. Any other
// number gives an empty set. The result is a copy, so a caller may keep it.
std::vector<Puzzle> LessonsScene::PuzzlesOfSet(int set) {
    std::vector<Puzzle> small, nine;
    for (const Puzzle& puzzle : AllPuzzles()) {
        (puzzle.position.boardType == BOARD_9 ? nine : small).push_back(puzzle);
    }
    if (set == 2) {
        return nine;
    }
    // Rounding up gives the odd puzzle to the first set: with 7 small puzzles half is (7 + 1) / 2
    // = 4, so set 0 gets four and set 1 gets three. With none, both are empty.
    const size_t half = (small.size() + 1) / 2;
    if (set == 0) {
        return std::vector<Puzzle>(small.begin(), small.begin() + half);
    }
    if (set == 1) {
        return std::vector<Puzzle>(small.begin() + half, small.end());
    }
    return {};
}

bool LessonsScene::init() {
    listenForTouches();
    Platform::SpriteFrameCache* cache = Platform::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"images/title/title_scene_sprite_sheet.plist", "board.plist", "koma.plist",
          "shogi_ui.plist", "game_scene.plist", "game_scene3.plist"}) {
        // The sheets must be in the cache before ShowList below, which already creates piece
        // sprites by frame name.
        cache->addSpriteFramesWithFile(sheet);
    }
    // The title's look: its sky and its meadow.
    m_background.draw(this, "titleback.png");
    PiroFramework::BackGround::drawMeadow(this);
    // The back button stands where the mode selection has its own, at its size: 0.9 on wide
    // frames (768 pixels or more) and on short ones (960 or less), else 1.0.
    const Platform::Size frame = Platform::Director::getInstance()->getFrameSize();
    // A 640 x 1136 frame gets 1.0, while 640 x 960 and 768 x 1024 get 0.9. The extra 0.01 keeps a
    // height of 960 on the short side despite float rounding.
    const float scale = frame.width < 768 && frame.height > 960.01f ? 1.0f : 0.9f;
    m_backMenu = Platform::Menu::create(Button("images/menu/button/back1.png",
                                               "images/menu/button/back2.png", scale,
                                               [this](Platform::MenuItem*) { OnBack(); }));
    m_backMenu->setPosition(Centre() + Platform::Vec2(220, 428));
    // Added to the layer and not to m_pageNode, so the button outlives each ClearPage and works on
    // all pages.
    addChild(m_backMenu, kBackZ);
    SoundManager::getInstance()->stopBGM();
    SoundManager::getInstance()->playBGM(SoundManager::TITLE);
    ShowList();
    return true;
}

// Puts the label on the current page, so ClearPage must have run before. An empty box lets the
// label take the size of its text; a real box fixes the size and shrinks text that is too long for
// it.
Platform::Label* LessonsScene::AddLabel(const std::string& text, float size,
                                        const Platform::Vec2& at, const Platform::Size& box,
                                        int z) {
    Platform::Label* label = Platform::Label::createWithTTF(text, PiroFramework::kGameFont, size,
                                                            box, Platform::TextHAlignment::Center,
                                                            Platform::TextVAlignment::Center);
    if (box.width > 0 && box.height > 0) {
        label->setOverflow(Platform::LabelOverflow::Shrink);
    }
    label->setTextColor(Platform::Color3B(90, 58, 26));
    label->setPosition(at);
    m_pageNode->addChild(label, z);
    return label;
}

// Every page begins here. Pending After calls are stopped first, so a half-played slide or reply
// cannot go on over the next page. The selection, marks and targets are reset, so callers must set
// theirs afterwards. m_pos, m_size, m_lesson and m_step are left alone, which lets a lesson step
// carry on from the position before it. m_page is left to the caller too.
void LessonsScene::ClearPage() {
    stopAllActions();
    if (m_pageNode != nullptr) {
        // Cleanup also stops actions running on the page's own children, such as the timed removal
        // of a word, which stopAllActions on the layer does not reach.
        m_pageNode->removeFromParentAndCleanup(true);
    }
    m_pageNode = Platform::Node::create();
    addChild(m_pageNode, kPageZ);
    // These pointed into the page just removed, so they must not outlive it.
    m_boardNode = nullptr;
    m_text = nullptr;
    m_word = nullptr;
    m_busy = false;
    m_selected = 0;
    m_selectedDrop = 0;
    m_targets.clear();
    m_marked.clear();
}

// The centre of the list's button at `slot`: two columns, rows 100 apart from the top.
Platform::Vec2 LessonsScene::ListPlace(int slot) {
    // Even slots are on the left. Slot 0 lies at (-190, +330) from the centre and slot 3 at (+130,
    // +230): right column, second row. The shift of -30 leaves room for the stamp at the right of
    // each button.
    const Platform::Vec2 c = Centre();
    return Platform::Vec2(c.x + (slot % 2 == 0 ? -160.0f : 160.0f) - 30.0f,
                          c.y + 330.0f - (slot / 2) * 100.0f);
}

// 1. The list: a heading, then two columns of buttons, each with its stamp.
void LessonsScene::ShowList() {
    ClearPage();
    m_page = Page::List;
    m_lesson = -1;
    m_set = -1;
    const Platform::Vec2 c = Centre();
    AddLabel("あそびかた", 48, c + Platform::Vec2(-80, 428), Platform::Size(), 1);
    const std::vector<Lesson>& lessons = AllLessons();
    std::vector<Platform::MenuItem*> items;
    for (size_t i = 0; i < lessons.size(); ++i) {
        // Captured by value, so each button keeps its own lesson's number after the loop has moved
        // on.
        const int index = static_cast<int>(i);
        Platform::MenuItemImage* item = Button(lessons[i].button, lessons[i].buttonPressed, 1.0f,
                                               [this, index](Platform::MenuItem*) {
                                                   PlaySE(SoundManager::TAP_START);
                                                   OpenLesson(index);
                                               });
        if (item == nullptr) {
            continue;
        }
        // Each column is half the design width: the button, then its stamp on the right.
        // The puzzle sets come after their heading, which takes one place.
        const int slot = lessons[i].kind == Kind::Puzzles ? index + 1 : index;
        const Platform::Vec2 at = ListPlace(slot);
        item->setPosition(at);
        items.push_back(item);
        // A piece lesson's button shows its piece beside the name.
        if (Platform::Sprite* piece = PieceSprite(LessonPiece(lessons[i]), 0.85f)) {
            piece->setPosition(at + Platform::Vec2(-82, 2));
            m_pageNode->addChild(piece, 3);
        }

        bool done = false;
        std::string count;
        if (lessons[i].kind == Kind::Puzzles) {
            const std::vector<Puzzle> set = PuzzlesOfSet(lessons[i].puzzleSet);
            int solved = 0;
            for (const Puzzle& puzzle : set) {
                solved += LessonProgress::HasPuzzleStamp(puzzle.sfen) ? 1 : 0;
            }
            // An empty set would pass as 0 of 0 solved, so it is ruled out and shows no stamp.
            done = !set.empty() && solved == static_cast<int>(set.size());
            count = std::to_string(solved) + "/" + std::to_string(set.size());
        } else {
            done = LessonProgress::HasLessonStamp(lessons[i].key);
        }
        Platform::Sprite* stamp = Platform::Sprite::create(done ? kStamp : kNoStamp);
        if (stamp != nullptr) {
            // A puzzle set's stamp moves up by 12 to make room for the count below it, such as
            // 3/8.
            stamp->setPosition(at + Platform::Vec2(150, count.empty() ? 0.0f : 12.0f));
            stamp->setScale(0.62f);
            m_pageNode->addChild(stamp, 3);
        }
        if (!count.empty()) {
            AddLabel(count, 24, at + Platform::Vec2(150, -34), Platform::Size(), 3);
        }
    }
    for (size_t i = 0; i < lessons.size(); ++i) {
        if (lessons[i].kind == Kind::Puzzles) {
            AddLabel("1てで かとう", 36, ListPlace(static_cast<int>(i)) + Platform::Vec2(30, 0),
                     Platform::Size(), 1);
            // One heading is enough for the sets, so the search ends at the first of them.
            break;
        }
    }
    Platform::Menu* menu = Platform::Menu::createWithItems(items);
    // The items already carry page coordinates, so the menu itself has to sit at the origin.
    menu->setPosition(Platform::Vec2());
    m_pageNode->addChild(menu, 2);
}

// Leaves the scene from the list; from a lesson or a puzzle it returns to the list. It does not
// look at m_busy, so the child can leave in the middle of a slide, and ClearPage then drops what
// was pending.
void LessonsScene::OnBack() {
    PlaySE(SoundManager::TAP_START);
    if (m_page == Page::List) {
        PiroFramework::SceneManager::GetInstance()->ChangeScene(PiroFramework::SceneManager::Title);
        return;
    }
    ShowList();
}

// The timer runs on the layer itself. That ties `then` to the current page: ClearPage's
// stopAllActions cancels it if the page changes first.
void LessonsScene::After(float seconds, std::function<void()> then) {
    runAction(Platform::Sequence::create(Platform::DelayTime::create(seconds),
                                         Platform::CallFunc::create(std::move(then))));
}

// One word is shown at a time: a new one removes the old one at once, along with its timer. The
// removal runs on the label and not through After, so it ends with the label.
void LessonsScene::ShowWord(const std::string& text, float seconds) {
    if (m_word != nullptr) {
        m_word->removeFromParentAndCleanup(true);
    }
    m_word = AddLabel(text, 72, m_boardCentre, Platform::Size(), 50);
    m_word->setTextColor(Platform::Color3B(239, 90, 70));
    Platform::Label* word = m_word;
    word->runAction(Platform::Sequence::create(Platform::DelayTime::create(seconds),
                                               Platform::CallFunc::create([this, word] {
                                                   // Forgets the pointer only if it still means this
                                                   // label, so that a newer word would stay known to
                                                   // the scene.
                                                   if (m_word == word) {
                                                       m_word = nullptr;
                                                   }
                                                   word->removeFromParentAndCleanup(true);
                                               })));
}

// 2. The board: a 5 x 5 or 9 x 9 picture, the pieces, the child's hand below it.
void LessonsScene::SetUpPosition(const std::string& sfen) {
    const std::optional<ShogiEngine::SfenPosition> read = ReadPosition(sfen);
    if (!read) {
        return;
    }
    const ShogiEngine::SfenPosition& position = *read;
    m_pos = position.position;
    m_size = position.boardType == BOARD_9 ? 9 : 5;
    const Platform::Vec2 c = Centre();
    if (m_size == 9) {
        m_boardScale = 1.0f;
        m_pitchX = 60 * m_boardScale;
        m_pitchY = 64 * m_boardScale;
        m_boardCentre = c + Platform::Vec2(0, -10);
    } else {
        m_boardScale = 0.92f;
        // 110 * 0.92 makes squares 101.2 wide on the small board, against 60 x 64 on the large
        // one. Pitch and picture share the scale so that pieces stay on the drawn squares.
        m_pitchX = 110 * m_boardScale;
        m_pitchY = 110 * m_boardScale;
        m_boardCentre = c + Platform::Vec2(0, -20);
    }
}

// Files count from the right and ranks from the top, as in shogi notation. On the 5 x 5 board half
// is 2, so file 5, rank 1 gives column 0 and row 0: two pitches left of the centre and two above
// it. Text that is no square gives the origin.
Platform::Vec2 LessonsScene::SquareCentre(const std::string& square) const {
    const std::optional<UsiSquare> s = PirotanShogi::MoveText::ParseSquare(square);
    if (!s) {
        return Platform::Vec2();
    }
    const float half = (m_size - 1) / 2.0f;
    const int column = m_size - s->file; // from the left
    const int row = s->rank - 1;         // from the top
    return m_boardCentre + Platform::Vec2((column - half) * m_pitchX, (half - row) * m_pitchY);
}

// Kinds held stand in one centred row without gaps for those not held. With kinds 1 and 4 in hand,
// slots is 2 and kind 4 gets slot 1, half a step right of the centre. A kind that is not held
// would get slot 0, so both callers check the count first.
Platform::Vec2 LessonsScene::HandCentre(char letter) const {
    const int kind = PirotanShogi::MoveText::DropKind(letter);
    int slot = 0;
    int slots = 0;
    for (int k = 1; k <= 7; ++k) {
        if (m_pos.haveKoma[0][k] > 0) {
            if (k == kind) {
                slot = slots;
            }
            ++slots;
        }
    }
    const float step = m_pitchX * 1.1f;
    // Half the board's height below its centre, then a margin: 288 + 56 = 344 on the large board
    // and 253 + 62 = 315 on the small one.
    const float y = m_boardCentre.y - m_size * m_pitchY / 2 - (m_size == 9 ? 56 : 62);
    return Platform::Vec2(m_boardCentre.x + (slot - (slots - 1) / 2.0f) * step, y);
}

// Rebuilds the whole board node from m_pos, the selection and the hand instead of moving single
// sprites. Sprites from before the call are gone afterwards, which is why the two lookup maps used
// by Slide are emptied and filled again here.
void LessonsScene::DrawBoard() {
    if (m_boardNode != nullptr) {
        m_boardNode->removeFromParentAndCleanup(true);
    }
    m_boardNode = Platform::Node::create();
    m_pageNode->addChild(m_boardNode, 5);
    m_pieceSprites.clear();
    m_handSprites.clear();
    Platform::Sprite* board =
        Platform::Sprite::createWithSpriteFrameName(m_size == 9 ? "shogi_board.png" : "5_5.png");
    if (board != nullptr) {
        board->setPosition(m_boardCentre);
        board->setScale(m_boardScale);
        m_boardNode->addChild(board, 0);
    }
    // The small board's squares are larger, so its pieces are too: 1.74 * 0.92 is about 1.6.
    const float pieceScale = m_size == 9 ? m_boardScale : 1.74f * m_boardScale;
    for (int rank = 1; rank <= m_size; ++rank) {
        for (int file = 1; file <= m_size; ++file) {
            const int cell = UsiSquare{file, rank}.ToCell();
            const int code = m_pos.board[cell];
            const Platform::Vec2 at = SquareCentre(SquareOf(cell));
            if (PirotanShogi::PieceCode::IsPiece(code)) {
                if (Platform::Sprite* piece = PieceSprite(code, pieceScale)) {
                    piece->setPosition(at);
                    m_boardNode->addChild(piece, kPieceZ);
                    m_pieceSprites[cell] = piece;
                }
            }
            if (cell == m_selected) {
                if (auto* cursor = Platform::Sprite::createWithSpriteFrameName("cursor.png")) {
                    cursor->setPosition(at);
                    cursor->setScale(pieceScale);
                    m_boardNode->addChild(cursor, kCursorZ);
                }
            }
        }
    }
    // The child's pieces in hand, a count beside a kind held more than once.
    for (int kind = 1; kind <= 7; ++kind) {
        const int count = m_pos.haveKoma[0][kind];
        if (count <= 0) {
            continue;
        }
        const Platform::Vec2 at = HandCentre(PirotanShogi::MoveText::DropLetter(kind));
        if (Platform::Sprite* piece = PieceSprite(kind, pieceScale)) {
            piece->setPosition(at);
            m_boardNode->addChild(piece, kPieceZ);
            m_handSprites[kind] = piece;
        }
        if (kind == m_selectedDrop) {
            if (auto* cursor = Platform::Sprite::createWithSpriteFrameName("cursor.png")) {
                cursor->setPosition(at);
                cursor->setScale(pieceScale);
                m_boardNode->addChild(cursor, kCursorZ);
            }
        }
        if (count > 1) {
            const std::string badge = "hand_count_" + std::to_string(count) + ".png";
            if (auto* number = Platform::Sprite::createWithSpriteFrameName(badge)) {
                // The offset grows with the piece, so the count keeps to its lower right corner on
                // either board size.
                number->setPosition(at + Platform::Vec2(24, -24) * pieceScale);
                m_boardNode->addChild(number, kStarZ);
            }
        }
    }
    // Comes last because it adds its marks to the board node made above.
    MarkDestinations();
}

// Asks for the child's moves (side 0) and keeps the squares reached by one piece or one kind of
// drop. A dropKind other than 0 takes precedence over `from`.
std::vector<int> LessonsScene::DestinationsOf(int from, int dropKind) const {
    std::vector<int> cells;
    for (const Te& te : PirotanShogi::MovesOf(m_pos, 0)) {
        const bool match =
            dropKind != 0 ? (te.utu && te.koma == dropKind) : (!te.utu && te.from == from);
        // Moving with and without promotion are two moves to one square; the search keeps that
        // square from being marked twice.
        if (match && std::find(cells.begin(), cells.end(), te.to) == cells.end()) {
            cells.push_back(te.to);
        }
    }
    return cells;
}

// Draws the marks for the current selection and records them in m_marked, which OnPuzzleTouch
// later uses to tell whether a touched square may be played. With nothing selected the record is
// left empty and no stars are drawn either.
void LessonsScene::MarkDestinations() {
    m_marked.clear();
    if (m_boardNode == nullptr || (m_selected == 0 && m_selectedDrop == 0)) {
        return;
    }
    const float pieceScale = m_size == 9 ? m_boardScale : 1.74f * m_boardScale;
    const std::vector<int> cells = DestinationsOf(m_selected, m_selectedDrop);
    for (int cell : cells) {
        m_marked.push_back(SquareOf(cell));
        if (auto* mark = Platform::Sprite::createWithSpriteFrameName("mark_movable.png")) {
            mark->setPosition(SquareCentre(SquareOf(cell)));
            mark->setScale(pieceScale);
            mark->setOpacity(128);
            m_boardNode->addChild(mark, kMarkZ);
        }
    }
    // Stars on the empty targets.
    for (int cell : m_targets) {
        if (m_pos.board[cell] != ShogiEngine::EMPTY) {
            continue;
        }
        if (auto* star = Platform::Sprite::create(kStar)) {
            star->setPosition(SquareCentre(SquareOf(cell)));
            star->setScale(m_size == 9 ? 0.55f : 0.9f);
            m_boardNode->addChild(star, kStarZ);
        }
    }
    // The squares a drop may not use: empty squares of the board that are not destinations.
    const bool forbidden = m_page == Page::Lesson && m_selectedDrop != 0 &&
                           AllLessons()[m_lesson].steps[m_step].showForbidden;
    if (forbidden) {
        for (int rank = 1; rank <= m_size; ++rank) {
            for (int file = 1; file <= m_size; ++file) {
                const int cell = UsiSquare{file, rank}.ToCell();
                if (m_pos.board[cell] != ShogiEngine::EMPTY ||
                    std::find(cells.begin(), cells.end(), cell) != cells.end()) {
                    continue;
                }
                if (auto* mark =
                        Platform::Sprite::createWithSpriteFrameName("mark_forbidden.png")) {
                    mark->setPosition(SquareCentre(SquareOf(cell)));
                    mark->setScale(pieceScale);
                    m_boardNode->addChild(mark, kMarkZ);
                }
            }
        }
    }
}

std::vector<std::string> LessonsScene::TargetSquares() const {
    std::vector<std::string> squares;
    for (int cell : m_targets) {
        squares.push_back(SquareOf(cell));
    }
    return squares;
}

// Tests the point against a box of one pitch around each square's centre. On a shared edge the
// first square found wins; a point off the board gives 0.
int LessonsScene::CellAt(const Platform::Vec2& point) const {
    for (int rank = 1; rank <= m_size; ++rank) {
        for (int file = 1; file <= m_size; ++file) {
            const int cell = UsiSquare{file, rank}.ToCell();
            const Platform::Vec2 at = SquareCentre(SquareOf(cell));
            if (std::abs(point.x - at.x) <= m_pitchX / 2 &&
                std::abs(point.y - at.y) <= m_pitchY / 2) {
                return cell;
            }
        }
    }
    return 0;
}

int LessonsScene::HandKindAt(const Platform::Vec2& point) const {
    for (int kind = 1; kind <= 7; ++kind) {
        if (m_pos.haveKoma[0][kind] <= 0) {
            continue;
        }
        const Platform::Vec2 at = HandCentre(PirotanShogi::MoveText::DropLetter(kind));
        // Pieces in hand stand 1.1 pitches apart and the box is one pitch wide, so neighbouring
        // boxes do not overlap.
        if (std::abs(point.x - at.x) <= m_pitchX / 2 && std::abs(point.y - at.y) <= m_pitchY / 2) {
            return kind;
        }
    }
    return 0;
}

// A touch during an animation is still claimed but has no effect, and it is not replayed later. On
// the list nothing happens here, as its buttons handle their own touches.
bool LessonsScene::onTouchBegan(Platform::Touch* touch) {
    if (m_busy) {
        return true;
    }
    if (m_page == Page::Lesson) {
        OnLessonTouch(touch->getLocation());
    } else if (m_page == Page::Puzzle) {
        OnPuzzleTouch(touch->getLocation());
    }
    return true;
}

// Side 0 is the child and side 1 the opponent. The move is made on m_pos in place, so the board
// must be redrawn after it.
void LessonsScene::Apply(const Te& te, int side) {
    MoveGenerator::Make(m_pos, side, te);
}

// The piece slides to its square as in a game, then the move is made, with its sound, and
// `then` runs. Touches wait meanwhile.
void LessonsScene::Slide(const Te& te, int side, std::function<void()> then) {
    m_busy = true;
    // Cleared before the redraw at the end, so the new board shows no cursor or marks of the move
    // just made.
    m_selected = 0;
    m_selectedDrop = 0;
    Platform::Sprite* piece = nullptr;
    if (te.utu) {
        const auto found = m_handSprites.find(te.koma);
        // Only the child's hand is drawn, so a drop by the other side has no sprite to move. The
        // piece then appears with the redraw; the move is made in any case.
        piece = side == 0 && found != m_handSprites.end() ? found->second : nullptr;
    } else {
        const auto found = m_pieceSprites.find(te.from);
        piece = found != m_pieceSprites.end() ? found->second : nullptr;
    }
    if (piece != nullptr) {
        piece->setLocalZOrder(kStarZ + 1);
        piece->runAction(Platform::MoveTo::create(kSlideSec, SquareCentre(SquareOf(te.to))));
    }
    // The lambda holds its own copy of the move, so the caller's Te may be gone when the timer
    // fires.
    After(kSlideSec, [this, te, side, then] {
        Apply(te, side);
        PlaySE(SoundManager::PUT_KOMA);
        DrawBoard();
        // Released before `then` runs, so a continuation that wants touches to stay blocked has to
        // set m_busy again itself, as StepDone and PuzzleSolved do.
        m_busy = false;
        then();
    });
}

// 3. Lessons.
void LessonsScene::OpenLesson(int index) {
    const Lesson& lesson = AllLessons()[index];
    if (lesson.kind == Kind::Puzzles) {
        // The -1 asks for the first puzzle without a stamp.
        OpenPuzzle(lesson.puzzleSet, -1);
        return;
    }
    ClearPage();
    m_page = Page::Lesson;
    m_lesson = index;
    m_step = 0;
    StartStep();
}

// Builds the page of step m_step. ClearPage comes first because it wipes the selection and the
// targets that are filled in below.
void LessonsScene::StartStep() {
    const Lesson& lesson = AllLessons()[m_lesson];
    ClearPage();
    m_page = Page::Lesson;
    const Platform::Vec2 c = Centre();
    AddLabel(TitleOf(lesson), 44, c + Platform::Vec2(-80, 428), Platform::Size(380, 80), 1);
    const Step& step = lesson.steps[m_step];
    m_text = AddLabel(step.text, 32, c + Platform::Vec2(0, 338), Platform::Size(600, 96), 1);
    if (step.promotionTable) {
        ShowPromotionTable();
        return;
    }
    // A step without an SFEN goes on from the position the previous step left in m_pos.
    if (!step.sfen.empty()) {
        SetUpPosition(step.sfen);
    }
    m_selected = step.from.empty() ? 0 : CellOf(step.from);
    m_selectedDrop = step.drop.empty() ? 0 : PirotanShogi::MoveText::DropKind(step.drop[0]);
    // Instead of listed targets, works out the squares where the piece cannot be followed by the
    // loss of the king: each move is tried on a copy of the position, and the square is kept if
    // side 1 cannot take the king afterwards. Only moves of a piece on the board without promotion
    // count, so a step that starts with a drop would get no targets this way.
    if (step.safeTargets) {
        for (int to : DestinationsOf(m_selected, m_selectedDrop)) {
            for (const Te& te : PirotanShogi::MovesOf(m_pos, 0)) {
                if (!te.utu && te.from == m_selected && te.to == to && te.nari == 0) {
                    ShogiEngine::Kyokumen after = m_pos;
                    MoveGenerator::Make(after, 0, te);
                    if (!PirotanShogi::CanTakeKing(after, 1)) {
                        m_targets.push_back(to);
                    }
                }
            }
        }
    } else {
        for (const std::string& target : step.targets) {
            m_targets.push_back(CellOf(target));
        }
    }
    DrawBoard();
}

void LessonsScene::OnLessonTouch(const Platform::Vec2& point) {
    const Step& step = AllLessons()[m_lesson].steps[m_step];
    if (step.promotionTable) {
        return;
    }
    const int cell = CellAt(point);
    // Being a legal destination is not enough: the square must be one of the step's targets. Other
    // marked squares lead to the hint below.
    if (cell != 0 && std::find(m_targets.begin(), m_targets.end(), cell) != m_targets.end()) {
        PlayLessonMove(cell);
        return;
    }
    // Any other touch shows again where the piece may go: the marks blink, a kind word.
    PlaySE(SoundManager::TAP);
    if (m_text != nullptr) {
        // Built from step.text and not from the label's current text, so repeated touches do not
        // pile up the hint.
        m_text->setString(step.text + "\nみどりの ところに いけるよ");
    }
    for (Platform::Node* node : m_boardNode->getChildren()) {
        auto* sprite = dynamic_cast<Platform::Sprite*>(node);
        if (sprite != nullptr && node->getLocalZOrder() == kMarkZ) {
            // The last fade ends at 128, the opacity MarkDestinations gave the marks, so they look
            // as before once the blinking is over.
            sprite->runAction(Platform::Sequence::create(
                Platform::FadeTo::create(0.2f, 255), Platform::FadeTo::create(0.2f, 60),
                Platform::FadeTo::create(0.2f, 255), Platform::FadeTo::create(0.2f, 128)));
        }
    }
}

// Builds the move by hand from the selection and the touched square. The captured piece is read
// from the board now, before the move overwrites it.
void LessonsScene::PlayLessonMove(int to) {
    const Step& step = AllLessons()[m_lesson].steps[m_step];
    Te te;
    te.to = to;
    te.capture = m_pos.board[to];
    if (m_selectedDrop != 0) {
        te.utu = 1;
        te.koma = m_selectedDrop;
    } else {
        te.from = m_selected;
        te.koma = m_pos.board[m_selected];
        te.nari = step.forcedPromotion ? 1 : 0;
    }
    m_targets.clear();
    // The promotion question comes after the slide, so the child sees the piece on its new square
    // before deciding.
    Slide(te, 0, [this, to] {
        if (AllLessons()[m_lesson].steps[m_step].askPromotion) {
            AskPromotion(to);
        } else {
            StepDone();
        }
    });
}

// Slide has just released m_busy, so it is set again to keep touches off the board while the
// window waits; the yes and no buttons are menu items and still answer. Either answer completes
// the step.
void LessonsScene::AskPromotion(int cell) {
    m_busy = true;
    auto* window = Platform::Node::create();
    window->setPosition(m_boardCentre);
    m_pageNode->addChild(window, 40);
    if (auto* back = Platform::Sprite::createWithSpriteFrameName("game_kakunin_ui.png")) {
        back->setScale(0.7f);
        window->addChild(back, 0);
    }
    Platform::Label* caption =
        Platform::Label::createWithTTF("なりますか？", PiroFramework::kGameFont, 44);
    caption->setTextColor(Platform::Color3B(90, 58, 26));
    caption->setPosition(Platform::Vec2(0, 60));
    window->addChild(caption, 1);
    auto answer = [this, cell, window](bool promote) {
        PlaySE(SoundManager::TAP);
        if (promote) {
            // The move is already made on m_pos, so promoting means changing the piece's code on
            // its square and drawing the board again.
            m_pos.board[cell] = PirotanShogi::PieceCode::Promoted(m_pos.board[cell]);
            DrawBoard();
        }
        window->removeFromParentAndCleanup(true);
        m_busy = false;
        if (m_text != nullptr) {
            // The text for yes speaks of the silver (ぎん), so it fits only a step in which a silver
            // is moved.
            m_text->setString(promote ? "ぎんが なって なりぎんに なったよ"
                                      : "ならなくても いいよ。なると うごきが かわるよ");
        }
        StepDone();
    };
    Platform::Menu* menu = Platform::Menu::create(
        Button("images/game/dialog/yes_button.png", "images/game/dialog/yes_button_pushed.png",
               0.7f, [answer](Platform::MenuItem*) { answer(true); }),
        Button("images/game/dialog/no_button.png", "images/game/dialog/no_button_pushed.png", 0.7f,
               [answer](Platform::MenuItem*) { answer(false); }));
    menu->alignItemsHorizontallyWithPadding(20);
    menu->setPosition(Platform::Vec2(0, -60));
    window->addChild(menu, 2);
}

// A page of pictures without a board: three rows of two pairs, each a piece and its promoted form
// with an arrow between, then a row for the two that do not promote. Its button calls FinishLesson
// directly, so a table step ends the lesson and belongs last in it.
void LessonsScene::ShowPromotionTable() {
    m_size = 5;
    m_boardCentre = Centre() + Platform::Vec2(0, -20);
    const int pairs[][2] = {
        {ShogiEngine::SFU, ShogiEngine::STO}, {ShogiEngine::SKY, ShogiEngine::SNY},
        {ShogiEngine::SKE, ShogiEngine::SNE}, {ShogiEngine::SGI, ShogiEngine::SNG},
        {ShogiEngine::SKA, ShogiEngine::SUM}, {ShogiEngine::SHI, ShogiEngine::SRY}};
    const Platform::Vec2 c = Centre();
    for (int i = 0; i < 6; ++i) {
        const float x = c.x + (i % 2 == 0 ? -150.0f : 150.0f);
        // Two pairs share a row: i = 0 and 1 stand at +200, i = 4 and 5 at 200 - 2 * 130 = -60.
        // The row below continues at -190.
        const float y = c.y + 200.0f - (i / 2) * 130.0f;
        for (int k = 0; k < 2; ++k) {
            if (Platform::Sprite* piece = PieceSprite(pairs[i][k], 1.6f)) {
                piece->setPosition(Platform::Vec2(x + (k == 0 ? -70.0f : 70.0f), y));
                m_pageNode->addChild(piece, 2);
            }
        }
        AddLabel("→", 40, Platform::Vec2(x, y), Platform::Size(), 2);
    }
    const int never[] = {ShogiEngine::SKI, ShogiEngine::SOU};
    for (int i = 0; i < 2; ++i) {
        const float x = c.x + (i == 0 ? -150.0f : 150.0f);
        const float y = c.y + 200.0f - 3 * 130.0f;
        if (Platform::Sprite* piece = PieceSprite(never[i], 1.6f)) {
            piece->setPosition(Platform::Vec2(x - 70, y));
            m_pageNode->addChild(piece, 2);
        }
        AddLabel("ならない", 30, Platform::Vec2(x + 50, y), Platform::Size(), 2);
    }
    Platform::Menu* menu =
        Platform::Menu::create(Button(kNext, kNextPressed, 0.36f, [this](Platform::MenuItem*) {
            PlaySE(SoundManager::TAP);
            FinishLesson();
        }));
    menu->setPosition(c + Platform::Vec2(0, -360));
    m_pageNode->addChild(menu, 3);
}

void LessonsScene::StepDone() {
    m_busy = true;
    ShowWord("できた！", 1.0f);
    After(1.2f, [this] {
        m_busy = false;
        if (m_step + 1 < static_cast<int>(AllLessons()[m_lesson].steps.size())) {
            ++m_step;
            StartStep();
        } else {
            FinishLesson();
        }
    });
}

// The stamp, and a button back to the list.
void LessonsScene::FinishLesson() {
    const Lesson& lesson = AllLessons()[m_lesson];
    LessonProgress::GiveLessonStamp(lesson.key);
    PlaySE(SoundManager::RESULT);
    ClearPage();
    m_page = Page::Lesson;
    m_step = static_cast<int>(lesson.steps.size());
    const Platform::Vec2 c = Centre();
    AddLabel(TitleOf(lesson), 44, c + Platform::Vec2(-80, 428), Platform::Size(380, 80), 1);
    AddLabel("よく できました！", 48, c + Platform::Vec2(0, 200), Platform::Size(), 1);
    if (Platform::Sprite* stamp = Platform::Sprite::create(kStamp)) {
        stamp->setPosition(c);
        stamp->setScale(2.5f);
        m_pageNode->addChild(stamp, 2);
    }
    Platform::Menu* menu =
        Platform::Menu::create(Button(kNext, kNextPressed, 0.36f, [this](Platform::MenuItem*) {
            PlaySE(SoundManager::TAP_START);
            ShowList();
        }));
    menu->setPosition(c + Platform::Vec2(0, -260));
    m_pageNode->addChild(menu, 3);
}

// 4. Puzzles: the first one without a stamp, or the one asked for.
void LessonsScene::OpenPuzzle(int set, int index) {
    m_puzzles = PuzzlesOfSet(set);
    // An empty set returns before ClearPage, so the page that was showing stays as it is.
    if (m_puzzles.empty()) {
        return;
    }
    if (index < 0) {
        // If each puzzle has its stamp already, the search finds none and the set starts again at
        // the first.
        index = 0;
        for (size_t i = 0; i < m_puzzles.size(); ++i) {
            if (!LessonProgress::HasPuzzleStamp(m_puzzles[i].sfen)) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    ClearPage();
    m_page = Page::Puzzle;
    m_set = set;
    m_puzzle = index % static_cast<int>(m_puzzles.size());
    const Puzzle& puzzle = m_puzzles[m_puzzle];
    const Platform::Vec2 c = Centre();
    AddLabel("1てで かとう", 44, c + Platform::Vec2(-80, 428), Platform::Size(380, 80), 1);
    const std::string number = "もんだい " + std::to_string(m_puzzle + 1) + " / " +
                               std::to_string(m_puzzles.size()) +
                               (LessonProgress::HasPuzzleStamp(puzzle.sfen) ? " ◎" : "");
    m_text = AddLabel(number + "\nつぎに おうが とれる てを さがそう", 30,
                      c + Platform::Vec2(0, 358), Platform::Size(600, 90), 1);
    SetUpPosition(puzzle.sfen);
    DrawBoard();
}

// A touch plays, selects or deselects. The marked squares are tested first, so touching an enemy
// piece that can be taken plays the capture. Otherwise a piece in hand or one of the child's own
// on the board becomes the selection, and anything else clears it. The two selections exclude each
// other, so setting one resets the other.
void LessonsScene::OnPuzzleTouch(const Platform::Vec2& point) {
    const int cell = CellAt(point);
    if ((m_selected != 0 || m_selectedDrop != 0) && cell != 0 &&
        std::find(m_marked.begin(), m_marked.end(), SquareOf(cell)) != m_marked.end()) {
        TryPuzzleMove(cell);
        return;
    }
    const int kind = HandKindAt(point);
    if (kind != 0) {
        PlaySE(SoundManager::TAP);
        m_selected = 0;
        m_selectedDrop = kind;
    } else if (cell != 0 && PirotanShogi::PieceCode::IsOfSide(0, m_pos.board[cell])) {
        PlaySE(SoundManager::TAP);
        m_selected = cell;
        m_selectedDrop = 0;
    } else {
        m_selected = 0;
        m_selectedDrop = 0;
    }
    DrawBoard();
}

void LessonsScene::TryPuzzleMove(int to) {
    const Puzzle& puzzle = m_puzzles[m_puzzle];
    const Te& answer = puzzle.answerTe;
    // Compares the target square and either the dropped kind or the starting square. Promotion is
    // not compared, nor is the child asked: PuzzleSolved plays answerTe itself, with whatever
    // promotion it holds.
    const bool right =
        answer.to == to && (answer.utu ? answer.koma == m_selectedDrop
                                       : m_selectedDrop == 0 && answer.from == m_selected);
    m_selected = 0;
    m_selectedDrop = 0;
    if (!right) {
        PlaySE(SoundManager::TAP);
        // A wrong move is never made on m_pos, so the redraw just removes the cursor and marks and
        // the child can try again.
        DrawBoard();
        m_busy = true;
        ShowWord("ざんねん", 1.2f);
        // Slightly longer than the word is shown, so touches count again once it has gone.
        After(1.3f, [this] { m_busy = false; });
        return;
    }
    PuzzleSolved();
}

// The answer, the other side's reply, the capture of its king, then the stamp.
void LessonsScene::PuzzleSolved() {
    Slide(m_puzzles[m_puzzle].answerTe, 0, [this] {
        m_busy = true;
        After(0.5f, [this] {
            // Every reply loses; the one shown takes the piece just moved if it can, else
            // moves the king, as a player would try.
            const std::vector<Te> replies = PirotanShogi::MovesOf(m_pos, 1);
            const int answerTo = m_puzzles[m_puzzle].answerTe.to;
            // The front reply is the fallback. A king move replaces it while it is still the
            // choice, and a capture on the answer's square replaces either and ends the search.
            // With a drop, a king move and such a capture in that order, the choice goes from
            // first to second to third.
            const Te* reply = replies.empty() ? nullptr : &replies.front();
            for (const Te& te : replies) {
                if (!te.utu && te.to == answerTo) {
                    reply = &te;
                    break;
                }
                if (reply == &replies.front() && !te.utu &&
                    PirotanShogi::PieceCode::OwnCode(te.koma) == PirotanShogi::PieceCode::kKing) {
                    reply = &te;
                }
            }
            auto takeTheKing = [this] {
                m_busy = true;
                After(0.5f, [this] {
                    // Searches the child's moves in the position after the reply. If none takes
                    // the king, the solved page follows without a last slide.
                    for (const Te& te : PirotanShogi::MovesOf(m_pos, 0)) {
                        if (IsKingCapture(te)) {
                            Slide(te, 0, [this] { ShowSolved(); });
                            return;
                        }
                    }
                    ShowSolved();
                });
            };
            if (reply != nullptr) {
                Slide(*reply, 1, takeTheKing);
            } else {
                takeTheKing();
            }
        });
    });
}

// The stamp of the puzzle, and the way on to the next one.
void LessonsScene::ShowSolved() {
    m_busy = true; // only the buttons answer now
    LessonProgress::GivePuzzleStamp(m_puzzles[m_puzzle].sfen);
    PlaySE(SoundManager::RESULT);
    // Long enough to stay while the child looks at the board; opening another page removes it
    // earlier.
    ShowWord("やったね！", 30.0f);
    if (Platform::Sprite* stamp = Platform::Sprite::create(kStamp)) {
        stamp->setPosition(m_boardCentre + Platform::Vec2(0, -110));
        stamp->setScale(1.5f);
        m_pageNode->addChild(stamp, 45);
    }
    const int next = m_puzzle + 1;
    Platform::Menu* menu = Platform::Menu::create(
        Button(kNext, kNextPressed, 0.36f, [this, next](Platform::MenuItem*) {
            PlaySE(SoundManager::TAP_START);
            if (next < static_cast<int>(m_puzzles.size())) {
                // An explicit number opens the following puzzle even if it already has a stamp,
                // unlike the -1 used from the list. After the last one the button leads back to
                // the list.
                OpenPuzzle(m_set, next);
            } else {
                ShowList();
            }
        }));
    menu->setPosition(Centre() + Platform::Vec2(0, -430));
    m_pageNode->addChild(menu, 46);
}

} // namespace Lessons
