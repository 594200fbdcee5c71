/*
 * Turns a saved game, or a single move, into the short texts the records screen shows. RowTextOf()
 * fills one list row from the game's header data, and MoveNameOf() names a move from the position
 * before it, in kana or kanji as Words is currently set.
 */
#include "scenes/RecordRows.h"

#include <cstdio>

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "core/ShogiUtil.h"
#include "core/Words.h"
#include "rules/BoardRules.h"

namespace {

using PirotanShogi::GameSettings;

// What a handicap takes off, in the mode selection's words.
const char* const kTakenOff[] = {"",      "きょう", "かく",  "ひしゃ", "ひしゃ　きょう",
                                 "2まい", "4まい",  "6まい", "8まい",  "10まい"};

} // namespace

RecordRowText RowTextOf(const PirotanShogi::KifGame& game) {
    RecordRowText row;
    char when[64];
    // struct tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(when, sizeof when, "%d/%d/%d %02d:%02d", game.start.tm_year + 1900,
                  game.start.tm_mon + 1, game.start.tm_mday, game.start.tm_hour, game.start.tm_min);
    row.when = when;
    row.board = PirotanShogi::RulesOf(game.boardType).name;
    const size_t x = row.board.find('x');
    if (x != std::string::npos) {
        row.board.replace(x, 1, "×");
    }
    row.opponent =
        game.mode == GameSettings::VS_2PLAYER ? "ふたりで" : "つよさ " + std::to_string(game.level);
    // Zero and out-of-range values both read as no handicap, so kTakenOff is never indexed with
    // them.
    if (game.handicap <= 0 || game.handicap >= GameSettings::HANDICAP_COUNT) {
        row.handicap = "ハンデ なし";
    } else {
        // 1..9: the first mover gives; 10..18: the other side.
        const int kind = game.handicap <= 9 ? game.handicap : game.handicap - 9;
        // Handicap 12 has kind 12 - 9 = 3, the rook; with firstSide 0 the giver is 1 - 0 = 1, so
        // the row names the opponent.
        const int giver = game.handicap <= 9 ? game.firstSide : 1 - game.firstSide;
        row.handicap =
            std::string(kTakenOff[kind]) + "　なし（" + (giver == 0 ? "あなた" : "あいて") + "）";
    }
    if (game.winner == 0 || game.winner == 1) {
        row.won = game.winner == 0;
        row.result = row.won ? "かち" : "まけ";
    } else {
        // `won` keeps its default false here, so a caller must look at `result` to tell an
        // unfinished game from a lost one.
        row.result = "とちゅう";
    }
    return row;
}

std::string MoveNameOf(const ShogiEngine::Kyokumen& before, const ShogiEngine::Te& move) {
    namespace Words = PirotanShogi::Words;
    const PirotanShogi::UsiSquare to = PirotanShogi::UsiSquare::FromCell(move.to);
    if (!to.IsValid()) {
        return std::string();
    }
    // A dropped piece is on no square yet, so its code comes from the move. Otherwise it is read
    // from the square being left, which is why `before` must not have the move applied; a
    // promoting piece thus gets its old name, and the promotion word is added below.
    const int code = move.utu ? move.koma : before.board[move.from];
    const PirotanShogi::KomaType kind = PirotanShogi::ShogiUtil::ToShogiViewKomaType(code);
    const std::string piece = Words::PieceName(kind, PirotanShogi::PieceCode::SideOf(code) == 1);
    if (piece.empty()) {
        return std::string();
    }
    const bool kana = Words::IsKana();
    std::string name = Words::SquareName(to.file, to.rank) + (kana ? " " : "") + piece;
    if (move.utu) {
        name += kana ? " うち" : "打";
    } else if (move.nari) {
        name += kana ? " なり" : "成";
    }
    return name;
}
