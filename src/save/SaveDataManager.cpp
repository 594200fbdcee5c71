#include "save/SaveDataManager.h"

#include <cstdio>

#include "core/GameSettings.h"
#include "engine/CShogiEngine.h"
#include "platform/base/Log.h"
#include "rules/RecordCheck.h"
#include "rules/UsiMove.h"
#include "save/StoreAccess.h"

using PirotanShogi::GameSettings;
using PirotanShogi::StoreOf;

namespace {

const char* const kTag = "SaveDataManager";

const char* const kExists = "suspend_data_exists";
const char* const kMode = "game_settings_game_mode";
const char* const kLevel = "game_settings_cpu_level";
const char* const kHandicap = "game_settings_handicap";
const char* const kTurnSetting = "game_settings_turn";
const char* const kBoardType = "game_settings_board_type";
const char* const kCpuSeed = "game_settings_cpu_seed";
const char* const kKifuNum = "kifu_num";
const char* const kTurn = "turn";

std::string KifuKey(int index) {
    char key[80];
    std::snprintf(key, sizeof key, "%s:%d", "kifu", index);
    return key;
}

// Entries of the stored game are read without the store's own log line: a missing entry
// takes `missing`, and one of another type makes the game unusable, said once by the caller.
bool ReadInteger(Platform::KeyValueStore& store, const std::string& key, int missing, int& value,
                 std::string& why) {
    value = missing;
    if (store.findInteger(key, value) == Platform::KeyValueStore::Lookup::WrongType) {
        why = "\"" + key + "\" is not an integer";
        return false;
    }
    return true;
}

// Reads move `index` of the record: a string no longer than any move text (a longer one is
// refused without being read out of the store) that reads as a move text.
bool ReadMove(Platform::KeyValueStore& store, int index, std::string& move, std::string& why) {
    const std::string key = KifuKey(index);
    move.clear();
    switch (store.findString(key, move, SaveDataManager::kMaxMoveTextBytes)) {
    case Platform::KeyValueStore::Lookup::WrongType:
        why = "\"" + key + "\" is not a string";
        return false;
    case Platform::KeyValueStore::Lookup::TooLong:
        why = "move " + std::to_string(index) + " is longer than any move text (more than " +
              std::to_string(SaveDataManager::kMaxMoveTextBytes) + " bytes)";
        return false;
    default:
        break;
    }
    if (!PirotanShogi::ParseUsiMove(move)) {
        why = "move " + std::to_string(index) + " \"" + PirotanShogi::RecordEntryForLog(move) +
              "\" is not a move text";
        return false;
    }
    return true;
}

// The stored game's choices as a game's set-up; the level as stored.
PirotanShogi::GameSetup SetupOf(const SaveDataManager::StoredGame& game) {
    PirotanShogi::GameSetup setup;
    setup.boardType = static_cast<BoardType>(game.boardType);
    setup.mode = static_cast<GameSettings::GameMode>(game.mode);
    setup.turn = static_cast<GameSettings::Turn>(game.turnSetting);
    setup.level = game.level;
    setup.handicap = static_cast<GameSettings::Handicap>(game.handicap);
    setup.cpuSeed = game.cpuSeed;
    return setup;
}

// The game of a stored record as the engine replays it.
ShogiEngine::EngineGame EngineGameOf(const SaveDataManager::StoredGame& game) {
    const PirotanShogi::GameSetup setup = SetupOf(game);
    return {setup.boardType, setup.handicap, setup.FirstSide(), game.moves, std::nullopt};
}

} // namespace

SaveDataManager* SaveDataManager::getInstance() {
    static SaveDataManager instance(nullptr);
    return &instance;
}

SaveDataManager::SaveDataManager(Platform::KeyValueStore* store) : m_store(store) {}

void SaveDataManager::suspendGame(const PirotanShogi::GameSetup& settings, int turn) {
    Platform::KeyValueStore& store = StoreOf(m_store);
    const std::vector<std::string>& moves = ShogiEngine::CShogiEngine::GetInstance().moveHistory;
    store.setIntegerForKey(kExists, 1);
    store.setIntegerForKey(kMode, settings.mode);
    store.setIntegerForKey(kLevel, settings.level);
    store.setIntegerForKey(kHandicap, settings.handicap);
    store.setIntegerForKey(kTurnSetting, settings.turn);
    store.setIntegerForKey(kBoardType, settings.boardType);
    store.setIntegerForKey(kCpuSeed, static_cast<int32_t>(settings.cpuSeed));
    store.setIntegerForKey(kKifuNum, static_cast<int>(moves.size()));
    for (size_t i = 0; i < moves.size(); ++i) {
        store.setStringForKey(KifuKey(static_cast<int>(i)), moves[i]);
    }
    store.setIntegerForKey(kTurn, turn);
    store.flush();
}

bool SaveDataManager::ReadUsable(StoredGame& game, std::string& why) {
    Platform::KeyValueStore& store = StoreOf(m_store);
    // The mark: a game deleted (or never stored) is not there.
    int exists = 0;
    if (!ReadInteger(store, kExists, 0, exists, why)) {
        return false;
    }
    if (exists == 0) {
        why = "there is no stored game (\"suspend_data_exists\" is 0)";
        return false;
    }
    // The settings. A missing mode reads as 2, which is no mode; a missing level as 1, and a
    // missing seed (a game stored before there was one) as 0.
    int seed = 0;
    if (!ReadInteger(store, kMode, 2, game.mode, why) ||
        !ReadInteger(store, kLevel, 1, game.level, why) ||
        !ReadInteger(store, kCpuSeed, 0, seed, why) ||
        !ReadInteger(store, kHandicap, 0, game.handicap, why) ||
        !ReadInteger(store, kTurnSetting, 0, game.turnSetting, why) ||
        !ReadInteger(store, kBoardType, 0, game.boardType, why)) {
        return false;
    }
    game.cpuSeed = static_cast<uint32_t>(seed);
    if (game.mode != GameSettings::VS_CPU && game.mode != GameSettings::VS_2PLAYER) {
        why = "game mode " + std::to_string(game.mode) + " is not 0 or 1";
        return false;
    }
    if (!IsValidBoardType(game.boardType)) {
        why = "board type " + std::to_string(game.boardType) + " is not 0..3";
        return false;
    }
    if (game.handicap < 0 || game.handicap >= GameSettings::HANDICAP_COUNT) {
        why = "handicap " + std::to_string(game.handicap) + " is not 0..18";
        return false;
    }
    if (game.turnSetting != GameSettings::SENTE && game.turnSetting != GameSettings::GOTE) {
        why = "turn setting " + std::to_string(game.turnSetting) + " is not 0 or 1";
        return false;
    }
    // The record.
    int count = 0;
    if (!ReadInteger(store, kKifuNum, 0, count, why)) {
        return false;
    }
    if (count < 0 || count > kMaxStoredMoves) {
        why = "kifu_num " + std::to_string(count) + " is not 0.." + std::to_string(kMaxStoredMoves);
        return false;
    }
    // Each text is judged as it is read; reading stops at the first bad one.
    game.moves.clear();
    game.moves.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string move;
        if (!ReadMove(store, i, move, why)) {
            return false;
        }
        game.moves.push_back(move);
    }
    // The ply counter: one per move after the first side's start.
    const int firstTurn =
        GameSettings::TopMovesFirst(game.mode, game.turnSetting, game.handicap) ? 1 : 0;
    if (!ReadInteger(store, kTurn, 0, game.turn, why)) {
        return false;
    }
    if (game.turn != firstTurn + count) {
        why = "turn " + std::to_string(game.turn) + " does not match " + std::to_string(count) +
              " moves (expected " + std::to_string(firstTurn + count) + ")";
        return false;
    }
    // Every move must be one the game could have recorded, replayed on the stored board
    // and handicap. The level does not change the record: out of range it is brought back.
    std::string fault;
    if (!PirotanShogi::CheckRecord(EngineGameOf(game), &fault)) {
        why = fault;
        return false;
    }
    return true;
}

bool SaveDataManager::existsSuspendGame() {
    int exists = 0;
    if (StoreOf(m_store).findInteger(kExists, exists) !=
            Platform::KeyValueStore::Lookup::WrongType &&
        exists == 0) {
        return false; // the usual answer after a game ended: nothing to say
    }
    StoredGame game;
    std::string why;
    if (!ReadUsable(game, why)) {
        Platform::log(kTag, "stored game is unusable and is left as it is: " + why);
        return false;
    }
    return true;
}

bool SaveDataManager::resumeGame(int& turn, PirotanShogi::GameSetup& setup) {
    StoredGame game;
    std::string why;
    if (!ReadUsable(game, why)) {
        Platform::log(kTag, "the stored game is not resumed: " + why);
        return false;
    }
    if (game.level < GameSettings::LEVEL_MIN || game.level > GameSettings::LEVEL_MAX) {
        const int level = game.level < GameSettings::LEVEL_MIN ? 1 : GameSettings::LEVEL_MAX;
        Platform::logf(kTag, "stored CPU level %d is not %d..%d, playing at %d", game.level,
                       GameSettings::LEVEL_MIN, GameSettings::LEVEL_MAX, level);
        game.level = level;
    }
    setup = SetupOf(game);
    GameSettings& settings = GameSettings::GetInstance();
    settings.mode = setup.mode;
    settings.level = setup.level;
    settings.handicap = setup.handicap;
    settings.turn = setup.turn;
    settings.boardType = setup.boardType;
    (void)ShogiEngine::CShogiEngine::GetInstance().SetUp(EngineGameOf(game), setup.level);
    turn = game.turn;
    return true;
}

void SaveDataManager::deleteSuspendGame() {
    Platform::KeyValueStore& store = StoreOf(m_store);
    store.setIntegerForKey(kExists, 0);
    store.flush();
}
