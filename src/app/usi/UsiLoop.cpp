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
#include "engine/Search.h"
#include "rules/RecordCheck.h"

namespace ShogiUsi {

namespace {

using PirotanShogi::GameSettings;
using ShogiEngine::CShogiEngine;
using ShogiEngine::Search;
using ShogiEngine::Te;
using ShogiEngine::USI;

constexpr int kMaxLevel = GameSettings::LEVEL_MAX;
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
    static const char* const kNames[] = {"4x4", "5x5", "5x6", "9x9"};
    return (type >= 0 && type <= 3) ? kNames[type] : "?";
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

// Prints one "info depth ..." line per completed iteration and keeps the move of the first
// iteration that found a forced king capture: the shortest win the search saw.
class InfoPrinter : public ShogiEngine::SearchListener {
public:
    explicit InfoPrinter(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    void OnIteration(const ShogiEngine::SearchIteration& it) override {
        const bool hasMove = it.score > Search::SCORE_LOSS && it.best.to != 0;
        std::ostringstream line;
        line << "info depth " << it.depth << " score " << ScoreText(it.score) << " nodes "
             << it.nodes << " time " << static_cast<int64_t>(it.timeMs) << " nps "
             << Nps(it.nodes, it.timeMs);
        if (hasMove) {
            line << " pv " << USI::TeToUsi(it.best);
        }
        m_say(line.str());
        if (it.score == Search::SCORE_WIN && !m_win && hasMove) {
            m_win = it.best;
        }
    }
    const std::optional<Te>& FirstWin() const { return m_win; }

private:
    std::function<void(const std::string&)> m_say;
    std::optional<Te> m_win;
};

// The move that keeps a forced win of `side`: the king capture when there is one, else the
// move of the shortest win the search found.
std::optional<Te> WinningMove(int side, const std::optional<Te>& firstWin) {
    if (Search::Check(side) != 0) {
        std::vector<Te> moves(Search::kMaxMoves);
        int count = 0;
        Search::GenerateMove(side, count, moves.data());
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

void UsiLoop::Restore() {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    engine.SetSearchListener(nullptr);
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
    game.moves = m_moves;
    if (!engine.SetUp(game)) {
        // The accepted moves always replay; this only guards against a changed set-up.
        m_moves.clear();
        game.moves.clear();
        (void)engine.SetUp(game);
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
    Say("option name Level type spin default 5 min 1 max " + std::to_string(kMaxLevel));
    Say("option name BoardType type spin default 3 min 0 max 3");
    Say("option name Handicap type spin default 0 min 0 max " +
        std::to_string(GameSettings::HANDICAP_COUNT - 1));
    Say("option name FirstSide type spin default 0 min 0 max 1");
    Say("usiok");
}

void UsiLoop::SetOption(const std::vector<std::string>& words) {
    // setoption name <id> [value <x>]; the id may hold spaces.
    size_t valueAt = 2;
    while (valueAt < words.size() && words[valueAt] != "value") {
        ++valueAt;
    }
    if (words.size() < 3 || words[1] != "name" || valueAt == 2) {
        Say("info string usage: setoption name <Level|BoardType|Handicap|FirstSide> value <N>");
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
    if (name != "Level" && name != "BoardType" && name != "Handicap" && name != "FirstSide") {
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
        if (!ParseInt(value, 1, kMaxLevel, v)) {
            Say("info string Level must be 1.." + std::to_string(kMaxLevel) + ", not " +
                Shown(value));
            return;
        }
        m_level = v;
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
        "info string usage: position startpos|sfen <board> <side> <hands> <ply> [moves m1 ...]";
    std::optional<ShogiEngine::SfenPosition> sfen;
    size_t next = 0;
    if (words.size() >= 2 && words[1] == "startpos") {
        next = 2;
    } else if (words.size() >= 6 && words[1] == "sfen") {
        ShogiEngine::SfenPosition read;
        std::string why;
        if (!USI::ReadSfen(words[2], words[3], words[4], words[5], read, why)) {
            Say("info string sfen refused: " + why + "; position unchanged");
            return;
        }
        sfen = read;
        next = 6;
    } else {
        Say(kUsage);
        return;
    }
    if (next < words.size() && words[next] != "moves") {
        Say(kUsage);
        return;
    }
    const std::vector<std::string> moves(words.begin() + std::min(next + 1, words.size()),
                                         words.end());
    // Judge the moves as the stored game's check does, from the new start.
    const std::optional<ShogiEngine::SfenPosition> oldSfen = m_sfen;
    const std::vector<std::string> oldMoves = m_moves;
    m_sfen = sfen;
    m_moves.clear();
    Restore();
    const int firstTurn = sfen ? sfen->side : m_firstSide;
    size_t bad = 0;
    std::string fault;
    if (!PirotanShogi::CheckRecord(moves, firstTurn, nullptr, &bad, &fault)) {
        Say("info string bad move " + std::to_string(bad + 1) + " '" +
            (bad < moves.size() ? Shown(moves[bad]) : std::string()) + "' " + fault +
            "; position unchanged");
        m_sfen = oldSfen;
        m_moves = oldMoves;
        Restore();
        return;
    }
    m_moves = moves;
    Restore();
}

void UsiLoop::Go(const std::vector<std::string>& words) {
    const std::string usage = "info string usage: go [ponder] [btime T] [wtime T] [byoyomi T] "
                              "[binc T] [winc T] [movetime T] [nodes N] [infinite] | "
                              "go depth <1.." +
                              std::to_string(kMaxLevel) + "> | go perft <N>";
    if (words.size() >= 2 && words[1] == "perft") {
        int depth = 0;
        if (words.size() != 3 || !ParseInt(words[2], 1, kMaxPerftDepth, depth)) {
            Say("info string perft depth must be 1.." + std::to_string(kMaxPerftDepth));
            return;
        }
        Restore();
        StartWorker(Hold::None, 0, [this, depth] { PerftWork(depth); });
        return;
    }
    if (words.size() >= 2 && words[1] == "mate") {
        Say("checkmate notimplemented");
        return;
    }
    if (words.size() >= 2 && words[1] == "depth") {
        // The exact CPU answer of that level.
        int depth = 0;
        if (words.size() != 3 || !ParseInt(words[2], 1, kMaxLevel, depth)) {
            Say("info string depth must be 1.." + std::to_string(kMaxLevel));
            return;
        }
        GameSettings::GetInstance().level = depth;
        Restore();
        StartWorker(Hold::None, 0, [this] { SearchWork(); });
        return;
    }
    // Clock-based forms: the search is that of the Level option; the clocks only bound it.
    Hold hold = Hold::None;
    long long time[2] = {-1, -1};
    long long inc[2] = {0, 0};
    long long byoyomi = 0;
    long long movetime = -1;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "ponder") {
            hold = Hold::Ponder;
            continue;
        }
        if (w == "infinite") {
            hold = Hold::Infinite;
            continue;
        }
        long long* target = w == "btime"      ? &time[0]
                            : w == "wtime"    ? &time[1]
                            : w == "binc"     ? &inc[0]
                            : w == "winc"     ? &inc[1]
                            : w == "byoyomi"  ? &byoyomi
                            : w == "movetime" ? &movetime
                                              : nullptr;
        long long value = 0;
        if (w == "nodes" && i + 1 < words.size() &&
            ParseInt(words[i + 1], 0, 999999999999LL, value)) {
            ++i;
            continue;
        }
        if (target == nullptr || i + 1 >= words.size() ||
            !ParseInt(words[i + 1], -99999999999LL, 99999999999LL, value)) {
            Say(usage);
            return;
        }
        *target = value;
        ++i;
    }
    GameSettings::GetInstance().level = m_level;
    Restore();
    // A search must not run past the time the clocks leave the side to move (a ponder from
    // ponderhit on).
    long long limit = 0;
    const int side = CShogiEngine::GetInstance().sideToMove;
    if (hold != Hold::Infinite) {
        long long allowed = -1;
        if (movetime >= 0) {
            allowed = movetime;
        } else if (time[side] >= 0) {
            allowed = time[side] + byoyomi + inc[side];
        }
        if (allowed >= 0) {
            limit = std::max<long long>(1, allowed - std::max(kClockMarginMs, allowed / 20));
        }
    }
    StartWorker(hold, limit, [this] { SearchWork(); });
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
    m_searchMoves = m_moves;
    m_searchFirstTurn = m_sfen ? m_sfen->side : m_firstSide;
    m_worker = std::thread(std::move(work));
}

void UsiLoop::SearchWork() {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    InfoPrinter printer([this](const std::string& line) { Say(line); });
    engine.SetSearchListener(&printer);
    engine.SetStopFlag(&m_stop);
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
    const int side = engine.sideToMove;
    const bool found = engine.CommandGo();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_searchRunning = false;
    }
    m_clockChanged.notify_all();
    watchdog.join();
    engine.SetStopFlag(nullptr);
    engine.SetSearchListener(nullptr);
    std::vector<std::string> answer;
    if (found) {
        answer.push_back("bestmove " + AsRecorded(USI::TeToUsi(engine.bestTe)));
    } else if (engine.result == 2) {
        const std::optional<Te> win = WinningMove(side, printer.FirstWin());
        answer.push_back("info string forced win");
        answer.push_back(win ? "bestmove " + AsRecorded(USI::TeToUsi(*win))
                             : std::string("bestmove resign"));
    } else {
        answer.push_back("bestmove resign");
    }
    Deliver(answer);
}

std::string UsiLoop::AsRecorded(const std::string& text) {
    std::vector<std::string> record = m_searchMoves;
    record.push_back(text);
    if (text.find('*') != std::string::npos ||
        PirotanShogi::CheckRecord(record, m_searchFirstTurn, nullptr)) {
        return text;
    }
    const std::string other = text.back() == '+' ? text.substr(0, text.size() - 1) : text + "+";
    record.back() = other;
    // A move the rules refuse in both forms (the king capture of a forced win) stays as the
    // engine wrote it.
    const bool otherRecorded = PirotanShogi::CheckRecord(record, m_searchFirstTurn, nullptr);
    return otherRecorded ? other : text;
}

void UsiLoop::PerftWork(int depth) {
    const auto start = std::chrono::steady_clock::now();
    Search::SetStopFlag(&m_stop);
    const uint64_t count = Search::Perft(CShogiEngine::GetInstance().sideToMove, depth);
    Search::SetStopFlag(nullptr);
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
        const auto start = std::chrono::steady_clock::now();
        const bool found = engine.CommandGo();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const uint64_t nodes = Search::NodeCount();
        totalNodes += nodes;
        totalMs += ms;
        Say("  bestmove " +
            (found ? USI::TeToUsi(engine.bestTe)
                   : std::string(engine.result == 2 ? "win" : "resign")) +
            " score " + std::to_string(engine.score) + " nodes " + std::to_string(nodes) +
            " time_ms " + std::to_string(static_cast<int64_t>(ms)));
    }
    Restore();
    Say("bench nodes " + std::to_string(totalNodes) + " time_ms " +
        std::to_string(static_cast<int64_t>(totalMs)) + " nps " +
        std::to_string(Nps(totalNodes, totalMs)));
}

} // namespace ShogiUsi
