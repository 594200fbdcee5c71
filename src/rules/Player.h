#pragma once

#include <map>
#include <vector>

#include "core/Koma.h"

namespace PirotanShogi {

// One side of the game and the pieces it holds in hand. Index 0 of the board model is 1P (the
// bottom side), index 1 is 2P. Captures add to the hand, drops take from it, and the refill from
// the engine rebuilds it.
class Player {
public:
    // Empties the hand and sets the owner flag.
    void Initialize(bool sente);

    // Puts a captured piece into the hand, demoted to its base kind.
    void AddKoma(Koma koma);

    // Removes the first piece in hand of the same kind; nothing when there is none.
    void RemoveHaveKoma(const Koma& koma);

    // Rebuilds haveKomaMap: the eight kinds Fu..Ou with count 0, plus what is in hand.
    void CreateMap();
    std::map<KomaType, int>& GetHaveKomaMap();

    // Number of pieces of `kind` in hand.
    int Count(KomaType kind) const;

    bool isSente = true;
    std::vector<Koma> haveKoma;          // in the order they arrived, all unpromoted
    std::map<KomaType, int> haveKomaMap; // rebuilt on demand from haveKoma
};

} // namespace PirotanShogi
