/*
 * Holds one game's board, hands, turn number and result, and answers what each piece may do. A
 * board move takes two calls: MoveKoma checks it, hands over a captured piece and stores the
 * squares, then Move changes the grid and tells the engine. A drop goes through CanPutHaveKoma and
 * PutHaveKoma. Most answers depend on the side to move, so `turn` must be right before asking and
 * may advance only once the move is on the board. IsConsistent checks the combined state.
 */
#include "rules/Shogi.h"

#include <algorithm>
#include <cassert>

#include "engine/CShogiEngine.h"
#include "rules/BoardRules.h"
#include "rules/ISuspendStore.h"
#include "rules/ITurnFlow.h"

namespace PirotanShogi {

namespace {

bool Fail(std::string* why, const std::string& reason) {
    if (why != nullptr) {
        *why = reason;
    }
    return false;
}

std::string Describe(const Point& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

bool IsBoardKind(KomaType kind) {
    return kind == None || (kind >= Fu && kind <= Ou) || (kind >= To && kind <= NariGin) ||
           kind == Wall;
}

} // namespace

// A search result is relative to the side to move, while Result names a fixed player: a loss for
// sente to move is RESULT_2P_WIN. Anything undecided maps to RESULT_NONE.
Shogi::Result Shogi::ResultOfSearch(ShogiEngine::SearchResult search, bool senteToMove) {
    switch (search) {
    case ShogiEngine::SideToMoveWins:
        return senteToMove ? RESULT_1P_WIN : RESULT_2P_WIN;
    case ShogiEngine::SideToMoveLoses:
        return senteToMove ? RESULT_2P_WIN : RESULT_1P_WIN;
    default:
        return RESULT_NONE;
    }
}

void Shogi::Initialize(const GameSetup& setup, bool resume) {
    m_setup = setup;
    result = RESULT_NONE;
    // On resume the caller's turn number stands.
    if (!resume) {
        turn = 0;
        if (setup.TopMovesFirst()) {
            turn = 1; // the CPU, or the top player giving a handicap, moves first
        }
    }
    m_players.assign(playerCount, Player());
    for (int i = 0; i < playerCount; ++i) {
        m_players[i].Initialize(i == 0);
    }
    m_board.assign(rowCount, std::vector<Koma>(columnCount, Koma(None, true)));
    m_movePending = false;
    // Turns off the wall, king and piece-count tests of IsConsistent until SnapshotMaterial runs;
    // the grid made here is empty and has no kings.
    m_hasMaterial = false;
}

bool Shogi::IsPlayerTurn() const {
    const GameSettings::Turn order = m_setup.turn;
    return (order == GameSettings::SENTE || order == GameSettings::GOTE) && turn % 2 == 0;
}

void Shogi::TurnEnd() {
    ++turn;
    // A decided game is not stored. The number saved is already that of the next move.
    if (result == RESULT_NONE && m_store != nullptr) {
        m_store->suspendGame(m_setup, turn);
    }
}

// Needs the turn number of the move just made. At turn 4 in a CPU game IsPlayerTurn is true and
// the CPU follows; called after TurnEnd it would see 5 and choose the other branch.
bool Shogi::ChangeStateAtEndOfTurn(ITurnFlow& flow) {
    if (result != RESULT_NONE) {
        flow.GoToGameOver();
    } else if (m_setup.TwoPlayers()) {
        flow.GoToInGame();
    } else if (IsPlayerTurn()) {
        flow.GoToAITurn(); // 1P has just moved
    } else {
        flow.GoToInGame();
    }
    return true;
}

Player& Shogi::GetPlayer(int index) {
    assert(index >= 0 && index < static_cast<int>(m_players.size()));
    return m_players[index];
}

const Player& Shogi::GetPlayer(int index) const {
    assert(index >= 0 && index < static_cast<int>(m_players.size()));
    return m_players[index];
}

Player& Shogi::GetCurrentPlayer() {
    for (Player& player : m_players) {
        if (player.isSente == IsSenteTurn()) {
            return player;
        }
    }
    return GetPlayer(0);
}

bool Shogi::IsValidate(const Point& p) const {
    return p.y >= 0 && p.y < rowCount && p.x >= 0 && p.x < columnCount &&
           p.y < static_cast<int>(m_board.size()) && p.x < static_cast<int>(m_board[p.y].size());
}

// Gives a copy without its direction list, so changing it does not touch the board. Off the grid
// it reads as an empty square.
Koma Shogi::GetKoma(const Point& p) const {
    if (!IsValidate(p)) {
        return Koma(None, false);
    }
    Koma koma = At(p);
    koma.movableDirs.clear();
    return koma;
}

KomaType Shogi::GetKomaType(const Point& p) const {
    return IsValidate(p) ? At(p).type : None;
}

bool Shogi::ExistsKoma(const Point& p) const {
    return GetKomaType(p) != None;
}

bool Shogi::IsSelfKoma(const Point& p) const {
    return IsValidate(p) && IsSideToMove(At(p));
}

bool Shogi::IsAlreadyNari(const Point& p) const {
    return IsValidate(p) && At(p).IsNari();
}

void Shogi::SetKoma(const Point& p, const Koma& koma) {
    if (IsValidate(p)) {
        // Built anew from kind and side, so a direction list in the caller's koma is not taken
        // over.
        At(p) = Koma(koma.type, koma.isSente);
    }
}

std::vector<Point> Shogi::GetMovablePoints(const Point& p) const {
    return MovablePointsOf(p, IsSenteTurn());
}

// The side is a parameter rather than taken from `turn`, which lets AttackedKingOfSideToMove ask
// for the opponent's reach. Leaving one's own king attacked is not excluded, and a Wall flagged as
// the other side's gets into the list like a piece to take.
std::vector<Point> Shogi::MovablePointsOf(const Point& p, bool sente) const {
    std::vector<Point> points;
    if (!IsValidate(p)) {
        return points;
    }
    const KomaType kind = At(p).type;
    Koma dirs;
    dirs.CreateMovableDirs(kind, sente);
    auto isMovers = [sente](const Koma& koma) { return koma.isSente == sente; };
    for (const Point& d : dirs.movableDirs) {
        // One step; a piece of the side to move blocks, any other piece is taken and stops.
        Point t(p.x + d.x, p.y + d.y);
        if (!IsValidate(t)) {
            continue;
        }
        // The kind is tested first because empty squares have an isSente value as well.
        if (At(t).type != None && isMovers(At(t))) {
            continue;
        }
        points.push_back(t);
        // A capture ends the line. Sliding is asked per direction, so one piece can slide along
        // some directions and take a single step along others.
        if (At(t).type != None || !Koma::IsSlidingDir(kind, d)) {
            continue;
        }
        // Sliders go on square by square until the edge or a piece.
        for (Point u(t.x + d.x, t.y + d.y); IsValidate(u); u = Point(u.x + d.x, u.y + d.y)) {
            if (At(u).type != None && isMovers(At(u))) {
                break;
            }
            points.push_back(u);
            if (At(u).type != None) {
                break;
            }
        }
    }
    return points;
}

// Directions are those of the side to move, whoever owns the piece on `from`; check IsSelfKoma
// first, as FaultOf does. The Wall test is needed because MovablePointsOf can list walls.
bool Shogi::CanMove(const Point& from, const Point& to) const {
    if (GetKomaType(to) == Wall) {
        return false;
    }
    for (const Point& p : GetMovablePoints(from)) {
        if (p == to) {
            return true;
        }
    }
    return false;
}

// Leaves the grid as it is. Until Move runs, a captured piece is both on its square and in hand,
// which m_movePending records; a second accepted call before Move would add it to the hand again.
// With testOnly nothing changes.
bool Shogi::MoveKoma(const Point& from, const Point& to, bool nari, bool testOnly) {
    const bool legal = CanMove(from, to);
    if (!legal || testOnly) {
        return legal;
    }
    const Koma captured = At(to);
    if (captured.type != None) {
        GetCurrentPlayer().AddKoma(captured);
        if (captured.type == Ou) {
            // The result is set before the grid changes, so by the time TurnEnd runs the game
            // counts as decided.
            result = Is2PTurn() ? RESULT_2P_WIN : RESULT_1P_WIN;
        }
    }
    moveFrom = from;
    moveTo = to;
    isMoveNari = nari;
    m_movePending = true;
    return true;
}

void Shogi::Move() {
    // Move without an accepted move is a bug of the caller.
    assert(IsValidate(moveFrom) && IsValidate(moveTo));
    // In builds with NDEBUG the assert is gone, and this keeps At from being called with a square
    // off the grid.
    if (!IsValidate(moveFrom) || !IsValidate(moveTo)) {
        return;
    }
    // Takes the mover's side from `turn`, so TurnEnd must come after this.
    Koma moved(At(moveFrom).type, IsSenteTurn());
    if (isMoveNari) {
        moved.Nari();
    }
    At(moveTo) = moved;
    At(moveFrom) = Koma(None, false);
    // Cleared before the closing IsConsistent, which would otherwise skip its king and material
    // tests.
    m_movePending = false;
    // The engine is told the same move; without it, it would go on from a board lacking this move.
    ShogiEngine::CShogiEngine::GetInstance().Move(moveFrom.ToUSIPositionString(),
                                                  moveTo.ToUSIPositionString(), isMoveNari);
    lastMovePoint = moveTo;
    assert(IsConsistent());
}

// Finds the king first, then looks for an opposing piece that reaches it. The result is the king's
// square, or Point::None() when it is not attacked or not on the board.
Point Shogi::AttackedKingOfSideToMove() const {
    Point king = Point::None();
    for (int y = 0; y < rowCount && king.IsNone(); ++y) {
        for (int x = 0; x < columnCount; ++x) {
            const Koma koma = GetKoma(Point(x, y));
            if (koma.type == Ou && IsSideToMove(koma)) {
                king = Point(x, y);
                break;
            }
        }
    }
    if (king.IsNone()) {
        return king;
    }
    const bool other = !IsSenteTurn();
    for (int y = 0; y < rowCount; ++y) {
        for (int x = 0; x < columnCount; ++x) {
            const Point square(x, y);
            const Koma koma = GetKoma(square);
            if (koma.type == None || koma.type == Wall || koma.isSente != other) {
                continue;
            }
            // CanMove would not do here, since it uses the directions and blocking of the side to
            // move.
            const std::vector<Point> reach = MovablePointsOf(square, other);
            if (std::find(reach.begin(), reach.end(), king) != reach.end()) {
                return king;
            }
        }
    }
    return Point::None();
}

// The reverse question: can the side to move take the other king? The first capturing piece in row
// order is reported, and `from` and `to` are written only on success.
bool Shogi::FindKingCapture(Point& from, Point& to) const {
    Point king = Point::None();
    for (int y = 0; y < rowCount && king.IsNone(); ++y) {
        for (int x = 0; x < columnCount; ++x) {
            const Koma koma = GetKoma(Point(x, y));
            if (koma.type == Ou && !IsSideToMove(koma)) {
                king = Point(x, y);
                break;
            }
        }
    }
    if (king.IsNone()) {
        return false;
    }
    for (int y = 0; y < rowCount; ++y) {
        for (int x = 0; x < columnCount; ++x) {
            const Point square(x, y);
            const Koma koma = GetKoma(square);
            if (koma.type != None && koma.type != Wall && IsSideToMove(koma) &&
                CanMove(square, king)) {
                from = square;
                to = king;
                return true;
            }
        }
    }
    return false;
}

void Shogi::Nari(const Point& p) {
    if (IsValidate(p)) {
        At(p).Nari();
    }
}

// Entering, leaving or moving within the zone all count, since either end is enough. Sente's zone
// lies at high y, gote's at low y. The kind of piece and whether it is already promoted are not
// looked at, so the caller has to.
bool Shogi::CheckNari(const Point& from, const Point& to) const {
    const PromotionRows rows = PromotionRowsOf(m_setup.boardType);
    if (!rows.exists) {
        return false;
    }
    if (IsSenteTurn()) {
        return from.y >= rows.sente || to.y >= rows.sente;
    }
    return from.y <= rows.gote || to.y <= rows.gote;
}

bool Shogi::CheckForceNari(const Point& from, const Point& to) const {
    const BoardRules& rules = RulesOf(m_setup.boardType);
    switch (GetKomaType(from)) {
    case Fu:
    case Kyo:
        // The last row of the playing area for each side; where nothing promotes (4 x 4),
        // nothing is forced to.
        if (!rules.zones.exists) {
            return false;
        }
        return IsSenteTurn() ? to.y >= 8 : to.y <= rules.area.minY;
    case Kei:
        // A knight needs two rows ahead, on every board.
        return IsSenteTurn() ? to.y >= 7 : to.y <= 1;
    default:
        return false;
    }
}

// Whether the piece is in hand is not checked. `isSente` matters to the pawn column test alone,
// while the row limits follow `turn`, so pass the side to move.
bool Shogi::CanPutHaveKoma(const Point& to, KomaType kind, bool isSente) const {
    // Only on an empty square of the grid (a Wall counts as a piece).
    if (!IsValidate(to) || At(to).type != None) {
        return false;
    }
    // A piece may not be dropped where it could never move again. The rows are those of
    // the 9 x 9 grid on every board type.
    const bool senteTurn = IsSenteTurn();
    switch (kind) {
    case Kei:
        // From y 6 a sente knight can still jump to y 8; from y 7 it could not.
        return senteTurn ? to.y < 7 : to.y >= 2;
    case Fu:
        // Two-pawn rule: no second unpromoted pawn of the same side in a column.
        for (int y = 0; y < rowCount; ++y) {
            const Koma& k = m_board[y][to.x];
            // A promoted pawn has another kind and does not block the column.
            if (k.type == Fu && k.isSente == isSente) {
                return false;
            }
        }
        // From y 7 a sente pawn still has y 8 ahead; for gote the last such row is y 1.
        return senteTurn ? to.y < 8 : to.y >= 1;
    case Kyo:
        return senteTurn ? to.y < 8 : to.y >= 1;
    default:
        return true;
    }
}

// Checks nothing but the grid's bounds and overwrites the square, so CanPutHaveKoma has to be
// asked first.
void Shogi::PutHaveKoma(const Point& to, KomaType kind) {
    if (!IsValidate(to)) {
        return;
    }
    At(to) = Koma(kind, IsSenteTurn());
    lastMovePoint = to;
    ShogiEngine::CShogiEngine::GetInstance().PutHaveKoma(kind, to.ToUSIPositionString());
    // Balances the piece just set on the board, so CountMaterial gives the same totals as before
    // the drop.
    GetCurrentPlayer().RemoveHaveKoma(Koma(kind, false));
}

// Counts by base kind and ignores the owner, so promotions and captures leave the totals alone: a
// NariGin on the board and the Gin it becomes in hand both count as Gin. Empty squares and walls
// fall outside the range.
std::array<int, Shogi::kKinds> Shogi::CountMaterial() const {
    std::array<int, kKinds> counts{};
    for (const auto& row : m_board) {
        for (const Koma& k : row) {
            const KomaType base = Koma(k.type, false).GetDefaultKomaType();
            if (base >= Fu && base <= Ou) {
                ++counts[base];
            }
        }
    }
    for (const Player& player : m_players) {
        for (const Koma& k : player.haveKoma) {
            if (k.type >= Fu && k.type <= Ou) {
                ++counts[k.type];
            }
        }
    }
    return counts;
}

// Call once board and hands are filled and no move is pending, as this count is what later checks
// compare with.
void Shogi::SnapshotMaterial() {
    m_material = CountMaterial();
    m_hasMaterial = true;
}

// Reports the first fault found. The grid's size is tested before any square is read, because the
// loops below rely on it.
bool Shogi::IsConsistent(std::string* why) const {
    if (rowCount != 9 || columnCount != 9 || static_cast<int>(m_board.size()) != rowCount) {
        return Fail(why, "the board is not 9 x 9");
    }
    for (const auto& row : m_board) {
        if (static_cast<int>(row.size()) != columnCount) {
            return Fail(why, "a row is not 9 squares long");
        }
    }
    if (m_players.size() != 2 || !m_players[0].isSente || m_players[1].isSente) {
        return Fail(why, "players are not 1P (sente) and 2P");
    }
    if (result != RESULT_NONE && result != RESULT_1P_WIN && result != RESULT_2P_WIN) {
        return Fail(why, "result out of range");
    }
    const BoardType type = m_setup.boardType;
    int kings[2] = {0, 0}; // on the board: sente, gote
    for (int y = 0; y < rowCount; ++y) {
        for (int x = 0; x < columnCount; ++x) {
            const Point p(x, y);
            const Koma& k = At(p);
            if (!IsBoardKind(k.type)) {
                return Fail(why,
                            "unknown piece kind " + std::to_string(k.type) + " at " + Describe(p));
            }
            // Works both ways: a wall inside the playing area and a missing wall outside it are
            // both faults.
            if (m_hasMaterial && (k.type == Wall) != !IsInPlayArea(type, p)) {
                return Fail(why, "wall layout does not match the board type at " + Describe(p));
            }
            if (k.type == Ou) {
                ++kings[k.isSente ? 0 : 1];
            }
        }
    }
    for (const Player& player : m_players) {
        for (const Koma& k : player.haveKoma) {
            // A king may be in hand only in a decided game, since MoveKoma puts a taken king
            // there.
            if (k.type < Fu || k.type > Ou || (k.type == Ou && result == RESULT_NONE)) {
                return Fail(why, "piece kind " + std::to_string(k.type) + " in hand");
            }
        }
    }
    if (m_hasMaterial) {
        if (kings[0] > 1 || kings[1] > 1) {
            return Fail(why, "more than one king of a side on the board");
        }
        if (result == RESULT_NONE && (kings[0] != 1 || kings[1] != 1) && !m_movePending) {
            return Fail(why, "a king is missing while the game goes on");
        }
        // While a capture is pending, the taken piece counts twice, so 18 pawns would read as 19;
        // the comparison waits until Move has run.
        if (!m_movePending && CountMaterial() != m_material) {
            return Fail(why, "pieces appeared or vanished since the last refill");
        }
    }
    return true;
}

} // namespace PirotanShogi
