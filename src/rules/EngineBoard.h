#pragma once

namespace ShogiEngine {
class Kyokumen;
}

namespace PirotanShogi {

class Shogi;

// Refills the board model from the engine position `position`: every square from the engine's cells
// (walls outside a small board's area, owner flags from the codes), both hands from the
// engine's counts in the engine's kind order (pawns, lances, knights, silvers, golds,
// bishops, rooks), and a fresh material snapshot for the consistency check. Turn, result and
// the last-move mark are not touched.
void FillFromEngine(Shogi& shogi, const ShogiEngine::Kyokumen& position);

} // namespace PirotanShogi
