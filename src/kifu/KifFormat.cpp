#include "kifu/KifFormat.h"

#include <cstdio>
#include <optional>

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "engine/CShogiEngine.h"
#include "engine/CShogiEngineKomaType.h"
#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"
#include "rules/BoardRules.h"

namespace PirotanShogi {

namespace {

using PieceCode::CodeOf;
using PieceCode::SideOf;
using ShogiEngine::Kyokumen;

const char* const kFileDigits[] = {"", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kRankKanji[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kCountKanji[] = {"",     "",     "二",   "三",   "四",   "五",   "六",
                                   "七",   "八",   "九",   "十",   "十一", "十二", "十三",
                                   "十四", "十五", "十六", "十七", "十八"};

// Names by piece kind (the side-0 code 1..15): in move lines, and one character in diagrams.
const char* const kMoveNames[] = {"",   "歩", "香",   "桂",   "銀",   "金", "角", "飛",
                                  "玉", "と", "成香", "成桂", "成銀", "",   "馬", "龍"};
const char* const kDiagramNames[] = {"",   "歩", "香", "桂", "銀", "金", "角", "飛",
                                     "玉", "と", "杏", "圭", "全", "",   "馬", "龍"};
// Hand kinds in the order KIF lists them: rook, bishop, gold, silver, knight, lance, pawn.
const int kHandOrder[] = {7, 6, 5, 4, 3, 2, 1};

struct Size {
    int files;
    int ranks;
};

Size SizeOf(BoardType type) {
    const BoardRules& rules = RulesOf(type);
    return {rules.files, rules.ranks};
}

// The kind of a piece code, whatever its side (1..15).
int KindOf(int code) {
    return PieceCode::OwnCode(code);
}
int CellOf(int file, int rank) {
    return UsiSquare{file, rank}.ToCell();
}
int FileOfCell(int cell) {
    return UsiSquare::FromCell(cell).file;
}
int RankOfCell(int cell) {
    return UsiSquare::FromCell(cell).rank;
}

// Whether a piece of `side` on `from` can move to `to` (with or without promotion), as the
// engine's generator lists the board moves (checks aside).
bool HasBoardMove(const Kyokumen& pos, int side, int from, int to) {
    ShogiEngine::Te moves[ShogiEngine::MoveGenerator::kMaxMoves];
    int count = 0;
    ShogiEngine::MoveGenerator::GenerateMove(pos.board, side, count, moves);
    for (int i = 0; i < count; ++i) {
        if (moves[i].from == from && moves[i].to == to) {
            return true;
        }
    }
    return false;
}

// One USI move read against the position: squares as engine cells.
struct Move {
    bool drop = false;
    int kind = 0; // drop: the hand kind
    int from = 0;
    int to = 0;
    bool promote = false;
};

bool CanPromote(BoardType type, int side, int kind, int from, int to) {
    if (!PieceCode::CanPromote(kind)) {
        return false;
    }
    const PromotionRows rows = PromotionRowsOf(type);
    if (!rows.exists) {
        return false;
    }
    auto inZone = [&](int cell) {
        const int y = 9 - RankOfCell(cell);
        return side == 0 ? y >= rows.sente : y <= rows.gote;
    };
    return inZone(from) || inZone(to);
}

// A square of the board's own rectangle (files 1..W, ranks 1..H), as an engine cell.
bool OnBoard(UsiSquare square, Size size, int& cell) {
    if (square.file > size.files || square.rank > size.ranks) {
        return false;
    }
    cell = square.ToCell();
    return true;
}

// Reads `text` as a move of `side` on `pos`; false when it is no move that side can make
// there (a wrong shape, an empty or foreign origin, a step the piece has not, a promotion
// outside the zones, a drop without the piece in hand).
bool ReadMove(const Kyokumen& pos, BoardType type, int side, const std::string& text, Size size,
              Move& move) {
    const std::optional<MoveText::Parts> parts = MoveText::Parse(text);
    if (!parts || !OnBoard(parts->to, size, move.to)) {
        return false;
    }
    if (parts->IsDrop()) {
        move.drop = true;
        move.kind = parts->dropKind;
        return pos.board[move.to] == ShogiEngine::EMPTY && pos.haveKoma[side][move.kind] > 0;
    }
    move.promote = parts->promote;
    if (!OnBoard(parts->from, size, move.from)) {
        return false;
    }
    const int mover = pos.board[move.from];
    const int target = pos.board[move.to];
    return SideOf(mover) == side && (target == ShogiEngine::EMPTY || SideOf(target) == 1 - side) &&
           HasBoardMove(pos, side, move.from, move.to) &&
           (!move.promote || CanPromote(type, side, KindOf(mover), move.from, move.to));
}

void Apply(Kyokumen& pos, int side, const Move& move) {
    if (move.drop) {
        pos.board[move.to] = CodeOf(side, move.kind);
        --pos.haveKoma[side][move.kind];
        return;
    }
    const int captured = PieceCode::CapturedKind(side, pos.board[move.to]);
    if (captured != 0) {
        ++pos.haveKoma[side][captured];
    }
    const int mover = pos.board[move.from];
    pos.board[move.to] = move.promote ? PieceCode::Promoted(mover) : mover;
    pos.board[move.from] = ShogiEngine::EMPTY;
}

// Writes the record from the first side's point of view: files and ranks turned round when
// that side started at the top of the engine's board.
class Writer {
public:
    Writer(const KifGame& game, int kifSente, Size size)
        : m_game(game), m_kifSente(kifSente), m_size(size) {}

    int KifFile(int cell) const {
        const int f = FileOfCell(cell);
        return m_kifSente == 1 ? m_size.files + 1 - f : f;
    }
    int KifRank(int cell) const {
        const int r = RankOfCell(cell);
        return m_kifSente == 1 ? m_size.ranks + 1 - r : r;
    }
    // A handicap game's sides are 下手 (KIF's 先手, who receives) and 上手 (who gives).
    const char* SideName(int side) const {
        if (m_game.handicap != 0) {
            return side == m_kifSente ? "下手" : "上手";
        }
        return side == m_kifSente ? "先手" : "後手";
    }

    std::string PlayerName(int side) const {
        if (side == 0) {
            return "あなた";
        }
        if (m_game.mode == GameSettings::VS_2PLAYER) {
            return "あなた（うえ）";
        }
        // Level 0 is the first CPU, named as the strength row names it.
        return m_game.level == 0 ? std::string("コンピュータ（はじめて）")
                                 : "コンピュータ（レベル" + std::to_string(m_game.level) + "）";
    }

    std::string Hand(const Kyokumen& pos, int side) const {
        std::string text = std::string(SideName(side)) + "の持駒：";
        bool any = false;
        for (int kind : kHandOrder) {
            const int count = pos.haveKoma[side][kind];
            if (count <= 0) {
                continue;
            }
            text += kMoveNames[kind];
            text += count < 19 ? kCountKanji[count] : std::to_string(count).c_str();
            text += "　";
            any = true;
        }
        return text + (any ? "" : "なし") + "\n";
    }

    std::string Diagram(const Kyokumen& pos) const {
        std::string text = Hand(pos, 1 - m_kifSente);
        text += " ";
        for (int f = m_size.files; f >= 1; --f) {
            text += " ";
            text += kFileDigits[f];
        }
        const std::string border = "+" + std::string(3 * m_size.files, '-') + "+\n";
        text += "\n" + border;
        for (int kr = 1; kr <= m_size.ranks; ++kr) {
            text += "|";
            for (int kf = m_size.files; kf >= 1; --kf) {
                const int f = m_kifSente == 1 ? m_size.files + 1 - kf : kf;
                const int r = m_kifSente == 1 ? m_size.ranks + 1 - kr : kr;
                const int code = pos.board[CellOf(f, r)];
                if (code <= 0) {
                    text += " ・";
                } else {
                    text += SideOf(code) == m_kifSente ? " " : "v";
                    text += kDiagramNames[KindOf(code)];
                }
            }
            text += "|";
            text += kRankKanji[kr];
            text += "\n";
        }
        text += border;
        return text + Hand(pos, m_kifSente);
    }

    // A move as KIF writes it: the destination (同 on the previous move's square), the
    // piece, 成 for a promotion, then 打 for every drop or the origin in parentheses. A
    // declined promotion is the plain move: 不成 belongs to KI2.
    std::string MoveText(const Kyokumen& pos, const Move& move, int previousTo) const {
        std::string text;
        if (move.to == previousTo) {
            text = "同　";
        } else {
            text = std::string(kFileDigits[KifFile(move.to)]) + kRankKanji[KifRank(move.to)];
        }
        if (move.drop) {
            return text + kMoveNames[move.kind] + "打";
        }
        text += kMoveNames[KindOf(pos.board[move.from])];
        if (move.promote) {
            text += "成";
        }
        return text + "(" + std::to_string(KifFile(move.from)) +
               std::to_string(KifRank(move.from)) + ")";
    }

private:
    const KifGame& m_game;
    int m_kifSente;
    Size m_size;
};

std::string MoveLine(int number, const std::string& text) {
    char head[16];
    std::snprintf(head, sizeof head, "%4d ", number);
    return head + text + "\n";
}

} // namespace

std::string KifFileName(const std::tm& start) {
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d.kifu", start.tm_year + 1900,
                  start.tm_mon + 1, start.tm_mday, start.tm_hour, start.tm_min, start.tm_sec);
    return name;
}

std::string FormatKif(const KifGame& game, std::string* problem) {
    const BoardType type = IsValidBoardType(game.boardType) ? game.boardType : BOARD_9;
    const Size size = SizeOf(type);
    const int handicap =
        game.handicap >= 0 && game.handicap < GameSettings::HANDICAP_COUNT ? game.handicap : 0;
    const int firstSide = game.firstSide == 1 ? 1 : 0;
    // A handicap given by the first mover is KIF's own kind: the giver is 後手 and starts.
    const bool giverStarts = handicap >= 1 && handicap <= 9;
    const int kifSente = giverStarts ? 1 - firstSide : firstSide;

    Kyokumen pos;
    if (!pos.InitBoard(ShogiEngine::HandicapRemovals(handicap, firstSide == 0), type)) {
        return std::string();
    }
    Writer writer(game, kifSente, size);

    std::string text = "# ---- ぴろたん将棋の棋譜 ----\n";
    char date[64];
    std::snprintf(date, sizeof date, "開始日時：%04d/%02d/%02d %02d:%02d:%02d\n",
                  game.start.tm_year + 1900, game.start.tm_mon + 1, game.start.tm_mday,
                  game.start.tm_hour, game.start.tm_min, game.start.tm_sec);
    text += date;
    const bool standard = type == BOARD_9 && (handicap == 0 || giverStarts);
    if (type != BOARD_9) {
        text += std::string("盤の大きさ：") + kFileDigits[size.files] + "×" +
                kFileDigits[size.ranks] + "\n";
    }
    if (standard) {
        // The game's names carry the giver ("先手香落ち"); KIF names the handicap alone.
        std::string name = GameSettings::HandicapToString(handicap);
        if (handicap != 0) {
            name = name.substr(std::string("先手").size());
        }
        text += "手合割：" + name + "\n";
    } else {
        text += writer.Diagram(pos);
        if (kifSente != firstSide) {
            text += "後手番\n";
        }
    }
    // A handicap game names its players by their parts: 下手 receives (KIF's 先手), 上手 gives.
    const bool handicapGame = handicap != 0;
    text += std::string(handicapGame ? "下手：" : "先手：") + writer.PlayerName(kifSente) + "\n";
    text +=
        std::string(handicapGame ? "上手：" : "後手：") + writer.PlayerName(1 - kifSente) + "\n";
    if (type != BOARD_9) {
        text += std::string("*") + kFileDigits[size.files] + "×" + kFileDigits[size.ranks] +
                "の小さな盤の対局です。\n";
    } else if (!standard) {
        text += "*" + GameSettings::HandicapToString(handicap) + "の対局です。\n";
    }
    if (game.hints > 0) {
        text += "#ヒント：" + std::to_string(game.hints) + "回\n";
    }
    text += "手数----指手---------消費時間--\n";

    // A game decided by taking the king ends, in KIF, after the move that left the king to
    // be taken: standard shogi has no king capture, so that move was a foul and the side to
    // move wins (反則勝ち). The capture itself, the last of the list, is not written.
    const bool kingTaken = game.ending == KifEnding::KingTaken && !game.moves.empty() &&
                           (game.winner == 0 || game.winner == 1);
    const size_t writtenMoves = kingTaken ? game.moves.size() - 1 : game.moves.size();
    int side = firstSide;
    int previousTo = -1;
    int played = 0;
    bool complete = true;
    for (size_t i = 0; i < game.moves.size(); ++i) {
        const std::string& usi = game.moves[i];
        Move move;
        if (!ReadMove(pos, type, side, usi, size, move)) {
            if (problem != nullptr) {
                *problem = "move " + std::to_string(played + 1) + " (\"" + usi.substr(0, 16) +
                           "\") cannot be read; the record ends before it";
            }
            text += "*ここから先の指し手は読めませんでした。\n";
            complete = false;
            break;
        }
        if (i == writtenMoves) {
            // The winner's capture of the king.
            if (move.drop || side != game.winner ||
                PieceCode::OwnCode(pos.board[move.to]) != PieceCode::kKing) {
                if (problem != nullptr) {
                    *problem = "the last move (\"" + usi.substr(0, 16) +
                               "\") does not take the king; the record ends before it";
                }
                complete = false;
            }
            break;
        }
        text += MoveLine(++played, writer.MoveText(pos, move, previousTo));
        Apply(pos, side, move);
        previousTo = move.to;
        side = 1 - side;
    }

    const KifEnding ending = complete ? game.ending : KifEnding::None;
    const bool hasWinner = ending != KifEnding::None && (game.winner == 0 || game.winner == 1);
    if (!hasWinner) {
        return text + "まで" + std::to_string(played) + "手で中断\n";
    }
    const std::string winner = writer.SideName(game.winner);
    switch (ending) {
    case KifEnding::Resigned:
        text += MoveLine(played + 1, "投了");
        if (game.winner == side) {
            // The side not to move gave up; KIF's 投了 alone would name the other one.
            text += "*" + std::string(writer.SideName(1 - game.winner)) + "が投了しました。\n";
        }
        break;
    case KifEnding::KingTaken:
        text += MoveLine(played + 1, "反則勝ち");
        return text + "まで" + std::to_string(played) + "手で" + winner + "の反則勝ち\n";
    case KifEnding::Declared:
        text += "*コンピュータが玉を取る手順を見つけたので" + winner + "の勝ちです。\n";
        break;
    case KifEnding::None:
        break;
    }
    return text + "まで" + std::to_string(played) + "手で" + winner + "の勝ち\n";
}

} // namespace PirotanShogi
