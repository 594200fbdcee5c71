/*
 * Translates between USI/SFEN text and the engine's position and move records, refusing input that
 * the position could not hold. Move lists arrive either as one position command, cut into tokens,
 * or as a list of strings; both go through PlayOne, which parses a text against the current
 * position, tests it and only then makes the move and passes the turn. Each text is therefore read
 * against the board its predecessors left, so moves must be fed in game order. An SFEN is built in
 * a local position that is handed over only after the last check.
 */
#include "engine/USI.h"

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"

#include <vector>

namespace ShogiEngine {

namespace {

namespace PieceCode = PirotanShogi::PieceCode;
namespace MoveText = PirotanShogi::MoveText;
using PirotanShogi::UsiSquare;

// TooLong also stands for a token holding a NUL, which no move text has: it must not be
// read as the shorter text before the NUL.
enum class TokenEnd { Delimited, EndOfText, TooLong };

// Reads one token from `index` on; `next` is the index past its delimiter.
TokenEnd ReadToken(const char* text, int length, int index, char* token, int& next) {
    int n = 0;
    token[0] = '\0';
    next = -1;
    // An index equal to the length is valid: it is where reading stands after a final delimiter,
    // and it yields an empty token with EndOfText. The -1 left by an earlier failed read also
    // lands here.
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
        // Tested after the delimiter check, so a token of exactly 255 characters still passes when
        // a delimiter follows. The token is emptied so that no caller plays a truncated text.
        if (n == USI::kTokenSize - 1 || c == '\0') {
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
    // Tests only what the board and hands can hold, not whether the piece moves that way. For a
    // drop, the EMPTY test rules out walls and pieces of both sides at once.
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
    // Judged by the code that lands, not the one that left: a side-0 pawn reaching row 1 is
    // refused unpromoted but passes when it promotes.
    return !IsStuck(te.koma + (te.nari ? kPromoteOffset : 0), te.to);
}

} // namespace

// Both failures return -1, but the token differs: "7g7f" with no delimiter after it still fills
// the token, while one that is too long leaves it empty.
int USI::GetNextTxt(const char* text, int length, int index, char* token) {
    int next = -1;
    ReadToken(text, length, index, token, next);
    return next;
}

namespace {

// The side-0 code of a board letter of an SFEN, 0 for any other letter.
int SfenCode(char letter) {
    switch (letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter) {
    case 'P':
        return SFU;
    case 'L':
        return SKY;
    case 'N':
        return SKE;
    case 'S':
        return SGI;
    case 'G':
        return SKI;
    case 'B':
        return SKA;
    case 'R':
        return SHI;
    case 'K':
        return SOU;
    default:
        return 0;
    }
}

// A decimal number of at most `digits` digits within [low, high].
bool ReadNumber(const std::string& text, size_t& i, size_t digits, int low, int high, int& value) {
    const size_t start = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Stops before taking a digit too many, which also keeps the value from overflowing.
        // Leading zeros count as digits, so "018" fails with a limit of two. On failure `i` may
        // have moved, but `value` is untouched.
        if (i - start == digits) {
            return false;
        }
        v = v * 10 + (text[i] - '0');
        ++i;
    }
    if (i == start || v < low || v > high) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool Fault(std::string& why, const std::string& text) {
    why = text;
    return false;
}

std::string Shown(char c) {
    // The unsigned cast makes bytes above 0x7f print as 128..255 instead of negative numbers.
    return (c > 0x20 && c < 0x7f) ? std::string("'") + c + "'"
                                  : "character " + std::to_string(static_cast<unsigned char>(c));
}

} // namespace

// On failure `out` may already hold a new board type, side or move number, so its contents mean
// nothing unless true is returned.
bool USI::ReadSfen(const std::string& board, const std::string& side, const std::string& hands,
                   const std::string& ply, SfenPosition& out, std::string& why) {
    // The rows, top (rank a) first, each listing its squares from the highest file.
    std::vector<std::vector<int>> rows(1);
    for (size_t i = 0; i < board.size(); ++i) {
        const char c = board[i];
        std::vector<int>& row = rows.back();
        if (c == '/') {
            if (rows.size() == 9) {
                return Fault(why, "more than 9 rows");
            }
            rows.emplace_back();
            continue;
        }
        if (c >= '1' && c <= '9') {
            // Neighbouring digits simply add up, "45" giving nine empty squares. A 0 falls to the
            // other branch and is refused as an unknown letter.
            row.insert(row.end(), c - '0', EMPTY);
        } else {
            const bool promoted = c == '+';
            // A "+" at the very end takes '\0' as its letter, which has no code and so is reported
            // as unknown.
            const char letter = promoted ? (i + 1 < board.size() ? board[++i] : '\0') : c;
            int code = SfenCode(letter);
            if (code == 0) {
                return Fault(why, "unknown piece letter " + Shown(letter) + " in row " +
                                      std::to_string(rows.size()));
            }
            if (promoted) {
                if (!PieceCode::CanPromote(code)) {
                    return Fault(why, "'" + std::string(1, letter) + "' cannot be promoted");
                }
                code = PieceCode::Promoted(code);
            }
            // Case is looked at only here: the code is built and promoted as side 0's, then turned
            // into that of the letter's side.
            row.push_back(PieceCode::CodeOf(letter >= 'a' ? 1 : 0, code));
        }
        if (row.size() > 9) {
            return Fault(why, "row " + std::to_string(rows.size()) + " is longer than 9 squares");
        }
    }
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    for (int r = 1; r < height; ++r) {
        if (static_cast<int>(rows[r].size()) != width) {
            return Fault(why, "row " + std::to_string(r + 1) + " has " +
                                  std::to_string(rows[r].size()) + " squares, row 1 has " +
                                  std::to_string(width));
        }
    }
    if (width == 9 && height == 9) {
        out.boardType = BOARD_9;
    } else if (width == 5 && height == 5) {
        out.boardType = BOARD_5;
    } else if (width == 5 && height == 6) {
        out.boardType = BOARD_56;
    } else if (width == 4 && height == 4) {
        out.boardType = BOARD_4;
    } else {
        return Fault(why, "a board of " + std::to_string(width) + "x" + std::to_string(height) +
                              " is none of 9x9, 5x5, 5x6 and 4x4");
    }
    Kyokumen pos;
    // Everything starts as wall, so the cells a small board does not cover stay walls once its
    // squares are filled in.
    for (int32_t& cell : pos.board) {
        cell = WALL;
    }
    int kings[2] = {};
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int code = rows[r][c];
            // A cell is row * 10 + column, and narrow boards are pushed right to end at column 9.
            // With width 5, the first square of the top row is 10 + 5 + 0 = 15 and the last is 19.
            pos.board[(r + 1) * 10 + (10 - width) + c] = code;
            if (PieceCode::IsPiece(code) && PieceCode::OwnCode(code) == SOU &&
                ++kings[PieceCode::SideOf(code)] > 1) {
                return Fault(why, std::string(code == SOU ? "b" : "w") + " has a second king");
            }
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (kings[s] == 0) {
            return Fault(why, std::string(s == 0 ? "b" : "w") + " has no king");
        }
    }
    // Side to move.
    if (side != "b" && side != "w") {
        return Fault(why, "the side to move must be b or w, not '" + side + "'");
    }
    out.side = side == "b" ? 0 : 1;
    // Pieces in hand: "-", or letters each after an optional count.
    if (hands != "-") {
        size_t i = 0;
        while (i < hands.size()) {
            int count = 1;
            // ReadNumber moves `i` past the digits, leaving it on the letter the count belongs to;
            // without digits the count stays 1.
            if (hands[i] >= '0' && hands[i] <= '9' && !ReadNumber(hands, i, 2, 1, 18, count)) {
                return Fault(why, "a hand count must be 1..18");
            }
            if (i == hands.size()) {
                return Fault(why, "the hands end with a count");
            }
            const char letter = hands[i++];
            const int kind = MoveText::DropKind(letter);
            if (kind == 0) {
                return Fault(why, "unknown hand letter " + Shown(letter));
            }
            // Adds instead of assigning, so a repeated letter accumulates: "2PP" gives side 0
            // three pawns.
            pos.haveKoma[letter >= 'a' ? 1 : 0][kind] += count;
        }
    }
    // Move number.
    size_t at = 0;
    // The whole field must be used up, so "12x" is refused although it starts with a number.
    if (!ReadNumber(ply, at, 9, 1, 999999999, out.ply) || at != ply.size()) {
        return Fault(why, "the move number must be 1..999999999, not '" + ply + "'");
    }
    std::string fault;
    if (!pos.IsConsistent(&fault)) {
        return Fault(why, fault);
    }
    out.position = pos;
    return true;
}

std::string USI::CellToUsi(int cell) {
    return MoveText::SquareText(UsiSquare::FromCell(cell));
}

std::string USI::TeToUsi(const Te& te) {
    if (te.utu) {
        return MoveText::Drop(te.koma, UsiSquare::FromCell(te.to));
    }
    return MoveText::BoardMove(UsiSquare::FromCell(te.from), UsiSquare::FromCell(te.to),
                               te.nari != 0);
}

bool USI::CreateTeFromUsi(const Kyokumen& pos, std::string_view text, Te& te) {
    const std::optional<MoveText::Parts> parts = MoveText::Parse(text);
    if (!parts) {
        return false;
    }
    const int to = parts->to.ToCell();
    te.from = parts->IsDrop() ? 0 : parts->from.ToCell();
    te.to = to;
    te.utu = parts->IsDrop() ? 1 : 0;
    te.nari = parts->promote ? 1 : 0;
    // Looks up the origin through te.from, so that must be set first. The code found may be empty
    // or the opponent's; IsPlayable sorts that out later.
    te.koma = parts->IsDrop() ? parts->dropKind : pos.board[te.from];
    te.capture = pos.board[to];
    return true;
}

bool USI::PlayOne(Kyokumen& pos, std::string_view text, UsiReadResult& read) {
    Te te;
    // A refused move leaves the position, side and count as they were, so movesRead is then the
    // index of the failing move.
    if (!CreateTeFromUsi(pos, text, te) || !IsPlayable(pos, read.side, te)) {
        return false;
    }
    MoveGenerator::Make(pos, read.side, te);
    read.side = 1 - read.side;
    ++read.movesRead;
    return true;
}

UsiReadResult USI::MakeMovesFromUsi(Kyokumen& pos, const char* text, int length, int side) {
    UsiReadResult out;
    out.side = side;
    char token[kTokenSize];
    int index = 0;
    // The words "position", "startpos" and "moves", their content not looked at.
    for (int word = 0; word < 3; ++word) {
        const int start = index;
        const TokenEnd end = ReadToken(text, length, start, token, index);
        if (end != TokenEnd::Delimited) {
            // Text that stops right after a delimiter, or is empty, counts as complete; a header
            // word cut off by the end does not.
            out.complete = end == TokenEnd::EndOfText && token[0] == '\0' && start >= length;
            return out;
        }
        if (word == 2 && token[0] == '\0') {
            out.complete = index >= length;
            return out;
        }
    }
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
        // The last move needs a delimiter after it too. Without one it is not played and the
        // result is incomplete, since the text may have been cut mid-move: "8h2b" could be the
        // start of "8h2b+".
        if (end != TokenEnd::Delimited ||
            !PlayOne(pos, std::string_view(token, Length(token)), out)) {
            out.complete = false;
            return out;
        }
    }
}

UsiReadResult USI::PlayMoves(Kyokumen& pos, const std::vector<std::string>& moves, int side) {
    UsiReadResult out;
    out.side = side;
    for (const std::string& text : moves) {
        // Applies the same 255-character limit as the tokeniser. An empty entry is an error here,
        // whereas in a position command it ends the list.
        if (text.empty() || text.size() >= kTokenSize || !PlayOne(pos, text, out)) {
            out.complete = false;
            return out;
        }
    }
    return out;
}

} // namespace ShogiEngine
