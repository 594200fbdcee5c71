#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GameSettings.h"
#include "core/MoveText.h"
#include "core/Words.h"
#include "engine/USI.h"
#include "framework/SceneManager.h"
#include "lessons/LessonProgress.h"
#include "lessons/Lessons.h"
#include "lessons/LessonsScene.h"
#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/Headless.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "support/KilledChild.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "support/game/GameScreenTest.h"

namespace Lessons {
namespace {

using TestSupport::SceneQuery;

constexpr const char* kStamp = "images/lessons/stamp.png";
constexpr const char* kNoStamp = "images/lessons/nostamp.png";
constexpr const char* kNext = "images/game/KifuPlayer/next1.png";
constexpr const char* kYes = "images/game/dialog/yes_button.png";
constexpr float kSlideSec = 0.35f;   // a moved piece's slide, and a little more
constexpr float kNextStepSec = 1.3f; // the 「できた！」 before the next step

class LessonsTest : public TestSupport::GameScreenTest {
protected:
    LessonsScene* Open() {
        Platform::Director::getInstance()->runWithScene(LessonsScene::scene());
        Wait(0.1f);
        return Shown();
    }
    static LessonsScene* Shown() {
        Platform::Scene* scene = Platform::Director::getInstance()->getShownScene();
        if (scene == nullptr) {
            return nullptr;
        }
        for (Platform::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<LessonsScene*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }
    static void Wait(float seconds) { Platform::Headless::advance(seconds); }
    static void Tap(const Platform::Vec2& point) {
        Platform::Headless::tap(point);
        Wait(1.0f / 60);
    }
    static bool TapButton(const std::string& picture) {
        for (Platform::MenuItem* item : SceneQuery().itemsByPicture(picture)) {
            if (SceneQuery::isShownOnScreen(item)) {
                TestSupport::tapNode(item);
                Wait(1.0f / 60);
                return true;
            }
        }
        return false;
    }
    static int CountPlayed(const std::string& file) {
        int count = 0;
        for (const auto& call : Platform::AudioEngine::getInstance()->recording()->calls()) {
            count += (call.call == "playEffect" || call.call == "playBackgroundMusic") &&
                     call.file == file;
        }
        return count;
    }
    static int LessonIndex(const std::string& key) {
        const std::vector<Lesson>& all = AllLessons();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].key == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The stamp beside a lesson's button: done or not yet.
    static std::string StampOf(const std::string& key) {
        const Lesson& lesson = AllLessons()[LessonIndex(key)];
        Platform::MenuItem* button = SceneQuery().findButton(lesson.button);
        if (button == nullptr) {
            return "no button";
        }
        const Platform::Vec2 at = SceneQuery::centreInScene(button);
        for (const char* picture : {kStamp, kNoStamp}) {
            for (Platform::Sprite* stamp : SceneQuery().shownByPicture(picture)) {
                const Platform::Vec2 s = SceneQuery::centreInScene(stamp);
                if (std::abs(s.y - at.y) < 40 && s.x > at.x && s.x - at.x < 200) {
                    return picture == kStamp ? "done" : "not yet";
                }
            }
        }
        return "none";
    }
    // Every text on screen lies inside the visible area, and its font has not shrunk below 20
    // units (15 pixels at 480 x 800).
    static void ExpectTextsFit() {
        const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
        for (Platform::Node* node : SceneQuery().all()) {
            auto* label = dynamic_cast<Platform::Label*>(node);
            if (label == nullptr || !SceneQuery::isShownOnScreen(label)) {
                continue;
            }
            const Platform::Rect box = SceneQuery::boxInScene(label);
            SCOPED_TRACE(label->getString());
            EXPECT_GE(box.origin.x, 0.0f);
            EXPECT_LE(box.origin.x + box.size.width, visible.width);
            EXPECT_GE(box.origin.y, 0.0f);
            EXPECT_LE(box.origin.y + box.size.height, visible.height);
            EXPECT_LE(label->getTextSize().width, box.size.width + 0.5f);
            EXPECT_GE(label->getRenderedFontSize(), 20.0f);
        }
    }
    // Plays the open lesson to its end as a child would: each step's target touched, yes to
    // the promotion question, the table's next button.
    static void PlayOpenLesson(const std::string& key) {
        LessonsScene* scene = Shown();
        const Lesson& lesson = AllLessons()[LessonIndex(key)];
        for (size_t i = 0; i < lesson.steps.size(); ++i) {
            SCOPED_TRACE(key + " step " + std::to_string(i));
            ASSERT_EQ(scene->StepIndex(), static_cast<int>(i));
            const Lessons::Step& step = lesson.steps[i];
            if (step.promotionTable) {
                ExpectTextsFit();
                ASSERT_TRUE(TapButton(kNext));
                break;
            }
            ExpectTextsFit();
            const std::vector<std::string> targets = scene->TargetSquares();
            ASSERT_FALSE(targets.empty());
            // Every target is a square the piece can reach, and marked.
            for (const std::string& target : targets) {
                EXPECT_NE(
                    std::find(scene->MarkedSquares().begin(), scene->MarkedSquares().end(), target),
                    scene->MarkedSquares().end())
                    << target;
            }
            Tap(scene->SquareCentre(targets.front()));
            Wait(kSlideSec);
            if (step.askPromotion) {
                ASSERT_TRUE(TapButton(kYes));
            }
            EXPECT_FALSE(SceneQuery().shownByText("できた！").empty());
            Wait(kNextStepSec);
        }
    }
};

// The list holds every lesson and puzzle set, each with a stamp not yet earned; back goes to
// the title.
TEST_F(LessonsTest, TheListShowsEveryLessonWithItsStampAndBackLeadsToTheTitle) {
    int titles = 0;
    PiroFramework::SceneManager::GetInstance()->SetSceneFactory(
        PiroFramework::SceneManager::Title, [&titles] {
            ++titles;
            return Platform::Scene::create();
        });
    Open();
    ASSERT_EQ(AllLessons().size(), 14u);
    for (const char* key : {"fu", "kyo", "kei", "gin", "kin", "kaku", "hisha", "gyoku", "naru",
                            "utsu", "ou", "tsume1", "tsume2", "tsume3"}) {
        SCOPED_TRACE(key);
        ASSERT_GE(LessonIndex(key), 0);
        EXPECT_EQ(StampOf(key), "not yet");
    }
    ExpectTextsFit();
    // Every button is at least 44 pixels tall at 480 x 800 (design units of 640 wide).
    for (const Lesson& lesson : AllLessons()) {
        const Platform::Rect box = SceneQuery::boxInScene(SceneQuery().findButton(lesson.button));
        EXPECT_GE(box.size.height * 480.0f / 640.0f, 44.0f) << lesson.key;
    }
    ASSERT_TRUE(TapButton("images/menu/button/back1.png"));
    EXPECT_EQ(titles, 1);
}

// Every lesson played to its end by touches earns its stamp, which the list then shows; the
// game's settings are never touched.
TEST_F(LessonsTest, EveryLessonPlaysToItsEndByTouchesAndEarnsItsStamp) {
    PirotanShogi::GameSettings& settings = PirotanShogi::GameSettings::GetInstance();
    const BoardType board = settings.boardType;
    Open();
    for (const Lesson& lesson : AllLessons()) {
        if (lesson.kind == Kind::Puzzles) {
            continue;
        }
        SCOPED_TRACE(lesson.key);
        ASSERT_TRUE(TapButton(lesson.button));
        ASSERT_EQ(Shown()->GetPage(), LessonsScene::Page::Lesson);
        PlayOpenLesson(lesson.key);
        EXPECT_TRUE(LessonProgress::HasLessonStamp(lesson.key));
        EXPECT_FALSE(SceneQuery().shownByPicture(kStamp).empty());
        ExpectTextsFit();
        ASSERT_TRUE(TapButton(kNext));
        ASSERT_EQ(Shown()->GetPage(), LessonsScene::Page::List);
        EXPECT_EQ(StampOf(lesson.key), "done");
    }
    EXPECT_EQ(settings.boardType, board);
    EXPECT_EQ(settings.handicap, PirotanShogi::GameSettings::HIRATE);
    // The sounds of the game: the title's music, a tap for each button, a piece landing for
    // each move, the fanfare for each stamp.
    int moves = 0;
    int lessons = 0;
    for (const Lesson& lesson : AllLessons()) {
        if (lesson.kind != Kind::Puzzles) {
            ++lessons;
            for (const Lessons::Step& step : lesson.steps) {
                moves += step.promotionTable ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(CountPlayed("sound/bgm/bgm_title.wav"), 1);
    EXPECT_EQ(CountPlayed("sound/se/se_put_koma.wav"), moves);
    EXPECT_EQ(CountPlayed("sound/se/se_result.wav"), lessons);
    EXPECT_GE(CountPlayed("sound/se/se_tap_start.wav"), 2 * lessons);
}

// The lesson's board shows what the piece may do: the knight's two jumps, and for a drop the
// squares a pawn may not use (its own pawn's column, the last row) are marked as such.
TEST_F(LessonsTest, TheMarksShowWhereAPieceMayGoAndWhereADropMayNot) {
    LessonsScene* scene = Open();
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("kei")].button));
    EXPECT_EQ(scene->MarkedSquares(), (std::vector<std::string>{"5c", "3c"}));

    ASSERT_TRUE(TapButton("images/menu/button/back1.png"));
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("utsu")].button));
    Tap(scene->SquareCentre("4c")); // the rook takes the pawn, which the next step drops
    Wait(kSlideSec + kNextStepSec);
    ASSERT_EQ(scene->StepIndex(), 1);
    EXPECT_EQ(SceneQuery().shownByPicture("sgl02.png").size(), 1u); // the rook stays on 4c
    std::vector<std::string> allowed = scene->MarkedSquares();
    std::sort(allowed.begin(), allowed.end());
    EXPECT_EQ(allowed, (std::vector<std::string>{"1b", "1c", "1d", "2b", "2c", "2d", "2e", "4b",
                                                 "4d", "4e", "5b", "5c", "5d", "5e"}));
    // The empty squares left: column 3 (the pawn on 3d) and row a.
    EXPECT_EQ(SceneQuery().shownByPicture("mark_forbidden.png").size(), 7u);
    // Touching one of them drops nothing.
    Tap(scene->SquareCentre("3b"));
    Wait(kSlideSec + kNextStepSec);
    EXPECT_EQ(scene->StepIndex(), 1);
    Tap(scene->SquareCentre("2c"));
    Wait(kSlideSec);
    EXPECT_FALSE(SceneQuery().shownByText("できた！").empty());
}

// Under 王手 the answers are exactly the moves after which the king cannot be taken: the king
// steps off the rook's file, or the silver comes between; and taking the attacker.
TEST_F(LessonsTest, TheAnswersToOuteAreTheMovesThatSaveTheKing) {
    LessonsScene* scene = Open();
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("ou")].button));
    const std::vector<std::vector<std::string>> answers = {
        {"5a"}, {"2d", "2e", "4d", "4e"}, {"3b", "3d"}, {"3c"}};
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_EQ(scene->StepIndex(), static_cast<int>(i));
        std::vector<std::string> targets = scene->TargetSquares();
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(targets, answers[i]);
        Tap(scene->SquareCentre(answers[i].back()));
        Wait(kSlideSec + kNextStepSec);
    }
    EXPECT_TRUE(LessonProgress::HasLessonStamp("ou"));
}

// A piece lesson's title is the piece's name in kana with its kanji, or kana only when the
// player chose ひらがな.
TEST_F(LessonsTest, APieceLessonIsNamedInTheChosenScript) {
    for (const auto& [kana, title] :
         {std::pair{false, "ぎょく（玉）"}, std::pair{true, "ぎょく"}}) {
        PirotanShogi::Words::SetKana(kana);
        Open();
        ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("gyoku")].button));
        EXPECT_FALSE(SceneQuery().shownByText(title).empty()) << title;
    }
    PirotanShogi::Words::SetKana(false);
}

// A touch anywhere but a target leaves the piece where it is and shows again where it can go.
TEST_F(LessonsTest, AWrongTouchShowsAgainWhereThePieceCanGo) {
    LessonsScene* scene = Open();
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("gin")].button));
    const std::vector<std::string> marked = scene->MarkedSquares();
    for (const char* wrong : {"3e", "1a", "4c"}) { // empty, far away, marked but no star
        SCOPED_TRACE(wrong);
        Tap(scene->SquareCentre(wrong));
        EXPECT_EQ(scene->StepIndex(), 0);
        EXPECT_EQ(scene->MarkedSquares(), marked);
        EXPECT_TRUE(SceneQuery().shownByText("できた！").empty());
        ExpectTextsFit();
        ASSERT_EQ(SceneQuery().shownByPicture("mark_movable.png").size(), marked.size());
        // The marks blink.
        Wait(0.2f);
        EXPECT_GT(SceneQuery().shownByPicture("mark_movable.png")[0]->getOpacity(), 128);
        Wait(1.0f);
    }
    bool kind = false;
    for (Platform::Node* node : SceneQuery().all()) {
        if (auto* label = dynamic_cast<Platform::Label*>(node)) {
            kind =
                kind || label->getString().find("みどりの ところに いけるよ") != std::string::npos;
        }
    }
    EXPECT_TRUE(kind);
}

// A wrong answer says ざんねん and the child tries again; the right one plays the reply and
// the capture of the king, and gives the stamp, which the list counts.
TEST_F(LessonsTest, APuzzleAnsweredWrongThenRightGivesItsStamp) {
    LessonsScene* scene = Open();
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("tsume1")].button));
    ASSERT_EQ(scene->GetPage(), LessonsScene::Page::Puzzle);
    const PirotanShogi::Puzzle puzzle = scene->OpenPuzzles().at(0);
    const std::string from = puzzle.answerTe.utu ? "" : puzzle.answer.substr(0, 2);
    const std::string to = puzzle.answer.substr(2, 2);

    // Wrong: the king moves one step instead.
    std::string king;
    for (int file = 1; file <= 5 && king.empty(); ++file) {
        for (int rank = 1; rank <= 5; ++rank) {
            const std::string square = std::to_string(file) + static_cast<char>('a' + rank - 1);
            const auto parts = PirotanShogi::MoveText::ParseSquare(square);
            if (puzzle.position.position.board[parts->ToCell()] == ShogiEngine::SOU) {
                king = square;
            }
        }
    }
    ASSERT_FALSE(king.empty());
    Tap(scene->SquareCentre(king));
    ASSERT_FALSE(scene->MarkedSquares().empty());
    Tap(scene->SquareCentre(scene->MarkedSquares().front()));
    EXPECT_FALSE(SceneQuery().shownByText("ざんねん").empty());
    EXPECT_FALSE(LessonProgress::HasPuzzleStamp(puzzle.sfen));
    Wait(1.5f);
    EXPECT_TRUE(SceneQuery().shownByText("ざんねん").empty());

    // Right.
    const int kingsBefore = static_cast<int>(SceneQuery().shownByPicture("sgl01.png").size());
    ASSERT_EQ(kingsBefore, 1);
    if (puzzle.answerTe.utu) {
        Tap(scene->HandCentre(puzzle.answer[0]));
    } else {
        Tap(scene->SquareCentre(from));
    }
    Tap(scene->SquareCentre(to));
    EXPECT_TRUE(SceneQuery().shownByText("ざんねん").empty());
    Wait(3 * kSlideSec + 1.0f); // the answer, the reply, the king taken

    EXPECT_TRUE(SceneQuery().shownByPicture("sgl01.png").empty()); // the king is taken
    EXPECT_FALSE(SceneQuery().shownByText("やったね！").empty());
    ExpectTextsFit();
    EXPECT_TRUE(LessonProgress::HasPuzzleStamp(puzzle.sfen));

    ASSERT_TRUE(TapButton(kNext)); // on to the next puzzle of the set
    EXPECT_EQ(scene->PuzzleIndex(), 1);
    ASSERT_TRUE(TapButton("images/menu/button/back1.png"));
    EXPECT_FALSE(SceneQuery()
                     .shownByText("1/" + std::to_string(LessonsScene::PuzzlesOfSet(0).size()))
                     .empty());
}

// The puzzle sets hold every puzzle of the file once: the 5 x 5 ones in two halves, then the
// 9 x 9 ones.
TEST_F(LessonsTest, ThePuzzleSetsShareThePuzzleFile) {
    const size_t total = LessonsScene::AllPuzzles().size();
    EXPECT_GE(total, 30u);
    EXPECT_EQ(LessonsScene::PuzzlesOfSet(0).size() + LessonsScene::PuzzlesOfSet(1).size() +
                  LessonsScene::PuzzlesOfSet(2).size(),
              total);
    for (const PirotanShogi::Puzzle& p : LessonsScene::PuzzlesOfSet(2)) {
        EXPECT_EQ(p.position.boardType, BOARD_9);
    }
}

// The stamps are in the store: a restart (the store opened again, a new scene) shows them.
TEST_F(LessonsTest, StampsAreReadBackAfterARestart) {
    LessonsScene* scene = Open();
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("fu")].button));
    PlayOpenLesson("fu");
    (void)scene;
    Platform::KeyValueStore::setInstanceFilePath(StoreFile());
    Open();
    EXPECT_EQ(StampOf("fu"), "done");
    EXPECT_EQ(StampOf("kyo"), "not yet");
}

// A stamp is saved the moment it is given: a writer killed at any instant leaves every stamp
// it had reported.
TEST_F(LessonsTest, StampsSurviveAKill) {
    const std::string file = StoreFile();
    std::mt19937 random(20270104u);
    std::uniform_int_distribution<int> delayUs(5000, 60000);
    size_t stamps = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string prefix = "r" + std::to_string(round) + "-";
        const TestSupport::KilledChild child = TestSupport::RunAndKill(
            [&file, &prefix](int fd) {
                Platform::KeyValueStore::setInstanceFilePath(file);
                for (int i = 0;; ++i) {
                    LessonProgress::GivePuzzleStamp(prefix + std::to_string(i));
                    (void)!write(fd, &i, sizeof i);
                }
            },
            std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(child.started);
        Platform::KeyValueStore::setInstanceFilePath(file);
        for (int i : child.reports) {
            EXPECT_TRUE(LessonProgress::HasPuzzleStamp(prefix + std::to_string(i))) << i;
        }
        stamps += child.reports.size();
    }
    EXPECT_GT(stamps, 0u); // at least one writer got as far as its first stamp
}

// A store the game cannot use (its path is a folder) keeps the stamps for the run, with one
// log line.
TEST_F(LessonsTest, AnUnusableStoreKeepsTheStampsForTheRun) {
    const std::string folder = StoreFile() + ".folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    TestSupport::LogCapture log;
    Platform::KeyValueStore::setInstanceFilePath(folder);
    LessonsScene* scene = Open();
    ASSERT_TRUE(TapButton(AllLessons()[LessonIndex("fu")].button));
    PlayOpenLesson("fu");
    ASSERT_TRUE(TapButton(kNext));
    EXPECT_EQ(StampOf("fu"), "done");
    (void)scene;
    size_t storeLines = 0;
    for (const std::string& line : log.lines()) {
        storeLines += line.find(folder) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(storeLines, 1u);
    rmdir(folder.c_str());
}

} // namespace
} // namespace Lessons
