/*
 * Tests the reading and writing of USI text: move lists, single moves, tokens and SFEN positions.
 * Move lists are replayed on the Kyokumen singleton, so a start board is laid out first and the
 * moves applied stay on it until the next layout. The result tells how many moves went in, who
 * moves next and whether the whole text was used. Cells are numbered rank * 10 + (10 - file), so
 * 4e is 50 + 6 = 56 and 8h is 80 + 2 = 82. Two tests feed random text from fixed seeds.
 */
#include "engine/USI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "EngineTestSupport.h"
#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"

using namespace ShogiEngine;
using namespace ShogiEngine::Testing;

namespace {

// side is the one to play the first move of the text. The length is passed separately, so a NUL
// inside the text does not shorten it.
UsiReadResult Read(const std::string& text, int side = 0) {
    return USI::MakeMovesFromUsi(Kyokumen::GetInstance(), text.c_str(),
                                 static_cast<int>(text.size()), side);
}

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper: the
// calling test goes on.
void StartBoard(BoardType type = BOARD_9) {
    ASSERT_TRUE(Kyokumen::GetInstance().InitBoard({}, type));
}

} // namespace

TEST(USI, ReplaysAGameWithCapturesAndADrop) {
    StartBoard();
    // The bishop takes on 2b and promotes, the silver retakes it, and side 0 drops the bishop it
    // won. The space at the end matters, since a move without a delimiter after it is not applied.
    const UsiReadResult r = Read("position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e ");
    const Kyokumen& k = Kyokumen::GetInstance();
    // Five moves starting with side 0 leave side 1 to move.
    EXPECT_EQ(r.side, 1);
    EXPECT_EQ(r.movesRead, 5);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(k.board[56], SKA);
    EXPECT_EQ(k.board[28], EGI);
    // Side 1 captured a promoted bishop, but it counts in the hand as a plain one. Side 0's count
    // is back at 0 after its drop.
    EXPECT_EQ(k.haveKoma[1][6], 1);
    EXPECT_EQ(k.haveKoma[0][6], 0);
    EXPECT_TRUE(k.IsConsistent());
}

TEST(USI, EmptyTokensEndTheList) {
    StartBoard();
    UsiReadResult r = Read("position startpos moves ", 1);
    // With no moves read, the side passed in comes back unchanged.
    EXPECT_EQ(r.side, 1);
    EXPECT_EQ(r.movesRead, 0);
    EXPECT_TRUE(r.complete);
    // The second space makes an empty token, which ends the list after one move. Text remains
    // behind it, so the reading is not complete.
    r = Read("position startpos moves 7g7f  3c3d ");
    EXPECT_EQ(r.movesRead, 1);
    EXPECT_EQ(r.side, 1);
    EXPECT_FALSE(r.complete); // 3c3d was never read
    EXPECT_EQ(Kyokumen::GetInstance().board[33], EFU);
    // A last token with no delimiter after it is not applied.
    StartBoard();
    // The board was laid out again because the text before had already moved the pawn from 7g.
    r = Read("position startpos moves 7g7f");
    EXPECT_EQ(r.movesRead, 0);
    EXPECT_FALSE(r.complete);
}

TEST(USI, DropLettersInEitherCase) {
    StartBoard();
    Te lower;
    Te upper;
    // Both letters are read on the same untouched board, as CreateTeFromUsi only fills in the Te
    // and does not play it.
    ASSERT_TRUE(USI::CreateTeFromUsi(Kyokumen::GetInstance(), "p*5e", lower));
    ASSERT_TRUE(USI::CreateTeFromUsi(Kyokumen::GetInstance(), "P*5e", upper));
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(upper.to, 55);
    EXPECT_EQ(upper.koma, 1);
    EXPECT_EQ(upper.utu, 1);
    Te promote;
    // The pawn on 7g stands in the bishop's way on this start layout, and the text is still
    // accepted: this call does not check the path between the two squares.
    ASSERT_TRUE(USI::CreateTeFromUsi(Kyokumen::GetInstance(), "8h2b+", promote));
    EXPECT_EQ(promote.from, 88 - 6); // 8h is cell 82
    EXPECT_EQ(promote.to, 28);
    // koma keeps the unpromoted piece and nari carries the promotion, while capture is taken from
    // the target square.
    EXPECT_EQ(promote.koma, SKA);
    EXPECT_EQ(promote.capture, EKA);
    EXPECT_EQ(promote.nari, 1);
    // Writing a move gives back the text it was read from, with the drop letter in upper case even
    // if it was read in lower case.
    EXPECT_EQ(USI::TeToUsi(promote), "8h2b+");
    EXPECT_EQ(USI::TeToUsi(upper), "P*5e");
}

TEST(USI, PositionCommandText) {
    std::vector<std::string> moves = {"7g7f", "3c3d"};
    // The text ends in a space because the reader applies a move only when a delimiter follows it.
    // With no moves the prefix alone already ends that way.
    EXPECT_EQ(CShogiEngine::GetInstance().CreatePositionCommandString(moves),
              "position startpos moves 7g7f 3c3d ");
    moves.clear();
    EXPECT_EQ(CShogiEngine::GetInstance().CreatePositionCommandString(moves),
              "position startpos moves ");
}

// A damaged move text stops the reading at the bad token: the moves before it stay applied,
// nothing outside the board or the hands is touched, and the caller is told.
TEST(USI, BadTokensStopTheReading) {
    struct Case {
        const char* name;
        BoardType type;
        std::string token; // played by side 1 after 7g7f (or 1d1c on the small boards)
    };
    // Kept as std::string, as are the tokens in the table, so that a token can carry its own
    // length. The NUL case passes 7 explicitly; built from the literal alone it would end at the
    // NUL and become the good move 3c3d.
    const std::string longToken(300, '7');
    const Case cases[] = {
        {"file 0", BOARD_9, "0c0d"},
        {"rank j", BOARD_9, "3c3j"},
        {"upper-case rank", BOARD_9, "3C3D"},
        {"too short", BOARD_9, "3c3"},
        {"too long for a move", BOARD_9, "3c3d++"},
        {"not a promotion mark", BOARD_9, "3c3dx"},
        {"unknown drop letter", BOARD_9, "K*5e"},
        {"drop square off the board", BOARD_9, "P*0e"},
        {"longer than the token buffer", BOARD_9, longToken},
        {"a NUL inside", BOARD_9, std::string("3c3d\0zz", 7)},
        {"empty origin", BOARD_9, "5e5d"},
        {"the other side's piece", BOARD_9, "7f7e"},
        {"onto an own piece", BOARD_9, "9a9c"},
        {"king promotes", BOARD_9, "5a5b+"},
        {"gold promotes", BOARD_9, "4a4b+"},
        {"drop without the piece", BOARD_9, "G*5e"},
        {"drop onto a piece", BOARD_9, "P*7f"},
        {"knight left on row 8", BOARD_9, "5f4h"},
        {"from a wall", BOARD_5, "9e9d"},
        {"onto a wall", BOARD_5, "5a6a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoard(c.type);
        // On the 5x5 board this moves side 0's rook from its corner to the empty square in front
        // of it.
        const std::string first = c.type == BOARD_9 ? "7g7f" : "1e1d";
        Kyokumen& k = Kyokumen::GetInstance();
        // The pawn goes from 1c to the hand and the knight from 8a to 5f, so the number of pieces
        // stays the same and the final consistency check still applies.
        if (c.type == BOARD_9) {
            // Side 1 holds a pawn, and a knight stands ready to jump to row 8.
            k.board[39] = EMPTY;
            k.haveKoma[1][SFU] = 1;
            k.board[12] = EMPTY;
            k.board[65] = EKE;
        }
        const UsiReadResult r = Read("position startpos moves " + first + " " + c.token + " 1c1d ");
        // Only the first move counts. The refused token neither changes the side to move nor lets
        // the token after it be tried.
        EXPECT_EQ(r.movesRead, 1);
        EXPECT_EQ(r.side, 1);
        EXPECT_FALSE(r.complete);
        std::string why;
        EXPECT_TRUE(k.IsConsistent(&why)) << why;
    }
}

TEST(USI, RandomTextNeverBreaksThePosition) {
    // The fixed seed gives the same texts on every run. Adding or removing a draw shifts all the
    // later ones, so a failure should be reproduced before the loop is changed.
    std::mt19937 rng(7);
    const std::string alphabet = "123456789abcdefghijPLNSGBRplnsgbrK*+ \n0x";
    const char* const pieces[] = {"7g7f", "3c3d", "8h2b+", "P*5e", "2b3c", "5a4b", "  ", "9i9h"};
    for (int line = 0; line < 3000; ++line) {
        StartBoard(static_cast<BoardType>(line % 4));
        std::string text = "position startpos moves ";
        const int tokens = static_cast<int>(rng() % 12);
        // About half the tokens come from the list of move-like texts, so that some games get
        // going before damage arrives. The others have 0 to 6 random characters, and a length of 0
        // gives an empty token.
        for (int t = 0; t < tokens; ++t) {
            if (rng() % 2) {
                text += pieces[rng() % 8];
            } else {
                const int n = static_cast<int>(rng() % 7);
                for (int i = 0; i < n; ++i) {
                    text += alphabet[rng() % alphabet.size()];
                }
            }
            text += ' ';
        }
        const UsiReadResult r = Read(text, static_cast<int>(rng() % 2));
        EXPECT_GE(r.movesRead, 0);
        std::string why;
        ASSERT_TRUE(Kyokumen::GetInstance().IsConsistent(&why)) << why << " after: " << text;
        // A shortened length never reads past it.
        const int cut = static_cast<int>(rng() % (text.size() + 1));
        // The first reading has changed the board, so the cut text starts from a new one. The cut
        // may be anything from 0 to the full length and can fall inside the 24 characters of the
        // prefix.
        StartBoard(static_cast<BoardType>(line % 4));
        (void)USI::MakeMovesFromUsi(Kyokumen::GetInstance(), text.c_str(), cut, 0);
        ASSERT_TRUE(Kyokumen::GetInstance().IsConsistent());
    }
    char token[USI::kTokenSize];
    // A start beyond the length gives -1. Otherwise the result is where the next token begins: 3
    // after "ab" and its space. The last token is still copied out but returns -1 because no
    // delimiter ends it, so -1 does not mean that the token is empty.
    EXPECT_EQ(USI::GetNextTxt("ab", 2, 3, token), -1);
    EXPECT_EQ(USI::GetNextTxt("ab cd", 5, 0, token), 3);
    EXPECT_STREQ(token, "ab");
    EXPECT_EQ(USI::GetNextTxt("ab cd", 5, 3, token), -1);
    EXPECT_STREQ(token, "cd");
}

// Mangled SFENs of every board are refused with a reason or give a position the engine can
// carry, never anything in between; the unmangled ones lay the pieces out as the start
// layouts do.
TEST(USI, ReadSfenTakesOnlyPositionsTheEngineCanCarry) {
    const struct {
        BoardType type;
        const char* board;
    } starts[] = {
        {BOARD_9, "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL"},
        {BOARD_5, "rbsgk/4p/5/P4/KGSBR"},
        {BOARD_56, "sgkgs/5/1ppp1/1PPP1/5/SGKGS"},
        {BOARD_4, "srgk/4/4/KGRS"},
    };
    for (const auto& s : starts) {
        SfenPosition read;
        std::string why;
        ASSERT_TRUE(USI::ReadSfen(s.board, "b", "-", "1", read, why)) << why;
        // ReadSfen is not told the board type and has to find it from the rows of the text.
        EXPECT_EQ(read.boardType, s.type);
        StartBoard(s.type);
        EXPECT_TRUE(std::equal(std::begin(read.position.board), std::end(read.position.board),
                               Kyokumen::GetInstance().board))
            << s.board;
    }
    std::mt19937 rng(5);
    const std::string alphabet = "123456789/+PLNSGBRKplnsgbrkx0-";
    for (int i = 0; i < 4000; ++i) {
        // Each round damages a copy of one start board, and sometimes its hands, with one to three
        // edits.
        std::string board = starts[i % 4].board;
        std::string hands = rng() % 2 ? "-" : "2P3pSg";
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            // One edit in four goes to the hands. The reference makes the edit land in the chosen
            // string itself.
            std::string& text = rng() % 4 == 0 ? hands : board;
            const size_t at = rng() % (text.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            const unsigned edit = rng() % 3;
            // An insertion may also go at the very end. Erasing or replacing there is skipped, so
            // a text can come through unchanged, which is why the test does not demand a refusal.
            if (edit == 0) {
                text.insert(at, 1, c);
            } else if (at < text.size()) {
                // The casts give both branches the type void, since erase and the assignment
                // return different types.
                edit == 1 ? void(text.erase(at, 1)) : void(text[at] = c);
            }
        }
        SfenPosition read;
        std::string why;
        // Either outcome is allowed, but each has its duty: an accepted position must be
        // consistent, and a refused one must come with a reason.
        if (USI::ReadSfen(board, "w", hands, "1", read, why)) {
            std::string fault;
            EXPECT_TRUE(read.position.IsConsistent(&fault))
                << board << " " << hands << ": " << fault;
        } else {
            EXPECT_FALSE(why.empty()) << board << " " << hands;
        }
    }
}
