#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameSetup.h"
#include "core/Koma.h"
#include "core/Point.h"
#include "rules/Player.h"

namespace ShogiEngine {
enum SearchResult : int32_t;
}

namespace PirotanShogi {

class ISuspendStore;
class ITurnFlow;

// The board model the game flow and the views work on: a 9 x 9 grid of pieces (the small
// boards play in its top-right corner, the rest is Wall), the two players with their hands,
// the ply counter, the move being entered and the result. It answers the rule questions (where
// a piece may go, promotion, drops, whose turn) for shogi played by king capture: there is no
// test for check, and taking a king ends the game.
//
// The search engine holds the real position and the move list. The board is refilled from it
// by the game record at the start of a game and after every replay step or retraction; in
// between the model changes its own board move by move and reports each move to the engine:
// a board move in Move, a drop in PutHaveKoma.
class Shogi {
public:
    enum Result : int32_t {
        RESULT_NONE = 0,
        RESULT_1P_WIN = 1,
        RESULT_2P_WIN = 2,
    };

    // The game's result when the engine's search for the side to move ends without a move:
    // `search` says whether that side, sente or not, wins or loses. None for NoResult.
    static Result ResultOfSearch(ShogiEngine::SearchResult search, bool senteToMove);

    Shogi() = default;
    // Views, states and the game record keep pointers to the board model.
    Shogi(const Shogi&) = delete;
    Shogi& operator=(const Shogi&) = delete;

    // Starts a game of `setup`: no result, two empty hands, an empty board (the game record
    // fills it). A new game starts at turn 0, or 1 when the CPU moves first; a resumed game
    // keeps the turn counter the caller has restored.
    void Initialize(const GameSetup& setup, bool resume);
    // The choices of the game: its board, players, turn setting, level and handicap.
    const GameSetup& Setup() const { return m_setup; }

    // Where TurnEnd stores the unfinished game; null stores nothing. The store must outlive
    // this object (the stored-game manager is a process-wide singleton).
    void SetSuspendStore(ISuspendStore* store) { m_store = store; }

    // --- Turn ---------------------------------------------------------------------------
    bool Is1PTurn() const { return turn % 2 == 0; }
    bool IsSenteTurn() const { return turn % 2 == 0; }
    bool Is2PTurn() const { return turn % 2 != 0; }
    // 1P is to move (in a game against the CPU: the human's turn).
    bool IsPlayerTurn() const;
    // Advances the ply counter and, while the game is undecided, stores it.
    void TurnEnd();
    // Called after a move and before the ply counter advances: game over when decided, else
    // the next player's or the CPU's turn. Returns true.
    bool ChangeStateAtEndOfTurn(ITurnFlow& flow);

    Player& GetPlayer(int index);
    const Player& GetPlayer(int index) const;
    // The player of the side to move.
    Player& GetCurrentPlayer();

    // --- Reading the board (points off the board read as an empty square) ----------------
    bool IsValidate(const Point& p) const;
    Koma GetKoma(const Point& p) const;
    KomaType GetKomaType(const Point& p) const;
    // A piece (or Wall) stands there.
    bool ExistsKoma(const Point& p) const;
    // The owner flag there matches the side to move. Empty and Wall squares carry the flag
    // false, so on 2P's turn they answer true: callers test for a piece first.
    bool IsSelfKoma(const Point& p) const;
    bool IsAlreadyNari(const Point& p) const;

    // Writes one square; used by the game record's refill. Nothing off the board.
    void SetKoma(const Point& p, const Koma& koma);

    // --- Moves ----------------------------------------------------------------------------
    // The squares the piece on p may reach with the directions of the side to move: by
    // direction in the piece's order, near to far. On 1P's turn a Wall may be listed (it
    // carries the other side's flag); CanMove refuses it.
    std::vector<Point> GetMovablePoints(const Point& p) const;
    bool CanMove(const Point& from, const Point& to) const;
    // Accepts a board move. A captured piece goes to the mover's hand at once (a king decides
    // the game); the board itself changes in Move, so the move can be animated first. With
    // testOnly set, or for an illegal move, only the answer is given.
    bool MoveKoma(const Point& from, const Point& to, bool nari, bool testOnly);
    // Carries out the accepted move on the board and reports it to the engine.
    void Move();
    void Nari(const Point& p);
    void InitializeNari() { isCheckNari = false; }
    // A promotion may be offered: from or to lies in the zone of the side to move.
    bool CheckNari(const Point& from, const Point& to) const;
    // The piece on from may not stay unpromoted on to.
    bool CheckForceNari(const Point& from, const Point& to) const;
    // A board move of the side to move that takes the opposing king: true with `from` and
    // `to` set, false (nothing written) when the king cannot be taken at once.
    bool FindKingCapture(Point& from, Point& to) const;
    // The square of the side to move's king when a piece of the other side could take it on
    // its next move (the king is in check, 王手); (-1, -1) when it is safe or not on the board.
    Point AttackedKingOfSideToMove() const;

    // --- Drops ----------------------------------------------------------------------------
    bool CanPutHaveKoma(const Point& to, KomaType kind, bool isSente) const;
    // Commits a drop of the side to move: puts the piece on the board, marks the square,
    // reports the drop to the engine and takes one piece of the kind from the mover's hand.
    // The caller has checked the drop with CanPutHaveKoma; nothing happens off the board.
    void PutHaveKoma(const Point& to, KomaType kind);
    void SetLastMovePoint(const Point& p) { lastMovePoint = p; }

    // --- Consistency ----------------------------------------------------------------------
    // Remembers how many pieces of each base kind the board and hands hold; the refill calls
    // it, and from then on every complete move must keep the counts.
    void SnapshotMaterial();
    // Checks the model's invariants: geometry, players, piece kinds, the walls of the board
    // type, unpromoted hands, kings and (when snapshotted) the piece counts. Returns false and
    // says why on the first failure. Tests call it after every move and every take-back.
    bool IsConsistent(std::string* why = nullptr) const;

    int columnCount = 9;
    int rowCount = 9;
    int playerCount = 2;
    Point nariPoint;  // destination of the move whose promotion was decided (move input)
    Point selectFrom; // the move waiting for the promotion question
    Point selectTo;
    Point moveFrom; // the accepted move, written by MoveKoma, carried out by Move
    Point moveTo;
    bool isMoveNari = false;
    int turn = 0; // ply counter: even means 1P (sente, the bottom side) is to move
    bool isCheckNari = false;
    Result result = RESULT_NONE;
    Point lastMovePoint; // destination of the last move, highlighted by the board view

private:
    static constexpr int kKinds = 9; // base kinds 0..8, index by KomaType

    bool IsSideToMove(const Koma& koma) const { return koma.isSente == IsSenteTurn(); }
    // GetMovablePoints for a piece of the side `sente` says.
    std::vector<Point> MovablePointsOf(const Point& p, bool sente) const;
    const Koma& At(const Point& p) const { return m_board[p.y][p.x]; }
    Koma& At(const Point& p) { return m_board[p.y][p.x]; }
    std::array<int, kKinds> CountMaterial() const;

    GameSetup m_setup;
    std::vector<std::vector<Koma>> m_board; // [y][x]
    std::vector<Player> m_players;
    // Where TurnEnd stores the game; owned elsewhere (a process-wide singleton), may be null.
    ISuspendStore* m_store = nullptr;
    bool m_movePending = false; // between MoveKoma and Move the capture is counted twice
    bool m_hasMaterial = false;
    std::array<int, kKinds> m_material{};
};

} // namespace PirotanShogi
