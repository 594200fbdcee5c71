#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/ISuspendStore.h"

namespace Platform {
class KeyValueStore;
}

// Keeps one unfinished game in the key-value store: the five game settings and the first
// CPU's seed, the engine's
// move list and the ply counter. The position itself is never stored; a resumed game is
// rebuilt by replaying the moves.
//
// What is read back is outside input. A stored game whose values are out of range, whose
// record does not parse or could not have been played, or whose ply counter does not match
// the record, is unusable: existsSuspendGame() answers false after one log line, resumeGame()
// changes nothing, and the stored entries stay as they are for inspection.
class SaveDataManager : public PirotanShogi::ISuspendStore {
public:
    // The process-wide manager on the process-wide store.
    static SaveDataManager* getInstance();

    // A manager on a given store (tests). The store must outlive this object.
    explicit SaveDataManager(Platform::KeyValueStore* store);
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // Writes the game's set-up, the engine's move list and `turn`, and flushes them as one
    // commit: the store holds either the previous stored game or this one, never a mixture.
    void suspendGame(const PirotanShogi::GameSetup& setup, int turn) override;

    // Restores the stored game that existsSuspendGame() would offer: its set-up into `setup`
    // and into the game settings (the mode selection shows its choices afterwards), its moves
    // into the engine, set up for that game, and gives back its ply counter. Returns false with
    // one log line, and changes nothing, for anything else: no stored game, a deleted one, an
    // unusable one.
    [[nodiscard]] bool resumeGame(int& turn, PirotanShogi::GameSetup& setup);

    // A stored game exists and is usable. Asking changes nothing: the record is checked on a
    // position of the check's own.
    bool existsSuspendGame();

    // Marks the stored game as gone; the other entries stay.
    void deleteSuspendGame();

    // The stored game as read from the store, before it is judged.
    struct StoredGame {
        int mode = 0;
        int level = 1;
        int handicap = 0;
        int turnSetting = 0;
        int boardType = 0;
        // The first CPU's seed; a game stored without one reads 0.
        uint32_t cpuSeed = 0;
        int turn = 0;
        std::vector<std::string> moves;
    };

    // The largest record a stored game may hold; anything longer is damage.
    static constexpr int kMaxStoredMoves = 2000;
    // The longest move text there is ("8h2b+"); a longer stored text is refused unread.
    static constexpr size_t kMaxMoveTextBytes = 5;

private:
    // Reads and judges the stored game; on failure `why` says what is wrong with it.
    [[nodiscard]] bool ReadUsable(StoredGame& game, std::string& why);

    // Owned elsewhere; null for the process-wide store, which lives to the end.
    Platform::KeyValueStore* m_store;
};
