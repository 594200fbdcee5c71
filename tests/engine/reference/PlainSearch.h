#pragma once

#include <cstdint>

#include "engine/CShogiEngine.h"
#include "engine/Te.h"

namespace ShogiEngine {
namespace Plain {

// A deliberately plain search: every step exactly as the engine's rules describe it, with
// nothing clever (a full move generation for the king-capture test, the material summed at
// every leaf, a complete selection sort before the first move is tried). It is the yardstick
// the fast search in src/engine is tested and measured against. Works on
// Kyokumen::GetInstance(); lists hold MoveGenerator::kMaxMoves records.
void GenerateMove(int side, int& count, Te* moves);
void GenerateUtu(int side, int& count, Te* moves);
void Move(int side, const Te& te);
void TakeBack(int side, const Te& te);
int Check(int side);
int Eval(int side);
int AlphaBeta(int side, int ply, int maxPly, int alpha, int beta, Te& best);
uint64_t Perft(int side, int depth);

uint64_t NodeCount();
void ResetNodeCount();

// What CShogiEngine::CommandGo gives for the current position, searched plainly.
struct GoResult {
    bool found = false;
    Te bestTe;
    int score = 0;
    SearchResult result = NoResult;
    uint64_t nodes = 0;
    int evalCount = 0;
};

// The iterative deepening of CommandGo: depths 1..maxDepth for `side`, one move record shared
// by all iterations, starting from `previousBest` (the facade's bestTe before the search).
GoResult CommandGo(int side, int maxDepth, const Te& previousBest);

} // namespace Plain
} // namespace ShogiEngine
