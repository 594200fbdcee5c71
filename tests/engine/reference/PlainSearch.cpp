/*
 * Searches the shared board by generating moves, playing each on Kyokumen::GetInstance(),
 * recursing for the other side and taking the move back. Codes 1 to 15 belong to side 0 and 16 to
 * 30 to side 1, 0 is an empty cell, and a promoted code is the plain one plus 8. Moves are
 * pseudo-legal: one that leaves the king hanging is generated and then refuted a ply deeper, when
 * Check finds the capture. CommandGo runs AlphaBeta at growing depths and turns the last score
 * into a result. Move and TakeBack must pair exactly, as the board has no other undo.
 */
#include "reference/PlainSearch.h"

#include <cstdio>
#include <ctime>

#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"

namespace ShogiEngine {
namespace Plain {

namespace {

constexpr int kListSize = MoveGenerator::kMaxMoves;

// Cells are row * 10 + column, so -10 is one row towards side 0's far edge and 1 is one column on.
// The first eight entries are the neighbours and the last four the knight jumps.
const int kDirOffset[12] = {11, 10, 9, -1, -11, -10, -9, 1, -21, -19, 21, 19};

// can[dir][code]: the piece with `code` steps in direction `dir`.
struct StepTable {
    int can[12][31] = {};
    StepTable() {
        // Directions are given as offsets and looked up in kDirOffset, so the order of that array
        // can change without touching the lists below. An offset missing from it would be ignored
        // silently.
        auto set = [this](std::initializer_list<int> codes, std::initializer_list<int> offsets) {
            for (int code : codes) {
                for (int off : offsets) {
                    for (int d = 0; d < 12; ++d) {
                        if (kDirOffset[d] == off) {
                            can[d][code] = 1;
                        }
                    }
                }
            }
        };
        set({1}, {-10});
        set({3}, {-21, -19});
        set({4}, {11, 9, -11, -10, -9});
        set({5, 9, 10, 11, 12}, {10, -1, -11, -10, -9, 1});
        set({8, 23}, {11, 10, 9, -1, -11, -10, -9, 1});
        set({14, 29}, {10, -1, -10, 1});
        set({15, 30}, {11, 9, -11, -9});
        set({16}, {10});
        set({18}, {21, 19});
        set({19}, {11, 10, 9, -11, -9});
        set({20, 24, 25, 26, 27}, {11, 10, 9, -1, -10, 1});
    }
};

// Sliding codes 2, 6, 7, 17, 21 and 22 have no entry here. Codes 14, 15, 29 and 30 have just their
// one-cell moves, because GenerateMove adds their slides separately.
const StepTable kSteps;

// Values of side 1 are those of side 0 negated, 15 places further on: index 6 is 569 and index 21
// is -569. Adding up the board thus gives material as side 0 sees it.
const int kValue[31] = {0,    87,     232,  257,  369,  444,  569,  642,  15000, 534,  489,
                        510,  495,    0,    827,  945,  -87,  -232, -257, -369,  -444, -569,
                        -642, -15000, -534, -489, -510, -495, 0,    -827, -945};

uint64_t g_nodes = 0;

bool IsOwn(int side, int code) {
    return side == 0 ? (code >= 1 && code <= 15) : (code >= 16 && code <= 30);
}

// An own piece and a wall are both refused: a wall code lies in neither range and is not 0.
bool CanEnter(int side, int code) {
    if (code == 0)
        return true;
    return side == 0 ? (code >= 16 && code <= 30) : (code >= 1 && code <= 15);
}

// Rows 1 to 3 for side 0 and 7 to 9 for side 1. Callers pass the destination, so the cell a piece
// leaves has no say in promotion.
bool InZone(int side, int to) {
    return side == 0 ? to < 40 : to > 69;
}

// A full list drops further moves silently, which keeps the write inside the caller's array.
void Add(int& count, Te* moves, int from, int to, int koma, int capture, int nari) {
    if (count >= kListSize)
        return;
    Te& te = moves[count];
    te.from = from;
    te.to = to;
    te.koma = koma;
    te.capture = capture;
    te.utu = 0;
    te.nari = nari;
    ++count;
}

int CellCode(int cell) {
    if (cell < 0 || cell > 110)
        return -1; // outside the array reads as a wall
    return Kyokumen::GetInstance().board[cell];
}

// Maps a captured enemy code to the kind held in hand, undoing its promotion: side 0 taking 29
// gets 29 - 23 = 6. Kings (8 and 23) give 0, which Move and TakeBack read as no change to the
// hand.
int HandKind(int side, int capture) {
    if (side == 0) {
        if (capture >= 16 && capture <= 22)
            return capture - 15;
        if (capture >= 24 && capture <= 30)
            return capture - 23;
    } else {
        if (capture >= 1 && capture <= 7)
            return capture;
        if (capture >= 9 && capture <= 15)
            return capture - 8;
    }
    return 0;
}

} // namespace

// Appends at count without clearing it, so a caller can put drops and board moves in one list. The
// order of generation matters, because AlphaBeta picks the earliest of the moves whose keys are
// equal.
void GenerateMove(int side, int& count, Te* moves) {
    for (int from = 0; from <= 110; ++from) {
        const int koma = CellCode(from);
        if (!IsOwn(side, koma))
            continue;
        // Slides.
        int slideDirs[4] = {0, 0, 0, 0};
        int slideCount = 0;
        if (koma == 6 || koma == 14 || koma == 21 || koma == 29) {
            const int d[4] = {11, 9, -11, -9};
            for (int i = 0; i < 4; ++i)
                slideDirs[slideCount++] = d[i];
        } else if (koma == 7 || koma == 15 || koma == 22 || koma == 30) {
            const int d[4] = {10, -1, -10, 1};
            for (int i = 0; i < 4; ++i)
                slideDirs[slideCount++] = d[i];
        } else if (koma == 2) {
            slideDirs[slideCount++] = -10;
        } else if (koma == 17) {
            slideDirs[slideCount++] = 10;
        }
        for (int s = 0; s < slideCount; ++s) {
            int to = from;
            for (int step = 0; step < 9; ++step) {
                to += slideDirs[s];
                const int target = CellCode(to);
                if (!CanEnter(side, target))
                    break;
                const bool lance = koma == 2 || koma == 17;
                // An unpromoted lance on the last row could not move again, so there just the
                // promoting record is made: a lance of side 0 reaching 15 must promote.
                const bool lanceMust = lance && (side == 0 ? to < 20 : to > 89);
                if (!lanceMust) {
                    Add(count, moves, from, to, koma, target, 0);
                }
                const bool unpromoted = lance || koma == 6 || koma == 7 || koma == 21 || koma == 22;
                if (unpromoted && InZone(side, to)) {
                    Add(count, moves, from, to, koma, target, 1);
                }
                // A capture is recorded first and then ends the slide, since nothing can pass
                // through the captured piece.
                if (target != 0)
                    break;
            }
        }
        // Steps.
        for (int d = 0; d < 12; ++d) {
            if (!kSteps.can[d][koma])
                continue;
            const int to = from + kDirOffset[d];
            const int target = CellCode(to);
            if (!CanEnter(side, target))
                continue;
            const bool zone = InZone(side, to);
            // A pawn of side 0 going to 35 gives two records, promoting first; going to 15 gives
            // the promoting one alone.
            if (koma == 1 || koma == 2 || koma == 16 || koma == 17) {
                if (zone)
                    Add(count, moves, from, to, koma, target, 1);
                if (!(side == 0 ? to < 20 : to > 89))
                    Add(count, moves, from, to, koma, target, 0);
            } else if (koma == 3 || koma == 18) {
                // A knight needs two free rows ahead of it, so the unpromoted record is left out
                // on the last two rows: below cell 30 for side 0, above 79 for side 1.
                if (zone)
                    Add(count, moves, from, to, koma, target, 1);
                if (!(side == 0 ? to < 30 : to > 79))
                    Add(count, moves, from, to, koma, target, 0);
            } else {
                Add(count, moves, from, to, koma, target, 0);
                const bool promotable = koma == 4 || koma == 19;
                if (zone && promotable)
                    Add(count, moves, from, to, koma, target, 1);
            }
        }
    }
}

// Appends drops with the plain kind 1 to 7 in koma, whichever side drops; Move adds the side's
// offset. Walls are skipped because their code is not 0.
void GenerateUtu(int side, int& count, Te* moves) {
    Kyokumen& k = Kyokumen::GetInstance();
    auto drop = [&](int kind, int to) {
        if (count >= kListSize)
            return;
        Te& te = moves[count++];
        te.from = 0;
        te.to = to;
        te.koma = kind;
        te.capture = 0;
        te.utu = 1;
        te.nari = 0;
    };
    for (int kind = 1; kind <= 7; ++kind) {
        if (k.haveKoma[side][kind] <= 0)
            continue;
        if (kind == 1) {
            // A column already holding an unpromoted pawn of this side gets no pawn drop. A
            // promoted pawn has another code and does not block. The row range leaves out the last
            // row, where a pawn could not move on.
            const int pawn = side == 0 ? 1 : 16;
            const int rowFrom = side == 0 ? 2 : 1;
            const int rowTo = side == 0 ? 9 : 8;
            for (int col = 1; col <= 9; ++col) {
                bool hasPawn = false;
                for (int row = rowFrom; row <= rowTo; ++row) {
                    if (k.board[row * 10 + col] == pawn)
                        hasPawn = true;
                }
                if (hasPawn)
                    continue;
                for (int row = rowFrom; row <= rowTo; ++row) {
                    if (k.board[row * 10 + col] == 0)
                        drop(kind, row * 10 + col);
                }
            }
        } else {
            int first = 0;
            int last = 110;
            // Lances skip the last row and knights the last two, for lack of a further move from
            // there. Other kinds may land on any empty cell.
            if (kind == 2) {
                if (side == 0)
                    first = 20;
                else
                    last = 89;
            } else if (kind == 3) {
                if (side == 0)
                    first = 30;
                else
                    last = 79;
            }
            for (int cell = first; cell <= last; ++cell) {
                if (k.board[cell] == 0)
                    drop(kind, cell);
            }
        }
    }
}

// Plays a record without testing it, so it must come from the current position. A drop turns a
// kind into a board code: kind 6 dropped by side 1 becomes 21.
void Move(int side, const Te& te) {
    Kyokumen& k = Kyokumen::GetInstance();
    if (te.utu == 1) {
        k.board[te.to] = te.koma + (side == 1 ? 15 : 0);
        k.haveKoma[side][te.koma] -= 1;
        return;
    }
    if (te.capture != 0) {
        const int kind = HandKind(side, te.capture);
        if (kind != 0)
            k.haveKoma[side][kind] += 1;
    }
    k.board[te.from] = 0;
    k.board[te.to] = te.koma + (te.nari == 1 ? 8 : 0);
}

// Undoes Move for the same side and record. Because koma holds the code before promotion, putting
// it back on from also undoes the promotion. Nested moves must be taken back in reverse order.
void TakeBack(int side, const Te& te) {
    Kyokumen& k = Kyokumen::GetInstance();
    if (te.utu == 1) {
        k.board[te.to] = 0;
        k.haveKoma[side][te.koma] += 1;
        return;
    }
    k.board[te.to] = te.capture;
    k.board[te.from] = te.koma;
    if (te.capture != 0) {
        const int kind = HandKind(side, te.capture);
        if (kind != 0)
            k.haveKoma[side][kind] -= 1;
    }
}

// Returns 2 when `side` itself can take the enemy king, so to learn whether a side stands in
// check, pass its opponent. Own kings cannot match, since CanEnter refuses own pieces.
int Check(int side) {
    Te moves[kListSize];
    int count = 0;
    GenerateMove(side, count, moves);
    for (int i = 0; i < count; ++i) {
        if (moves[i].capture == 8 || moves[i].capture == 23)
            return 2;
    }
    return 0;
}

int Eval(int side) {
    Kyokumen& k = Kyokumen::GetInstance();
    int sum = 0;
    for (int i = 11; i <= 109; ++i) {
        // Walls may have codes below 0, which would index in front of the table.
        if (k.board[i] > 0)
            sum += kValue[k.board[i]];
    }
    for (int kind = 1; kind <= 7; ++kind) {
        if (k.haveKoma[0][kind] > 0)
            sum += k.haveKoma[0][kind] * kValue[kind];
        if (k.haveKoma[1][kind] > 0)
            sum += k.haveKoma[1][kind] * -kValue[kind];
    }
    k.evalCount += 1;
    return side == 0 ? sum : -sum;
}

// Negamax with a result from the view of `side`. best is written when a move beats the running
// result, so it keeps its old content if the king can be taken at once, if there are no moves, or
// if every move loses.
int AlphaBeta(int side, int ply, int maxPly, int alpha, int beta, Te& best) {
    ++g_nodes;
    const int kWin = 99999999;
    const int kLoss = -99999999;
    // Being able to take the king means the previous move was illegal or a mate was ignored.
    // Testing before the depth limit lets even leaf positions show this, and the parent sees the
    // negated score as a loss.
    if (Check(side) == 2)
        return kWin;
    if (ply >= maxPly)
        return Eval(side);
    Te moves[kListSize];
    int keys[kListSize];
    int count = 0;
    GenerateUtu(side, count, moves);
    GenerateMove(side, count, moves);
    if (count == 0)
        return kLoss;
    for (int i = 0; i < count; ++i) {
        // The most highly coded victim comes first, then the lowest mover: 1 takes 22 gives 5631,
        // 1 takes 21 gives 5375. The smallest capture key is 256 - 30 = 226, so captures go before
        // quiet moves and drops, whose keys are negative.
        keys[i] = moves[i].capture * 256 - moves[i].koma;
    }
    for (int i = 0; i < count - 1; ++i) {
        int at = i;
        for (int j = i + 1; j < count; ++j) {
            if (keys[j] > keys[at])
                at = j;
        }
        const int key = keys[i];
        keys[i] = keys[at];
        keys[at] = key;
        const Te te = moves[i];
        moves[i] = moves[at];
        moves[at] = te;
    }
    int result = kLoss;
    for (int i = 0; i < count; ++i) {
        Te scratch;
        Move(side, moves[i]);
        // The window is swapped and negated for the opponent. Its bound uses the better of alpha
        // and the result so far, so later moves are searched against the best one found.
        const int v = -AlphaBeta(1 - side, ply + 1, maxPly, -beta,
                                 -(alpha > result ? alpha : result), scratch);
        TakeBack(side, moves[i]);
        if (v > result) {
            result = v;
            best = moves[i];
        }
        if (result >= beta)
            break;
    }
    return result;
}

// Counts move sequences of the given length without calling Check, so lines that expose or take a
// king are counted too. Depth 0 counts the position itself as 1.
uint64_t Perft(int side, int depth) {
    if (depth == 0)
        return 1;
    Te moves[kListSize];
    int count = 0;
    GenerateUtu(side, count, moves);
    GenerateMove(side, count, moves);
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        Move(side, moves[i]);
        total += Perft(1 - side, depth - 1);
        TakeBack(side, moves[i]);
    }
    return total;
}

uint64_t NodeCount() {
    return g_nodes;
}
void ResetNodeCount() {
    g_nodes = 0;
}

GoResult CommandGo(int side, int maxDepth, const Te& previousBest) {
    GoResult out;
    out.bestTe = previousBest;
    if (maxDepth <= 0)
        return out;
    const int alpha = -99999998;
    const int beta = 99999998;
    Te best;
    int score = 0;
    const std::clock_t start = std::clock();
    ResetNodeCount();
    Kyokumen& k = Kyokumen::GetInstance();
    int evals = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        // Reset for every depth, so the reported evalCount is that of the last depth searched,
        // while the node count adds up all depths.
        k.evalCount = 0;
        score = AlphaBeta(side, 0, depth, alpha, beta, best);
        evals = k.evalCount;
        // Time is looked at between depths, so a running depth is finished and its score is used.
        // std::clock measures processor time, not wall time.
        if (static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC > 180.0) {
            std::printf("time over\n");
            break;
        }
    }
    out.score = score;
    out.nodes = NodeCount();
    out.evalCount = evals;
    // Either extreme score leaves found false and bestTe at previousBest, because best may not
    // have been written at this depth.
    if (score == 99999999) {
        out.result = SideToMoveWins;
    } else if (score == -99999999) {
        out.result = SideToMoveLoses;
    } else {
        out.found = true;
        out.bestTe = best;
    }
    return out;
}

} // namespace Plain
} // namespace ShogiEngine
