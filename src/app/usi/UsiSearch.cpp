// The worker's side of the loop: the search and perft jobs, the clocks watched beside a search,
// and the answer written at once or held until stop or ponderhit.
#include "usi/UsiLoop.h"

#include <chrono>

#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/Search.h"
#include "rules/FirstCpu.h"
#include "usi/PrincipalVariation.h"
#include "usi/StandardShogi.h"

namespace ShogiUsi {

using ShogiEngine::CShogiEngine;
using ShogiEngine::Kyokumen;
using ShogiEngine::Search;
using ShogiEngine::Te;
using ShogiEngine::USI;

namespace {

// The first CPU's seed: a GUI game has no stored game, so every game plays the same way.
constexpr uint32_t kFirstCpuSeed = 0;

} // namespace

void UsiLoop::StartWorker(Hold hold, long long clockLimitMs, std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = hold;
        m_released = hold == Hold::None;
        m_done = false;
        m_heldAnswer.clear();
    }
    m_watchdog.Arm(clockLimitMs, hold == Hold::None);
    m_stop = false;
    m_searchGame = Game(m_moves);
    m_worker = std::thread(std::move(work));
}

void UsiLoop::SearchWork(ShogiEngine::SearchLimits limits) {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    const int side = engine.sideToMove;
    // The root as the search starts from it, for the lines and the legality of the answers.
    const Kyokumen root = engine.Position();
    if (!limits.strong && limits.depth == 0) {
        FirstCpuWork(root, side);
        return;
    }
    InfoPrinter printer([this](const std::string& line) { Say(line); },
                        [this, &root, side](const ShogiEngine::SearchIteration& it) {
                            return PrincipalVariation(root, m_searchGame, side, it, &m_stop);
                        });
    // The clocks' bound, watched beside the search.
    m_watchdog.Watch(m_stop);
    // The game allows a mate by a pawn drop; standard shogi does not, so the search leaves
    // those drops out and answers the best of the other moves.
    Kyokumen scratch = root;
    limits.stop = &m_stop;
    limits.excludedRootMoves = RootFouls(scratch, side);
    limits.threads = m_threads;
    const bool found = engine.CommandGo(limits, &printer);
    m_watchdog.Finish();
    // The answer, with the reply the line expects when it has one.
    auto answer = [&](const Te& move, const std::vector<std::string>& line) {
        const std::string text = AsRecorded(m_searchGame, m_searchGame.moves, USI::TeToUsi(move));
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
        lines.push_back("bestmove " +
                        AsRecorded(m_searchGame, m_searchGame.moves, USI::TeToUsi(choice.best)));
    } else if (choice.result == ShogiEngine::SideToMoveWins) {
        const std::optional<Te> win = WinningMove(root, side, std::nullopt);
        lines.push_back("info string forced win");
        lines.push_back(win ? "bestmove " + USI::TeToUsi(*win) : std::string("bestmove resign"));
    } else {
        lines.push_back("bestmove resign");
    }
    m_watchdog.Finish();
    Deliver(lines);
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

} // namespace ShogiUsi
