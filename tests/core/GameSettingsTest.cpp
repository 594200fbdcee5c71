/*
 * Checks what a reset of the shared settings object restores and keeps, and which texts the
 * handicap and turn numbers give.
 */
#include "core/GameSettings.h"

#include <gtest/gtest.h>

using namespace PirotanShogi;

TEST(GameSettings, InitializeKeepsTheBoardType) {
    GameSettings& s = GameSettings::GetInstance();
    // Holds only while nothing earlier in the process has changed the shared object. This test
    // itself leaves BOARD_9 behind.
    EXPECT_EQ(s.boardType, BOARD_4); // a fresh process
    // Each field gets a value other than the expected default, so a reset that skips one is
    // noticed.
    s.mode = GameSettings::VS_2PLAYER;
    s.level = 4;
    s.handicap = GameSettings::GOTE_2;
    s.turn = GameSettings::GOTE;
    s.boardType = BOARD_9;
    s.Initialize();
    EXPECT_EQ(s.mode, GameSettings::VS_CPU);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.handicap, GameSettings::HIRATE);
    EXPECT_EQ(s.turn, GameSettings::SENTE);
    EXPECT_EQ(s.boardType, BOARD_9);
    EXPECT_EQ(&s, &GameSettings::GetInstance());
}

TEST(GameSettings, Names) {
    EXPECT_EQ(GameSettings::HandicapToString(0), "平手");
    EXPECT_EQ(GameSettings::HandicapToString(12), "後手飛車落ち");
    EXPECT_EQ(GameSettings::HandicapToString(10), "後手香落ち");
    // Numbers outside the named ones give an empty text.
    EXPECT_EQ(GameSettings::HandicapToString(19), "");
    EXPECT_EQ(GameSettings::HandicapToString(-1), "");
    EXPECT_EQ(GameSettings::TurnToString(0), "先手");
    EXPECT_EQ(GameSettings::TurnToString(1), "後手");
    EXPECT_EQ(GameSettings::TurnToString(2), "");
}
