/*
 * Keeps the hand as a plain list and derives the counts per kind from it, so the list is the only
 * state to maintain.
 */
#include "rules/Player.h"

#include <algorithm>

namespace PirotanShogi {

void Player::Initialize(bool sente) {
    isSente = sente;
    haveKoma.clear();
}

void Player::AddKoma(Koma koma) {
    // The parameter is a copy, so demoting it leaves the caller's piece as it was.
    koma.NotNari();
    koma.movableDirs.clear();
    haveKoma.push_back(koma);
}

void Player::RemoveHaveKoma(const Koma& koma) {
    auto it = std::find_if(haveKoma.begin(), haveKoma.end(),
                           [&](const Koma& k) { return k.type == koma.type; });
    if (it != haveKoma.end()) {
        haveKoma.erase(it);
    }
}

void Player::CreateMap() {
    haveKomaMap.clear();
    // Kinds not in hand get an entry too: two Fu give Fu 2 and 0 for the others.
    for (int kind = Fu; kind <= Ou; ++kind) {
        haveKomaMap[static_cast<KomaType>(kind)] = 0;
    }
    for (const Koma& k : haveKoma) {
        ++haveKomaMap[k.type];
    }
}

// The reference is to the member map, which the next call rebuilds.
std::map<KomaType, int>& Player::GetHaveKomaMap() {
    CreateMap();
    return haveKomaMap;
}

int Player::Count(KomaType kind) const {
    return static_cast<int>(std::count_if(haveKoma.begin(), haveKoma.end(),
                                          [&](const Koma& k) { return k.type == kind; }));
}

} // namespace PirotanShogi
