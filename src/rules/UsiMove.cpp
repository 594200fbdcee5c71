#include "rules/UsiMove.h"


namespace PirotanShogi {

namespace {

// The drop letters in the board model's kind order.
struct DropLetter {
    char letter;
    KomaType kind;
};

const DropLetter kDropLetters[] = {{'P', Fu},  {'L', Kyo},  {'N', Kei},  {'S', Gin},
                                   {'G', Kin}, {'B', Kaku}, {'R', Hisya}};

} // namespace

std::optional<Point> ParseUsiSquare(const std::string& text) {
    if (text.size() != 2 || text[0] < '1' || text[0] > '9' || text[1] < 'a' || text[1] > 'i') {
        return std::nullopt;
    }
    return Point(9 - (text[0] - '0'), 8 - (text[1] - 'a'));
}

std::optional<UsiMove> ParseUsiMove(const std::string& text) {
    UsiMove move;
    if (text.size() == 4 && text[1] == '*') {
        const char upper = (text[0] >= 'a' && text[0] <= 'z') ? char(text[0] - 32) : text[0];
        for (const DropLetter& d : kDropLetters) {
            if (d.letter == upper) {
                move.dropKind = d.kind;
            }
        }
        const std::optional<Point> to = ParseUsiSquare(text.substr(2, 2));
        if (move.dropKind == None || !to) {
            return std::nullopt;
        }
        move.isDrop = true;
        move.to = *to;
        return move;
    }
    if (text.size() != 4 && !(text.size() == 5 && text[4] == '+')) {
        return std::nullopt;
    }
    const std::optional<Point> from = ParseUsiSquare(text.substr(0, 2));
    const std::optional<Point> to = ParseUsiSquare(text.substr(2, 2));
    if (!from || !to) {
        return std::nullopt;
    }
    move.from = *from;
    move.to = *to;
    move.promote = text.size() == 5;
    return move;
}

std::string UsiMove::ToString() const {
    if (isDrop) {
        for (const DropLetter& d : kDropLetters) {
            if (d.kind == dropKind) {
                return std::string(1, d.letter) + "*" + to.ToUSIPositionString();
            }
        }
        return std::string();
    }
    return from.ToUSIPositionString() + to.ToUSIPositionString() + (promote ? "+" : "");
}

} // namespace PirotanShogi
