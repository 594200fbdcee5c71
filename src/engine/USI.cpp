#include "engine/USI.h"

#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"

namespace ShogiEngine {

namespace {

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

// The cell of a square text, or -1 outside files 1..9 and ranks a..i.
int CellOf(char file, char rank) {
    if (file < '1' || file > '9' || rank < 'a' || rank > 'i') {
        return -1;
    }
    return (rank - 'a' + 1) * 10 + (10 - (file - '0'));
}

int DropKind(char letter) {
    switch (letter) {
    case 'P': case 'p': return 1;
    case 'L': case 'l': return 2;
    case 'N': case 'n': return 3;
    case 'S': case 's': return 4;
    case 'G': case 'g': return 5;
    case 'B': case 'b': return 6;
    case 'R': case 'r': return 7;
    default: return 0;
    }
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

bool IsPromotable(int code) {
    const int kind = code > kSideOffset ? code - kSideOffset : code;
    return kind == SFU || kind == SKY || kind == SKE || kind == SGI || kind == SKA || kind == SHI;
}

// Whether the position can carry the move of `side` without breaking its invariants.
bool IsPlayable(const Kyokumen& pos, int side, const Te& te) {
    if (te.utu) {
        const int code = te.koma + (side == 1 ? kSideOffset : 0);
        return pos.haveKoma[side][te.koma] > 0 && pos.board[te.to] == EMPTY &&
               !IsStuck(code, te.to);
    }
    if (!IsPieceOf(side, te.koma) || te.capture == WALL || IsPieceOf(side, te.capture)) {
        return false;
    }
    if (te.nari && !IsPromotable(te.koma)) {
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

std::string USI::CellToUsi(int cell) {
    const int row = cell / 10;
    const int column = cell % 10;
    if (cell < 0 || row < 1 || row > 9 || column < 1) {
        return std::string();
    }
    return std::string{static_cast<char>('0' + 10 - column), static_cast<char>('a' + row - 1)};
}

std::string USI::TeToUsi(const Te& te) {
    static const char kLetters[] = "PLNSGBR";
    if (te.utu) {
        if (te.koma < 1 || te.koma > 7) {
            return std::string();
        }
        return std::string(1, kLetters[te.koma - 1]) + "*" + CellToUsi(te.to);
    }
    return CellToUsi(te.from) + CellToUsi(te.to) + (te.nari ? "+" : "");
}

bool USI::CreateTeFromUsi(const char* token, Te& te) {
    const Kyokumen& pos = Kyokumen::GetInstance();
    const int n = Length(token);
    if (n == 4 && token[1] == '*') {
        const int kind = DropKind(token[0]);
        const int to = CellOf(token[2], token[3]);
        if (kind == 0 || to < 0) {
            return false;
        }
        te.from = 0;
        te.to = to;
        te.koma = kind;
        te.capture = pos.board[to];
        te.utu = 1;
        te.nari = 0;
        return true;
    }
    if (n != 4 && !(n == 5 && token[4] == '+')) {
        return false;
    }
    const int from = CellOf(token[0], token[1]);
    const int to = CellOf(token[2], token[3]);
    if (from < 0 || to < 0) {
        return false;
    }
    te.from = from;
    te.to = to;
    te.nari = n == 5 ? 1 : 0;
    te.utu = 0;
    te.koma = pos.board[from];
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
