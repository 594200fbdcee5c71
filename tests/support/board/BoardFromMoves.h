#pragma once

#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "rules/IKifuView.h"
#include "rules/Shogi.h"

namespace PirotanShogi::Testing {

// A board view stand-in for the game record: counts what it was asked to do.
class CountingKifuView : public IKifuView {
public:
    void redraw() override { ++redraws; }
    void RemoveLastMovePosition() override { ++lastMarkRemovals; }
    int redraws = 0;
    int lastMarkRemovals = 0;
};

// The choices of a game, written into GameSettings by SetBoardFromMoves.
struct GameSetup {
    BoardType boardType = BOARD_9;
    GameSettings::GameMode mode = GameSettings::VS_2PLAYER;
    GameSettings::Turn turn = GameSettings::SENTE;
    int handicap = GameSettings::HIRATE;
    int level = 1;
};

GameSetup MakeSetup(BoardType type, GameSettings::GameMode mode, GameSettings::Turn turn,
                    int level = 2, int handicap = GameSettings::HIRATE);

// Writes `setup` into the settings.
void ApplySetup(const GameSetup& setup);

// A real position: a new game of `setup` set up the way the game scene does it (settings,
// engine, board model, game record), then `moves` recorded and the board refilled from the
// engine, with the ply counter advanced by one per move. Fails, with the reason, when the
// engine cannot replay the moves.
[[nodiscard]] bool SetBoardFromMoves(Shogi& shogi, const GameSetup& setup,
                                     const std::vector<std::string>& moves,
                                     std::string* error = nullptr);

} // namespace PirotanShogi::Testing
