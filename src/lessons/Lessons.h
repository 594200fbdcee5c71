#pragma once

#include <string>
#include <vector>

namespace Lessons {

// One task of a lesson, on a set-up position (an SFEN of the 5 x 5 board, the child moving
// first as "b"; none: the position the step before left). The child moves the piece on `from` (a
// square text such as "3d"), or drops the piece of hand letter `drop` ("P"), onto one of `targets`;
// a target that holds a piece of the other side is taken. With `safeTargets` the targets are every
// square the piece may go to where the king cannot be taken afterwards (the answers to 王手:
// the king steps away, or a piece comes between).
struct Step {
    std::string sfen;
    std::string from;
    std::string drop;
    std::vector<std::string> targets;
    std::string text; // what the child is asked, in kana
    bool safeTargets = false;
    bool askPromotion = false; // the question 「なりますか？」 comes after the move
    bool forcedPromotion = false;
    bool showForbidden = false;  // the drop squares that are not allowed are marked
    bool promotionTable = false; // a page of what each piece becomes; no move
};

enum class Kind { Piece, Rule, Puzzles };

// A lesson of the list, or a set of puzzles: its key in the store, its button picture and
// title, and its steps (none for a puzzle set, whose puzzles come from the puzzle file).
struct Lesson {
    std::string key;
    std::string button; // the button's normal and pressed pictures
    std::string buttonPressed;
    std::string title; // empty for a piece lesson, whose title is its piece's name
    Kind kind = Kind::Piece;
    std::vector<Step> steps;
    int puzzleSet = -1; // for puzzles: 0 and 1 the 5 x 5 ones, 2 the 9 x 9 ones
};

// Every entry of the list, in its order: the eight pieces, the three rules, the puzzle sets.
const std::vector<Lesson>& AllLessons();

} // namespace Lessons
