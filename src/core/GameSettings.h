#pragma once

#include <cstdint>
#include <string>

// The board sizes. The board model is always 9 x 9; each type plays on a rectangle in its
// top-right corner and every other square is a wall. Shared with the search engine, which
// loads one start table per value.
enum BoardType : int32_t {
    BOARD_4 = 0,  // 4 x 4: columns 5..8, rows 5..8
    BOARD_5 = 1,  // 5 x 5: columns 4..8, rows 4..8
    BOARD_56 = 2, // 5 columns x 6 rows: columns 4..8, rows 3..8
    BOARD_9 = 3,  // 9 x 9
};

constexpr int kBoardTypeCount = 4;

constexpr bool IsValidBoardType(int value) {
    return value >= BOARD_4 && value <= BOARD_9;
}

namespace PirotanShogi {

// The choices the player made last, one process-wide object that outlives the scenes. Written
// by the mode selection, the direct start and the resume of a stored game; read where a game
// starts into its GameSetup, which the game is played with. The members are public; the
// writers keep them in range.
class GameSettings {
public:
    enum GameMode : int32_t {
        VS_CPU = 0,     // 1P (bottom) against the CPU (top)
        VS_2PLAYER = 1, // two players on one device
    };

    enum Turn : int32_t {
        SENTE = 0, // 1P moves first
        GOTE = 1,  // 1P moves second
    };

    // 1..9: handicaps given by the side named sente; 10..18 the same given by gote.
    enum Handicap : int32_t {
        HIRATE = 0,
        SENTE_KYO,
        SENTE_KAKU,
        SENTE_HISYA,
        SENTE_HIKYO,
        SENTE_2,
        SENTE_4,
        SENTE_6,
        SENTE_8,
        SENTE_10,
        GOTE_KYO,
        GOTE_KAKU,
        GOTE_HISYA,
        GOTE_HIKYO,
        GOTE_2,
        GOTE_4,
        GOTE_6,
        GOTE_8,
        GOTE_10,
    };

    // Level 0 is the first CPU, which does not search; 1..EXACT_LEVEL_MAX search that many
    // plies; the levels above, up to LEVEL_MAX, play a stronger search for a time.
    static constexpr int LEVEL_MIN = 0;
    static constexpr int EXACT_LEVEL_MAX = 5;
    static constexpr int LEVEL_MAX = 8;
    static constexpr int HANDICAP_COUNT = 19;

    static GameSettings& GetInstance();

    // Resets mode, level, handicap and turn; the board type survives, so the last chosen
    // board is still selected when the player comes back to the mode selection.
    void Initialize();

    // Whether the top side makes the first move: against the CPU moving first, and in a
    // two-player handicap game, whose giver (the top player) moves first. The turn setting
    // means nothing in an even two-player game.
    static bool TopMovesFirst(int mode, int turn, int handicap) {
        return turn == GOTE && (mode == VS_CPU || handicap != HIRATE);
    }
    bool TopMovesFirst() const { return TopMovesFirst(mode, turn, handicap); }

    // The Japanese names; an empty string for a value out of range.
    static std::string HandicapToString(int handicap);
    static std::string TurnToString(int turn);

    GameMode mode = VS_CPU;
    int32_t level = 1;
    Handicap handicap = HIRATE;
    Turn turn = SENTE;
    BoardType boardType = BOARD_4;

    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

private:
    GameSettings() = default;
};

} // namespace PirotanShogi
