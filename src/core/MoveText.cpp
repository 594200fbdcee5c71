/*
 * Converts squares and moves between numbers and USI text. Parse splits a text into Parts and
 * Format writes Parts back, both through the same square and drop letter helpers. Bad input comes
 * back as nullopt, an empty string, kind 0 or '\0'. Parse checks only the form of a move, not
 * whether it can be played.
 */
#include "core/MoveText.h"

namespace PirotanShogi {
namespace MoveText {

namespace {

// The index is the hand kind minus 1 in both directions: B at index 5 is kind 6.
constexpr char kDropLetters[] = "PLNSGBR";

} // namespace

std::string SquareText(UsiSquare square) {
    if (!square.IsValid()) {
        return std::string();
    }
    return std::string{static_cast<char>('0' + square.file),
                       static_cast<char>('a' + square.rank - 1)};
}

std::optional<UsiSquare> ParseSquare(char file, char rank) {
    if (file < '1' || file > '9' || rank < 'a' || rank > 'i') {
        return std::nullopt;
    }
    return UsiSquare{file - '0', rank - 'a' + 1};
}

std::optional<UsiSquare> ParseSquare(std::string_view text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    return ParseSquare(text[0], text[1]);
}

char DropLetter(int handKind) {
    return (handKind >= 1 && handKind <= 7) ? kDropLetters[handKind - 1] : '\0';
}

int DropKind(char letter) {
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    for (int kind = 1; kind <= 7; ++kind) {
        if (upper == kDropLetters[kind - 1]) {
            return kind;
        }
    }
    return 0;
}

std::optional<Parts> Parse(std::string_view text) {
    Parts parts;
    // Tested first because a drop has four characters too; '*' is no rank letter, so no board move
    // is caught here.
    if (text.size() == 4 && text[1] == '*') {
        parts.dropKind = DropKind(text[0]);
        const std::optional<UsiSquare> to = ParseSquare(text[2], text[3]);
        if (parts.dropKind == 0 || !to) {
            return std::nullopt;
        }
        parts.to = *to;
        return parts;
    }
    if (text.size() != 4 && !(text.size() == 5 && text[4] == '+')) {
        return std::nullopt;
    }
    const std::optional<UsiSquare> from = ParseSquare(text[0], text[1]);
    const std::optional<UsiSquare> to = ParseSquare(text[2], text[3]);
    if (!from || !to) {
        return std::nullopt;
    }
    parts.from = *from;
    parts.to = *to;
    // The length check above lets a fifth character through only when it is '+', so the length
    // alone decides.
    parts.promote = text.size() == 5;
    return parts;
}

std::string BoardMove(UsiSquare from, UsiSquare to, bool promote) {
    // Checked before joining, since SquareText gives "" for a bad square and would leave half a
    // move.
    if (!from.IsValid() || !to.IsValid()) {
        return std::string();
    }
    return SquareText(from) + SquareText(to) + (promote ? "+" : "");
}

std::string Drop(int handKind, UsiSquare to) {
    const char letter = DropLetter(handKind);
    if (letter == '\0' || !to.IsValid()) {
        return std::string();
    }
    return std::string(1, letter) + "*" + SquareText(to);
}

std::string Format(const Parts& parts) {
    return parts.IsDrop() ? Drop(parts.dropKind, parts.to)
                          : BoardMove(parts.from, parts.to, parts.promote);
}

} // namespace MoveText
} // namespace PirotanShogi
