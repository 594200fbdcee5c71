#include "usi/UsiLoop.h"

#include <chrono>
#include <cstdint>
#include <sstream>

#include "core/GameSettings.h"
#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/Search.h"
#include "engine/USI.h"

namespace ShogiUsi {

namespace {

using PirotanShogi::GameSettings;
using ShogiEngine::CShogiEngine;

constexpr int kMaxLevel = GameSettings::LEVEL_MAX;
constexpr int kMaxPerftDepth = 8;
constexpr int kDefaultGoDepth = 3;
constexpr int kDefaultBenchLevel = 4;

// A whole-word decimal number within [low, high].
bool ParseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) {
        return false;
    }
    value = v;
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

int64_t Nps(uint64_t nodes, double ms) {
    return ms > 0 ? static_cast<int64_t>(static_cast<double>(nodes) * 1000.0 / ms) : 0;
}

// Prints one "info depth ..." line per completed iteration.
class InfoPrinter : public ShogiEngine::SearchListener {
public:
    explicit InfoPrinter(std::ostream& out) : m_out(out) {}
    void OnIteration(const ShogiEngine::SearchIteration& it) override {
        const int64_t ms = static_cast<int64_t>(it.timeMs);
        m_out << "info depth " << it.depth << " score cp " << it.score << " nodes " << it.nodes
              << " time " << ms << " nps " << Nps(it.nodes, it.timeMs) << std::endl;
    }

private:
    std::ostream& m_out;
};

const char* BoardName(int type) {
    static const char* const kNames[] = {"4x4", "5x5", "5x6", "9x9"};
    return (type >= 0 && type <= 3) ? kNames[type] : "?";
}

} // namespace

UsiLoop::UsiLoop(std::ostream& out) : m_out(out) { Restore(); }

void UsiLoop::Restore() {
    GameSettings::GetInstance().mode = GameSettings::VS_CPU;
    CShogiEngine& engine = CShogiEngine::GetInstance();
    engine.SetSearchListener(nullptr);
    ShogiEngine::EngineGame game;
    game.boardType = static_cast<BoardType>(m_boardType);
    game.handicap = m_handicap;
    game.firstSide = m_firstSide;
    game.moves = m_moves;
    if (!engine.SetUp(game)) {
        // The accepted moves always replay; this only guards against a changed set-up.
        m_moves.clear();
        engine.moveHistory.clear();
        (void)engine.CommandPosition();
    }
}

bool UsiLoop::HandleLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return true;
    }
    const std::string& command = words[0];
    if (command == "quit") {
        return false;
    }
    if (command == "usi") {
        Usi();
    } else if (command == "isready") {
        m_out << "readyok" << std::endl;
    } else if (command == "usinewgame") {
        m_moves.clear();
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
            m_out << "info string usage: bench [level 1.." << kMaxLevel << "]" << std::endl;
            return true;
        }
        Bench(level);
    } else {
        m_out << "info string unknown command: " << command << std::endl;
    }
    return true;
}

void UsiLoop::Usi() {
    m_out << "id name PirotanShogi" << std::endl;
    m_out << "id author PirotanShogi developers" << std::endl;
    m_out << "option name BoardType type spin default 3 min 0 max 3" << std::endl;
    m_out << "option name Handicap type spin default 0 min 0 max "
          << GameSettings::HANDICAP_COUNT - 1 << std::endl;
    m_out << "option name FirstSide type spin default 0 min 0 max 1" << std::endl;
    m_out << "usiok" << std::endl;
}

void UsiLoop::SetOption(const std::vector<std::string>& words) {
    // setoption name <Name> value <N>
    if (words.size() != 5 || words[1] != "name" || words[3] != "value") {
        m_out << "info string usage: setoption name <BoardType|Handicap|FirstSide> value <N>"
              << std::endl;
        return;
    }
    const std::string& name = words[2];
    int value = 0;
    if (name == "BoardType") {
        if (!ParseInt(words[4], 0, 3, value)) {
            m_out << "info string BoardType must be 0..3, not " << words[4] << std::endl;
            return;
        }
        m_boardType = value;
    } else if (name == "Handicap") {
        if (!ParseInt(words[4], 0, GameSettings::HANDICAP_COUNT - 1, value)) {
            m_out << "info string Handicap must be 0.." << GameSettings::HANDICAP_COUNT - 1
                  << ", not " << words[4] << std::endl;
            return;
        }
        m_handicap = value;
    } else if (name == "FirstSide") {
        if (!ParseInt(words[4], 0, 1, value)) {
            m_out << "info string FirstSide must be 0 or 1, not " << words[4] << std::endl;
            return;
        }
        m_firstSide = value;
    } else {
        m_out << "info string unknown option: " << name << std::endl;
        return;
    }
    // A new set-up starts from its start position.
    m_moves.clear();
    Restore();
}

void UsiLoop::Position(const std::vector<std::string>& words) {
    if (words.size() < 2 || words[1] != "startpos" ||
        (words.size() > 2 && words[2] != "moves")) {
        m_out << "info string usage: position startpos [moves m1 m2 ...]" << std::endl;
        return;
    }
    std::vector<std::string> moves(words.begin() + (words.size() > 2 ? 3 : 2), words.end());
    CShogiEngine& engine = CShogiEngine::GetInstance();
    engine.SetMoveHistory(moves);
    if (!engine.CommandPosition()) {
        const int bad = engine.movesApplied;
        m_out << "info string bad move " << (bad + 1) << " '"
              << (bad < static_cast<int>(moves.size()) ? moves[bad] : std::string()) << "'"
              << ": position unchanged" << std::endl;
        Restore();
        return;
    }
    m_moves = moves;
}

void UsiLoop::Go(const std::vector<std::string>& words) {
    int depth = kDefaultGoDepth;
    if (words.size() == 3 && words[1] == "perft") {
        int perftDepth = 0;
        if (!ParseInt(words[2], 1, kMaxPerftDepth, perftDepth)) {
            m_out << "info string perft depth must be 1.." << kMaxPerftDepth << std::endl;
            return;
        }
        Perft(perftDepth);
        return;
    }
    if (words.size() == 3 && words[1] == "depth") {
        if (!ParseInt(words[2], 1, kMaxLevel, depth)) {
            m_out << "info string depth must be 1.." << kMaxLevel << std::endl;
            return;
        }
    } else if (words.size() != 1) {
        m_out << "info string usage: go depth <1.." << kMaxLevel << "> | go perft <N>"
              << std::endl;
        return;
    }
    GameSettings::GetInstance().level = depth;
    Restore();
    CShogiEngine& engine = CShogiEngine::GetInstance();
    InfoPrinter printer(m_out);
    engine.SetSearchListener(&printer);
    const bool found = engine.CommandGo();
    engine.SetSearchListener(nullptr);
    if (found) {
        m_out << "bestmove " << ShogiEngine::USI::TeToUsi(engine.bestTe) << std::endl;
    } else {
        m_out << "bestmove " << (engine.result == 2 ? "win" : "resign") << std::endl;
    }
}

void UsiLoop::Perft(int depth) {
    Restore();
    const uint64_t count =
        ShogiEngine::Search::Perft(CShogiEngine::GetInstance().sideToMove, depth);
    m_out << "perft " << depth << " " << count << std::endl;
}

void UsiLoop::Bench(int level) {
    const std::vector<ShogiEngine::BenchPosition>& positions = ShogiEngine::BenchPositions();
    CShogiEngine& engine = CShogiEngine::GetInstance();
    uint64_t totalNodes = 0;
    double totalMs = 0;
    int index = 0;
    for (const ShogiEngine::BenchPosition& p : positions) {
        ++index;
        m_out << "position " << index << "/" << positions.size() << " (" << BoardName(p.boardType)
              << "): " << p.reason << std::endl;
        if (!ShogiEngine::SetUpBenchPosition(p, level)) {
            m_out << "info string bench position " << index << " does not replay" << std::endl;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool found = engine.CommandGo();
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        const uint64_t nodes = ShogiEngine::Search::NodeCount();
        totalNodes += nodes;
        totalMs += ms;
        m_out << "  bestmove "
              << (found ? ShogiEngine::USI::TeToUsi(engine.bestTe)
                        : std::string(engine.result == 2 ? "win" : "resign"))
              << " score " << engine.score << " nodes " << nodes << " time_ms "
              << static_cast<int64_t>(ms) << std::endl;
    }
    Restore();
    m_out << "bench nodes " << totalNodes << " time_ms " << static_cast<int64_t>(totalMs)
          << " nps " << Nps(totalNodes, totalMs) << std::endl;
}

} // namespace ShogiUsi
