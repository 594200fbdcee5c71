#include "engine/USI.h"

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"

namespace ShogiEngine {

namespace {

namespace PieceCode = PirotanShogi::PieceCode;
namespace MoveText = PirotanShogi::MoveText;
using PirotanShogi::UsiSquare;

enum class TokenEnd { Delimited, EndOfText, TooLong };

// Reads one token from `index` on; `next` is the index past its delimiter.
TokenEnd ReadToken(const char* text, int length, int index, char* token, int& next) {
    int n = 0;
    token[0] = '\0';
    next = -1;
    if (index < 0 || index > length) {
        return TokenEnd::EndOfText;
    }
    for (int i = index; i < length; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\n') {
            token[n] = '\0';
            next = i + 1;
            return TokenEnd::Delimited;
        }
        if (n == USI::kTokenSize - 1) {
            token[0] = '\0';
            return TokenEnd::TooLong;
        }
        token[n++] = c;
    }
    token[n] = '\0';
    return TokenEnd::EndOfText;
}

int Length(const char* token) {
    int n = 0;
    while (n < USI::kTokenSize && token[n] != '\0') {
        ++n;
    }
    return n;
}

// A pawn or lance on its side's last row, or a knight on its last two, could never move.
bool IsStuck(int code, int cell) {
    const int row = cell / 10;
    switch (code) {
    case SFU:
    case SKY:
        return row == 1;
    case SKE:
        return row <= 2;
    case EFU:
    case EKY:
        return row == 9;
    case EKE:
        return row >= 8;
    default:
        return false;
    }
}

// Whether the position can carry the move of `side` without breaking its invariants.
bool IsPlayable(const Kyokumen& pos, int side, const Te& te) {
    if (te.utu) {
        const int code = PieceCode::CodeOf(side, te.koma);
        return pos.haveKoma[side][te.koma] > 0 && pos.board[te.to] == EMPTY &&
               !IsStuck(code, te.to);
    }
    if (!IsPieceOf(side, te.koma) || te.capture == WALL || IsPieceOf(side, te.capture)) {
        return false;
    }
    if (te.nari && !PieceCode::CanPromote(te.koma)) {
        return false;
    }
    return !IsStuck(te.koma + (te.nari ? kPromoteOffset : 0), te.to);
}

} // namespace

int USI::GetNextTxt(const char* text, int length, int index, char* token) {
    int next = -1;
    ReadToken(text, length, index, token, next);
    return next;
}

std::string USI::CellToUsi(int cell) { return MoveText::SquareText(UsiSquare::FromCell(cell)); }

std::string USI::TeToUsi(const Te& te) {
    if (te.utu) {
        return MoveText::Drop(te.koma, UsiSquare::FromCell(te.to));
    }
    return MoveText::BoardMove(UsiSquare::FromCell(te.from), UsiSquare::FromCell(te.to),
                               te.nari != 0);
}

bool USI::CreateTeFromUsi(const char* token, Te& te) {
    const std::optional<MoveText::Parts> parts = MoveText::Parse(std::string_view(token, Length(token)));
    if (!parts) {
        return false;
    }
    const Kyokumen& pos = Kyokumen::GetInstance();
    const int to = parts->to.ToCell();
    te.from = parts->IsDrop() ? 0 : parts->from.ToCell();
    te.to = to;
    te.utu = parts->IsDrop() ? 1 : 0;
    te.nari = parts->promote ? 1 : 0;
    te.koma = parts->IsDrop() ? parts->dropKind : pos.board[te.from];
    te.capture = pos.board[to];
    return true;
}

UsiReadResult USI::MakeMovesFromUsi(const char* text, int length, int side) {
    UsiReadResult out;
    out.side = side;
    char token[kTokenSize];
    int index = 0;
    // The words "position", "startpos" and "moves", their content not looked at.
    for (int word = 0; word < 3; ++word) {
        const int start = index;
        const TokenEnd end = ReadToken(text, length, start, token, index);
        if (end != TokenEnd::Delimited) {
            out.complete = end == TokenEnd::EndOfText && token[0] == '\0' && start >= length;
            return out;
        }
        if (word == 2 && token[0] == '\0') {
            out.complete = index >= length;
            return out;
        }
    }
    Kyokumen& pos = Kyokumen::GetInstance();
    while (true) {
        const int start = index;
        const TokenEnd end = ReadToken(text, length, start, token, index);
        if (token[0] == '\0') {
            // An empty token ends the list; the text was read to its end only if nothing
            // follows it.
            out.complete = end == TokenEnd::EndOfText ? start >= length : index >= length;
            if (end == TokenEnd::TooLong) {
                out.complete = false;
            }
            return out;
        }
        Te te;
        if (end != TokenEnd::Delimited || !CreateTeFromUsi(token, te) ||
            !IsPlayable(pos, out.side, te)) {
            out.complete = false;
            return out;
        }
        MoveGenerator::Make(pos, out.side, te);
        out.side = 1 - out.side;
        ++out.movesRead;
    }
}

} // namespace ShogiEngine
