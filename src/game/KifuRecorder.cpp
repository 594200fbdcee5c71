/*
 * Keeps what is needed to write a finished game as a text file. OnGameStarted settles the start
 * time, OnGameOver copies the game into m_game and works out how it ended, and WriteRecord formats
 * that copy and writes it. m_pending links the last two: it is set only for a game with a winner
 * and is used up by one write, so the calls must come in this order.
 */
#include "game/KifuRecorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/CShogiEngine.h"
#include "platform/base/Log.h"
#include "platform/services/KeyValueStore.h"
#include "rules/Shogi.h"

namespace PirotanShogi {

namespace {

constexpr const char* kTag = "KifuRecorder";

std::string FormatTime(const std::tm& t) {
    char text[64];
    // std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 print as
    // 2024/01. ParseTime reads this same form back.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

bool ParseTime(const std::string& text, std::tm& t) {
    std::tm parsed{};
    // An empty or partial text yields fewer than six fields and is refused. The ranges are checked
    // on the printed values, before the shift back to std::tm's counting, and `t` is changed only
    // on success.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &parsed.tm_year, &parsed.tm_mon,
                    &parsed.tm_mday, &parsed.tm_hour, &parsed.tm_min, &parsed.tm_sec) != 6 ||
        parsed.tm_year < 1900 || parsed.tm_mon < 1 || parsed.tm_mon > 12 || parsed.tm_mday < 1 ||
        parsed.tm_mday > 31 || parsed.tm_hour < 0 || parsed.tm_hour > 23 || parsed.tm_min < 0 ||
        parsed.tm_min > 59 || parsed.tm_sec < 0 || parsed.tm_sec > 60) {
        return false;
    }
    parsed.tm_year -= 1900;
    parsed.tm_mon -= 1;
    t = parsed;
    return true;
}

std::tm Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Where the loser's king stands on the board model; (-1, -1) when it is gone.
Point KingOf(const Shogi& shogi, bool sente) {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Koma koma = shogi.GetKoma(Point(x, y));
            if (koma.type == Ou && koma.isSente == sente) {
                return Point(x, y);
            }
        }
    }
    return Point::None();
}

// A move of the side to move that takes the king on `king`, as move text; "" when none.
std::string KingCapture(const Shogi& shogi, const Point& king) {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Point from(x, y);
            const Koma koma = shogi.GetKoma(from);
            if (koma.type != None && koma.type != Wall && koma.isSente == shogi.IsSenteTurn() &&
                shogi.CanMove(from, king)) {
                // Origin and destination squares are simply joined; no promotion mark is added.
                return from.ToUSIPositionString() + king.ToUSIPositionString();
            }
        }
    }
    return std::string();
}

} // namespace

std::string KifuRecorder::RecordFolder() {
    const std::filesystem::path store(Platform::KeyValueStore::getInstance()->getFilePath());
    // The folder lies beside the store's own file: for "/data/store" it is "/data/kifu".
    return (store.parent_path() / "kifu").string();
}

void KifuRecorder::OnGameStarted(bool resume) {
    m_pending = false;
    m_hints = 0;
    Platform::KeyValueStore* store = Platform::KeyValueStore::getInstance();
    // A resumed game keeps its first start time, and with it the file name made from that time.
    // When the stored time is absent or unreadable, the present time is taken and stored as for a
    // new game.
    if (resume && ParseTime(store->getStringForKey(StartTimeKey, ""), m_start)) {
        return;
    }
    m_start = Now();
    store->setStringForKey(StartTimeKey, FormatTime(m_start));
    store->flush();
}

void KifuRecorder::OnGameOver(const Shogi& shogi) {
    m_pending = false;
    // Without a winner m_pending stays false, so WriteRecord writes nothing.
    if (shogi.result != Shogi::RESULT_1P_WIN && shogi.result != Shogi::RESULT_2P_WIN) {
        return;
    }
    const GameSetup& setup = shogi.Setup();
    const ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    m_game = KifGame();
    m_game.boardType = setup.boardType;
    m_game.handicap = setup.handicap;
    m_game.firstSide = engine.firstSide;
    m_game.mode = setup.mode;
    m_game.level = setup.level;
    m_game.start = m_start;
    m_game.moves = engine.moveHistory;
    m_game.winner = shogi.result == Shogi::RESULT_1P_WIN ? 0 : 1;
    m_game.hints = m_hints;

    // The loser's king: gone when the winner's capture was played out (the CPU plays its
    // capture too when one stands on the board). Otherwise a capture still standing ends the
    // record, or the CPU saw a capture that cannot be kept from it and declared its win.
    const Point king = KingOf(shogi, m_game.winner == 1);
    const bool winnerToMove = shogi.IsSenteTurn() == (m_game.winner == 0);
    if (king.IsNone()) {
        m_game.ending = KifEnding::KingTaken;
    } else if (engine.result == ShogiEngine::SideToMoveWins && winnerToMove) {
        const std::string capture = KingCapture(shogi, king);
        m_game.ending = capture.empty() ? KifEnding::Declared : KifEnding::KingTaken;
        if (!capture.empty()) {
            // Added to the copy only; the engine's own move history stays as played.
            m_game.moves.push_back(capture);
        }
    } else {
        m_game.ending = KifEnding::Resigned;
    }
    m_pending = true;
}

bool KifuRecorder::WriteRecord() {
    if (!m_pending) {
        return false;
    }
    // Cleared before writing, so a failed write is not tried again and a second call returns
    // false.
    m_pending = false;
    std::string problem;
    const std::string text = FormatKif(m_game, &problem);
    // A problem does not stop the write: the text that could be formatted is still saved.
    if (!problem.empty()) {
        Platform::log(kTag, "the record is cut short: " + problem);
    }
    namespace fs = std::filesystem;
    const fs::path folder = RecordFolder();
    const fs::path file = folder / KifFileName(m_game.start);
    // The text goes to a ".part" file that is renamed when complete, so a write that breaks off
    // leaves no partial file under the final name.
    const fs::path part = file.string() + ".part";
    std::error_code ec;
    // The error is not examined here; if the folder is missing, the stream below fails to open and
    // `written` stays false.
    fs::create_directories(folder, ec);
    bool written = false;
    {
        // The inner block closes the stream before the file is renamed or removed. The flush
        // inside it brings out write errors while they can still be tested.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        written = static_cast<bool>(out.flush());
    }
    if (written) {
        fs::rename(part, file, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(part, ec);
        Platform::log(kTag, "cannot write the game record " + file.string() +
                                "; the game goes on without it");
        return false;
    }
    Platform::log(kTag, "the game record is in " + file.string());
    return true;
}

} // namespace PirotanShogi
