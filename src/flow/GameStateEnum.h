#pragma once

#include <cstdint>

// The states of a game, numbered as the flow knows them. 0 means no state has been entered
// yet and is never registered. Global and unscoped, so callers inside PirotanShogi write
// GameStateEnum::MoveKoma where a class or method of the same name is in scope.
enum GameStateEnum : int32_t {
    Init = 1,
    StartGame = 2,
    InGame = 3,
    Decide = 4,
    MoveKoma = 5,
    AITurn = 6,
    GameOver = 7,
    Finalize = 8,
    TitleBack = 9,
    Menu = 10,
    KifuPlayer = 11,
};

constexpr GameStateEnum kNoGameState = static_cast<GameStateEnum>(0);
