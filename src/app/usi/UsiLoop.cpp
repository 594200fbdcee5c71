#include "usi/UsiLoop.h"

#include "core/GameSettings.h"
#include "engine/CShogiEngine.h"
#include "engine/StrongSearch.h"
#include "rules/RecordCheck.h"
#include "usi/Clock.h"
#include "usi/GoLimits.h"
#include "usi/UsiText.h"

namespace ShogiUsi {

using ShogiEngine::CShogiEngine;
using ShogiEngine::USI;

namespace {

using PirotanShogi::GameSettings;

constexpr int kMinLevel = GameSettings::LEVEL_MIN;
constexpr int kMaxLevel = GameSettings::LEVEL_MAX;
// The most threads a search splits over.
constexpr int kMaxThreads = 8;
constexpr int kDefaultBenchLevel = 4;

} // namespace

UsiLoop::UsiLoop(std::ostream& out) : m_out(out) {
    Restore();
}

UsiLoop::~UsiLoop() {
    Finish();
}

void UsiLoop::Say(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_outMutex);
    m_out << line << std::endl;
}

ShogiEngine::EngineGame UsiLoop::Game(const std::vector<std::string>& moves) const {
    ShogiEngine::EngineGame game;
    game.boardType = static_cast<BoardType>(m_boardType);
    game.handicap = m_handicap;
    game.firstSide = m_firstSide;
    if (m_sfen) {
        game.boardType = m_sfen->boardType;
        game.handicap = 0;
        game.firstSide = 0;
        game.start = ShogiEngine::StartPosition{m_sfen->position, m_sfen->side};
    }
    game.moves = moves;
    return game;
}

void UsiLoop::Restore() {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    ShogiEngine::EngineGame game = Game(m_moves);
    if (!engine.SetUp(game, m_level)) {
        // The accepted moves always replay; this only guards against a changed set-up.
        m_moves.clear();
        game.moves.clear();
        (void)engine.SetUp(game, m_level);
    }
}

bool UsiLoop::HandleLine(const std::string& line) {
    if (HoldsControlCharacter(line)) {
        Say("info string line refused: it holds a control character");
        return true;
    }
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return true;
    }
    const std::string& command = words[0];
    // Answered at once, also during a search.
    if (command == "quit") {
        Stop(false);
        return false;
    }
    if (command == "isready") {
        Say("readyok");
        return true;
    }
    if (command == "stop") {
        Stop(true);
        return true;
    }
    if (command == "ponderhit") {
        // The ponder turns into a plain search: its answer goes out when it is done (at once
        // if it is done already). Outside a ponder it means nothing.
        bool pondering = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pondering = Searching() && m_hold == Hold::Ponder;
        }
        if (pondering) {
            Release();
            m_watchdog.StartClock(); // from now on the clocks run for this search
        }
        return true;
    }
    if (command == "gameover") {
        // The game is over: a search under way ends at once; the answer an infinite search
        // or a ponder still holds is dropped.
        Stop(false);
        return true;
    }
    if (command == "debug" || command == "register") {
        return true;
    }
    if (command == "usi") {
        Usi();
        return true;
    }
    // The others need the engine.
    Settle();
    if (command == "usinewgame") {
        m_moves.clear();
        m_sfen.reset();
        Restore();
    } else if (command == "setoption") {
        SetOption(words);
    } else if (command == "position") {
        Position(words);
    } else if (command == "go") {
        Go(words);
    } else if (command == "bench") {
        int level = kDefaultBenchLevel;
        if (words.size() > 2 || (words.size() == 2 && !ParseInt(words[1], 1, kMaxLevel, level))) {
            Say("info string usage: bench [level 1.." + std::to_string(kMaxLevel) + "]");
            return true;
        }
        Bench(level);
    } else {
        Say("info string unknown command: " + Shown(command));
    }
    return true;
}

void UsiLoop::Usi() {
    Say("id name PirotanShogi");
    Say("id author PirotanShogi developers");
    Say("option name Level type spin default 5 min " + std::to_string(kMinLevel) + " max " +
        std::to_string(kMaxLevel));
    Say("option name BoardType type spin default 3 min 0 max 3");
    Say("option name Handicap type spin default 0 min 0 max " +
        std::to_string(GameSettings::HANDICAP_COUNT - 1));
    Say("option name FirstSide type spin default 0 min 0 max 1");
    Say("option name Threads type spin default 1 min 1 max " + std::to_string(kMaxThreads));
    Say("usiok");
}

void UsiLoop::SetOption(const std::vector<std::string>& words) {
    // setoption name <id> [value <x>]; the id may hold spaces.
    size_t valueAt = 2;
    while (valueAt < words.size() && words[valueAt] != "value") {
        ++valueAt;
    }
    if (words.size() < 3 || words[1] != "name" || valueAt == 2) {
        Say("info string usage: setoption name <Level|BoardType|Handicap|FirstSide|Threads> "
            "value <N>");
        return;
    }
    std::string name = words[2];
    for (size_t i = 3; i < valueAt; ++i) {
        name += " " + words[i];
    }
    // The options every GUI sends (USI_Hash, USI_Ponder, ...) mean nothing to this engine.
    if (name.rfind("USI_", 0) == 0) {
        return;
    }
    if (name != "Level" && name != "BoardType" && name != "Handicap" && name != "FirstSide" &&
        name != "Threads") {
        Say("info string unknown option: " + Shown(name));
        return;
    }
    const std::string value = valueAt + 2 == words.size() ? words[valueAt + 1] : std::string();
    if (valueAt + 2 != words.size()) {
        Say("info string usage: setoption name " + name + " value <N>");
        return;
    }
    int v = 0;
    if (name == "Level") {
        if (!ParseInt(value, kMinLevel, kMaxLevel, v)) {
            Say("info string Level must be " + std::to_string(kMinLevel) + ".." +
                std::to_string(kMaxLevel) + ", not " + Shown(value));
            return;
        }
        m_level = v;
        return;
    }
    if (name == "Threads") {
        // The moves stay the same on any number of threads; only the node counts differ.
        if (!ParseInt(value, 1, kMaxThreads, v)) {
            Say("info string Threads must be 1.." + std::to_string(kMaxThreads) + ", not " +
                Shown(value));
            return;
        }
        m_threads = v;
        return;
    }
    if (name == "BoardType") {
        if (!ParseInt(value, 0, 3, v)) {
            Say("info string BoardType must be 0..3, not " + Shown(value));
            return;
        }
        m_boardType = v;
    } else if (name == "Handicap") {
        if (!ParseInt(value, 0, GameSettings::HANDICAP_COUNT - 1, v)) {
            Say("info string Handicap must be 0.." +
                std::to_string(GameSettings::HANDICAP_COUNT - 1) + ", not " + Shown(value));
            return;
        }
        m_handicap = v;
    } else {
        if (!ParseInt(value, 0, 1, v)) {
            Say("info string FirstSide must be 0 or 1, not " + Shown(value));
            return;
        }
        m_firstSide = v;
    }
    // A new set-up starts from its start position.
    m_moves.clear();
    m_sfen.reset();
    Restore();
}

void UsiLoop::Position(const std::vector<std::string>& words) {
    static const char* const kUsage =
        "usage: position startpos|sfen <board> <side> <hands> <ply> [moves m1 ...]";
    // A refused position leaves the engine's position as it was, and the searches answer
    // resign until a position is accepted.
    auto refuse = [this](const std::string& why) {
        const std::string unchanged = "; position unchanged";
        m_refusal = why.substr(0, why.rfind(unchanged));
        Say("info string " + why);
    };
    std::optional<ShogiEngine::SfenPosition> sfen;
    size_t next = 0;
    if (words.size() >= 2 && words[1] == "startpos") {
        next = 2;
    } else if (words.size() >= 6 && words[1] == "sfen") {
        ShogiEngine::SfenPosition read;
        std::string why;
        if (!USI::ReadSfen(words[2], words[3], words[4], words[5], read, why)) {
            refuse("sfen refused: " + why + "; position unchanged");
            return;
        }
        sfen = read;
        next = 6;
    } else {
        refuse(kUsage);
        return;
    }
    if (next < words.size() && words[next] != "moves") {
        refuse(kUsage);
        return;
    }
    const std::vector<std::string> moves(words.begin() + std::min(next + 1, words.size()),
                                         words.end());
    // Judge the moves as the stored game's check does, from the new start.
    const std::optional<ShogiEngine::SfenPosition> oldSfen = m_sfen;
    const std::vector<std::string> oldMoves = m_moves;
    m_sfen = sfen;
    size_t bad = 0;
    std::string fault;
    if (!PirotanShogi::CheckRecord(Game(moves), nullptr, &bad, &fault)) {
        m_sfen = oldSfen;
        m_moves = oldMoves;
        refuse("bad move " + std::to_string(bad + 1) + " '" +
               (bad < moves.size() ? Shown(moves[bad]) : std::string()) + "' " + fault +
               "; position unchanged");
        return;
    }
    m_moves = moves;
    m_refusal.clear();
    Restore();
}

void UsiLoop::Go(const std::vector<std::string>& words) {
    // 1. The limits, read one token at a time; a line that cannot be honoured as a whole is
    // refused and starts nothing.
    GoLimits limits;
    std::string why;
    if (!ReadGoLimits(words, limits, why)) {
        Say("info string go refused: " + why);
        return;
    }
    if (limits.mate) {
        Say("checkmate notimplemented");
        return;
    }
    if (limits.perft) {
        // perft counts the engine's position, which a refused position command left as it was.
        const int depth = *limits.perft;
        Restore();
        StartWorker(Hold::None, 0, [this, depth] { PerftWork(depth); });
        return;
    }
    const Hold hold = limits.infinite ? Hold::Infinite : limits.ponder ? Hold::Ponder : Hold::None;
    if (!m_refusal.empty()) {
        // The GUI's position is not the engine's: no move of it may be answered.
        const std::vector<std::string> answer = {"info string no position to search: " + m_refusal,
                                                 "bestmove resign"};
        StartWorker(hold, 0, [this, answer] { Deliver(answer); });
        return;
    }
    // 2. The search: that of the Level option (or of depth), the same move as the game's CPU
    // of that level; the bound only cuts it short.
    ShogiEngine::SearchLimits search = ShogiEngine::LimitsOfLevel(limits.depth.value_or(m_level));
    Restore();
    const SearchBound bound = BoundOf(limits, CShogiEngine::GetInstance().sideToMove);
    search.nodes = bound.nodes;
    // A strong level thinks for its own time, less when the clocks leave less, and until
    // stopped when the answer waits for stop or ponderhit (the clocks' watch then stops it).
    if (search.strong && hold != Hold::None) {
        search.timeMs = 0;
    } else if (search.strong && bound.clockMs > 0) {
        search.timeMs = std::min<int64_t>(search.timeMs, bound.clockMs);
    }
    // 3. Its start.
    StartWorker(hold, bound.clockMs, [this, search] { SearchWork(search); });
}

} // namespace ShogiUsi
