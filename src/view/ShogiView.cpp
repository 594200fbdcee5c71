/*
 * Draws the board, its pieces and marks, and connects the game model with the controller, the hand
 * views and the overlays. InitializeScene loads the pictures, init builds the board and the
 * objects that point at it, draw fills it, and Finalize takes it all down. Pieces and marks are
 * children of m_boardSprite, so each pointer to one must be dropped when that sprite goes. A touch
 * is turned into a square and offered to the controller first; a release it does not use goes to
 * the hand of the side to move. Drawing reads the model, so the model has to change before a
 * redraw.
 */
#include "view/ShogiView.h"

#include <algorithm>

#include "dialogs/ConfirmDialogs.h"
#include "dialogs/ContinueUI.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "sound/SoundManager.h"
#include "view/BoardLook.h"
#include "view/CheckSignView.h"
#include "view/DestinationView.h"
#include "view/KomaView.h"
#include "view/MoveKomaController.h"
#include "view/PlayerView.h"
#include "view/ResultView.h"
#include "view/ShogiViewHelper.h"
#include "view/ThinkingView.h"

namespace PirotanShogi {

namespace {

// The board layer's order counts within the scene, the two piece orders within the board sprite. A
// piece in motion at 100 passes over those at rest at 11.
constexpr int kBoardLayerZOrder = 2;
constexpr int kKomaZOrder = 11;
constexpr int kMovingKomaZOrder = 100;
constexpr float kBoardScale = 1.05f;

Platform::Size VisibleSize() {
    return Platform::Director::getInstance()->getVisibleSize();
}

} // namespace

// Shared by all views and overwritten by CreateBoardSprite with the pitch of the current board, so
// read them only after the board has been made.
int ShogiView::GRID_WIDTH = 60;
int ShogiView::GRID_HEIGHT = 64;

// A type without a look gives an empty name, which CreateBoardSprite turns into a null board
// sprite.
std::string GetBoardFileName(BoardType type) {
    const BoardLook* look = LookOf(type);
    return look != nullptr ? look->picture : "";
}

ShogiView::ShogiView(Shogi* shogi, StateManager* manager)
    : m_shogi(shogi), m_manager(manager), m_result(std::make_unique<ResultView>()),
      m_continue(std::make_unique<ContinueUI>()), m_nari(std::make_unique<NariYesNoDialog>()),
      m_destination(std::make_unique<DestinationView>()),
      m_thinking(std::make_unique<ThinkingView>()), m_checkSign(std::make_unique<CheckSignView>()) {
}

// The hand views are members and are destroyed after this body, thus after the controller; their
// destructor removes sprites and does not use it.
ShogiView::~ShogiView() {
    delete m_controller;
    m_controller = nullptr;
}

void ShogiView::InitializeScene(Platform::Node* scene) {
    m_scene = scene;
    Platform::SpriteFrameCache* cache = Platform::SpriteFrameCache::getInstance();
    for (const char* sheet : {"game_scene.plist", "game_scene3.plist", "game_scene4.plist",
                              "board.plist", "koma.plist", "shogi_ui.plist"}) {
        cache->addSpriteFramesWithFile(sheet);
    }
    m_background.init(scene);
    m_background.drawBackGround("game_back.png");
}

// Makes the sprite without adding it to anything; init places it. For a type without a look, the
// grid keeps the pitch of the board before.
void ShogiView::CreateBoardSprite() {
    const BoardType type = m_shogi->Setup().boardType;
    m_look = LookOf(type);
    if (m_look != nullptr) {
        GRID_WIDTH = m_look->pitchX;
        GRID_HEIGHT = m_look->pitchY;
    }
    const std::string picture = GetBoardFileName(type);
    m_boardSprite =
        picture.empty() ? nullptr : Platform::Sprite::createWithSpriteFrameName(picture);
    // The old mark was a child of the old board, so the pointer is dropped, not used for a
    // removal.
    m_lastMoveMark = nullptr;
    m_checkSign->Forget(); // it was drawn inside the old board
}

void ShogiView::init(Platform::Node* scene) {
    // A board of an earlier game still shown goes first.
    if (m_boardLayer != nullptr) {
        // Takes the board sprite and its children along with the layer, which is why the pointers
        // to them are cleared right after.
        m_boardLayer->removeFromParentAndCleanup(true);
        m_boardLayer = nullptr;
        m_boardSprite = nullptr;
        m_lastMoveMark = nullptr;
        m_checkSign->Forget();
    }
    m_scene = scene;
    CreateBoardSprite();
    // Needs the sprite from CreateBoardSprite. A controller kept from an earlier game is given the
    // new sprite, since its cursor and marks are drawn inside it.
    if (m_controller == nullptr) {
        m_controller = new MoveKomaController(m_shogi, this, m_boardSprite, m_manager);
    } else {
        m_controller->SetBoardSprite(m_boardSprite);
    }
    m_boardLayer = Platform::Node::create();

    // Rebuilt for each game, because every hand view keeps the scene and controller it was made
    // with.
    DestroyPlayerViews();
    for (int index = 0; index < 2; ++index) {
        m_playerViews.push_back(
            std::make_unique<PlayerView>(m_shogi, this, index, m_scene, m_controller));
    }
    m_destination->Initialize(m_scene, m_shogi, m_controller, m_boardSprite, this);
    m_thinking->Initialize(m_scene);

    const Platform::Size visible = VisibleSize();
    const float offsetY = ShogiViewHelper::GetBoardOffsetPosition(m_shogi->Setup().TwoPlayers()).y;
    if (m_boardSprite != nullptr) {
        // Both coordinates are cut to whole numbers, so a width of 641 gives x = 320. The hand
        // views measure their rows from this position, so it has to be set before draw.
        m_boardSprite->setPosition(
            static_cast<float>(static_cast<int>(visible.width / 2)),
            static_cast<float>(static_cast<int>(visible.height / 2 + offsetY)));
        m_boardSprite->setScale(kBoardScale);
        m_boardLayer->addChild(m_boardSprite);
    }
    if (m_scene != nullptr) {
        m_scene->addChild(m_boardLayer, kBoardLayerZOrder);
    }
}

// Meant for a fresh board: DrawKoma adds sprites without removing old ones, so a second call would
// stack two on a square. Use redraw for a board already filled.
void ShogiView::draw() {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            DrawKoma(Point(x, y));
        }
    }
    for (const auto& view : m_playerViews) {
        view->Draw();
    }
}

// Children go before what they hang on or point at: marks and board first, then the hand views
// while the scene is still there, and the controller last. Afterwards init can build everything
// anew.
void ShogiView::Finalize() {
    if (m_boardSprite != nullptr && m_boardLayer != nullptr) {
        m_boardLayer->removeChild(m_boardSprite, true);
    }
    m_boardSprite = nullptr;
    m_lastMoveMark = nullptr;
    m_checkSign->Forget();
    m_destination->HideKomaPosBalloon();
    if (m_boardLayer != nullptr) {
        m_boardLayer->removeFromParentAndCleanup(true);
    }
    m_boardLayer = nullptr;
    m_result->hide();
    for (const auto& view : m_playerViews) {
        view->Finalize();
    }
    // The hand views and the balloon point at the controller; they go with it.
    DestroyPlayerViews();
    m_destination->Finalize();
    m_thinking->Finalize();
    m_scene = nullptr;
    delete m_controller;
    m_controller = nullptr;
}

void ShogiView::DestroyPlayerViews() {
    m_playerViews.clear();
}

void ShogiView::ShowThinking(bool show, int side) {
    if (!show) {
        m_thinking->Hide();
        return;
    }
    const PlayerView* hand = GetPlayerView(side);
    if (hand == nullptr) {
        return;
    }
    // The far end of the hand row from its first slot, turned towards that player; against
    // the CPU it faces the child.
    const float half = VisibleSize().width / 2;
    // In a window 640 wide the bottom hand starts at x = 150 and the sign stands at 512; for the
    // top hand, which runs the other way, these are 490 and 128.
    const float x = static_cast<float>(static_cast<int>(side == 1 ? half - 192 : half + 192));
    const bool twoPlayers = m_shogi->Setup().TwoPlayers();
    m_thinking->Show(Platform::Vec2(x, hand->GetHaveKomaPositionY()), side == 1 && twoPlayers);
}

// Null for an index out of range, and for any index before init or after Finalize, when the list
// is empty. Callers have to check.
PlayerView* ShogiView::GetPlayerView(int index) const {
    return index >= 0 && index < static_cast<int>(m_playerViews.size()) ? m_playerViews[index].get()
                                                                        : nullptr;
}

// --- drawing ------------------------------------------------------------------------------

void ShogiView::DrawKoma(const Point& square) {
    if (m_boardSprite == nullptr) {
        return;
    }
    const Koma koma = m_shogi->GetKoma(square);
    if (koma.type == None) {
        return;
    }
    Platform::Sprite* sprite = KomaView::CreateSprite(koma, m_shogi->Setup().boardType);
    if (sprite == nullptr) {
        return;
    }
    // The tag made from the square is how RemoveKomaSprite and GetKomaSprite find the piece again,
    // so a square may hold only one sprite with it.
    m_boardSprite->addChild(sprite, kKomaZOrder, GetKomaSpriteTag(square));
    const Point position = GetKomaPosition(square);
    // A piece that is not sente is turned by half a turn. Both kinds sit slightly above the
    // square's centre, by 1 or 2 units.
    if (koma.isSente) {
        sprite->setPosition(static_cast<float>(position.x), static_cast<float>(position.y + 1));
    } else {
        sprite->setRotation(180.0f);
        sprite->setPosition(static_cast<float>(position.x), static_cast<float>(position.y + 2));
    }
}

void ShogiView::RemoveKomaSprite(const Point& square) {
    // An empty square has no sprite; that is the normal case, so no removal by tag (which
    // would log it).
    if (m_boardSprite == nullptr) {
        return;
    }
    if (Platform::Node* sprite = m_boardSprite->getChildByTag(GetKomaSpriteTag(square))) {
        m_boardSprite->removeChild(sprite, true);
    }
}

// Removes first and then draws what the model holds, so a square that has become empty just loses
// its sprite. Point::None() is accepted and ignored.
void ShogiView::RedrawSquare(const Point& square) {
    if (square.IsNone()) {
        return;
    }
    RemoveKomaSprite(square);
    DrawKoma(square);
}

// Brings the whole display in line with the model, whatever was drawn before: squares, hands, turn
// indicators, check sign and last-move mark.
void ShogiView::redraw() {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            RedrawSquare(Point(x, y));
        }
    }
    RefreshHaveKoma();
    DrawLastMovePosition();
}

// The check sign is refreshed here too, since like the indicators it depends on whose turn it is.
void ShogiView::RefreshHaveKoma() {
    for (const auto& view : m_playerViews) {
        view->Redraw();
        view->DrawSenteGote();
    }
    UpdateCheckSign();
}

void ShogiView::UpdateCheckSign() {
    const Point king = m_shogi->AttackedKingOfSideToMove();
    // Once the game has a result the sign goes, even if the king is still attacked.
    if (king.IsNone() || m_boardSprite == nullptr || m_shogi->result != Shogi::RESULT_NONE) {
        m_checkSign->Hide();
        return;
    }
    // By the king, on its owner's side of it (the attack comes mostly from the other side, so
    // the attacker stays in view), facing its player: the top player's sign is turned in a
    // game of two players; in a game against the CPU every sign faces the child.
    const bool top = m_shogi->Is2PTurn();
    const bool turned = top && m_shogi->Setup().TwoPlayers();
    Platform::Vec2 at = ShogiPointToPoint(king);
    // With a pitch of 64 the shift is about 36 units, a little more than half a square, so the
    // sign is centred just past the edge of the king's square. Up is positive, hence plus for the
    // top player.
    at.y += (top ? 0.56f : -0.56f) * static_cast<float>(GRID_HEIGHT);
    m_checkSign->Show(m_boardSprite, at, turned);
}

// Redraws just the two squares and the mark. Unlike OnMovedKoma it plays no sound, keeps the
// selection and does not end the turn.
void ShogiView::RedrawByMoveKoma(const Point& from, const Point& to) {
    RedrawSquare(to);
    RedrawSquare(from);
    DrawLastMovePosition();
}

// Finishes a move on the display and then ends the turn. The model must already hold the move,
// because the squares are drawn from it.
void ShogiView::OnMovedKoma(const Point& to) {
    SoundManager::getInstance()->playSE(SoundManager::PUT_KOMA);
    // Read before CancelMoveKoma below, which clears the selected square.
    const Point from =
        m_controller != nullptr ? m_controller->GetSelectedKomaPoint() : Point::None();
    RedrawSquare(to);
    RedrawSquare(from);
    DrawLastMovePosition();
    if (m_controller != nullptr) {
        m_controller->CancelMoveKoma();
    }
    // Comes before the refresh, since the indicators and the check sign read the side to move from
    // the model.
    m_shogi->TurnEnd();
    RefreshHaveKoma();
    m_destination->HideKomaPosBalloon();
}

// Removing the old mark first keeps at most one on the board. When the model has no last move, the
// board is left without a mark.
void ShogiView::DrawLastMovePosition() {
    RemoveLastMovePosition();
    if (m_boardSprite == nullptr || m_shogi->lastMovePoint.IsNone()) {
        return;
    }
    m_lastMoveMark =
        ShogiViewHelper::AddSquareMark(m_boardSprite, m_look, "mark_last_move_position.png",
                                       ShogiPointToPoint(m_shogi->lastMovePoint));
}

void ShogiView::RemoveLastMovePosition() {
    if (m_lastMoveMark != nullptr) {
        m_lastMoveMark->removeFromParentAndCleanup(true);
        m_lastMoveMark = nullptr;
    }
}

// The view's share of dropping a selection. It leaves the controller alone; ClearSelection is the
// call that resets both.
void ShogiView::CancelMoveKoma() {
    DrawLastMovePosition();
    m_destination->HideKomaPosBalloon();
}

// The choice of a piece in hand is kept twice, in the controller and as a mark in the hand view.
// ClearChoice does not tell the controller, so both are cleared here.
void ShogiView::ClearSelection() {
    if (m_controller != nullptr) {
        m_controller->CancelHaveKoma();
        m_controller->CancelMoveKoma();
    }
    for (const auto& view : m_playerViews) {
        view->ClearChoice();
    }
    m_destination->HideKomaPosBalloon();
}

// Null when the square is empty or there is no board.
Platform::Sprite* ShogiView::GetKomaSprite(const Point& square) const {
    if (m_boardSprite == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Platform::Sprite*>(m_boardSprite->getChildByTag(GetKomaSpriteTag(square)));
}

void ShogiView::ReorderMoveKomaSprite(Platform::Node* sprite) {
    // Reordering works only among the board's own children, so a null sprite or one with another
    // parent is left alone.
    if (sprite != nullptr && m_boardSprite != nullptr && sprite->getParent() == m_boardSprite) {
        m_boardSprite->reorderChild(sprite, kMovingKomaZOrder);
    }
}

// Centre of a square in the board sprite's own unscaled coordinates, counted from the middle
// square (4, 4). On a 600 by 640 picture with pitch 60 by 64 and no offset, square (0, 8) gives x
// = 300 - 240 = 60 and y = 320 + 256 = 576.
Point ShogiView::GetKomaPosition(const Point& square) const {
    const Platform::Size content =
        m_boardSprite != nullptr ? m_boardSprite->getContentSize() : Platform::Size();
    const int offsetX = m_look != nullptr ? m_look->offsetX : 0;
    const int offsetY = m_look != nullptr ? m_look->offsetY : 0;
    return Point(offsetX + static_cast<int>(content.width / 2 + (square.x - 4) * GRID_WIDTH),
                 offsetY + static_cast<int>(content.height / 2 + (square.y - 4) * GRID_HEIGHT));
}

Platform::Vec2 ShogiView::ShogiPointToPoint(const Point& square) const {
    const Point position = GetKomaPosition(square);
    return Platform::Vec2(static_cast<float>(position.x), static_cast<float>(position.y));
}

// Without a board this is the origin, and the hand rows are then laid out around y = 0.
Platform::Vec2 ShogiView::GetBoardPosition() const {
    return m_boardSprite != nullptr ? m_boardSprite->getPosition() : Platform::Vec2();
}

// --- touches ------------------------------------------------------------------------------

void ShogiView::ShowBalloonOfSelection(const Platform::Vec2& point) {
    // Does not check the controller for null; the touch handlers do so before calling.
    if (m_controller->HasSelectedKoma()) {
        m_destination->DrawKomaPosBalloon(point);
    } else {
        m_destination->HideKomaPosBalloon();
    }
}

void ShogiView::OnTouchBegan(const Platform::Vec2& point) {
    if (m_controller == nullptr) {
        return;
    }
    // The controller goes first, because the balloon depends on whether a piece is selected after
    // this touch.
    m_controller->OnTouchBegan(ShogiViewHelper(m_shogi, m_boardSprite, this).GetGridPoint(point));
    ShowBalloonOfSelection(point);
}

void ShogiView::OnTouchMoved(const Platform::Vec2& point) {
    if (m_controller == nullptr) {
        return;
    }
    m_controller->OnTouchMoved(ShogiViewHelper(m_shogi, m_boardSprite, this).GetGridPoint(point));
    ShowBalloonOfSelection(point);
}

void ShogiView::OnTouchEnded(const Platform::Vec2& point) {
    // Done before anything can return, so the balloon disappears with every release, wherever it
    // lands.
    m_destination->HideKomaPosBalloon();
    if (m_controller == nullptr) {
        return;
    }
    const Point square = ShogiViewHelper(m_shogi, m_boardSprite, this).GetGridPoint(point);
    if (m_controller->OnTouchEnded(square)) {
        return;
    }
    // Only the side to move may choose a piece in hand.
    PlayerView* hand = GetPlayerView(m_shogi->Is1PTurn() ? 0 : 1);
    // A release that hits no piece in hand matters too: the hand view then forgets its choice and
    // has the controller cancel the drop.
    if (hand != nullptr) {
        hand->OnTouchEnded(point);
    }
}

// --- overlays -----------------------------------------------------------------------------

void ShogiView::ShowResult() {
    // Takes the result from the model, so the game must be decided by now. The hint count has to
    // be passed before Draw, which writes it under the banner.
    m_result->Initialize(m_scene, m_shogi->result, m_shogi->Setup().TopMovesFirst(),
                         !m_shogi->Setup().TwoPlayers());
    m_result->SetHintsUsed(m_hintsUsed);
    m_result->Draw();
}

bool ShogiView::IsShowResult() const {
    // Stays true after HideResult; the flag is reset when the next result is initialized.
    return m_result->IsShown();
}

void ShogiView::HideResult() {
    m_result->hide();
}

void ShogiView::ShowContinue() {
    if (m_actions != nullptr) {
        m_continue->init(m_scene, m_actions);
    } else {
        m_continue->init(m_scene);
    }
    m_continue->Draw();
}

void ShogiView::HideContinue() {
    m_continue->hide();
}

// Shows the promotion question beside the board. The model's selectFrom must still name the square
// the piece stands on, since both button pictures are made from it.
void ShogiView::ShowCheckNari() {
    m_nari->Initialize(m_scene);
    Platform::Node* root = m_nari->GetRootNode();
    if (root == nullptr) {
        return;
    }
    // Off the board, so that the piece and its destination stay in view: between the board
    // and the asked player's edge of the window, right of that player's buttons. In a game of
    // two players it faces the one who is asked, as the menu does.
    const bool topPlayer = m_shogi->Setup().TwoPlayers() && m_shogi->Is2PTurn();
    const Platform::Size visible = VisibleSize();
    // The board's lower edge: its centre less half its scaled height. With the centre at 500 and a
    // scaled height of 640 that is 180, so the question would be centred at 90.
    const float boardEdge = m_boardSprite != nullptr ? m_boardSprite->getPosition().y -
                                                           m_boardSprite->getContentSize().height *
                                                               m_boardSprite->getScaleY() / 2
                                                     : visible.height / 2;
    const float x = visible.width / 2 + 50.0f;
    // The lower limit keeps the dialog at least 4 units inside the window when the strip under the
    // board is narrow.
    const float y = std::max(boardEdge / 2, NariYesNoDialog::kHeight / 2 + 4.0f);
    // The top player's place is the same point turned about the window's centre: in a window 640
    // wide, x = 370 becomes 270.
    root->setPosition(topPlayer ? Platform::Vec2(visible.width - x, visible.height - y)
                                : Platform::Vec2(x, y));
    root->setRotation(topPlayer ? 180.0f : 0.0f);
    // What the piece becomes on each button: promoted on yes, as it is on no.
    const Koma piece = m_shogi->GetKoma(m_shogi->selectFrom);
    // Promotes a copy; the piece in the model stays as it is until the question is answered.
    Koma promoted = piece;
    promoted.Nari();
    PutPicture(m_nari->GetYesButton(), promoted);
    PutPicture(m_nari->GetNoButton(), piece);
}

// The piece is passed by value, so changing its owner flag does not reach the caller.
void ShogiView::PutPicture(Platform::MenuItemImage* button, Koma piece) const {
    if (button == nullptr) {
        return;
    }
    piece.isSente = true; // drawn upright on the button, which turns with the question
    Platform::Sprite* picture = KomaView::CreateSprite(piece, m_shogi->Setup().boardType);
    if (picture == nullptr) {
        return;
    }
    // In the button's upper part, above its word, half the button's height at most.
    const Platform::Size room = button->getContentSize();
    const Platform::Size size = picture->getContentSize();
    if (size.height > 0) {
        // On a button 100 high a picture 80 high is scaled by 46 / 80 = 0.575. Centred at 60, it
        // reaches from 37 to 83 and leaves the lower part to the word.
        picture->setScale(room.height * 0.46f / size.height);
    }
    picture->setPosition(room.width / 2, room.height * 0.6f);
    button->addChild(picture, 1);
}

void ShogiView::HideCheckNari() {
    m_nari->Finalize();
}

int ShogiView::GetCheckNariState() const {
    return m_nari->answer;
}

} // namespace PirotanShogi
