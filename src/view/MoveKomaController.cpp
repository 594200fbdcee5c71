/*
 * Turns touches on the board into selections, marks and moves. There are two ways to play: a board
 * piece is picked with one touch and moved with a later one, or a piece in hand is chosen through
 * SelectedHaveKoma and dropped where the finger lifts. OnTouchBegan and OnTouchMoved only change
 * the selection and the marks; the game itself advances in OnTouchEnded, which asks Shogi to carry
 * out the move and the state manager to go on. The cursor and the selected square belong together:
 * DrawCursor sets both and RemoveCursor clears both.
 */
#include "view/MoveKomaController.h"

#include <algorithm>

#include "flow/GameStateEnum.h"
#include "flow/StateManager.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "sound/SoundManager.h"
#include "view/KomaView.h"
#include "view/ShogiView.h"
#include "view/ShogiViewHelper.h"

namespace PirotanShogi {

namespace {

constexpr int kMarkZOrder = 10;
constexpr uint8_t kMarkOpacity = 128;

} // namespace

MoveKomaController::MoveKomaController(Shogi* shogi, ShogiView* view, Platform::Sprite* boardSprite,
                                       StateManager* manager)
    : m_shogi(shogi), m_view(view), m_boardSprite(boardSprite), m_manager(manager) {}

// Removes nothing: the cursor and the marks are children of the board sprite and go with it.
MoveKomaController::~MoveKomaController() = default;

// Only forgets the pointers, because removing those sprites again would touch objects that are
// gone. The piece chosen from the hand stays chosen.
void MoveKomaController::SetBoardSprite(Platform::Sprite* boardSprite) {
    // The old cursor and marks went with the old board.
    m_cursor = nullptr;
    m_marks.clear();
    m_dropMarks.clear();
    m_selectedPoint = Point::None();
    m_boardSprite = boardSprite;
}

bool MoveKomaController::CanPut(const Point& square) const {
    return m_shogi->CanPutHaveKoma(square, m_selectedHaveKoma.type, m_shogi->IsSenteTurn());
}

// Leaves the piece chosen from the hand and its drop marks alone; CancelHaveKoma ends that choice.
void MoveKomaController::Clear() {
    RemoveCursor();
    RemoveMovablePositions();
    if (m_view != nullptr) {
        m_view->CancelMoveKoma();
    }
}

void MoveKomaController::CancelMoveKoma() {
    Clear();
}

bool MoveKomaController::CanTouchKoma(const Point& square) const {
    // Touching the selected square again is refused, which makes OnTouchBegan put the piece down.
    if (square.IsNone() || square == m_selectedPoint) {
        return false;
    }
    // Once a piece is selected, other squares pass whoever stands there, as they may be its
    // destination; OnTouchBegan then checks the reach.
    return HasSelectedKoma() || m_shogi->IsSelfKoma(square);
}

bool MoveKomaController::TouchWithHaveKoma(const Point& square) {
    if (square.IsNone()) {
        Clear();
        return false;
    }
    if (CanPut(square)) {
        DrawCursor(square);
        return true;
    }
    // The cursor goes; the piece in hand stays chosen.
    Clear();
    return true;
}

bool MoveKomaController::OnTouchBegan(const Point& square) {
    if (HasSelectedHaveKoma()) {
        return TouchWithHaveKoma(square);
    }
    if (!CanTouchKoma(square)) {
        Clear();
        return false;
    }
    if (!HasSelectedKoma()) {
        // IsSelfKoma also answers true for empty squares on the top player's turns.
        if (m_shogi->GetKomaType(square) == None) {
            return true;
        }
        // The cursor comes first because it sets m_selectedPoint, from which the reachable squares
        // are computed.
        DrawCursor(square);
        DrawMovablePositions();
        // The last move's mark goes when its square is among the reachable ones, which have just
        // received marks of their own.
        if (IsIncludeLastPositionInMovablePositions() && m_view != nullptr) {
            m_view->RemoveLastMovePosition();
        }
        return true;
    }
    const std::vector<Point> reachable = m_shogi->GetMovablePoints(m_selectedPoint);
    if (std::find(reachable.begin(), reachable.end(), square) != reachable.end()) {
        // Nothing moves yet; OnTouchEnded makes the move when the finger lifts.
        return true;
    }
    // A touch outside the piece's reach only drops the selection. Picking another piece takes a
    // further touch.
    Clear();
    return false;
}

bool MoveKomaController::OnTouchMoved(const Point& square) {
    if (!HasSelectedHaveKoma()) {
        return true;
    }
    // While a piece in hand is chosen, the cursor follows the finger over the squares that accept
    // it and vanishes over the others.
    return TouchWithHaveKoma(square);
}

bool MoveKomaController::OnTouchEnded(const Point& square) {
    if (HasSelectedHaveKoma() && !square.IsNone() && CanPut(square)) {
        PutHaveKoma(square);
        return true;
    }
    if (!HasSelectedKoma()) {
        return false;
    }
    const Point from = m_selectedPoint;
    // With true as the last argument the call is a test: the target square still holds its old
    // piece when it is read below. The calls with false carry the move out.
    if (!m_shogi->MoveKoma(from, square, false, true)) {
        return false;
    }
    // Kept in the game object because a move that waits for the promotion answer is completed
    // after this method has returned.
    m_shogi->selectTo = square;
    m_shogi->selectFrom = from;
    // When the game already has a result, the move is made without promotion and without a state
    // change.
    if (m_shogi->result != Shogi::RESULT_NONE) {
        m_shogi->MoveKoma(from, square, false, false);
        return true;
    }
    m_shogi->InitializeNari();
    bool promote = false;
    // Taking the king ends the game, and a promoted piece (or a gold or king) has no choice.
    if (m_shogi->GetKomaType(square) != Ou && !m_shogi->IsAlreadyNari(from)) {
        // Promotion is forced where the plain piece could never move again, such as a pawn on the
        // last rank, so the player isn't asked. This test comes before the optional one, which
        // would open the question.
        if (m_shogi->CheckForceNari(from, square)) {
            m_shogi->nariPoint = square;
            m_shogi->isCheckNari = true;
            promote = true;
        } else if (m_shogi->CheckNari(from, square)) {
            m_shogi->nariPoint = square;
            m_shogi->isCheckNari = true;
            // The move is registered once the player has answered.
            if (m_manager != nullptr) {
                m_manager->ChangeState(GameStateEnum::Decide, 0);
            }
            return true;
        }
    }
    m_shogi->MoveKoma(from, square, promote, false);
    if (m_manager != nullptr) {
        m_manager->ChangeState(GameStateEnum::MoveKoma, 0);
    }
    return true;
}

void MoveKomaController::SelectedHaveKoma(const Koma& koma) {
    m_selectedHaveKoma = koma;
    DrawDropPositions();
}

void MoveKomaController::CancelHaveKoma() {
    // A default Koma stands for no choice, so later touches are treated as touches on board
    // pieces.
    m_selectedHaveKoma = Koma();
    RemoveDropPositions();
}

void MoveKomaController::DrawDropPositions() {
    RemoveDropPositions();
    if (!HasSelectedHaveKoma() || m_boardSprite == nullptr) {
        return;
    }
    // Every square the rules let the piece go to: empty, inside the board, not a second pawn
    // on a file, not a row the piece could never leave.
    const ShogiViewHelper helper(m_shogi, m_boardSprite, m_view);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Point square(x, y);
            if (m_shogi->GetKomaType(square) == None && CanPut(square)) {
                Platform::Sprite* mark = ShogiViewHelper::AddSquareMark(
                    m_boardSprite, m_view != nullptr ? m_view->Look() : nullptr, "mark_movable.png",
                    helper.GetGridDrawPosition(square));
                // Null marks are left out, so RemoveDropPositions can use each entry without a
                // check.
                if (mark != nullptr) {
                    m_dropMarks.push_back(mark);
                }
            }
        }
    }
}

void MoveKomaController::RemoveDropPositions() {
    for (Platform::Sprite* mark : m_dropMarks) {
        mark->removeFromParentAndCleanup(true);
    }
    m_dropMarks.clear();
}

void MoveKomaController::DrawCursor(const Point& square) {
    // This also clears the selected square, so if any check below fails, nothing is selected.
    RemoveCursor();
    if (square.IsNone() || m_boardSprite == nullptr || m_shogi->GetKomaType(square) == Wall) {
        return;
    }
    Platform::Sprite* cursor = Platform::Sprite::createWithSpriteFrameName("cursor.png");
    if (cursor == nullptr) {
        return;
    }
    m_boardSprite->addChild(cursor, kMarkZOrder);
    cursor->setScale(KomaView::GetScale(m_shogi->Setup().boardType));
    cursor->setPosition(
        ShogiViewHelper(m_shogi, m_boardSprite, m_view).GetGridDrawPosition(square));
    cursor->setOpacity(kMarkOpacity);
    m_cursor = cursor;
    // Set last, so a square counts as selected only when its cursor is really on the board.
    m_selectedPoint = square;
}

void MoveKomaController::RemoveCursor() {
    if (m_cursor != nullptr) {
        m_cursor->removeFromParentAndCleanup(true);
        m_cursor = nullptr;
    }
    m_selectedPoint = Point::None();
}

void MoveKomaController::DrawMovablePositions() {
    RemoveMovablePositions();
    if (!HasSelectedKoma()) {
        return;
    }
    for (const Point& square : m_shogi->GetMovablePoints(m_selectedPoint)) {
        if (m_shogi->GetKomaType(square) != Wall) {
            DrawMovablePosition(square);
        }
    }
}

void MoveKomaController::DrawMovablePosition(const Point& square) {
    if (m_boardSprite == nullptr) {
        return;
    }
    Platform::Sprite* mark = ShogiViewHelper::AddSquareMark(
        m_boardSprite, m_view != nullptr ? m_view->Look() : nullptr, "mark_movable.png",
        ShogiViewHelper(m_shogi, m_boardSprite, m_view).GetGridDrawPosition(square));
    if (mark != nullptr) {
        m_marks.push_back(mark);
    }
}

void MoveKomaController::RemoveMovablePositions() {
    for (Platform::Sprite* mark : m_marks) {
        mark->removeFromParentAndCleanup(true);
    }
    m_marks.clear();
}

bool MoveKomaController::IsIncludeLastPositionInMovablePositions() const {
    // Before the first move there is no last position to compare with.
    if (!HasSelectedKoma() || m_shogi->lastMovePoint.IsNone()) {
        return false;
    }
    const std::vector<Point> reachable = m_shogi->GetMovablePoints(m_selectedPoint);
    return std::find(reachable.begin(), reachable.end(), m_shogi->lastMovePoint) != reachable.end();
}

void MoveKomaController::PutHaveKoma(const Point& square) {
    SoundManager::getInstance()->playSE(SoundManager::PUT_KOMA);
    // The kind must be read before CancelHaveKoma resets it. The turn ends only after the piece is
    // on the board, and the view is told last, when the game state is already up to date.
    m_shogi->PutHaveKoma(square, m_selectedHaveKoma.type);
    CancelHaveKoma();
    if (m_manager != nullptr) {
        m_shogi->ChangeStateAtEndOfTurn(*m_manager);
    }
    if (m_view != nullptr) {
        m_view->OnMovedKoma(square);
    }
}

} // namespace PirotanShogi
