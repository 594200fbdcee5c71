// strong_match: games between two CPU players, every move checked by the game's own rules.
//
//   strong_match A B [--games N] [--first G] [--board 4|5|56|9] [--ms-scale F] [--kif DIR]
//                    [--openings K]
//
// A and B are players: "L1".."L5" (the exact levels, cut at the game's 8 s as the game cuts
// them), "L6".."L8" (the strong levels at their budgets, times F when --ms-scale is given),
// "S:ms" (the strong search at ms a move) or "fsf:SKILL:MS" (Debian's fairy-stockfish over
// USI at that Skill Level and "go movetime MS"; 9x9 only, standard shogi, so pawn-drop
// mates are left out of the other side's choices).
//
// Game G (G = --first .. --first + N - 1) begins with K (default 2) random plies from
// seed G / 2 and gives A the first move when G is even: each opening is played twice, once
// with each player first. A move the referee (PirotanShogi::CheckRecord, the check of a stored
// game, and a move the engine's reader takes) refuses loses the game for its player. A game
// ends when the side to move can take the king (it wins), has no move that keeps its king or
// resigns (it loses), when it declares a forced king capture (it wins, as the game ends such a
// game), at the fourth repetition of a position or after 320 plies (a draw).
//
// One line per game: "game G first=A|B winner=A|B|draw plies=P reason=... ms=..."; last, the
// totals "total A=wins B=wins draw=d". With --kif, each game's record in KIF (FormatKif).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/GameSettings.h"
#include "engine/CShogiEngine.h"
#include "engine/GameSearch.h"
#include "engine/StrongSearch.h"
#include "engine/USI.h"
#include "kifu/KifFormat.h"
#include "rules/RecordCheck.h"

using namespace ShogiEngine;
using PirotanShogi::GameSettings;

namespace {

constexpr int kMaxPlies = 320;
constexpr double kExactCapSec = 8.0;

struct Answer {
    enum Kind { Move, Wins, Loses } kind = Loses;
    std::string move;
    uint64_t nodes = 0;
    int depth = 0;
};

// A search's outcome as a player's answer: its move, or the win or loss it found.
Answer AnswerOf(const SearchOutcome& o) {
    Answer a;
    a.nodes = o.nodes;
    a.depth = o.depthCompleted;
    if (o.found) {
        a.kind = Answer::Move;
        a.move = USI::TeToUsi(o.best);
    } else {
        a.kind = o.result == SideToMoveWins ? Answer::Wins : Answer::Loses;
    }
    return a;
}

// A game as the players see it.
struct MatchGame {
    BoardType board = BOARD_9;
    std::vector<std::string> moves;
    int SideToMove() const { return static_cast<int>(moves.size() % 2); }
    EngineGame Engine() const {
        EngineGame g;
        g.boardType = board;
        g.moves = moves;
        return g;
    }
};

class Player {
public:
    virtual ~Player() = default;
    virtual Answer Play(const MatchGame& game, bool standardRules) = 0;
    virtual void NewGame() {}
    // The exact levels' engine, whose promotion zones are the 9x9 board's on every board.
    virtual bool ZonesOfTheFullBoard() const { return false; }
};

class ExactPlayer : public Player {
public:
    explicit ExactPlayer(int level) : m_level(level) {}
    bool ZonesOfTheFullBoard() const override { return true; }
    Answer Play(const MatchGame& game, bool) override {
        GameSearch search;
        if (!search.SetUp(game.Engine())) {
            return {};
        }
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::thread timer([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!cv.wait_for(lock, std::chrono::duration<double>(kExactCapSec - 0.1),
                             [&] { return done; })) {
                stop = true;
            }
        });
        SearchLimits limits;
        limits.depth = m_level;
        limits.stop = &stop;
        const SearchOutcome o = search.Run(limits);
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        cv.notify_all();
        timer.join();
        return AnswerOf(o);
    }

private:
    int m_level;
};

class StrongPlayer : public Player {
public:
    StrongPlayer(const StrongLimits& limits, const StrongParams& params)
        : m_limits(limits), m_params(params) {}
    void NewGame() override { m_search.Clear(); }
    Answer Play(const MatchGame& game, bool standardRules) override {
        if (!m_search.SetUp(game.Engine())) {
            return {};
        }
        m_search.SetPawnDropMateAllowed(!standardRules);
        m_search.Params() = m_params;
        const SearchOutcome o = m_search.Run(m_limits);
        return AnswerOf(o);
    }

private:
    StrongLimits m_limits;
    StrongParams m_params;
    StrongSearch m_search;
};

// fairy-stockfish in USI mode through two pipes.
class FairyPlayer : public Player {
public:
    FairyPlayer(int skill, int ms) : m_ms(ms) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            execl("/usr/games/fairy-stockfish", "fairy-stockfish", static_cast<char*>(nullptr));
            std::perror("exec fairy-stockfish");
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
        Send("usi");
        WaitFor("usiok");
        Send("setoption name Threads value 1");
        Send("setoption name Skill Level value " + std::to_string(skill));
        Send("isready");
        WaitFor("readyok");
    }
    ~FairyPlayer() override {
        Send("quit");
        fclose(m_in);
        fclose(m_out);
        waitpid(m_pid, nullptr, 0);
    }
    void NewGame() override {
        Send("usinewgame");
        Send("isready");
        WaitFor("readyok");
    }
    Answer Play(const MatchGame& game, bool) override {
        std::string command = "position startpos";
        if (!game.moves.empty()) {
            command += " moves";
            for (const std::string& m : game.moves) {
                command += " " + m;
            }
        }
        Send(command);
        Send("go movetime " + std::to_string(m_ms));
        Answer a;
        for (;;) {
            const std::string line = ReadLine();
            if (line.empty() && std::feof(m_out)) {
                return a;
            }
            if (line.rfind("bestmove ", 0) == 0) {
                std::istringstream words(line.substr(9));
                std::string move;
                words >> move;
                if (move == "resign" || move == "(none)" || move == "win") {
                    a.kind = move == "win" ? Answer::Wins : Answer::Loses;
                } else {
                    a.kind = Answer::Move;
                    a.move = move;
                }
                return a;
            }
            std::istringstream words(line);
            std::string w;
            while (words >> w) {
                if (w == "depth") {
                    words >> a.depth;
                } else if (w == "nodes") {
                    words >> a.nodes;
                }
            }
        }
    }

private:
    void Send(const std::string& line) {
        std::fputs((line + "\n").c_str(), m_in);
        std::fflush(m_in);
    }
    std::string ReadLine() {
        std::string line;
        int c = 0;
        while ((c = std::fgetc(m_out)) != EOF && c != '\n') {
            line += static_cast<char>(c);
        }
        return line;
    }
    void WaitFor(const std::string& word) {
        for (;;) {
            const std::string line = ReadLine();
            if (line == word || std::feof(m_out)) {
                return;
            }
        }
    }

    int m_ms;
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
};

// Weights of the evaluation by name, for variants "S:ms:name=value,name=value".
bool SetParam(StrongParams& p, const std::string& name, int value) {
    const std::pair<const char*, int*> fields[] = {
        {"pawnAdvance", &p.pawnAdvance},     {"silverAdvance", &p.silverAdvance},
        {"guardNear", &p.guardNear},         {"guardFar", &p.guardFar},
        {"attackNear", &p.attackNear},       {"attackFar", &p.attackFar},
        {"handThreat", &p.handThreat},       {"kingLeave", &p.kingLeave},
        {"slideMobility", &p.slideMobility}, {"tempo", &p.tempo},
    };
    for (const auto& [key, field] : fields) {
        if (name == key) {
            *field = value;
            return true;
        }
    }
    if (name.size() == 6 && name.rfind("piece", 0) == 0) {
        p.piece[name[5] - 'a'] = value;
        return true;
    }
    if (name.size() == 5 && name.rfind("hand", 0) == 0) {
        p.hand[name[4] - '0'] = value;
        return true;
    }
    return false;
}

StrongParams ParseParams(const std::string& text) {
    StrongParams p;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos ||
            !SetParam(p, item.substr(0, eq), std::atoi(item.c_str() + eq + 1))) {
            std::cerr << "unknown weight " << item << "\n";
            std::exit(2);
        }
    }
    return p;
}

std::unique_ptr<Player> MakePlayer(const std::string& spec, double msScale, bool& fairy) {
    if (spec.size() == 2 && spec[0] == 'L' && spec[1] >= '1' && spec[1] <= '8') {
        const int level = spec[1] - '0';
        if (IsStrongLevel(level)) {
            StrongLimits limits = StrongLimitsOf(level);
            limits.timeMs = static_cast<int64_t>(static_cast<double>(limits.timeMs) * msScale);
            return std::make_unique<StrongPlayer>(limits, StrongParams());
        }
        return std::make_unique<ExactPlayer>(level);
    }
    if (spec.rfind("S:", 0) == 0) {
        const size_t colon = spec.find(':', 2);
        StrongLimits limits;
        limits.timeMs = std::atoi(spec.c_str() + 2);
        return std::make_unique<StrongPlayer>(
            limits, ParseParams(colon == std::string::npos ? "" : spec.substr(colon + 1)));
    }
    if (spec.rfind("fsf:", 0) == 0) {
        int skill = 0;
        int ms = 0;
        if (std::sscanf(spec.c_str(), "fsf:%d:%d", &skill, &ms) == 2) {
            fairy = true;
            return std::make_unique<FairyPlayer>(skill, ms);
        }
    }
    std::cerr << "unknown player " << spec << "\n";
    std::exit(2);
}

uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The referee: whether `move` may follow `moves` on `board` by the game's rules.
bool Accepts(BoardType board, const std::vector<std::string>& moves, const std::string& move,
             std::string& why) {
    EngineGame game;
    game.boardType = board;
    game.moves = moves;
    game.moves.push_back(move);
    return PirotanShogi::CheckRecord(game, &why);
}

// The side to move can take the opposing king at once.
bool KingCapturable(const MatchGame& game) {
    StrongSearch probe;
    if (!probe.SetUp(game.Engine())) {
        return false;
    }
    return probe.Run(StrongLimits{0, 0, 1, nullptr}).result == SideToMoveWins;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: strong_match A B [--games N] [--first G] [--board 4|5|56|9] "
                     "[--ms-scale F] [--kif DIR] [--openings K]\n";
        return 2;
    }
    const std::string specA = argv[1];
    const std::string specB = argv[2];
    int games = 2;
    int first = 0;
    int openings = 2;
    double msScale = 1.0;
    BoardType board = BOARD_9;
    std::string kifDir;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--games") {
            games = std::atoi(value.c_str());
        } else if (key == "--first") {
            first = std::atoi(value.c_str());
        } else if (key == "--ms-scale") {
            msScale = std::atof(value.c_str());
        } else if (key == "--openings") {
            openings = std::atoi(value.c_str());
        } else if (key == "--kif") {
            kifDir = value;
        } else if (key == "--board") {
            board = value == "4"    ? BOARD_4
                    : value == "5"  ? BOARD_5
                    : value == "56" ? BOARD_56
                                    : BOARD_9;
        } else {
            std::cerr << "unknown option " << key << "\n";
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    bool fairy = false;
    std::unique_ptr<Player> a = MakePlayer(specA, msScale, fairy);
    std::unique_ptr<Player> b = MakePlayer(specB, msScale, fairy);
    const bool standardRules = fairy;
    int winsA = 0;
    int winsB = 0;
    int draws = 0;
    for (int g = first; g < first + games; ++g) {
        const auto gameStart = std::chrono::steady_clock::now();
        MatchGame game;
        game.board = board;
        Player* side[2] = {g % 2 == 0 ? a.get() : b.get(), g % 2 == 0 ? b.get() : a.get()};
        a->NewGame();
        b->NewGame();
        uint32_t state = static_cast<uint32_t>(g / 2) * 2654435761u + 7u;
        int winnerSide = -1;
        std::string reason = "plies";
        std::map<std::string, int> seen;
        uint64_t nodes[2] = {0, 0};
        int depths[2] = {0, 0};
        int searched[2] = {0, 0};
        for (int ply = 0; ply < kMaxPlies; ++ply) {
            const int mover = game.SideToMove();
            if (KingCapturable(game)) {
                winnerSide = mover;
                reason = "king";
                break;
            }
            std::string move;
            if (ply < openings) {
                StrongSearch probe;
                if (!probe.SetUp(game.Engine())) {
                    reason = "replay";
                    break;
                }
                const std::vector<Te> legal = probe.LegalMoves(true);
                move = USI::TeToUsi(legal[NextRandom(state) % legal.size()]);
            } else {
                const Answer ans = side[mover]->Play(game, standardRules);
                nodes[mover] += ans.nodes;
                depths[mover] += ans.depth;
                ++searched[mover];
                if (ans.kind == Answer::Wins) {
                    // A forced king capture seen ahead ends the game as the game ends it.
                    winnerSide = mover;
                    reason = "declared";
                    break;
                }
                if (ans.kind == Answer::Loses) {
                    winnerSide = 1 - mover;
                    reason = "resigns";
                    break;
                }
                move = ans.move;
            }
            std::string why;
            if (!Accepts(board, game.moves, move, why) && ply >= openings &&
                side[mover]->ZonesOfTheFullBoard() && move.find('*') == std::string::npos) {
                // On the small boards the exact levels' engine may wish a promotion the rules
                // do not offer (or miss a forced one) when it plays the bottom side: the game
                // and the USI tool play the other form then, and so does the match.
                const std::string other =
                    move.back() == '+' ? move.substr(0, move.size() - 1) : move + "+";
                std::string otherWhy;
                if (Accepts(board, game.moves, other, otherWhy)) {
                    move = other;
                    why.clear();
                }
            }
            if (!why.empty()) {
                std::cerr << "game " << g << ": refused " << move << ": " << why << "\n";
                winnerSide = 1 - mover;
                reason = "illegal";
                break;
            }
            game.moves.push_back(move);
            // Repetition: the position after the move (the record's start is fixed, so the
            // engine's position text names it).
            StrongSearch probe;
            if (probe.SetUp(game.Engine())) {
                const Kyokumen& k = probe.Position();
                std::string key(reinterpret_cast<const char*>(k.board), sizeof k.board);
                key.append(reinterpret_cast<const char*>(k.haveKoma), sizeof k.haveKoma);
                key += static_cast<char>(probe.SideToMove());
                if (++seen[key] >= 4) {
                    reason = "repetition";
                    break;
                }
            }
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gameStart)
                .count();
        const Player* winner = winnerSide < 0 ? nullptr : side[winnerSide];
        std::string winnerName = "draw";
        if (winner == a.get()) {
            ++winsA;
            winnerName = "A";
        } else if (winner == b.get()) {
            ++winsB;
            winnerName = "B";
        } else {
            ++draws;
        }
        const int aSide = g % 2 == 0 ? 0 : 1;
        auto avg = [](uint64_t total, int count) {
            return count > 0 ? static_cast<double>(total) / count : 0.0;
        };
        std::printf("game %d first=%s winner=%s plies=%zu reason=%s ms=%.0f A_nodes=%.0f "
                    "A_depth=%.1f B_nodes=%.0f B_depth=%.1f\n",
                    g, g % 2 == 0 ? "A" : "B", winnerName.c_str(), game.moves.size(),
                    reason.c_str(), ms, avg(nodes[aSide], searched[aSide]),
                    avg(static_cast<uint64_t>(depths[aSide]), searched[aSide]),
                    avg(nodes[1 - aSide], searched[1 - aSide]),
                    avg(static_cast<uint64_t>(depths[1 - aSide]), searched[1 - aSide]));
        std::fflush(stdout);
        if (!kifDir.empty()) {
            PirotanShogi::KifGame kif;
            kif.boardType = board;
            kif.mode = GameSettings::VS_2PLAYER;
            const std::time_t now = std::time(nullptr);
            kif.start = *std::localtime(&now);
            kif.moves = game.moves;
            kif.ending = reason == "king"       ? PirotanShogi::KifEnding::KingTaken
                         : reason == "resigns"  ? PirotanShogi::KifEnding::Resigned
                         : reason == "declared" ? PirotanShogi::KifEnding::Declared
                                                : PirotanShogi::KifEnding::None;
            kif.winner = winnerSide;
            std::ofstream file(kifDir + "/game-" + std::to_string(g) + ".kif");
            file << PirotanShogi::FormatKif(kif);
        }
    }
    std::printf("total A=%d B=%d draw=%d\n", winsA, winsB, draws);
    return 0;
}
