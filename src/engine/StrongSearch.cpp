/*
 * Finds a move by iterative deepening over a compact board with incremental hash keys. SetUp or
 * SetPosition loads the root and the keys of earlier positions; Run then filters the root moves,
 * searches them depth by depth with AlphaBeta, which ends in Quiesce, and reports each finished
 * depth to the listener. Nodes share one move stack, a transposition table, killers and history
 * scores, and undo their move before they look at the stop flag, so the board is back at the root
 * when Run returns. Excluded root moves are encoded for the side to move, so the position must be
 * set first.
 */
#include "engine/StrongSearch.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "core/PieceCode.h"
#include "engine/Search.h"
#include "engine/USI.h"

namespace ShogiEngine {

namespace PC = PirotanShogi::PieceCode;

// The first strong level gets 1000 ms and each level above it 1000 ms more; other levels get 0,
// which Run takes as no time limit.
int StrongBudgetMs(int level) {
    return IsStrongLevel(level) ? (level - kFirstStrongLevel + 1) * 1000 : 0;
}

SearchLimits LimitsOfLevel(int level) {
    SearchLimits limits;
    if (!IsStrongLevel(level)) {
        // Below the strong levels the level number itself is the search depth.
        limits.depth = level;
        return limits;
    }
    const StrongLimits strong = StrongLimitsOf(level);
    limits.strong = true;
    limits.depth = strong.maxDepth;
    limits.timeMs = strong.timeMs;
    return limits;
}

StrongLimits StrongLimitsOf(int level) {
    StrongLimits limits;
    limits.timeMs = StrongBudgetMs(level);
    // The lower two levels also stop at a depth, so that each level stays clearly above the
    // one below whatever the device's speed; the top one goes as deep as its time allows.
    limits.maxDepth = level == kFirstStrongLevel ? 6 : level == kFirstStrongLevel + 1 ? 8 : 0;
    // A maxDepth of 0 means no cap of its own; Run then deepens to kMaxPly - 8 at most.
    return limits;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMate = Search::SCORE_WIN;
// Scores at or beyond this are forced wins or losses.
constexpr int kMateBound = kMate - 1000;
// One above the mate score, so that a real score always beats the starting value of `best`.
constexpr int kInfinite = kMate + 1;
constexpr int kMaxPly = 128;
// The size of one ply's share when the move stack is allocated. Inside the search a child starts
// right behind its parent's moves and does not skip a whole share.
constexpr int kMaxMoves = 1024;
// Captures could otherwise be followed for very long; at this many plies below the leaf Quiesce
// settles for the static value.
constexpr int kMaxQuiescePly = 16;

// The eight neighbour steps, side 0's forward (towards row 1) first. The opposite of
// direction i is direction 7 - i.
constexpr int kDir[8] = {-11, -10, -9, -1, 1, 9, 10, 11};

// The padded board of the search: the engine's 111 cells inside walls wide enough that a
// knight jump or a step off any cell stays in the array.
constexpr int kPad = 24;
constexpr int kCells = kCellCount;

// A move in 32 bits: from (7), to (7), promotes (1), drop (1), mover's code (5; for a drop the
// code of the dropped piece), captured code (5).
using Move = uint32_t;
// No real move packs to 0, because the mover's code is at least 1.
constexpr Move kNoMove = 0;

// The fields begin at bits 0, 7, 14, 15, 16 and 21. A side 0 pawn (code 1) going from 77 to 67
// packs to 77 + 67 * 128 + 65536 = 74189. Comparing two moves compares all fields, so a killer or
// table move matches only with the same mover and the same capture.
constexpr Move MakeMove(int from, int to, bool promote, bool drop, int code, int capture) {
    return static_cast<Move>(from) | static_cast<Move>(to) << 7 |
           static_cast<Move>(promote ? 1 : 0) << 14 | static_cast<Move>(drop ? 1 : 0) << 15 |
           static_cast<Move>(code) << 16 | static_cast<Move>(capture) << 21;
}
constexpr int From(Move m) {
    return static_cast<int>(m & 127);
}
constexpr int To(Move m) {
    return static_cast<int>((m >> 7) & 127);
}
constexpr bool Promotes(Move m) {
    return ((m >> 14) & 1) != 0;
}
constexpr bool IsDrop(Move m) {
    return ((m >> 15) & 1) != 0;
}
constexpr int CodeOfMove(Move m) {
    return static_cast<int>((m >> 16) & 31);
}
constexpr int Captured(Move m) {
    return static_cast<int>((m >> 21) & 31);
}

// A drop leaves with from 0 and the side 0 code of its piece, while a board move keeps the mover's
// full code. SetExcludedRootMoves reverses this mapping, so the two must change together.
Te ToTe(Move m) {
    Te te;
    te.from = IsDrop(m) ? 0 : From(m);
    te.to = To(m);
    te.capture = Captured(m);
    te.koma = IsDrop(m) ? PC::OwnCode(CodeOfMove(m)) : CodeOfMove(m);
    te.utu = IsDrop(m) ? 1 : 0;
    te.nari = Promotes(m) ? 1 : 0;
    return te;
}

// Step and slide directions by piece code, as bits over kDir.
struct PieceMoves {
    // A code may have bits in both tables: SUM and SRY slide in four directions and step in the
    // other four. Knights have bits in neither, so Attacked and Generate handle their jumps apart.
    uint8_t step[kCodeCount] = {};
    uint8_t slide[kCodeCount] = {};
};

// Turns a side 0 pattern into side 1's by moving bit i to bit 7 - i, the opposite step. A pawn's
// bit 1 (step -10) becomes bit 6 (step 10).
constexpr uint8_t Mirror(uint8_t bits) {
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
        if ((bits >> i) & 1) {
            out = static_cast<uint8_t>(out | (1 << (7 - i)));
        }
    }
    return out;
}

// Fills side 0's patterns by hand and derives side 1's through Mirror, so a change to a piece's
// movement is made once. The gold pattern has the three forward steps, both sideways ones and
// straight back; the silver has the three forward steps and both backward diagonals.
constexpr PieceMoves MakePieceMoves() {
    PieceMoves pm;
    constexpr uint8_t kDiag = (1 << 0) | (1 << 2) | (1 << 5) | (1 << 7);
    constexpr uint8_t kOrth = (1 << 1) | (1 << 3) | (1 << 4) | (1 << 6);
    constexpr uint8_t kGold = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 6);
    constexpr uint8_t kSilver = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 5) | (1 << 7);
    uint8_t step[16] = {};
    uint8_t slide[16] = {};
    step[SFU] = 1 << 1;
    slide[SKY] = 1 << 1;
    step[SGI] = kSilver;
    step[SKI] = kGold;
    slide[SKA] = kDiag;
    slide[SHI] = kOrth;
    step[SOU] = 0xff;
    step[STO] = step[SNY] = step[SNE] = step[SNG] = kGold;
    slide[SUM] = kDiag;
    step[SUM] = kOrth;
    slide[SRY] = kOrth;
    step[SRY] = kDiag;
    for (int c = 1; c <= 15; ++c) {
        pm.step[c] = step[c];
        pm.slide[c] = slide[c];
        pm.step[c + kSideOffset] = Mirror(step[c]);
        pm.slide[c + kSideOffset] = Mirror(slide[c]);
    }
    return pm;
}

constexpr PieceMoves kMoves = MakePieceMoves();

// The rules of one board type in engine rows (row 1 is side 0's far row).
struct BoardGeometry {
    BoardType type = BOARD_9;
    int rowMax = 9; // the playing rows are 1..rowMax
    int colMin = 1; // the playing columns are colMin..9
    // Promotion zones: side 0 promotes on rows <= zone0, side 1 on rows >= zone1; a board
    // without zones has zone0 0 and zone1 10.
    int zone0 = 3;
    int zone1 = 7;
    // Side 1's pawn and lance must promote on rows >= this (side 0's on row 1 where the
    // board has zones); 10 for never.
    int forcePawn1 = 9;
    // The playing cells in row order. Only the first cellCount entries are valid, and generation
    // and evaluation walk this list instead of the whole board array.
    int cells[81] = {};
    int cellCount = 0;
};

// BOARD_9, like a type not listed, keeps the member defaults. BOARD_5 gives rows 1 to 5 and
// columns 5 to 9, which makes 25 cells from 15 to 59.
BoardGeometry GeometryOf(BoardType type) {
    BoardGeometry g;
    g.type = type;
    switch (type) {
    case BOARD_4:
        g.rowMax = 4;
        g.colMin = 6;
        g.zone0 = 0;
        // Rows start at 1 and end at 4 here, so with limits of 0 and 10 no row lies in a zone.
        g.zone1 = 10;
        g.forcePawn1 = 10;
        break;
    case BOARD_5:
        g.rowMax = 5;
        g.colMin = 5;
        g.zone0 = 1;
        g.zone1 = 5;
        g.forcePawn1 = 5;
        break;
    case BOARD_56:
        g.rowMax = 6;
        g.colMin = 5;
        g.zone0 = 2;
        g.zone1 = 5;
        g.forcePawn1 = 6;
        break;
    default:
        break;
    }
    for (int row = 1; row <= g.rowMax; ++row) {
        for (int col = g.colMin; col <= 9; ++col) {
            g.cells[g.cellCount++] = row * 10 + col;
        }
    }
    return g;
}

int RowOf(int cell) {
    return cell / 10;
}
int ColOf(int cell) {
    return cell % 10;
}
// The number of king steps between two cells: from 55 to 37 the rows differ by 2 and the columns
// by 2, which gives 2.
int Distance(int a, int b) {
    return std::max(std::abs(RowOf(a) - RowOf(b)), std::abs(ColOf(a) - ColOf(b)));
}

// Random keys for the position hash.
struct Zobrist {
    uint64_t piece[kCodeCount][kCells];
    // Indexed by the number of pieces held, 0 to 19. A position's key contains just the entry of
    // the current count, so a change of count takes the old entry out and puts the new one in.
    uint64_t hand[2][kHandKinds][20];
    uint64_t side;
};

// Built once on first use from a fixed starting value, so keys made by different Board objects can
// be compared. SetUp depends on that when it gathers the history with a board of its own.
const Zobrist& Keys() {
    static const Zobrist keys = [] {
        Zobrist z{};
        uint64_t s = 0x9e3779b97f4a7c15u;
        auto next = [&s]() {
            s += 0x9e3779b97f4a7c15u;
            uint64_t x = s;
            x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
            x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
            return x ^ (x >> 31);
        };
        for (auto& code : z.piece) {
            for (uint64_t& k : code) {
                k = next();
            }
        }
        for (auto& side : z.hand) {
            for (auto& kind : side) {
                // An empty hand adds nothing to the key.
                kind[0] = 0;
                for (int n = 1; n < 20; ++n) {
                    kind[n] = next();
                }
            }
        }
        z.side = next();
        return z;
    }();
    return keys;
}

// The search's position.
struct Board {
    int8_t cells[kPad + kCells + kPad];
    int8_t hand[2][kHandKinds];
    int side = 0;
    int king[2] = {0, 0}; // 0 when the side has no king
    uint64_t key = 0;

    int8_t& at(int cell) { return cells[kPad + cell]; }
    int at(int cell) const { return cells[kPad + cell]; }

    // Copies the position and derives the kings and the key from it. The padding is filled with
    // walls first, since sliding loops have no bounds test and end only on a cell that is not
    // empty.
    void Load(const Kyokumen& pos, int toMove) {
        std::memset(cells, WALL, sizeof cells);
        for (int c = 0; c < kCells; ++c) {
            at(c) = static_cast<int8_t>(pos.board[c]);
        }
        for (int s = 0; s < 2; ++s) {
            for (int k = 0; k < kHandKinds; ++k) {
                // The count indexes the hand keys, which have 20 entries, so it must stay within 0
                // to 19.
                hand[s][k] = static_cast<int8_t>(std::clamp(pos.haveKoma[s][k], 0, 19));
            }
        }
        side = toMove;
        // A side whose king is not found keeps 0, which InCheck reads as never being in check.
        king[0] = king[1] = 0;
        for (int c = 0; c < kCells; ++c) {
            if (at(c) == SOU) {
                king[0] = c;
            } else if (at(c) == EOU) {
                king[1] = c;
            }
        }
        key = ComputeKey();
    }

    // Builds the key from nothing. Make and Unmake update the same combination step by step, so a
    // new part of the position must be added in all three places.
    uint64_t ComputeKey() const {
        const Zobrist& z = Keys();
        uint64_t k = side == 1 ? z.side : 0;
        for (int c = 0; c < kCells; ++c) {
            const int code = at(c);
            if (PC::IsPiece(code)) {
                k ^= z.piece[code][c];
            }
        }
        for (int s = 0; s < 2; ++s) {
            for (int kind = 1; kind < kHandKinds; ++kind) {
                k ^= z.hand[s][kind][hand[s][kind]];
            }
        }
        return k;
    }

    Kyokumen ToKyokumen() const {
        Kyokumen pos;
        for (int c = 0; c < kCells; ++c) {
            pos.board[c] = at(c);
        }
        for (int s = 0; s < 2; ++s) {
            for (int k = 0; k < kHandKinds; ++k) {
                pos.haveKoma[s][k] = hand[s][k];
            }
        }
        return pos;
    }

    // Whether `bySide` has a board move onto `cell`.
    bool Attacked(int cell, int bySide) const {
        // Looks outward from the target cell. A piece met in direction i must itself move the
        // opposite way to arrive, so its bit 7 - i is tested.
        for (int i = 0; i < 8; ++i) {
            const int d = kDir[i];
            int t = cell + d;
            int code = at(t);
            const uint8_t bit = static_cast<uint8_t>(1 << (7 - i));
            if (code == EMPTY) {
                do {
                    t += d;
                    code = at(t);
                } while (code == EMPTY);
                // There is a gap between the piece and the target, so only a slide reaches it; the
                // neighbouring piece handled below may use a step or a slide.
                if (PC::IsOfSide(bySide, code) && (kMoves.slide[code] & bit)) {
                    return true;
                }
                continue;
            }
            if (PC::IsOfSide(bySide, code) && ((kMoves.step[code] | kMoves.slide[code]) & bit)) {
                return true;
            }
        }
        // Knights jump two rows forward and one column aside.
        if (bySide == 0) {
            // The jumps are taken backwards: a side 0 knight moves by -19 or -21, so cell 55 is
            // attacked from 74 and 76.
            return at(cell + 19) == SKE || at(cell + 21) == SKE;
        }
        return at(cell - 19) == EKE || at(cell - 21) == EKE;
    }

    bool InCheck(int s) const { return king[s] != 0 && Attacked(king[s], 1 - s); }

    // Plays a move without checking it, so `m` must come from generation for this very position.
    // Board, hands, kings and key change together and the turn passes, which means callers ask
    // InCheck about the side that has just moved by its saved number.
    void Make(Move m) {
        const Zobrist& z = Keys();
        const int to = To(m);
        const int code = CodeOfMove(m);
        if (IsDrop(m)) {
            const int kind = PC::OwnCode(code);
            // The key entry for the old count goes out before the count changes and the one for
            // the new count goes in afterwards; the same pattern is used for captures and in
            // Unmake.
            key ^= z.hand[side][kind][hand[side][kind]];
            --hand[side][kind];
            key ^= z.hand[side][kind][hand[side][kind]];
            at(to) = static_cast<int8_t>(code);
            key ^= z.piece[code][to];
        } else {
            const int from = From(m);
            const int cap = Captured(m);
            if (cap != EMPTY) {
                key ^= z.piece[cap][to];
                const int kind = PC::HandKind(cap);
                if (kind != 0) {
                    key ^= z.hand[side][kind][hand[side][kind]];
                    ++hand[side][kind];
                    key ^= z.hand[side][kind][hand[side][kind]];
                } else {
                    // A captured piece without a hand kind is treated as the king. Generation does
                    // not filter out king captures, so this state can occur until the move is
                    // undone.
                    king[1 - side] = 0;
                }
            }
            const int placed = Promotes(m) ? code + kPromoteOffset : code;
            key ^= z.piece[code][from] ^ z.piece[placed][to];
            at(from) = EMPTY;
            at(to) = static_cast<int8_t>(placed);
            if (PC::OwnCode(code) == PC::kKing) {
                king[side] = to;
            }
        }
        side = 1 - side;
        key ^= z.side;
    }

    // Takes back the move made last; moves must be undone in reverse order. The turn is handed
    // back first so that `side` means the mover again when the hands and the king are restored.
    // Applying the same XOR a second time removes it, so the key needs no saved copy.
    void Unmake(Move m) {
        const Zobrist& z = Keys();
        side = 1 - side;
        key ^= z.side;
        const int to = To(m);
        const int code = CodeOfMove(m);
        if (IsDrop(m)) {
            const int kind = PC::OwnCode(code);
            key ^= z.piece[code][to];
            at(to) = EMPTY;
            key ^= z.hand[side][kind][hand[side][kind]];
            ++hand[side][kind];
            key ^= z.hand[side][kind][hand[side][kind]];
            return;
        }
        const int from = From(m);
        const int cap = Captured(m);
        const int placed = Promotes(m) ? code + kPromoteOffset : code;
        key ^= z.piece[code][from] ^ z.piece[placed][to];
        at(from) = static_cast<int8_t>(code);
        // For a quiet move `cap` is EMPTY, so this also clears the destination.
        at(to) = static_cast<int8_t>(cap);
        if (cap != EMPTY) {
            key ^= z.piece[cap][to];
            const int kind = PC::HandKind(cap);
            if (kind != 0) {
                key ^= z.hand[side][kind][hand[side][kind]];
                --hand[side][kind];
                key ^= z.hand[side][kind][hand[side][kind]];
            } else {
                king[1 - side] = to;
            }
        }
        if (PC::OwnCode(code) == PC::kKing) {
            king[side] = from;
        }
    }

    // Passes the turn. The function is its own inverse, so a second call takes the pass back.
    void MakeNull() {
        side = 1 - side;
        key ^= Keys().side;
    }
};

// Move generation by the game's rules of the board.
class Generator {
public:
    explicit Generator(const BoardGeometry& g) : m_g(g) {}

    bool InZone(int s, int row) const { return s == 0 ? row <= m_g.zone0 : row >= m_g.zone1; }

    // Whether an unpromoted piece of own code `own` may not stay unpromoted on `row`: the
    // board's forced promotions and the rows it could never leave.
    bool MustPromote(int s, int own, int row) const {
        // Side 1's limit follows the board size, for example row 5 on BOARD_5 and row 9 on
        // BOARD_9.
        if (own == SFU || own == SKY) {
            return s == 0 ? row <= 1 : row >= std::min(m_g.forcePawn1, 9);
        }
        if (own == SKE) {
            return s == 0 ? row <= 2 : row >= 8;
        }
        return false;
    }

    // Adds the forms of a board move the rules allow.
    // `quietPromos` keeps the unpromoted forms a search never needs; `promotionOnly` keeps
    // the promoting form alone.
    void AddBoardMove(const Board& b, int from, int to, int code, int capture, bool quietPromos,
                      bool promotionOnly, Move* out, int& n) const {
        // Writes up to two moves at out[n] and advances n. On BOARD_9 a side 0 silver going from
        // row 4 to row 3 gives both forms, while a pawn on the same path gives just the promoting
        // one unless `quietPromos` is set.
        const int s = b.side;
        const int own = PC::OwnCode(code);
        const bool promotable =
            PC::CanPromote(code) && (InZone(s, RowOf(from)) || InZone(s, RowOf(to)));
        const bool must = MustPromote(s, own, RowOf(to));
        if (promotable) {
            out[n++] = MakeMove(from, to, true, false, code, capture);
        }
        if (must || promotionOnly) {
            return; // without a promotion the move does not exist
        }
        // Pawns, bishops and rooks gain nothing by staying unpromoted.
        if (promotable && !quietPromos && (own == SFU || own == SKA || own == SHI)) {
            return;
        }
        out[n++] = MakeMove(from, to, false, false, code, capture);
    }

    // Every move of the side to move; `capturesOnly` keeps the captures and promotions.
    int Generate(const Board& b, Move* out, bool capturesOnly, bool allForms = false) const {
        // Produces moves by movement alone: a move that leaves the own king attacked is included,
        // and callers drop it by testing InCheck after Make. Passing `capturesOnly` also leaves
        // out drops. The count is returned and `out` has no bounds test, so the caller provides
        // the room.
        int n = 0;
        const int s = b.side;
        for (int i = 0; i < m_g.cellCount; ++i) {
            const int from = m_g.cells[i];
            const int code = b.at(from);
            if (!PC::IsOfSide(s, code)) {
                continue;
            }
            const uint8_t step = kMoves.step[code];
            const uint8_t slide = kMoves.slide[code];
            for (int d = 0; d < 8; ++d) {
                const uint8_t bit = static_cast<uint8_t>(1 << d);
                if (slide & bit) {
                    int t = from + kDir[d];
                    // Walls end the slide just as pieces do. The small boards depend on this too,
                    // as their limits are not tested here and come from the wall cells of the
                    // loaded position.
                    while (b.at(t) == EMPTY) {
                        if (!capturesOnly || PromotionPossible(s, code, from, t)) {
                            // With `capturesOnly` a move to an empty cell is of interest only as a
                            // promotion, hence that flag is passed on as `promotionOnly`. Captures
                            // pass false and keep both forms.
                            AddBoardMove(b, from, t, code, EMPTY, allForms, capturesOnly, out, n);
                        }
                        t += kDir[d];
                    }
                    const int q = b.at(t);
                    if (PC::IsOfSide(1 - s, q)) {
                        AddBoardMove(b, from, t, code, q, allForms, false, out, n);
                    }
                } else if (step & bit) {
                    const int t = from + kDir[d];
                    const int q = b.at(t);
                    if (q == EMPTY) {
                        if (!capturesOnly || PromotionPossible(s, code, from, t)) {
                            AddBoardMove(b, from, t, code, EMPTY, allForms, capturesOnly, out, n);
                        }
                    } else if (PC::IsOfSide(1 - s, q)) {
                        AddBoardMove(b, from, t, code, q, allForms, false, out, n);
                    }
                }
            }
            if (PC::OwnCode(code) == SKE) {
                // Two rows forward and one column aside is -21 or -19 for side 0; both can land on
                // a wall cell, which passes neither test below.
                const int jumps[2] = {s == 0 ? -21 : 21, s == 0 ? -19 : 19};
                for (int j : jumps) {
                    const int t = from + j;
                    const int q = b.at(t);
                    if (q == EMPTY) {
                        if (!capturesOnly || PromotionPossible(s, code, from, t)) {
                            AddBoardMove(b, from, t, code, EMPTY, allForms, capturesOnly, out, n);
                        }
                    } else if (PC::IsOfSide(1 - s, q)) {
                        AddBoardMove(b, from, t, code, q, allForms, false, out, n);
                    }
                }
            }
        }
        if (!capturesOnly) {
            n += GenerateDrops(b, out + n);
        }
        return n;
    }

    int GenerateDrops(const Board& b, Move* out) const {
        const int s = b.side;
        int n = 0;
        // Marks the columns where this side already has an unpromoted pawn, since no second one
        // may be dropped there. Promoted pawns have another code and do not count.
        bool pawnColumn[10] = {};
        if (b.hand[s][SFU] > 0) {
            const int pawn = PC::CodeOf(s, SFU);
            for (int i = 0; i < m_g.cellCount; ++i) {
                const int c = m_g.cells[i];
                if (b.at(c) == pawn) {
                    pawnColumn[ColOf(c)] = true;
                }
            }
        }
        // SRY - 8 is the rook's hand kind, so drops are written from the rook down to the pawn.
        for (int kind = SRY - 8; kind >= SFU; --kind) {
            if (b.hand[s][kind] <= 0) {
                continue;
            }
            const int code = PC::CodeOf(s, kind);
            for (int i = 0; i < m_g.cellCount; ++i) {
                const int c = m_g.cells[i];
                if (b.at(c) != EMPTY) {
                    continue;
                }
                const int row = RowOf(c);
                if ((kind == SFU || kind == SKY) && (s == 0 ? row <= 1 : row >= 9)) {
                    continue;
                }
                if (kind == SKE && (s == 0 ? row <= 2 : row >= 8)) {
                    continue;
                }
                if (kind == SFU && pawnColumn[ColOf(c)]) {
                    continue;
                }
                // The from field is 0 and the code carries the side, so that Make can place it on
                // the board as it is.
                out[n++] = MakeMove(0, c, false, true, code, EMPTY);
            }
        }
        return n;
    }

private:
    bool PromotionPossible(int s, int code, int from, int to) const {
        return PC::CanPromote(code) && (InZone(s, RowOf(from)) || InZone(s, RowOf(to)));
    }

    // Held by reference, so the geometry must outlive the generator; Gen and LegalMoves build
    // short-lived ones over the geometry in Impl.
    const BoardGeometry& m_g;
};

// The attack worth of a piece near the opposing king, by side-0 code, in quarters.
constexpr int kAttackWorth[16] = {0, 2, 3, 3, 4, 4, 5, 6, 0, 4, 4, 4, 4, 0, 7, 8};
// Hand pieces as a threat to a king, by kind.
constexpr int kHandThreat[8] = {0, 1, 2, 2, 3, 3, 3, 4};

// Scores the position from side 0's view. Each piece's value and bonuses are gathered in `v`
// without regard to side and then added or subtracted. Only hand pieces and king exposure are
// handled outside that loop. Whose turn it is plays no part here; Eval adds that.
int EvaluateBoard(const Board& b, const BoardGeometry& g, const StrongParams& w) {
    int score = 0;
    for (int kind = 1; kind < kHandKinds; ++kind) {
        score += w.hand[kind] * (b.hand[0][kind] - b.hand[1][kind]);
    }
    int handThreat[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        for (int kind = 1; kind < kHandKinds; ++kind) {
            handThreat[s] += kHandThreat[kind] * b.hand[s][kind];
        }
    }
    // How many rows at its own edge a king may use without a penalty on the large board.
    const int homeRows = g.rowMax >= 9 ? 3 : 1;
    for (int i = 0; i < g.cellCount; ++i) {
        const int c = g.cells[i];
        const int code = b.at(c);
        if (!PC::IsPiece(code)) {
            continue;
        }
        const int s = PC::SideOf(code);
        const int own = PC::OwnCode(code);
        const int row = RowOf(c);
        // Rows gone from the own edge: on BOARD_9 a side 0 piece on row 7 and a side 1 piece on
        // row 3 have both advanced 2.
        const int advance = s == 0 ? g.rowMax - row : row - 1;
        int v = w.piece[own];
        if (own == SFU) {
            v += w.pawnAdvance * std::min(advance, 5);
        } else if (own == SGI || own == SKE) {
            v += w.silverAdvance * std::min(advance, 4);
        } else if (own == SOU && g.rowMax >= 9) {
            if (advance >= homeRows) {
                // A side 0 king on row 5 of BOARD_9 has advanced 4, so it loses 4 - 3 + 1 = 2
                // times kingLeave.
                v -= w.kingLeave * (advance - homeRows + 1);
            }
        }
        const int ownKing = b.king[s];
        const int theirKing = b.king[1 - s];
        // Only gold, silver and the promoted small pieces count as guards; distance 1 and 2 from
        // the own king earn different bonuses.
        if (ownKing != 0 && (own == SKI || own == SGI || (own >= STO && own <= SNG))) {
            const int d = Distance(c, ownKing);
            v += d == 1 ? w.guardNear : d == 2 ? w.guardFar : 0;
        }
        if (theirKing != 0 && own != SOU) {
            const int d = Distance(c, theirKing);
            if (d <= 2) {
                // The worth is in quarters, so a silver (4) earns the full attack weight and a
                // rook (6) one and a half times as much.
                v += kAttackWorth[own] * (d == 1 ? w.attackNear : w.attackFar) / 4;
            }
        }
        if (kMoves.slide[code] != 0) {
            int reach = 0;
            for (int d = 0; d < 8; ++d) {
                if (kMoves.slide[code] & (1 << d)) {
                    int t = c + kDir[d];
                    while (b.at(t) == EMPTY) {
                        // Counts the empty cells a slider could go to; the piece that stops it is
                        // not counted.
                        ++reach;
                        t += kDir[d];
                    }
                }
            }
            v += w.slideMobility * reach;
        }
        score += s == 0 ? v : -v;
    }
    // Pieces in the opponent's hand weigh on a king with open squares around it.
    for (int s = 0; s < 2; ++s) {
        const int k = b.king[s];
        if (k == 0 || handThreat[1 - s] == 0) {
            continue;
        }
        // Starts at 1 so that a hand still weighs on a king with no open neighbour. With three
        // open neighbours and a rook and a pawn in the opposing hand, the threat is (4 + 1) * 4 =
        // 20 times the weight.
        int open = 1;
        for (int d : kDir) {
            const int q = b.at(k + d);
            if (q == EMPTY || PC::IsOfSide(1 - s, q)) {
                ++open;
            }
        }
        const int threat = w.handThreat * handThreat[1 - s] * open;
        score += s == 0 ? -threat : threat;
    }
    return score;
}

// One entry of the transposition table.
struct TtEntry {
    // The upper 32 bits of the key. The low bits pick the slot, so this tells apart positions that
    // share one.
    uint32_t check = 0;
    Move move = kNoMove;
    int32_t score = 0;
    int16_t depth = 0;
    // The value 0 marks a slot never filled, which Probe rejects.
    uint8_t bound = 0; // 1 upper, 2 lower, 3 exact
    uint8_t age = 0;
};

constexpr uint8_t kUpper = 1;
constexpr uint8_t kLower = 2;
constexpr uint8_t kExact = 3;

// Mate scores count plies from the root, but a stored position can be reached at another ply, so
// they are stored relative to the node. A loss at ply 7 seen from ply 5 is -kMate + 7 and is
// stored as -kMate + 2; read back at ply 3 it becomes -kMate + 5.
int ScoreToTt(int score, int ply) {
    return score >= kMateBound ? score + ply : score <= -kMateBound ? score - ply : score;
}
int ScoreFromTt(int score, int ply) {
    return score >= kMateBound ? score - ply : score <= -kMateBound ? score + ply : score;
}

// Uses default parameters and not those set through Params, so move ordering and capture pruning
// stay the same when the evaluation weights are changed.
int PieceWorth(int code) {
    static const StrongParams kBase;
    const int own = PC::OwnCode(code);
    return own == SOU ? 20000 : kBase.piece[own];
}

} // namespace

struct StrongSearch::Impl {
    Board board;
    BoardGeometry geometry = GeometryOf(BOARD_9);
    StrongParams params;
    Kyokumen start;
    int startSide = 0;
    std::vector<Move> excluded;
    bool pawnDropMateAllowed = true;

    // Keys of the game's positions before the root, the root last.
    std::vector<uint64_t> history;
    // The key of the position at each ply of the line being searched, with the root at 0. Whoever
    // makes a move writes the child's entry before descending, because Repeats reads it there.
    uint64_t path[kMaxPly + kMaxQuiescePly + 8] = {};

    std::vector<TtEntry> tt;
    uint64_t ttMask = 0;
    uint8_t age = 0;
    Move killers[kMaxPly + 2][2] = {};
    int historyScore[2][kCodeCount][kCells] = {};
    // One array serves the whole line: a node writes its moves from its `stackTop` and gives its
    // children the first index behind them. The ordering scores lie at the same indices in
    // orderStack.
    std::vector<Move> moveStack;
    std::vector<int> orderStack;
    // Row `ply` holds the best line found from that ply on, and pvLength tells how much of it is
    // valid.
    Move pv[kMaxPly + 2][kMaxPly + 2] = {};
    int pvLength[kMaxPly + 2] = {};

    uint64_t nodes = 0;
    // Once set it stays set until the next Run. Scores returned from then on are meaningless, so
    // callers leave without using them.
    bool stopped = false;
    StrongLimits limits;
    Clock::time_point startTime;
    Clock::time_point hardDeadline;
    bool hasDeadline = false;
    int rootDepth = 0;
    std::vector<Te> lastPv;

    Impl() {
        tt.resize(size_t{1} << 20);
        // Works as a mask only because the table size is a power of two; a resize must keep that.
        ttMask = tt.size() - 1;
        moveStack.resize(static_cast<size_t>(kMaxMoves) * (kMaxPly + kMaxQuiescePly + 4));
        orderStack.resize(moveStack.size());
    }

    Generator Gen() const { return Generator(geometry); }

    // Reads the stop flag, the node limit and the clock only when the node count is a multiple of
    // 1024, which keeps the cost per node low. Limits can therefore be overrun by some nodes.
    bool CheckStop() {
        if (stopped) {
            return true;
        }
        // Depth 1 always completes.
        if ((nodes & 1023) != 0 || rootDepth <= 1) {
            return false;
        }
        if ((limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed)) ||
            (limits.nodes != 0 && nodes >= limits.nodes) ||
            (hasDeadline && Clock::now() >= hardDeadline)) {
            stopped = true;
        }
        return stopped;
    }

    // Whether the position at `ply` repeats an earlier one with the same side to move.
    bool Repeats(int ply) const {
        const uint64_t key = path[ply];
        for (int p = ply - 2; p >= 0; p -= 2) {
            if (path[p] == key) {
                return true;
            }
        }
        // path[0] is the root, the last entry of the history; the game's positions before
        // it are looked at a few dozen plies back.
        const int last = static_cast<int>(history.size()) - 1;
        for (int i = last - 1; i >= 0 && i >= last - 48; --i) {
            // The distance back from the current node is last - i + ply and must be even: at ply 3
            // the position just before the root lies 1 + 3 = 4 plies back and is compared.
            if (((last - i + ply) & 1) == 0 && history[static_cast<size_t>(i)] == key) {
                return true;
            }
        }
        return false;
    }

    int Eval() const {
        // The evaluation counts for side 0, so the tempo is added or taken off there and the sign
        // turned afterwards. Either way the side to move gains the tempo, and the result is from
        // its view, as the negated recursion needs.
        const int e = EvaluateBoard(board, geometry, params) +
                      (board.side == 0 ? params.tempo : -params.tempo);
        return board.side == 0 ? e : -e;
    }

    // Ordering score of a move.
    int OrderScore(Move m, Move ttMove, int ply) const {
        // The results fall into bands: table move, captures and promotions near 1 << 24, killers
        // at 1 << 23, then history, which UpdateHistory clamps to 1 << 22. A change to one band
        // must keep it clear of its neighbours.
        if (m == ttMove) {
            return 1 << 30;
        }
        const int cap = Captured(m);
        if (cap != EMPTY || Promotes(m)) {
            // The victim weighs 256 times as much as the attacker, so the bigger capture comes
            // first and, between equal victims, the cheaper attacker.
            int gain = cap != EMPTY ? PieceWorth(cap) * 16 - PieceWorth(CodeOfMove(m)) / 16 : 0;
            if (Promotes(m)) {
                gain +=
                    (PieceWorth(CodeOfMove(m) + kPromoteOffset) - PieceWorth(CodeOfMove(m))) * 8;
            }
            return (1 << 24) + gain;
        }
        if (m == killers[ply][0]) {
            return (1 << 23) + 1;
        }
        if (m == killers[ply][1]) {
            return 1 << 23;
        }
        return historyScore[board.side][CodeOfMove(m)][To(m)] + (IsDrop(m) ? -64 : 0);
    }

    // One step of a selection sort: brings the best remaining move to index i. A cutoff usually
    // comes early, so sorting the whole list up front would be wasted work.
    static void PickNext(Move* moves, int* scores, int i, int n) {
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            if (scores[j] > scores[best]) {
                best = j;
            }
        }
        if (best != i) {
            std::swap(moves[i], moves[best]);
            std::swap(scores[i], scores[best]);
        }
    }

    // The pointer leads into the table, where deeper searches may overwrite the entry, so its
    // contents must be copied before going on.
    TtEntry* Probe(uint64_t key) {
        TtEntry& e = tt[key & ttMask];
        return e.check == static_cast<uint32_t>(key >> 32) && e.bound != 0 ? &e : nullptr;
    }

    void Store(uint64_t key, int depth, int score, uint8_t bound, Move move, int ply) {
        TtEntry& e = tt[key & ttMask];
        const uint32_t check = static_cast<uint32_t>(key >> 32);
        if (e.check == check && move == kNoMove) {
            // A result without a move keeps the move known for the same position, which is still
            // useful for ordering.
            move = e.move;
        }
        // A clearly deeper entry of another position from the current search stays: depth 8
        // survives a store at depth 5, as 8 > 7, but gives way at depth 6. Entries of earlier
        // searches are always replaced.
        if (e.check != check && e.age == age && e.depth > depth + 2) {
            return;
        }
        e.check = check;
        e.move = move;
        e.score = ScoreToTt(score, ply);
        e.depth = static_cast<int16_t>(depth);
        e.bound = bound;
        e.age = age;
    }

    // Settles captures and promotions below the main search so that the static value is not taken
    // in the middle of an exchange. When in check within the first four of its plies it tries all
    // moves instead. The score is from the view of the side to move and may lie outside the
    // window.
    int Quiesce(int alpha, int beta, int ply, int qply, size_t stackTop) {
        ++nodes;
        if (CheckStop()) {
            return 0;
        }
        // An empty line here keeps the parent from copying moves left over from an earlier visit
        // to this ply.
        pvLength[std::min(ply, kMaxPly)] = 0;
        const int us = board.side;
        const bool inCheck = board.InCheck(us);
        Move* moves = &moveStack[stackTop];
        int* scores = &orderStack[stackTop];
        int best = -kInfinite;
        int n = 0;
        const Generator gen = Gen();
        if (inCheck && qply < 4 && ply < kMaxPly) {
            n = gen.Generate(board, moves, false);
        } else {
            // The side to move need not capture, so the static value is a floor for the score and
            // can by itself reach beta.
            const int stand = Eval();
            if (stand >= beta || qply >= kMaxQuiescePly || ply >= kMaxPly) {
                return stand;
            }
            best = stand;
            alpha = std::max(alpha, stand);
            n = gen.Generate(board, moves, true);
        }
        for (int i = 0; i < n; ++i) {
            scores[i] = OrderScore(moves[i], kNoMove, std::min(ply, kMaxPly));
        }
        // `best` is still at its starting value only if the evasion branch was taken, so no static
        // score exists that could justify skipping moves.
        const bool evasions = best == -kInfinite;
        int legal = 0;
        for (int i = 0; i < n; ++i) {
            PickNext(moves, scores, i, n);
            const Move m = moves[i];
            if (!evasions && Captured(m) != EMPTY && !Promotes(m)) {
                // Too little to reach alpha, or a bigger piece taking a defended smaller one.
                if (best + PieceWorth(Captured(m)) + 200 < alpha) {
                    // With best 0 and alpha 900 a captured piece worth 600 is passed over, since 0
                    // + 600 + 200 is still below 900.
                    continue;
                }
                if (!IsDrop(m) && PieceWorth(CodeOfMove(m)) > PieceWorth(Captured(m)) + 50 &&
                    board.Attacked(To(m), 1 - us)) {
                    // The move must gain by more than the recapture costs, and here the mover is
                    // worth over 50 more than its victim on a defended cell.
                    continue;
                }
            }
            board.Make(m);
            // Legality is tested only now, with the move on the board, as generation does not look
            // at the king.
            if (board.InCheck(us)) {
                board.Unmake(m);
                continue;
            }
            ++legal;
            path[ply + 1] = board.key;
            const int score =
                -Quiesce(-beta, -alpha, ply + 1, qply + 1, stackTop + static_cast<size_t>(n));
            // Undone before the stop test, so that an aborted search still restores the board on
            // its way up.
            board.Unmake(m);
            if (stopped) {
                return 0;
            }
            if (score > best) {
                best = score;
                if (score > alpha) {
                    alpha = score;
                    if (score >= beta) {
                        break;
                    }
                }
            }
        }
        // Only the full list of moves proves a mate; an empty list of captures says nothing.
        // Adding `ply` makes a later mate less bad for the loser.
        if (evasions && legal == 0) {
            return -kMate + ply;
        }
        return best;
    }

    // The main recursive search: returns the score for the side to move and may return values
    // outside the window. The steps run from cheap to dear: leaf and repetition tests, table
    // lookup, static shortcuts, then the moves. `allowNull` is false right after a pass, and
    // `stackTop` is the first free index of the move stack.
    int AlphaBeta(int alpha, int beta, int depth, int ply, bool allowNull, size_t stackTop) {
        // A window wider than one point means the exact score matters here; the shortcuts that
        // only prove a bound are kept to the narrow windows.
        const bool pvNode = beta - alpha > 1;
        pvLength[ply] = 0;
        if (ply >= kMaxPly) {
            return Eval();
        }
        const int us = board.side;
        const bool inCheck = board.InCheck(us);
        if (inCheck && depth < 1) {
            // A side in check is searched one more ply with all its moves before Quiesce may take
            // over.
            depth = 1;
        }
        if (depth <= 0) {
            return Quiesce(alpha, beta, ply, 0, stackTop);
        }
        ++nodes;
        if (CheckStop()) {
            return 0;
        }
        if (Repeats(ply)) {
            return 0;
        }
        // Mate distance.
        alpha = std::max(alpha, -kMate + ply);
        // The worst outcome here is being mated at once, -kMate + ply, and the best is mating with
        // the next move, kMate - ply - 1. If a shorter mate is already known elsewhere, the window
        // closes and the node is left.
        beta = std::min(beta, kMate - ply - 1);
        if (alpha >= beta) {
            return alpha;
        }
        Move ttMove = kNoMove;
        if (TtEntry* e = Probe(board.key)) {
            // The move helps the ordering even if the entry is too shallow for its score to be
            // used.
            ttMove = e->move;
            if (!pvNode && e->depth >= depth) {
                const int s = ScoreFromTt(e->score, ply);
                // A lower bound may end the node only at or above beta, an upper bound only at or
                // below alpha.
                if (e->bound == kExact || (e->bound == kLower && s >= beta) ||
                    (e->bound == kUpper && s <= alpha)) {
                    return s;
                }
            }
        }
        // In check the static value is not used, so a value below all scores stands in its place.
        const int staticEval = inCheck ? -kInfinite : Eval();
        if (!pvNode && !inCheck) {
            // Reverse futility: far enough above beta near the leaves.
            if (depth <= 3 && staticEval - 120 * depth >= beta && beta < kMateBound) {
                // The margin is 120 per remaining ply, so at depth 2 the static value must be at
                // least 240 above beta.
                return staticEval;
            }
            // Null move.
            if (allowNull && depth >= 3 && staticEval >= beta && beta < kMateBound) {
                // If passing the turn still holds beta in a shallower search, a real move should
                // too. At depth 6 the reduction is 2 + 1 = 3, which leaves a search of depth 2.
                const int r = 2 + depth / 4;
                board.MakeNull();
                path[ply + 1] = board.key;
                const int score =
                    -AlphaBeta(-beta, -beta + 1, depth - 1 - r, ply + 1, false, stackTop);
                board.MakeNull();
                if (stopped) {
                    return 0;
                }
                if (score >= beta) {
                    // A mate found after a pass is not proven for the real position, so only beta
                    // is claimed.
                    return score >= kMateBound ? beta : score;
                }
            }
        }
        Move* moves = &moveStack[stackTop];
        int* scores = &orderStack[stackTop];
        const int n = Gen().Generate(board, moves, false);
        for (int i = 0; i < n; ++i) {
            scores[i] = OrderScore(moves[i], ttMove, ply);
        }
        const size_t childTop = stackTop + static_cast<size_t>(n);
        int best = -kInfinite;
        Move bestMove = kNoMove;
        // Kept because alpha rises during the loop; the stored bound is exact only when the score
        // beat this first value.
        const int alphaStart = alpha;
        int legal = 0;
        Move quietsTried[64];
        int quietCount = 0;
        for (int i = 0; i < n; ++i) {
            PickNext(moves, scores, i, n);
            const Move m = moves[i];
            const bool quiet = Captured(m) == EMPTY && !Promotes(m);
            // Late quiet moves near the leaves are not worth a look.
            if (!pvNode && !inCheck && quiet && depth <= 2 && legal >= 6 + 6 * depth &&
                best > -kMateBound) {
                // At depth 1 this begins after 12 legal moves and at depth 2 after 18. It also
                // needs a best score that is no forced loss, so that a saving quiet move is not
                // missed.
                continue;
            }
            board.Make(m);
            if (board.InCheck(us)) {
                board.Unmake(m);
                continue;
            }
            ++legal;
            path[ply + 1] = board.key;
            const bool givesCheck = board.InCheck(board.side);
            // A check is searched one ply deeper, but only up to twice the root depth, or long
            // series of checks would keep the line from ending.
            const int extension = givesCheck && ply < 2 * rootDepth ? 1 : 0;
            const int newDepth = depth - 1 + extension;
            int score = 0;
            if (legal == 1) {
                // The first move, expected to be the best, gets the full window; the others must
                // first prove in a one-point window that they beat it.
                score = -AlphaBeta(-beta, -alpha, newDepth, ply + 1, true, childTop);
            } else {
                int reduction = 0;
                if (depth >= 3 && quiet && !inCheck && !givesCheck && legal > 3 &&
                    m != killers[ply][0] && m != killers[ply][1]) {
                    // For the 11th legal move at depth 8 in a narrow window this gives 1 + 1 + 1 =
                    // 3, so the child is searched at depth 4 instead of 7. A wide window takes one
                    // off.
                    reduction = 1 + (legal > 10 ? 1 : 0) + (depth >= 8 ? 1 : 0);
                    if (pvNode) {
                        reduction = std::max(0, reduction - 1);
                    }
                    // Leaves at least one ply, so a reduced move does not fall straight into
                    // Quiesce.
                    reduction = std::min(reduction, newDepth - 1);
                }
                score =
                    -AlphaBeta(-alpha - 1, -alpha, newDepth - reduction, ply + 1, true, childTop);
                if (score > alpha && reduction > 0) {
                    // A late move that beats alpha with reduced depth has to confirm it at full
                    // depth before it counts.
                    score = -AlphaBeta(-alpha - 1, -alpha, newDepth, ply + 1, true, childTop);
                }
                if (score > alpha && score < beta) {
                    // Only reached in a wide window, where the one-point search has shown the move
                    // is better but not by how much.
                    score = -AlphaBeta(-beta, -alpha, newDepth, ply + 1, true, childTop);
                }
            }
            board.Unmake(m);
            if (stopped) {
                return 0;
            }
            if (score > best) {
                best = score;
                bestMove = m;
                if (score > alpha) {
                    alpha = score;
                    // The new best line is this move followed by the child's line, which is still
                    // in the next row because no other child has run since.
                    pv[ply][0] = m;
                    for (int k = 0; k < pvLength[ply + 1]; ++k) {
                        pv[ply][k + 1] = pv[ply + 1][k];
                    }
                    pvLength[ply] = pvLength[ply + 1] + 1;
                    if (score >= beta) {
                        if (quiet) {
                            if (killers[ply][0] != m) {
                                // The two killers are kept different, the most recent one first.
                                killers[ply][1] = killers[ply][0];
                                killers[ply][0] = m;
                            }
                            UpdateHistory(m, depth * depth);
                            for (int q = 0; q < quietCount; ++q) {
                                // The quiet moves tried earlier failed where this one succeeded,
                                // so they lose as much as it gains. The board has already been
                                // taken back, so UpdateHistory sees the right side.
                                UpdateHistory(quietsTried[q], -depth * depth);
                            }
                        }
                        break;
                    }
                }
            }
            if (quiet && quietCount < 64) {
                // Quiet moves beyond the 64th are still searched but not penalised.
                quietsTried[quietCount++] = m;
            }
        }
        if (legal == 0) {
            return -kMate + ply; // every move leaves the king to be taken
        }
        const uint8_t bound = best >= beta ? kLower : best > alphaStart ? kExact : kUpper;
        Store(board.key, depth, best, bound, bestMove, ply);
        // The stored bound was judged against the narrowed window, while the score itself is
        // returned as found.
        return best;
    }

    // Whether the side to move has a move that keeps its king; the moves are written above
    // `stackTop`.
    bool HasLegalMove(int stackTop) {
        Move* moves = &moveStack[static_cast<size_t>(stackTop)];
        // All forms are generated, including the unpromoted ones the search leaves out, so that no
        // possible reply is overlooked.
        const int n = Gen().Generate(board, moves, false, true);
        const int us = board.side;
        for (int i = 0; i < n; ++i) {
            board.Make(moves[i]);
            const bool keeps = !board.InCheck(us);
            board.Unmake(moves[i]);
            if (keeps) {
                return true;
            }
        }
        return false;
    }

    void UpdateHistory(Move m, int bonus) {
        int& h = historyScore[board.side][CodeOfMove(m)][To(m)];
        // The correction pulls the value towards the range of -16384 to 16384. With h at 8192 a
        // bonus of 36 adds only 36 - 18 = 18, so old successes fade as new results come in.
        h += bonus - h * std::abs(bonus) / 16384;
        h = std::clamp(h, -(1 << 22), 1 << 22);
    }
};

StrongSearch::StrongSearch() : m(std::make_unique<Impl>()) {
    Kyokumen pos;
    (void)pos.InitBoard({}, BOARD_9);
    SetPosition(pos, 0, BOARD_9);
}

StrongSearch::~StrongSearch() = default;

// Rebuilds the game move by move so that repetitions of earlier positions can be recognised. The
// engine's own position is replaced only at the end, so a failure leaves it as it was.
bool StrongSearch::SetUp(const EngineGame& game) {
    Kyokumen pos;
    int side = game.firstSide;
    if (game.start) {
        pos = game.start->position;
        side = game.start->side;
    } else if (!pos.InitBoard(HandicapRemovals(game.handicap, side == 0), game.boardType)) {
        return false;
    }
    std::vector<uint64_t> keys;
    Board b;
    b.Load(pos, side);
    keys.push_back(b.key);
    for (const std::string& text : game.moves) {
        // Each move is read through a command of its own, so the key after every single move can
        // be recorded.
        const std::string command = "position startpos moves " + text + " ";
        const UsiReadResult read =
            USI::MakeMovesFromUsi(pos, command.c_str(), static_cast<int>(command.size()), side);
        if (!read.complete || read.movesRead != 1) {
            return false;
        }
        side = read.side;
        b.Load(pos, side);
        keys.push_back(b.key);
    }
    SetPosition(pos, side, game.boardType);
    // Must follow SetPosition, which cuts the history down to the root alone. The last key here is
    // the root's, as Repeats expects.
    m->history = keys;
    return true;
}

// Sets a new root and drops the game history. The transposition table, history scores and excluded
// moves stay, as only Clear or a later call changes them.
void StrongSearch::SetPosition(const Kyokumen& position, int side, BoardType type) {
    m->start = position;
    m->startSide = side;
    m->geometry = GeometryOf(type);
    m->board.Load(position, side);
    m->history.assign(1, m->board.key);
}

void StrongSearch::SetPawnDropMateAllowed(bool allowed) {
    m->pawnDropMateAllowed = allowed;
}

SearchOutcome StrongSearch::Run(const SearchLimits& limits, SearchListener* listener) {
    // Replaces the list of an earlier call, so an empty one lifts the exclusion. The other
    // overload of Run leaves the list alone.
    SetExcludedRootMoves(limits.excludedRootMoves);
    StrongLimits strong;
    strong.timeMs = limits.timeMs;
    strong.nodes = limits.nodes;
    strong.maxDepth = limits.depth;
    strong.stop = limits.stop;
    return Run(strong, listener);
}

// Run compares packed moves as a whole, so the capture and promotion given must match the
// generated move exactly. Drops take their side from the current board.
void StrongSearch::SetExcludedRootMoves(const std::vector<Te>& moves) {
    m->excluded.clear();
    for (const Te& te : moves) {
        const int code = te.utu ? PC::CodeOf(m->board.side, te.koma) : te.koma;
        m->excluded.push_back(
            MakeMove(te.utu ? 0 : te.from, te.to, te.nari != 0, te.utu != 0, code, te.capture));
    }
}

const std::vector<Te>& StrongSearch::PrincipalVariation() const {
    return m->lastPv;
}

StrongParams& StrongSearch::Params() {
    return m->params;
}

// Forgets what earlier searches learned but keeps the position, the weights and the excluded
// moves.
void StrongSearch::Clear() {
    std::fill(m->tt.begin(), m->tt.end(), TtEntry());
    std::memset(m->historyScore, 0, sizeof m->historyScore);
    std::memset(m->killers, 0, sizeof m->killers);
}

const Kyokumen& StrongSearch::Position() const {
    return m->start;
}

int StrongSearch::SideToMove() const {
    return m->startSide;
}

int StrongSearch::Evaluate() const {
    return m->Eval();
}

// Works on a copy of the board and a move buffer of its own, so the search state is not touched.
// If no move keeps the king, all moves are returned even when `keepingTheKing` is set, so a result
// that is not empty does not rule out mate.
std::vector<Te> StrongSearch::LegalMoves(bool keepingTheKing) const {
    std::vector<Move> moves(kMaxMoves);
    Board b = m->board;
    const int n = Generator(m->geometry).Generate(b, moves.data(), false, true);
    std::vector<Te> keep;
    std::vector<Te> all;
    for (int i = 0; i < n; ++i) {
        all.push_back(ToTe(moves[static_cast<size_t>(i)]));
        b.Make(moves[static_cast<size_t>(i)]);
        // Make has passed the turn, so 1 - b.side is the side that moved.
        if (!b.InCheck(1 - b.side)) {
            keep.push_back(all.back());
        }
        b.Unmake(moves[static_cast<size_t>(i)]);
    }
    return keep.empty() || !keepingTheKing ? all : keep;
}

// Prepares the root list once, then searches it at rising depths. Only finished depths update the
// reported score and depth, and each one leaves its move order behind for the next.
SearchOutcome StrongSearch::Run(const StrongLimits& limits, SearchListener* listener) {
    Impl& s = *m;
    SearchOutcome out;
    s.limits = limits;
    s.nodes = 0;
    s.stopped = false;
    s.startTime = Clock::now();
    s.hasDeadline = limits.timeMs > 0;
    // The last depth is cut a little before the budget, so that the answer, set up and handed
    // over, still comes within it.
    const int64_t margin = std::min<int64_t>(50, limits.timeMs / 10);
    // A limit of 1000 ms keeps 50 ms back and ends at 950; one of 300 ms keeps back 30 and ends at
    // 270.
    s.hardDeadline = s.startTime + std::chrono::milliseconds(limits.timeMs - margin);
    s.lastPv.clear();
    // Marks the entries of earlier searches as old, so that Store may overwrite them whatever
    // their depth.
    ++s.age;
    for (auto& side : s.historyScore) {
        for (auto& code : side) {
            for (int& h : code) {
                // Old scores still guide the first depths but are soon outweighed by new ones.
                h /= 4;
            }
        }
    }
    // Killers belong to a ply, and the same ply now stands for other positions.
    std::memset(s.killers, 0, sizeof s.killers);
    Board& b = s.board;
    const int us = b.side;
    s.path[0] = b.key;
    // The opposing king can be taken now: the game is won with no search.
    if (b.king[1 - us] != 0 && b.Attacked(b.king[1 - us], us)) {
        // Only result, score and depth are set on this path and on the one for an empty root list;
        // no best move is given.
        out.result = SideToMoveWins;
        out.score = kMate;
        out.depthCompleted = 1;
        return out;
    }
    Move* rootMoves = &s.moveStack[0];
    const int generated = s.Gen().Generate(b, rootMoves, false);
    std::vector<Move> root;
    for (int i = 0; i < generated; ++i) {
        const Move mv = rootMoves[i];
        if (std::find(s.excluded.begin(), s.excluded.end(), mv) != s.excluded.end()) {
            continue;
        }
        b.Make(mv);
        bool keep = !b.InCheck(us);
        if (keep && !s.pawnDropMateAllowed && IsDrop(mv) && PC::OwnCode(CodeOfMove(mv)) == SFU &&
            b.InCheck(b.side)) {
            // Asked while the pawn is still on the board: a pawn drop that gives check is removed
            // if the opponent has no answer. The replies are written behind the root moves, which
            // are still being read.
            keep = s.HasLegalMove(generated);
        }
        b.Unmake(mv);
        if (keep) {
            root.push_back(mv);
        }
    }
    if (root.empty()) {
        out.result = SideToMoveLoses;
        out.score = -kMate;
        out.depthCompleted = 1;
        return out;
    }
    // Root order: the previous best first, then the rest by their ordering score.
    Move ttMove = kNoMove;
    // An earlier search may have left a best move for this position, even when it was not the root
    // then.
    if (TtEntry* e = s.Probe(b.key)) {
        ttMove = e->move;
    }
    std::vector<int> rootScore(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        rootScore[i] = s.OrderScore(root[i], ttMove, 0);
    }
    std::vector<size_t> order(root.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t c) { return rootScore[a] > rootScore[c]; });
    std::vector<Move> sorted;
    for (size_t i : order) {
        sorted.push_back(root[i]);
    }
    root = sorted;

    const size_t stackTop = kMaxMoves;
    Move best = root[0];
    int bestScore = 0;
    // The depth stays 8 below the ply limit of the arrays, at 120, even if the caller asks for
    // more.
    const int maxDepth = limits.maxDepth > 0 ? std::min(limits.maxDepth, kMaxPly - 8) : kMaxPly - 8;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        s.rootDepth = depth;
        int alpha = -kInfinite;
        const int beta = kInfinite;
        Move iterationBest = kNoMove;
        int iterationScore = -kInfinite;
        std::vector<Te> iterationPv;
        std::vector<std::pair<int, Move>> scored;
        for (size_t i = 0; i < root.size(); ++i) {
            const Move mv = root[i];
            b.Make(mv);
            s.path[1] = b.key;
            const bool givesCheck = b.InCheck(b.side);
            // The root has its own loop, so the extension for checks is repeated here.
            const int newDepth = depth - 1 + (givesCheck ? 1 : 0);
            ++s.nodes;
            int score = 0;
            if (i == 0) {
                score = -s.AlphaBeta(-beta, -alpha, newDepth, 1, true, stackTop);
            } else {
                score = -s.AlphaBeta(-alpha - 1, -alpha, newDepth, 1, true, stackTop);
                // At the root beta is infinite, so beating alpha is reason enough for the full
                // window. After a stop the score means nothing and is not followed up.
                if (score > alpha && !s.stopped) {
                    score = -s.AlphaBeta(-beta, -alpha, newDepth, 1, true, stackTop);
                }
            }
            b.Unmake(mv);
            if (s.stopped) {
                break;
            }
            // Moves that did not beat alpha carry only an upper limit as their score, which is
            // good enough for ordering.
            scored.emplace_back(score, mv);
            if (score > iterationScore) {
                iterationScore = score;
                iterationBest = mv;
                if (score > alpha) {
                    alpha = score;
                }
                iterationPv.assign(1, ToTe(mv));
                for (int k = 0; k < s.pvLength[1]; ++k) {
                    iterationPv.push_back(ToTe(s.pv[1][k]));
                }
            }
            if (i + 1 == root.size() || s.stopped) {
                break;
            }
        }
        const bool cut = s.stopped;
        if (cut) {
            // A move of the cut depth that beat the first one with a whole search counts.
            if (iterationBest != kNoMove && iterationBest != root[0] &&
                iterationScore > bestScore) {
                // bestScore is still that of the last finished depth, and so are the score and
                // depth in the outcome; only the move and its line change.
                best = iterationBest;
                s.lastPv = iterationPv;
            }
            out.stopped = true;
            break;
        }
        best = iterationBest;
        bestScore = iterationScore;
        s.lastPv = iterationPv;
        out.depthCompleted = depth;
        out.score = bestScore;
        // AlphaBeta does not handle the root, so its result is stored here; a later Run on the
        // same position then starts with this move.
        s.Store(b.key, depth, bestScore, kExact, best, 0);
        // The next depth starts with this one's order: best first, then by score.
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& c) { return a.first > c.first; });
        std::vector<Move> next;
        for (const auto& [sc, mv] : scored) {
            (void)sc;
            next.push_back(mv);
        }
        for (const Move mv : root) {
            if (std::find(next.begin(), next.end(), mv) == next.end()) {
                next.push_back(mv);
            }
        }
        root = next;
        const double elapsedMs =
            std::chrono::duration<double, std::milli>(Clock::now() - s.startTime).count();
        if (listener != nullptr) {
            SearchIteration it;
            it.depth = depth;
            it.score = bestScore;
            it.nodes = s.nodes;
            it.timeMs = elapsedMs;
            it.best = ToTe(best);
            it.pv = s.lastPv;
            // Called on the searching thread, so the time spent in the callback comes out of the
            // search's budget.
            listener->OnIteration(it);
        }
        if (root.size() == 1 && depth >= 2) {
            break; // the only move
        }
        if (bestScore >= kMateBound && depth >= kMate - bestScore) {
            // kMate - bestScore is the number of plies to the mate. With a mate in 5 plies the
            // search ends once depth 5 is finished, as no shorter one is left to find.
            break; // a forced win found in full
        }
        if (limits.timeMs > 0 && elapsedMs > static_cast<double>(limits.timeMs) * 0.45) {
            // With 1000 ms no new depth is begun after 450 ms.
            break; // the next depth would not finish in time
        }
    }
    out.nodes = s.nodes;
    // Also true after a stop: depth 1 cannot be cut short, so `best` has come from at least one
    // finished depth.
    out.found = true;
    out.best = ToTe(best);
    return out;
}

} // namespace ShogiEngine
