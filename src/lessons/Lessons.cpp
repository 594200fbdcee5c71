/*
 * Holds the lesson list as fixed data, built on the first call of AllLessons and shared by later
 * callers. Move and Piece fill in the common fields, and Build then sets the extra flags, kinds
 * and puzzle numbers on the results. The order in which Build appends entries is the order of the
 * list. Steps inside a lesson may depend on each other, as one without a position goes on from the
 * board the step before left.
 */
#include "lessons/Lessons.h"

namespace Lessons {

namespace {

const char* kToStar = "ほしの ところへ うごかそう";
const char* kToTake = "あいての こまを とろう";

// Makes a step with a single target and all flags off; callers switch on what else they need.
Step Move(const char* sfen, const char* from, const char* target, const char* text) {
    Step step;
    step.sfen = sfen;
    step.from = from;
    step.targets = {target};
    step.text = text;
    return step;
}

// Marks the lesson as a piece lesson, so rule lessons and puzzle sets made with it must change
// `kind` afterwards.
Lesson Piece(const char* key, const char* button, const char* pressed, const char* title,
             std::vector<Step> steps) {
    Lesson lesson;
    lesson.key = key;
    lesson.button = button;
    lesson.buttonPressed = pressed;
    lesson.title = title;
    lesson.kind = Kind::Piece;
    lesson.steps = std::move(steps);
    return lesson;
}

// In the positions the rows run from the top and the files from 5 down to 1. In "k4/5/5/2P2/4K"
// the fourth row skips files 5 and 4, so the pawn is on 3d. `from` and the targets must agree with
// that.
std::vector<Lesson> Build() {
    std::vector<Lesson> all;
    // The pieces: each moves two or three times from different places, to a star or onto a
    // piece of the other side.
    all.push_back(Piece("fu", "images/lessons/fu1.png", "images/lessons/fu2.png", "",
                        {Move("k4/5/5/2P2/4K b - 1", "3d", "3c", kToStar),
                         Move("k4/3p1/3P1/5/4K b - 1", "2c", "2b", kToTake),
                         Move("k4/5/5/1P3/4K b - 1", "4d", "4c", kToStar)}));
    all.push_back(Piece("kyo", "images/lessons/kyo1.png", "images/lessons/kyo2.png", "",
                        {Move("k4/5/5/5/1L2K b - 1", "4e", "4b", kToStar),
                         Move("k4/3p1/5/5/3LK b - 1", "2e", "2b", kToTake)}));
    // Both jumps go two ranks up and one file across, 4e to 3c and 2e to 3c, once to each side.
    all.push_back(Piece("kei", "images/lessons/kei1.png", "images/lessons/kei2.png", "",
                        {Move("k4/5/5/5/1N2K b - 1", "4e", "3c", kToStar),
                         Move("k4/5/2s2/5/3NK b - 1", "2e", "3c", kToTake)}));
    all.push_back(Piece("gin", "images/lessons/gin1.png", "images/lessons/gin2.png", "",
                        {Move("k4/5/5/2S2/4K b - 1", "3d", "2c", kToStar),
                         Move("k4/5/2S2/1p3/4K b - 1", "3c", "4d", kToTake),
                         Move("k4/5/5/2S2/4K b - 1", "3d", "3c", kToStar)}));
    all.push_back(Piece("kin", "images/lessons/kin1.png", "images/lessons/kin2.png", "",
                        {Move("k4/5/5/2G2/4K b - 1", "3d", "2d", kToStar),
                         Move("k4/5/2G2/2p2/4K b - 1", "3c", "3d", kToTake),
                         Move("k4/5/5/2G2/4K b - 1", "3d", "4c", kToStar)}));
    // The squares between must be empty: 2c to 4a passes over 3b.
    all.push_back(Piece("kaku", "images/lessons/kaku1.png", "images/lessons/kaku2.png", "",
                        {Move("k4/5/5/5/B3K b - 1", "5e", "2b", kToStar),
                         Move("k4/5/2B2/5/s3K b - 1", "3c", "5e", kToTake),
                         Move("k4/5/3B1/5/4K b - 1", "2c", "4a", kToStar)}));
    all.push_back(Piece("hisha", "images/lessons/hisha1.png", "images/lessons/hisha2.png", "",
                        {Move("k4/5/5/5/2R1K b - 1", "3e", "3a", kToStar),
                         Move("k4/5/2R1g/5/4K b - 1", "3c", "1c", kToTake),
                         Move("k4/5/5/1R3/4K b - 1", "4d", "1d", kToStar)}));
    all.push_back(Piece("gyoku", "images/lessons/gyoku1.png", "images/lessons/gyoku2.png", "",
                        {Move("k4/5/2K2/5/5 b - 1", "3c", "4d", kToStar),
                         Move("k4/5/2Ks1/5/5 b - 1", "3c", "2c", kToTake),
                         Move("k4/5/5/2K2/5 b - 1", "3d", "3e", kToStar)}));

    // Promotion: the question, the piece that must, and what each one becomes.
    Lesson promote =
        Piece("naru", "images/lessons/naru1.png", "images/lessons/naru2.png", "なる", {});
    promote.kind = Kind::Rule;
    Step silver = Move("k4/2S2/5/5/4K b - 1", "3b", "3a",
                       "いちばん おくへ いくと なれるよ。ぎんを うごかそう");
    // A silver can still move if it stays unpromoted on the last rank, so here the child is given
    // the choice.
    silver.askPromotion = true;
    Step pawn = Move("k4/3P1/5/5/4K b - 1", "2b", "2a", "ふは いちばん おくで かならず なるよ");
    // An unpromoted pawn on 2a would have no move left, so there is nothing to ask.
    pawn.forcedPromotion = true;
    // Only a page to look at: it has no position, piece or target.
    Step table;
    table.text = "なると こうなるよ。きんと ぎょくは ならないよ";
    table.promotionTable = true;
    promote.steps = {silver, pawn, table};
    all.push_back(promote);

    // Captures and drops: a taken piece goes to the hand and comes back as a drop.
    Lesson drops =
        Piece("utsu", "images/lessons/utsu1.png", "images/lessons/utsu2.png", "とって うつ", {});
    drops.kind = Kind::Rule;
    // The rook goes from 4e over the empty 4d and takes the pawn on 4c, which puts a pawn in hand
    // for the next step.
    Step take = Move("k4/5/1p3/2P2/1R2K b - 1", "4e", "4c",
                     "とった こまは じぶんの てごまに なるよ。ふを とろう");
    Step drop;
    drop.drop = "P"; // the pawn just taken, on the board as the first step left it
    // The child's own pawn on 3d rules out file 3 for another one, and file 2 has none, so 2c is
    // allowed.
    drop.targets = {"2c"};
    drop.text = "てごまの ふを ほしに うとう\nふの ある たてと いちばん おくは ×";
    drop.showForbidden = true;
    // The drop must come second, since it needs the pawn and the board that the capture leaves.
    drops.steps = {take, drop};
    all.push_back(drops);

    // The goal: taking the king wins, and a king under attack must be answered.
    Lesson goal =
        Piece("ou", "images/lessons/ou1.png", "images/lessons/ou2.png", "おうを とろう", {});
    goal.kind = Kind::Rule;
    Step win = Move("k4/1G3/5/5/4K b - 1", "4b", "5a", "おうを とったら かち！");
    Step escape;
    escape.sfen = "2r1k/5/5/5/2K2 b - 1";
    escape.from = "3e";
    // The rook on 3a attacks the king on 3e down the open file. `targets` stays empty, as the safe
    // squares are worked out from the position.
    escape.safeTargets = true;
    escape.text = "おうてだ！ ひしゃに とられない ところへ にげよう";
    Step capture =
        Move("k4/5/2r2/3G1/2K2 b - 1", "2d", "3c", "おうてを かけた こまを とっても いいよ");
    // Copied once `escape` is complete, so it keeps `safeTargets`. The silver on 2c can reach 3b
    // or 3d, both between the rook and the king.
    Step block = escape;
    block.sfen = "2r1k/5/3S1/5/2K2 b - 1";
    block.from = "2c";
    block.text = "おうてだ！ ぎんを あいだに おいて おうを まもろう";
    goal.steps = {win, escape, block, capture};
    all.push_back(goal);

    // Each row is a key, the normal picture and the pressed one. The row index also becomes
    // `puzzleSet`, so moving a row would tie its key to other puzzles.
    const char* sets[][3] = {
        {"tsume1", "images/lessons/tsume11.png", "images/lessons/tsume12.png"},
        {"tsume2", "images/lessons/tsume21.png", "images/lessons/tsume22.png"},
        {"tsume3", "images/lessons/tsume31.png", "images/lessons/tsume32.png"}};
    for (int i = 0; i < 3; ++i) {
        Lesson set = Piece(sets[i][0], sets[i][1], sets[i][2], "1てで かとう", {});
        set.kind = Kind::Puzzles;
        set.puzzleSet = i;
        all.push_back(set);
    }
    return all;
}

} // namespace

const std::vector<Lesson>& AllLessons() {
    // Built once, and the reference stays valid for the rest of the run.
    static const std::vector<Lesson> all = Build();
    return all;
}

} // namespace Lessons
