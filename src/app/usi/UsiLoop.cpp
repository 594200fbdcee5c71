#include "usi/UsiLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>

#include "core/GameSettings.h"
#include "core/PieceCode.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/Search.h"
#include "rules/BoardRules.h"
#include "rules/FirstCpu.h"
#include "rules/RecordCheck.h"

namespace ShogiUsi {

namespace {

using PirotanShogi::GameSettings;
using ShogiEngine::CShogiEngine;
using ShogiEngine::Kyokumen;
using ShogiEngine::Search;
using ShogiEngine::Te;
using ShogiEngine::USI;

constexpr int kMinLevel = GameSettings::LEVEL_MIN;
constexpr int kMaxLevel = GameSettings::LEVEL_MAX;
// The most threads a search splits over.
constexpr int kMaxThreads = 8;
// The first CPU's seed: a GUI game has no stored game, so every game plays the same way.
constexpr uint32_t kFirstCpuSeed = 0;
constexpr int kMaxPerftDepth = 8;
constexpr int kDefaultBenchLevel = 4;
// What a clock-based search keeps back of the time it may use: at least this much, or a
// twentieth of it.
constexpr long long kClockMarginMs = 200;

// A whole-word decimal number within [low, high].
bool ParseInt(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty() || text.size() > 12) {
        return false;
    }
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        i = 1;
    }
    if (i == text.size()) {
        return false;
    }
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        v = v * 10 + (text[i] - '0');
    }
    if (negative) {
        v = -v;
    }
    if (v < low || v > high) {
        return false;
    }
    value = v;
    return true;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
    long long v = 0;
    if (!ParseInt(text, static_cast<long long>(low), static_cast<long long>(high), v)) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// Control characters other than tab and carriage return have no place in a command line; a
// NUL in particular would cut a move text short.
bool HoldsControlCharacter(const std::string& line) {
    for (const char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r') || u == 0x7f) {
            return true;
        }
    }
    return false;
}

// A text from the input as it goes into an answer: at most 32 characters.
std::string Shown(const std::string& text) {
    return text.size() <= 32 ? text : text.substr(0, 32) + "...";
}

int64_t Nps(uint64_t nodes, double ms) {
    return ms > 0 ? static_cast<int64_t>(static_cast<double>(nodes) * 1000.0 / ms) : 0;
}

const char* BoardName(int type) {
    return IsValidBoardType(type) ? PirotanShogi::RulesOf(static_cast<BoardType>(type)).name : "?";
}

// The score as USI writes it: a won or lost position is a mate of unknown length.
std::string ScoreText(int score) {
    if (score == Search::SCORE_WIN) {
        return "mate +";
    }
    if (score == Search::SCORE_LOSS) {
        return "mate -";
    }
    return "cp " + std::to_string(score);
}

// Prints one "info depth ..." line per completed iteration with its principal variation, and
// keeps the line of the last iteration and of the first one that found a forced king
// capture (the shortest win the search saw). A search over its time limit says so in an
// "info string" line.
class InfoPrinter : public ShogiEngine::SearchListener {
public:
    using Say = std::function<void(const std::string&)>;
    using Line = std::function<std::vector<std::string>(const ShogiEngine::SearchIteration&)>;
    InfoPrinter(Say say, Line line) : m_say(std::move(say)), m_line(std::move(line)) {}
    void OnIteration(const ShogiEngine::SearchIteration& it) override {
        const bool hasMove = it.score > Search::SCORE_LOSS && it.best.to != 0;
        std::ostringstream text;
        text << "info depth " << it.depth << " score " << ScoreText(it.score) << " nodes "
             << it.nodes << " time " << static_cast<int64_t>(it.timeMs) << " nps "
             << Nps(it.nodes, it.timeMs);
        m_last.clear();
        if (hasMove) {
            m_last = m_line(it);
        }
        if (!m_last.empty()) {
            text << " pv";
            for (const std::string& move : m_last) {
                text << " " << move;
            }
        }
        m_say(text.str());
        if (it.score == Search::SCORE_WIN && !m_win && hasMove) {
            m_win = it.best;
            m_winLine = m_last;
        }
    }
    void OnTimeOver(double) override { m_say("info string time over"); }
    const std::vector<std::string>& LastLine() const { return m_last; }
    const std::optional<Te>& FirstWin() const { return m_win; }
    const std::vector<std::string>& FirstWinLine() const { return m_winLine; }

private:
    Say m_say;
    Line m_line;
    std::vector<std::string> m_last;
    std::optional<Te> m_win;
    std::vector<std::string> m_winLine;
};

// Standard shogi's rules beyond the game's own, on the engine position: a move may not leave
// the mover's king to be taken, and a pawn drop may not mate (give check that no move of
// the other side answers). The game allows both, since taking the king decides it.
bool LeavesOwnKingAttacked(Kyokumen& pos, int side, const Te& te) {
    Search::Move(pos, side, te);
    const bool attacked = Search::Check(pos, 1 - side) != 0;
    Search::TakeBack(pos, side, te);
    return attacked;
}

bool IsPawnDropMate(Kyokumen& pos, int side, const Te& te) {
    if (te.utu == 0 || te.koma != ShogiEngine::SFU || Search::Check(pos, side) != 0) {
        return false;
    }
    Search::Move(pos, side, te);
    bool mate = Search::Check(pos, side) != 0;
    if (mate) {
        std::vector<Te> replies(Search::kMaxMoves);
        int count = 0;
        Search::GenerateUtu(pos, 1 - side, count, replies.data());
        Search::GenerateMove(pos, 1 - side, count, replies.data());
        for (int i = 0; i < count && mate; ++i) {
            Search::Move(pos, 1 - side, replies[i]);
            mate = Search::Check(pos, side) != 0;
            Search::TakeBack(pos, 1 - side, replies[i]);
        }
    }
    Search::TakeBack(pos, side, te);
    return mate;
}

bool StandardForbids(Kyokumen& pos, int side, const Te& te) {
    return LeavesOwnKingAttacked(pos, side, te) || IsPawnDropMate(pos, side, te);
}

// The moves of `side` that the search could choose and standard shogi forbids: its pawn
// drops that mate. (A move that leaves its own king to be taken scores a loss, and is
// chosen only when every move loses, which is answered with resign.)
std::vector<Te> RootFouls(Kyokumen& pos, int side) {
    std::vector<Te> drops(Search::kMaxMoves);
    int count = 0;
    Search::GenerateUtu(pos, side, count, drops.data());
    std::vector<Te> fouls;
    for (int i = 0; i < count; ++i) {
        if (IsPawnDropMate(pos, side, drops[i])) {
            fouls.push_back(drops[i]);
        }
    }
    return fouls;
}

// The move that keeps a forced win of `side`: the king capture when there is one, else the
// move of the shortest win the search found.
std::optional<Te> WinningMove(const Kyokumen& pos, int side, const std::optional<Te>& firstWin) {
    if (Search::Check(pos, side) != 0) {
        std::vector<Te> moves(Search::kMaxMoves);
        int count = 0;
        Search::GenerateMove(pos, side, count, moves.data());
        for (int i = 0; i < count; ++i) {
            const int captured = moves[i].capture;
            if (PirotanShogi::PieceCode::IsOfSide(1 - side, captured) &&
                PirotanShogi::PieceCode::OwnCode(captured) == PirotanShogi::PieceCode::kKing) {
                return moves[i];
            }
        }
    }
    return firstWin;
}

} // namespace

bool ReadGoLimits(const std::vector<std::string>& words, GoLimits& limits, std::string& why) {
    limits = GoLimits();
    constexpr long long kMaxMs = 99999999999LL;
    size_t given = 0; // tokens read besides perft and mate
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "mate") {
            // Its argument (a time or "infinite") does not matter: mate search is not offered.
            limits.mate = true;
            break;
        }
        if (w == "ponder" || w == "infinite") {
            bool& flag = w == "ponder" ? limits.ponder : limits.infinite;
            if (flag) {
                why = w + " is given twice";
                return false;
            }
            flag = true;
            ++given;
            continue;
        }
        std::optional<long long>* number = w == "btime"      ? &limits.time[0]
                                           : w == "wtime"    ? &limits.time[1]
                                           : w == "binc"     ? &limits.inc[0]
                                           : w == "winc"     ? &limits.inc[1]
                                           : w == "byoyomi"  ? &limits.byoyomi
                                           : w == "movetime" ? &limits.movetime
                                           : w == "nodes"    ? &limits.nodes
                                                             : nullptr;
        if (number == nullptr && w != "depth" && w != "perft") {
            why = "unknown go token '" + Shown(w) + "'";
            return false;
        }
        const bool present = number != nullptr ? number->has_value()
                             : w == "depth"    ? limits.depth.has_value()
                                               : limits.perft.has_value();
        if (present) {
            why = w + " is given twice";
            return false;
        }
        const std::string value = i + 1 < words.size() ? words[++i] : std::string();
        long long v = 0;
        if (w == "depth" || w == "perft") {
            const int high = w == "depth" ? kMaxLevel : kMaxPerftDepth;
            if (!ParseInt(value, 1, high, v)) {
                why = w + " must be 1.." + std::to_string(high) + ", not '" + Shown(value) + "'";
                return false;
            }
            (w == "depth" ? limits.depth : limits.perft) = static_cast<int>(v);
            if (w == "depth") {
                ++given;
            }
            continue;
        }
        const long long low = w == "nodes" ? 1 : -kMaxMs;
        const long long high = w == "nodes" ? 999999999999LL : kMaxMs;
        if (!ParseInt(value, low, high, v)) {
            why = w + " needs " + (w == "nodes" ? "a count of at least 1" : "milliseconds") +
                  ", not '" + Shown(value) + "'";
            return false;
        }
        *number = v;
        ++given;
    }
    if ((limits.mate || limits.perft) && (given > 0 || (limits.mate && limits.perft))) {
        why = std::string(limits.mate ? "mate" : "perft") + " takes no other limit";
        return false;
    }
    const bool clocks = limits.time[0] || limits.time[1] || limits.inc[0] || limits.inc[1] ||
                        limits.byoyomi || limits.movetime;
    if (limits.infinite && (clocks || limits.ponder)) {
        why = std::string("infinite takes no ") + (limits.ponder ? "ponder" : "clock");
        return false;
    }
    return true;
}

SearchBound BoundOf(const GoLimits& limits, int sideToMove) {
    SearchBound bound;
    bound.nodes = limits.nodes ? static_cast<uint64_t>(*limits.nodes) : 0;
    if (limits.infinite) {
        return bound;
    }
    const int side = sideToMove == 1 ? 1 : 0;
    auto inHand = [](long long allowed) {
        return std::max<long long>(1, allowed - std::max(kClockMarginMs, allowed / 20));
    };
    const bool clockForm =
        limits.time[0] || limits.time[1] || limits.inc[0] || limits.inc[1] || limits.byoyomi;
    if (clockForm) {
        bound.clockMs = inHand(limits.time[side].value_or(0) + limits.byoyomi.value_or(0) +
                               limits.inc[side].value_or(0));
    }
    if (limits.movetime) {
        const long long byMovetime = inHand(*limits.movetime);
        bound.clockMs = bound.clockMs > 0 ? std::min(bound.clockMs, byMovetime) : byMovetime;
    }
    return bound;
}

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
            // From now on the clocks run for this search.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_clockLimitMs > 0) {
                m_deadline =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(m_clockLimitMs);
                m_clockChanged.notify_all();
            }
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
    const int depth = limits.depth.value_or(m_level);
    Restore();
    const SearchBound bound = BoundOf(limits, CShogiEngine::GetInstance().sideToMove);
    // 3. Its start.
    StartWorker(hold, bound.clockMs,
                [this, depth, nodes = bound.nodes] { SearchWork(depth, nodes); });
}

void UsiLoop::StartWorker(Hold hold, long long clockLimitMs, std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = hold;
        m_released = hold == Hold::None;
        m_done = false;
        m_heldAnswer.clear();
        m_searchRunning = true;
        m_clockLimitMs = clockLimitMs;
        m_deadline.reset();
        if (hold == Hold::None && clockLimitMs > 0) {
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(clockLimitMs);
        }
    }
    m_stop = false;
    m_searchGame = Game(m_moves);
    m_worker = std::thread(std::move(work));
}

void UsiLoop::SearchWork(int depth, uint64_t nodes) {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    const int side = engine.sideToMove;
    // The root as the search starts from it, for the lines and the legality of the answers.
    const Kyokumen root = engine.Position();
    if (depth == 0) {
        FirstCpuWork(root, side);
        return;
    }
    InfoPrinter printer([this](const std::string& line) { Say(line); },
                        [this, &root, side](const ShogiEngine::SearchIteration& it) {
                            return PrincipalVariation(root, side, it.depth, it.best);
                        });
    // The clocks' bound, watched beside the search: the deadline may come later (ponderhit).
    std::thread watchdog([this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_searchRunning) {
            if (!m_deadline) {
                m_clockChanged.wait(lock);
            } else if (std::chrono::steady_clock::now() >= *m_deadline) {
                m_stop = true;
                return;
            } else {
                m_clockChanged.wait_until(lock, *m_deadline);
            }
        }
    });
    // The game allows a mate by a pawn drop; standard shogi does not, so the search leaves
    // those drops out and answers the best of the other moves.
    Kyokumen scratch = root;
    ShogiEngine::SearchLimits limits;
    limits.depth = depth;
    limits.nodes = nodes;
    limits.stop = &m_stop;
    limits.excludedRootMoves = RootFouls(scratch, side);
    limits.threads = m_threads;
    const bool found = engine.CommandGo(limits, &printer);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_searchRunning = false;
    }
    m_clockChanged.notify_all();
    watchdog.join();
    // The answer, with the reply the line expects when it has one.
    auto answer = [&](const Te& move, const std::vector<std::string>& line) {
        const std::string text = AsRecorded(m_searchGame.moves, USI::TeToUsi(move));
        const bool reply = line.size() >= 2 && line[0] == text;
        return "bestmove " + text + (reply ? " ponder " + line[1] : std::string());
    };
    std::vector<std::string> lines;
    if (found) {
        lines.push_back(answer(engine.bestTe, printer.LastLine()));
    } else if (engine.result == ShogiEngine::SideToMoveWins) {
        const std::optional<Te> win = WinningMove(root, side, printer.FirstWin());
        lines.push_back("info string forced win");
        const bool ofLine = win && printer.FirstWin() && *win == *printer.FirstWin();
        lines.push_back(
            win ? answer(*win, ofLine ? printer.FirstWinLine() : std::vector<std::string>())
                : std::string("bestmove resign"));
    } else {
        lines.push_back("bestmove resign");
    }
    Deliver(lines);
}

void UsiLoop::FirstCpuWork(const Kyokumen& root, int side) {
    // Level 0 searches nothing: the first CPU chooses among the moves standard shogi allows.
    Kyokumen scratch = root;
    const ShogiEngine::SearchOutcome choice =
        PirotanShogi::FirstCpu::Choose(root, side, kFirstCpuSeed, [&scratch, side](const Te& te) {
            return !StandardForbids(scratch, side, te);
        });
    std::vector<std::string> lines;
    if (choice.found) {
        lines.push_back("bestmove " + AsRecorded(m_searchGame.moves, USI::TeToUsi(choice.best)));
    } else if (choice.result == ShogiEngine::SideToMoveWins) {
        const std::optional<Te> win = WinningMove(root, side, std::nullopt);
        lines.push_back("info string forced win");
        lines.push_back(win ? "bestmove " + USI::TeToUsi(*win) : std::string("bestmove resign"));
    } else {
        lines.push_back("bestmove resign");
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_searchRunning = false;
    }
    m_clockChanged.notify_all();
    Deliver(lines);
}

std::vector<std::string> UsiLoop::PrincipalVariation(const Kyokumen& root, int side, int depth,
                                                     const Te& first) {
    Kyokumen pos = root;
    std::vector<Te> line(static_cast<size_t>(std::max(depth, 1)));
    int length = Search::PrincipalVariation(pos, side, depth, first, line.data(),
                                            static_cast<int>(line.size()), &m_stop);
    // Cut at the first move standard shogi forbids.
    int mover = side;
    int legal = 0;
    for (; legal < length && !StandardForbids(pos, mover, line[legal]); ++legal) {
        Search::Move(pos, mover, line[legal]);
        mover = 1 - mover;
    }
    length = legal;
    std::vector<std::string> record = m_searchGame.moves;
    std::vector<std::string> texts;
    for (int i = 0; i < length; ++i) {
        texts.push_back(AsRecorded(record, USI::TeToUsi(line[i])));
        record.push_back(texts.back());
    }
    return texts;
}

std::string UsiLoop::AsRecorded(const std::vector<std::string>& played,
                                const std::string& text) const {
    ShogiEngine::EngineGame game = m_searchGame;
    game.moves = played;
    game.moves.push_back(text);
    if (text.find('*') != std::string::npos || PirotanShogi::CheckRecord(game, nullptr)) {
        return text;
    }
    const std::string other = text.back() == '+' ? text.substr(0, text.size() - 1) : text + "+";
    game.moves.back() = other;
    // A move the rules refuse in both forms (the king capture of a forced win) stays as the
    // engine wrote it.
    const bool otherRecorded = PirotanShogi::CheckRecord(game, nullptr);
    return otherRecorded ? other : text;
}

void UsiLoop::PerftWork(int depth) {
    const auto start = std::chrono::steady_clock::now();
    const CShogiEngine& engine = CShogiEngine::GetInstance();
    Kyokumen pos = engine.Position();
    const uint64_t count = Search::Perft(pos, engine.sideToMove, depth, &m_stop);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (m_stop) {
        Deliver({"info string perft " + std::to_string(depth) + " stopped after " +
                 std::to_string(static_cast<int64_t>(ms)) + " ms"});
    } else {
        Deliver({"perft " + std::to_string(depth) + " " + std::to_string(count)});
    }
}

void UsiLoop::Deliver(const std::vector<std::string>& lines) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
    if (m_released) {
        for (const std::string& line : lines) {
            Say(line);
        }
    } else {
        m_heldAnswer = lines;
    }
}

void UsiLoop::Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = Hold::None;
    if (!m_released) {
        m_released = true;
        if (m_done) {
            for (const std::string& line : m_heldAnswer) {
                Say(line);
            }
            m_heldAnswer.clear();
        }
    }
}

void UsiLoop::Stop(bool answer) {
    if (!Searching()) {
        return;
    }
    m_stop = true;
    if (answer) {
        Release();
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heldAnswer.clear();
    }
    Join();
}

void UsiLoop::Settle() {
    if (!Searching()) {
        return;
    }
    bool held = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        held = m_hold != Hold::None;
    }
    if (held) {
        Stop(true);
    } else {
        Join();
    }
}

void UsiLoop::Join() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void UsiLoop::Finish() {
    Settle();
}

void UsiLoop::Bench(int level) {
    const std::vector<ShogiEngine::BenchPosition>& positions = ShogiEngine::BenchPositions();
    CShogiEngine& engine = CShogiEngine::GetInstance();
    uint64_t totalNodes = 0;
    double totalMs = 0;
    int index = 0;
    for (const ShogiEngine::BenchPosition& p : positions) {
        ++index;
        Say("position " + std::to_string(index) + "/" + std::to_string(positions.size()) + " (" +
            BoardName(p.boardType) + "): " + p.reason);
        if (!ShogiEngine::SetUpBenchPosition(p, level)) {
            Say("info string bench position " + std::to_string(index) + " does not replay");
            continue;
        }
        ShogiEngine::SearchLimits limits;
        limits.depth = engine.maxDepth;
        limits.threads = m_threads;
        const auto start = std::chrono::steady_clock::now();
        const bool found = engine.CommandGo(limits);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const uint64_t nodes = engine.nodes;
        totalNodes += nodes;
        totalMs += ms;
        Say("  bestmove " +
            (found ? USI::TeToUsi(engine.bestTe)
                   : std::string(engine.result == ShogiEngine::SideToMoveWins ? "win" : "resign")) +
            " score " + std::to_string(engine.score) + " nodes " + std::to_string(nodes) +
            " time_ms " + std::to_string(static_cast<int64_t>(ms)));
    }
    Restore();
    Say("bench nodes " + std::to_string(totalNodes) + " time_ms " +
        std::to_string(static_cast<int64_t>(totalMs)) + " nps " +
        std::to_string(Nps(totalNodes, totalMs)));
}

} // namespace ShogiUsi
