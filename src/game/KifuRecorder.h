#pragma once

#include <ctime>
#include <string>

#include "kifu/KifFormat.h"

namespace PirotanShogi {

class Shogi;

// Keeps every finished game as a KIF record in the game's data folder:
// "kifu/YYYYMMDD-HHMMSS.kifu", named after the local time the game started. The game scene
// tells it when a game starts and when it ends; the file is written as the game ends, before
// the stored game is deleted, and a failure to write is logged once and changes nothing else.
class KifuRecorder {
public:
    static constexpr const char* StartTimeKey = "kifu_start_time";

    // A new game notes (and stores) its start time; a resumed one reads it back.
    void OnGameStarted(bool resume);
    // Reads how the game ended from the board model and the engine, at the moment the game
    // is over: a king taken, a resignation, or the CPU's declared win. Nothing is kept for a
    // game without a result.
    // The hints shown in this game, for the record's header.
    void SetHintsUsed(int hints) { m_hints = hints; }
    void OnGameOver(const Shogi& shogi);
    // Writes the record of the game that ended, once; true when there was one to write and
    // it was written.
    bool WriteRecord();

    // The folder the records go to: "kifu" beside the key-value store's file.
    static std::string RecordFolder();

private:
    std::tm m_start{};
    KifGame m_game;
    bool m_pending = false;
    int m_hints = 0;
};

} // namespace PirotanShogi
