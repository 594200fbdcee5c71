/*
 * Converts between board positions and a plain text notation. Reading has two phases: the cells
 * and hand letters are parsed and checked into local lists, and only then are the settings and the
 * board model changed, so bad text leaves both as they were. Writing goes piece by piece through
 * KomaToText. Both directions share one letter table and the same order of squares, top row first.
 */
#include "support/board/BoardText.h"

#include <sstream>
#include <vector>

#include "rules/BoardRules.h"

namespace PirotanShogi::Testing {

namespace {

const char kLetters[] = "?PLNBRSGK"; // indexed by KomaType 1..8

// Accepts either case: 'p' (112) becomes 'P' (80). The search starts at Fu, so the '?' in slot 0
// never matches. On failure `kind` is left unset.
bool KindOfLetter(char letter, KomaType& kind) {
    const char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
    for (int k = Fu; k <= Ou; ++k) {
        if (kLetters[k] == upper) {
            kind = static_cast<KomaType>(k);
            return true;
        }
    }
    return false;
}

bool ParseCell(const std::string& cell, Koma& koma) {
    if (cell == ".") {
        koma = Koma(None, false);
        return true;
    }
    if (cell == "#") {
        koma = Koma(Wall, false);
        return true;
    }
    // "+P" passes with two characters, "PP" is refused for its length, and a lone "+" is refused
    // by the letter lookup.
    const bool promoted = cell.size() == 2 && cell[0] == '+';
    if (cell.size() != (promoted ? 2u : 1u)) {
        return false;
    }
    const char letter = cell.back();
    KomaType kind;
    if (!KindOfLetter(letter, kind)) {
        return false;
    }
    koma = Koma(kind, letter >= 'A' && letter <= 'Z');
    if (promoted) {
        if (koma.IsNari()) {
            return false;
        }
        koma.Nari();
    }
    return true;
}

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

} // namespace

bool SetBoardFromText(Shogi& shogi, BoardType type, const std::string& rows,
                      const std::string& hand1P, const std::string& hand2P, std::string* error) {
    std::istringstream in(rows);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) {
        cells.push_back(cell);
    }
    if (cells.size() != 81) {
        return Fail(error, "expected 81 cells, got " + std::to_string(cells.size()));
    }
    std::vector<Koma> pieces(81);
    for (int i = 0; i < 81; ++i) {
        if (!ParseCell(cells[i], pieces[i])) {
            return Fail(error, "bad cell '" + cells[i] + "'");
        }
        // The text runs from the top row down while y runs up: cell 0 is (0, 8), cell 13 is (4, 7)
        // and cell 80 is (8, 0).
        const Point p(i % 9, 8 - i / 9);
        if (!IsInPlayArea(type, p)) {
            if (pieces[i].type != None && pieces[i].type != Wall) {
                return Fail(error, "piece outside the playing area: " + cells[i]);
            }
            pieces[i] = Koma(Wall, false);
        } else if (pieces[i].type == Wall) {
            return Fail(error, "wall inside the playing area");
        }
    }
    std::vector<Koma> hands[2];
    const std::string* handText[2] = {&hand1P, &hand2P};
    for (int side = 0; side < 2; ++side) {
        for (char letter : *handText[side]) {
            KomaType kind;
            if (!KindOfLetter(letter, kind)) {
                return Fail(error, std::string("bad hand letter ") + letter);
            }
            hands[side].push_back(Koma(kind, false));
        }
    }

    GameSettings::GetInstance().boardType = type;
    // Kept across Initialize so that the caller's turn survives the new game.
    const int turn = shogi.turn;
    PirotanShogi::GameSetup setup =
        PirotanShogi::GameSetup::FromSettings(GameSettings::GetInstance());
    setup.boardType = type;
    shogi.Initialize(setup, true);
    shogi.turn = turn;
    for (int i = 0; i < 81; ++i) {
        shogi.SetKoma(Point(i % 9, 8 - i / 9), pieces[i]);
    }
    for (int side = 0; side < 2; ++side) {
        for (const Koma& k : hands[side]) {
            shogi.GetPlayer(side).AddKoma(k);
        }
    }
    // Taken last, once the board and both hands are filled.
    shogi.SnapshotMaterial();
    return true;
}

std::string KomaToText(const Koma& koma) {
    if (koma.type == None) {
        return ".";
    }
    if (koma.type == Wall) {
        return "#";
    }
    const KomaType base = koma.GetDefaultKomaType();
    // Keeps the index below within the letter table.
    if (base < Fu || base > Ou) {
        return "?";
    }
    char letter = kLetters[base];
    if (!koma.isSente) {
        letter = static_cast<char>(letter + 32);
    }
    // A type that differs from its base type marks a promoted piece, so 2P's promoted rook gives
    // "+r".
    return (koma.type != base ? "+" : "") + std::string(1, letter);
}

std::string BoardToText(const Shogi& shogi) {
    std::string text;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            text += KomaToText(shogi.GetKoma(Point(x, y)));
            text += x == 8 ? "\n" : " ";
        }
    }
    return text;
}

std::string HandToText(const Player& player) {
    std::string text;
    for (const Koma& k : player.haveKoma) {
        // Rebuilt as a 1P piece so that the letter is upper case whichever side holds it.
        text += KomaToText(Koma(k.type, true));
    }
    return text;
}

} // namespace PirotanShogi::Testing
