#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/Te.h"

namespace ShogiUsi {

// A move after `played` in `game` (from its start) as the game records it: on the small
// boards the engine may wish a promotion the rules do not allow (or miss a forced one); the
// other form is answered then, so that the GUI can send the move back. A move the rules refuse
// in both forms (the king capture of a forced win) stays as the engine wrote it.
std::string AsRecorded(const ShogiEngine::EngineGame& game, const std::vector<std::string>& played,
                       const std::string& text);

// The principal variation of an iteration of `side`'s search from `root`, the searched
// position of `game` (whose moves lead there): the line the strong search kept, or the exact
// search's line of its best move (searched on a copy of `root`; `stop`, may be null, cuts it
// short), as the game records each move, up to the first move standard shogi forbids.
std::vector<std::string> PrincipalVariation(const ShogiEngine::Kyokumen& root,
                                            const ShogiEngine::EngineGame& game, int side,
                                            const ShogiEngine::SearchIteration& it,
                                            const std::atomic<bool>* stop);

// Prints one "info depth ..." line per completed iteration with its principal variation, and
// keeps the line of the last iteration and of the first one that found a forced king
// capture (the shortest win the search saw). A search over its time limit says so in an
// "info string" line.
class InfoPrinter : public ShogiEngine::SearchListener {
public:
    using Say = std::function<void(const std::string&)>;
    using Line = std::function<std::vector<std::string>(const ShogiEngine::SearchIteration&)>;
    InfoPrinter(Say say, Line line) : m_say(std::move(say)), m_line(std::move(line)) {}
    void OnIteration(const ShogiEngine::SearchIteration& it) override;
    void OnTimeOver(double) override { m_say("info string time over"); }
    const std::vector<std::string>& LastLine() const { return m_last; }
    const std::optional<ShogiEngine::Te>& FirstWin() const { return m_win; }
    const std::vector<std::string>& FirstWinLine() const { return m_winLine; }

private:
    Say m_say;
    Line m_line;
    std::vector<std::string> m_last;
    std::optional<ShogiEngine::Te> m_win;
    std::vector<std::string> m_winLine;
};

} // namespace ShogiUsi
