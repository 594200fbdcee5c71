#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ShogiUsi {

// The command loop of shogi-usi: turns each USI command line into calls of the engine's
// facade (CShogiEngine) and writes the answers. It owns the settings the facade reads
// (board type, handicap, first side) for the whole process. A malformed line gets an
// "info string" answer and changes nothing.
class UsiLoop {
public:
    explicit UsiLoop(std::ostream& out);

    // Handles one line; false once "quit" has been read.
    bool HandleLine(const std::string& line);

    // Searches the benchmark positions at `level` and prints the totals, last line
    // "bench nodes N time_ms T nps X".
    void Bench(int level);

private:
    void Usi();
    void SetOption(const std::vector<std::string>& words);
    void Position(const std::vector<std::string>& words);
    void Go(const std::vector<std::string>& words);
    void Perft(int depth);
    // Puts settings and facade back into the loop's game: board, handicap, first side and
    // the moves of the last accepted position command.
    void Restore();

    std::ostream& m_out;
    int m_boardType = 3;
    int m_handicap = 0;
    int m_firstSide = 0;
    std::vector<std::string> m_moves;
};

} // namespace ShogiUsi
