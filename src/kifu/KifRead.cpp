/*
 * Turns KIF text into a KifGame in stages: header lines fill a Head, the start position is settled
 * from it, move lines become USI text, the engine replays the whole list, and then the ending is
 * worked out. Two side numberings meet here, the record's and the engine's, and `kifSente`, the
 * engine side of the record's 先手, converts between them; when it is 1 the squares are turned round
 * too. The stages must run in this order, since each uses what the one before settled. The game is
 * built in a local and copied out after the last check.
 */
#include "kifu/KifRead.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "engine/CShogiEngine.h"
#include "engine/CShogiEngineKomaType.h"
#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"
#include "rules/BoardRules.h"

namespace PirotanShogi {

namespace {

using ShogiEngine::Kyokumen;

// Each entry is three bytes of UTF-8, which is why the readers step by 3, and its index plus one
// is its value.
const char* const kDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kRanks[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
// Longest first here as well: with 十 ahead of 十八, eighteen would read as ten with 八 left over.
// Index i stands for 18 - i, so the order also carries the values.
const char* const kCounts[] = {"十八", "十七", "十六", "十五", "十四", "十三", "十二", "十一", "十",
                               "九",   "八",   "七",   "六",   "五",   "四",   "三",   "二"};

// Several spellings may share a kind, as 玉 and 王 do. Kinds 1 to 7 can be held in hand, 8 is the
// king, and those from 9 up are promoted pieces.
struct Name {
    const char* text;
    int kind; // the side-0 engine code 1..15
};
// Longest first, so that 成香 is not read as 成 + 香.
const Name kMoveNames[] = {{"成香", 10}, {"成桂", 11}, {"成銀", 12}, {"歩", 1},  {"香", 2},
                           {"桂", 3},    {"銀", 4},    {"金", 5},    {"角", 6},  {"飛", 7},
                           {"玉", 8},    {"王", 8},    {"と", 9},    {"馬", 14}, {"龍", 15},
                           {"竜", 15},   {"杏", 10},   {"圭", 11},   {"全", 12}};

// The bound is tested first because compare throws when `at` lies past the end. A prefix longer
// than what is left simply does not match.
bool StartsWith(const std::string& text, size_t at, const char* prefix) {
    const std::string p(prefix);
    return at <= text.size() && text.compare(at, p.size(), p) == 0;
}

// The piece name at `at` (advancing it); 0 when there is none.
int ReadName(const std::string& text, size_t& at) {
    for (const Name& name : kMoveNames) {
        if (StartsWith(text, at, name.text)) {
            at += std::string(name.text).size();
            return name.kind;
        }
    }
    // `at` has not moved, so the caller can still test for something else at the same place.
    return 0;
}

// A full-width digit 1..9 at `at`; 0 when none.
int ReadDigit(const std::string& text, size_t& at) {
    for (int i = 0; i < 9; ++i) {
        if (StartsWith(text, at, kDigits[i])) {
            at += 3;
            return i + 1;
        }
    }
    return 0;
}

// Ranks are written in kanji and files in full-width digits, so ７六 is read by ReadDigit as 7 and
// then here as 6.
int ReadRank(const std::string& text, size_t& at) {
    for (int i = 0; i < 9; ++i) {
        if (StartsWith(text, at, kRanks[i])) {
            at += 3;
            return i + 1;
        }
    }
    return 0;
}

// A count in kanji (二 .. 十八) at `at`; 1 when none is written.
int ReadCount(const std::string& text, size_t& at) {
    for (int i = 0; i < 17; ++i) {
        if (StartsWith(text, at, kCounts[i])) {
            at += std::string(kCounts[i]).size();
            // 十二 is entry 6, and 18 - 6 gives 12.
            return 18 - i;
        }
    }
    return 1;
}

// Strips ASCII blanks only, plus a carriage return at the end; a full-width space stays in the
// text.
std::string Trim(const std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    size_t end = text.size();
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Skips a UTF-8 byte order mark and accepts both "\n" and "\r\n". Empty lines are kept, so an
// index plus one is the line number that error messages show.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = StartsWith(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The value after a header's "：", when `line` is that header.
std::optional<std::string> Header(const std::string& line, const char* key) {
    // The full-width colon is part of the match, so a key that is only the beginning of a longer
    // header name does not count.
    const std::string prefix = std::string(key) + "：";
    if (!StartsWith(line, 0, prefix.c_str())) {
        return std::nullopt;
    }
    return Trim(line.substr(prefix.size()));
}

// What the header tells before the start position is worked out. Sides are the record's:
// 0 its 先手 (or 下手), 1 its 後手 (or 上手).
struct Head {
    BoardType type = BOARD_9;
    // Left unset when the record has no such line, which is not the same as an empty name.
    std::optional<std::string> handicapName;
    bool diagram = false;
    // Each row keeps its leading "|", and ReadDiagram starts reading after it.
    std::vector<std::string> rows; // the diagram's rows, top first
    std::string hands[2];          // the diagram's hands, by record side
    bool secondStarts = false;     // 後手番
    std::string names[2];          // the players, by record side
    std::tm start{};
    int hints = 0;
};

// The record side a hand or player header names: 0 for 先手/下手, 1 for 後手/上手, -1 else.
int SideOfHeader(const std::string& line, const char* suffix) {
    // The order matters: the first two entries mean side 0 and the last two side 1.
    const char* const kSides[] = {"先手", "下手", "後手", "上手"};
    for (int i = 0; i < 4; ++i) {
        if (StartsWith(line, 0, (std::string(kSides[i]) + suffix).c_str())) {
            return i < 2 ? 0 : 1;
        }
    }
    return -1;
}

// ５×６ reads as 5 files and 6 ranks, which must equal one of the four boards. `type` is written
// only on a match.
bool ReadBoardSize(const std::string& value, BoardType& type) {
    size_t at = 0;
    const int files = ReadDigit(value, at);
    if (!StartsWith(value, at, "×")) {
        return false;
    }
    at += std::string("×").size();
    const int ranks = ReadDigit(value, at);
    for (BoardType candidate : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        const BoardRules& rules = RulesOf(candidate);
        if (rules.files == files && rules.ranks == ranks) {
            type = candidate;
            return true;
        }
    }
    return false;
}

bool ReadTime(const std::string& value, std::tm& t) {
    std::tm parsed{};
    // Three fields are enough, so a date without a time is accepted and the clock fields stay 0.
    // With fewer than three, or a year or month out of range, `t` keeps its old value.
    if (std::sscanf(value.c_str(), "%d/%d/%d %d:%d:%d", &parsed.tm_year, &parsed.tm_mon,
                    &parsed.tm_mday, &parsed.tm_hour, &parsed.tm_min, &parsed.tm_sec) < 3 ||
        parsed.tm_year < 1900 || parsed.tm_mon < 1 || parsed.tm_mon > 12) {
        return false;
    }
    // std::tm counts years from 1900 and months from 0, so 2024/05 is stored as 124 and 4.
    parsed.tm_year -= 1900;
    parsed.tm_mon -= 1;
    t = parsed;
    return true;
}

// Fills the board rectangle and hands of `pos` from the diagram, in the engine's cells:
// the record's 先手 is `kifSente`, drawn at the bottom.
bool ReadDiagram(const Head& head, int kifSente, Kyokumen& pos, std::string& why) {
    const BoardRules& rules = RulesOf(head.type);
    if (static_cast<int>(head.rows.size()) != rules.ranks) {
        why = "the board diagram has " + std::to_string(head.rows.size()) + " rows";
        return false;
    }
    for (int kr = 1; kr <= rules.ranks; ++kr) {
        const std::string& row = head.rows[kr - 1];
        // A square is one mark byte followed by a piece name or a dot. Files run from the highest
        // down to 1, as the diagram is drawn, and what follows the last file in the row is not
        // looked at.
        size_t at = 1; // after "|"
        for (int kf = rules.files; kf >= 1; --kf) {
            if (at >= row.size()) {
                why = "a row of the board diagram is short";
                return false;
            }
            const char mark = row[at++];
            // Turning the board round mirrors both axes: on 9 x 9 with `kifSente` 1, file 7 rank 6
            // becomes file 3 rank 4.
            const int f = kifSente == 1 ? rules.files + 1 - kf : kf;
            const int r = kifSente == 1 ? rules.ranks + 1 - kr : kr;
            const int cell = UsiSquare{f, r}.ToCell();
            if (StartsWith(row, at, "・")) {
                at += 3;
                pos.board[cell] = ShogiEngine::EMPTY;
                continue;
            }
            const int kind = ReadName(row, at);
            if (kind == 0 || (mark != ' ' && mark != 'v')) {
                why = "a square of the board diagram cannot be read";
                return false;
            }
            // A space marks a piece of the record's 先手 and "v" one of the other side, so the mark
            // has to go through `kifSente` to give the engine's side.
            const int side = mark == ' ' ? kifSente : 1 - kifSente;
            pos.board[cell] = PieceCode::CodeOf(side, kind);
        }
    }
    for (int kifSide = 0; kifSide < 2; ++kifSide) {
        const int side = kifSide == 0 ? kifSente : 1 - kifSente;
        const std::string& hand = head.hands[kifSide];
        // The counts are added to below, so what the layout left in hand must be cleared first. A
        // side without a hand line ends with an empty hand.
        for (int kind = 1; kind <= 7; ++kind) {
            pos.haveKoma[side][kind] = 0;
        }
        size_t at = 0;
        while (at < hand.size()) {
            if (StartsWith(hand, at, "　") || StartsWith(hand, at, "なし")) {
                // The full-width space is one three-byte character and なし is two of them, hence 3
                // or 6.
                at += 3 * (StartsWith(hand, at, "なし") ? 2 : 1);
                continue;
            }
            if (hand[at] == ' ') {
                ++at;
                continue;
            }
            const int kind = ReadName(hand, at);
            if (kind < 1 || kind > 7) {
                why = "a piece in hand cannot be read";
                return false;
            }
            pos.haveKoma[side][kind] += ReadCount(hand, at);
        }
    }
    return true;
}

// Compares the squares of the board's own rectangle and the hands, nothing else. The side to move
// is left out because the caller takes it from the header.
bool SameStart(const Kyokumen& a, const Kyokumen& b, BoardType type) {
    const BoardRules& rules = RulesOf(type);
    for (int f = 1; f <= rules.files; ++f) {
        for (int r = 1; r <= rules.ranks; ++r) {
            const int cell = UsiSquare{f, r}.ToCell();
            if (a.board[cell] != b.board[cell]) {
                return false;
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (int kind = 1; kind <= 7; ++kind) {
            if (a.haveKoma[side][kind] != b.haveKoma[side][kind]) {
                return false;
            }
        }
    }
    return true;
}

// One move line's text after its number, in the record's squares; the USI move in the
// engine's, or "" when it cannot be read. `previousTo` is the last destination (for 同).
std::string ReadMoveText(const std::string& text, BoardType type, int kifSente,
                         UsiSquare& previousTo) {
    const BoardRules& rules = RulesOf(type);
    size_t at = 0;
    UsiSquare to;
    if (StartsWith(text, at, "同")) {
        at += 3;
        while (StartsWith(text, at, "　") || (at < text.size() && text[at] == ' ')) {
            at += text[at] == ' ' ? 1 : 3;
        }
        if (!previousTo.IsValid()) {
            return std::string();
        }
        // `previousTo` already holds an engine square, so it must not be turned round a second
        // time.
        to = previousTo;
    } else {
        const int kf = ReadDigit(text, at);
        const int kr = ReadRank(text, at);
        if (kf == 0 || kr == 0 || kf > rules.files || kr > rules.ranks) {
            return std::string();
        }
        // The record's numbers become the engine's here, with the same mirroring as in
        // ReadDiagram.
        to = kifSente == 1 ? UsiSquare{rules.files + 1 - kf, rules.ranks + 1 - kr}
                           : UsiSquare{kf, kr};
    }
    // For a board move the name is read mainly to get past it, as the square in brackets tells
    // which piece moves; a drop needs the kind itself. 成銀 is a name of its own, while 銀成 is a
    // silver followed by the promotion mark.
    const int kind = ReadName(text, at);
    if (kind == 0) {
        return std::string();
    }
    bool promote = false;
    if (StartsWith(text, at, "不成")) {
        at += 6;
    } else if (StartsWith(text, at, "成")) {
        promote = true;
        at += 3;
    }
    std::string move;
    if (StartsWith(text, at, "打")) {
        // Kinds above 7 cannot be in hand, so they are passed on as 0.
        move = MoveText::Drop(kind <= 7 ? kind : 0, to);
    } else if (at + 4 <= text.size() && text[at] == '(' && text[at + 3] == ')') {
        const int kf = text[at + 1] - '0';
        const int kr = text[at + 2] - '0';
        if (kf < 1 || kf > rules.files || kr < 1 || kr > rules.ranks) {
            return std::string();
        }
        const UsiSquare from = kifSente == 1 ? UsiSquare{rules.files + 1 - kf, rules.ranks + 1 - kr}
                                             : UsiSquare{kf, kr};
        move = MoveText::BoardMove(from, to, promote);
    }
    // Only a move that was read may become the reference for a following 同.
    if (!move.empty()) {
        previousTo = to;
    }
    return move;
}

// The record side a closing line "まで N手で…の勝ち" names as the winner; -1 for none.
int WinnerOfClosing(const std::string& line) {
    const size_t de = line.find("手で");
    if (de == std::string::npos) {
        return -1;
    }
    const std::string rest = line.substr(de + std::string("手で").size());
    if (rest.find("勝ち") == std::string::npos) {
        return -1;
    }
    return SideOfHeader(rest, "");
}

// A move of `side` that takes the other side's king; "" when none stands on the board.
std::string KingCapture(const Kyokumen& pos, int side) {
    ShogiEngine::Te moves[ShogiEngine::MoveGenerator::kMaxMoves];
    int count = 0;
    // Relies on the generator listing moves that take a king. If several pieces can do so, the
    // first one listed is used.
    ShogiEngine::MoveGenerator::GenerateMove(pos.board, side, count, moves);
    for (int i = 0; i < count; ++i) {
        if (PieceCode::OwnCode(pos.board[moves[i].to]) == PieceCode::kKing &&
            PieceCode::SideOf(pos.board[moves[i].to]) == 1 - side && !moves[i].nari) {
            return MoveText::BoardMove(UsiSquare::FromCell(moves[i].from),
                                       UsiSquare::FromCell(moves[i].to), false);
        }
    }
    return std::string();
}

} // namespace

bool ReadKif(const std::string& text, KifGame& out, std::string& why) {
    const std::vector<std::string> lines = Lines(text);
    Head head;
    size_t line = 0;
    bool moveSection = false;

    // 1. The header, up to the move section's title line.
    for (; line < lines.size(); ++line) {
        const std::string& l = lines[line];
        // Stepping past the title leaves `line` on the first move line, where stage 4 carries on.
        if (StartsWith(l, 0, "手数----")) {
            moveSection = true;
            ++line;
            break;
        }
        if (l.empty() || l[0] == '#' || l[0] == '*') {
            // The hint count is stored in a comment line, so it has to be picked out before
            // comments are skipped.
            if (const auto hints = Header(l, "#ヒント")) {
                head.hints = std::atoi(hints->c_str());
            }
            continue;
        }
        if (const auto value = Header(l, "開始日時")) {
            // The result is ignored on purpose of the flow: an unreadable time leaves `start`
            // zeroed and does not refuse the record.
            ReadTime(*value, head.start);
        } else if (const auto size = Header(l, "盤の大きさ")) {
            if (!ReadBoardSize(*size, head.type)) {
                why = "the board size \"" + size->substr(0, 24) + "\" is none of the game's";
                return false;
            }
        } else if (const auto name = Header(l, "手合割")) {
            head.handicapName = *name;
        } else if (SideOfHeader(l, "の持駒") >= 0) {
            head.hands[SideOfHeader(l, "の持駒")] = l.substr(l.find("：") + 3);
        } else if (SideOfHeader(l, "：") >= 0) {
            head.names[SideOfHeader(l, "：")] = Trim(l.substr(l.find("：") + 3));
        } else if (l[0] == '|') {
            head.diagram = true;
            head.rows.push_back(l);
        } else if (StartsWith(l, 0, "後手番") || StartsWith(l, 0, "上手番")) {
            head.secondStarts = true;
        }
    }
    if (!moveSection) {
        why = "no move section";
        return false;
    }

    // 2. The players: "あなた" is the game's side 0, so the record's 先手 is engine side 0
    // unless the other player is "あなた".
    KifGame game;
    game.boardType = head.type;
    game.start = head.start;
    game.hints = head.hints;
    // With あなた（うえ） as 先手 and あなた as 後手 this gives 1. If both names or neither are あなた it stays 0.
    const int kifSente = head.names[1] == "あなた" && head.names[0] != "あなた" ? 1 : 0;
    for (const std::string& name : head.names) {
        int level = 0;
        if (name == "あなた（うえ）") {
            // Names that fit neither pattern leave the mode and level at KifGame's defaults.
            game.mode = GameSettings::VS_2PLAYER;
        } else if (std::sscanf(name.c_str(), "コンピュータ（レベル%d", &level) == 1) {
            game.mode = GameSettings::VS_CPU;
            game.level = level;
        }
    }

    // 3. The start: a named handicap (the giver, KIF's 後手, moves first) or a diagram
    // matched against every handicap the board can start from.
    if (head.handicapName && !head.diagram) {
        if (head.type != BOARD_9) {
            why = "a named handicap on a small board";
            return false;
        }
        int handicap = -1;
        for (int h = 0; h <= GameSettings::SENTE_10; ++h) {
            const std::string name = GameSettings::HandicapToString(h);
            // The game's own name may carry 先手 in front where the record has the bare handicap.
            // Entry 0, the even game, must match exactly.
            if (name == *head.handicapName || (h > 0 && name == "先手" + *head.handicapName)) {
                handicap = h;
            }
        }
        if (handicap < 0) {
            why = "the handicap \"" + head.handicapName->substr(0, 24) + "\" is none of the game's";
            return false;
        }
        game.handicap = handicap;
        // With `kifSente` 0, handicap 0 gives first side 0 and every other handicap gives 1.
        game.firstSide = handicap == 0 ? kifSente : 1 - kifSente;
    } else if (head.diagram) {
        Kyokumen drawn;
        // InitBoard must come first, since ReadDiagram fills only the board's rectangle and the
        // hands. ReadDiagram explains its own failures, so a text that is still empty points to
        // the layout.
        if (!drawn.InitBoard({}, head.type) || !ReadDiagram(head, kifSente, drawn, why)) {
            if (why.empty()) {
                why = "the board has no layout";
            }
            return false;
        }
        // Must be set before the search below, because the pieces a handicap removes depend on
        // whether side 0 begins.
        game.firstSide = head.secondStarts ? 1 - kifSente : kifSente;
        int handicap = -1;
        // The search stops at the first match, so if two handicaps gave the same start, the lower
        // number would be taken.
        for (int h = 0; h < GameSettings::HANDICAP_COUNT && handicap < 0; ++h) {
            Kyokumen candidate;
            if (candidate.InitBoard(ShogiEngine::HandicapRemovals(h, game.firstSide == 0),
                                    head.type) &&
                SameStart(candidate, drawn, head.type)) {
                handicap = h;
            }
        }
        if (handicap < 0) {
            why = "the start position is none of the game's";
            return false;
        }
        game.handicap = handicap;
    } else {
        // With neither a name nor a diagram the handicap keeps its default and the record's 先手
        // begins.
        game.firstSide = kifSente;
    }

    // 4. The moves, up to a special move or the end.
    UsiSquare previousTo;
    int resignedBy = -1; // the engine side that resigned
    bool foul = false;
    int closingWinner = -1; // record side
    bool interrupted = false;
    for (; line < lines.size(); ++line) {
        const std::string l = Trim(lines[line]);
        if (l.empty() || l[0] == '*' || l[0] == '#' || l[0] == '&') {
            continue;
        }
        // The closing line ends the reading; whatever follows it is not looked at.
        if (StartsWith(l, 0, "まで")) {
            closingWinner = WinnerOfClosing(l);
            interrupted = l.find("中断") != std::string::npos;
            break;
        }
        size_t at = 0;
        // The move number must be there but its value is not used; the order of the lines counts.
        while (at < l.size() && l[at] >= '0' && l[at] <= '9') {
            ++at;
        }
        if (at == 0) {
            why = "line " + std::to_string(line + 1) + " (\"" + l.substr(0, 24) +
                  "\") is no move line";
            return false;
        }
        const std::string body = Trim(l.substr(at));
        // Cutting at the first space drops the time column: "７六歩(77) ( 0:03/00:00:03)" leaves
        // "７六歩(77)".
        const std::string move = body.substr(0, body.find(' '));
        // Sides alternate from the first mover: first side 1 with two moves read gives (1 + 2) % 2
        // = 1.
        const int mover = (game.firstSide + static_cast<int>(game.moves.size())) % 2;
        if (StartsWith(move, 0, "投了")) {
            resignedBy = mover;
            // Reading goes on after a special move so that the closing line can still name the
            // winner.
            continue;
        }
        if (StartsWith(move, 0, "反則勝ち")) {
            foul = true;
            continue;
        }
        // These words name no winner themselves. After 詰み, for example, the winner comes from the
        // closing line, while 中断 keeps a result from being set.
        if (StartsWith(move, 0, "中断") || StartsWith(move, 0, "反則負け") ||
            StartsWith(move, 0, "詰み") || StartsWith(move, 0, "千日手") ||
            StartsWith(move, 0, "持将棋") || StartsWith(move, 0, "切れ負け")) {
            interrupted = StartsWith(move, 0, "中断");
            continue;
        }
        const std::string usi = ReadMoveText(move, head.type, kifSente, previousTo);
        if (usi.empty()) {
            why = "move " + std::to_string(game.moves.size() + 1) + " (\"" + move.substr(0, 24) +
                  "\") cannot be read";
            return false;
        }
        game.moves.push_back(usi);
    }

    // 5. The moves must play from the start, as the game would have played them.
    ShogiEngine::EngineGame played;
    played.boardType = game.boardType;
    played.handicap = game.handicap;
    played.firstSide = game.firstSide;
    played.moves = game.moves;
    Kyokumen pos;
    ShogiEngine::UsiReadResult read;
    // ReplayGame must both succeed and use up the whole list; `movesRead` then tells how far it
    // got, so the first move that failed is number `movesRead` + 1.
    if (!ShogiEngine::ReplayGame(pos, played, read) || !read.complete ||
        read.movesRead != static_cast<int>(game.moves.size())) {
        why = "move " + std::to_string(read.movesRead + 1) + " (\"" +
              (read.movesRead < static_cast<int>(game.moves.size()) ? game.moves[read.movesRead]
                                                                    : std::string()) +
              "\") cannot be played";
        return false;
    }

    // 6. How it ended. The winner's side is the engine's.
    const int toMove = read.side;
    auto engineSide = [&](int recordSide) {
        return recordSide < 0 ? -1 : recordSide == 0 ? kifSente : 1 - kifSente;
    };
    if (foul) {
        // The loser's last move left the king to be taken, so the side to move after the replay is
        // the winner.
        game.winner = toMove;
        const std::string capture = KingCapture(pos, toMove);
        if (!capture.empty()) {
            game.moves.push_back(capture);
            game.ending = KifEnding::KingTaken;
        } else {
            game.ending = KifEnding::Declared;
        }
    } else if (resignedBy >= 0) {
        game.ending = KifEnding::Resigned;
        const int named = engineSide(closingWinner);
        // The closing line's winner goes first; without one, the side that did not resign wins.
        game.winner = named >= 0 ? named : 1 - resignedBy;
    } else if (closingWinner >= 0 && !interrupted) {
        game.ending = KifEnding::Declared;
        game.winner = engineSide(closingWinner);
    }
    // Every move must also be one the record's writer accepts (a piece of the side to move
    // that can make that step), so the record shown is the record read.
    std::string problem;
    (void)FormatKif(game, &problem);
    if (!problem.empty()) {
        why = problem;
        return false;
    }
    out = game;
    return true;
}

} // namespace PirotanShogi
