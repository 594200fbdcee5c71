#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Kyokumen.h"
#include "framework/BackGround.h"
#include "lessons/Lessons.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"
#include "rules/Puzzle.h"

namespace Platform {
class Label;
class Menu;
class MenuItem;
class Node;
class Scene;
class Sprite;
class Touch;
} // namespace Platform

namespace Lessons {

// あそびかた: the list of lessons and puzzle sets with their stamps, a lesson for each piece on
// the 5 x 5 board, the lessons on promotion, drops and the goal, and the one-move puzzles
// ("1てで かとう") of the puzzle file. The positions are the scene's own engine positions,
// set up from SFEN: nothing of a game's settings is read or written. Back goes from a lesson
// or a puzzle to the list, and from the list to the title.
class LessonsScene : public Platform::Layer {
public:
    enum class Page { List, Lesson, Puzzle };

    static Platform::Scene* scene();
    static LessonsScene* create();
    ~LessonsScene() override;

    bool onTouchBegan(Platform::Touch* touch) override;

    // The puzzles of a set (0, 1: the 5 x 5 ones, first and second half; 2: the 9 x 9 ones).
    static std::vector<PirotanShogi::Puzzle> PuzzlesOfSet(int set);
    // The puzzles of the puzzle file the scene reads (the file search's "puzzles.txt").
    static const std::vector<PirotanShogi::Puzzle>& AllPuzzles();

    // What a player sees, for tests and scripted runs: the page, the square centres in scene
    // units (a square text such as "3c"), the centre of the hand piece of a letter ("P").
    Page GetPage() const { return m_page; }
    int LessonIndex() const { return m_lesson; }
    int StepIndex() const { return m_step; }
    int PuzzleIndex() const { return m_puzzle; }
    Platform::Vec2 SquareCentre(const std::string& square) const;
    Platform::Vec2 HandCentre(char letter) const;
    // The destinations marked on the board now, as square texts.
    const std::vector<std::string>& MarkedSquares() const { return m_marked; }
    // The squares the lesson's step asks for.
    std::vector<std::string> TargetSquares() const;
    // The open puzzle set's puzzles.
    const std::vector<PirotanShogi::Puzzle>& OpenPuzzles() const { return m_puzzles; }

private:
    LessonsScene() = default;
    bool init();

    // Pages.
    void ShowList();
    static Platform::Vec2 ListPlace(int slot);
    void OpenLesson(int index);
    void OpenPuzzle(int set, int index);
    void ClearPage();
    void OnBack();

    // The board of the page: the position drawn with its marks.
    void SetUpPosition(const std::string& sfen);
    void DrawBoard();
    void MarkDestinations();
    std::vector<int> DestinationsOf(int from, int dropKind) const;
    int CellAt(const Platform::Vec2& point) const;
    int HandKindAt(const Platform::Vec2& point) const;
    void ShowWord(const std::string& text, float seconds);
    void After(float seconds, std::function<void()> then);

    // Lessons.
    void StartStep();
    void OnLessonTouch(const Platform::Vec2& point);
    void PlayLessonMove(int to);
    void StepDone();
    void AskPromotion(int cell);
    void ShowPromotionTable();
    void FinishLesson();

    // Puzzles.
    void OnPuzzleTouch(const Platform::Vec2& point);
    void TryPuzzleMove(int to);
    void PuzzleSolved();
    void ShowSolved();

    void Apply(const ShogiEngine::Te& te, int side);
    void Slide(const ShogiEngine::Te& te, int side, std::function<void()> then);
    Platform::Label* AddLabel(const std::string& text, float size, const Platform::Vec2& at,
                              const Platform::Size& box, int z);

    Page m_page = Page::List;
    PiroFramework::BackGround m_background;
    // Every node below is a child of this layer, owned by it; the pointers are forgotten
    // when the page is cleared.
    Platform::Node* m_pageNode = nullptr;  // everything of the page but the back button
    Platform::Node* m_boardNode = nullptr; // the board, its pieces and marks (in m_pageNode)
    Platform::Label* m_text = nullptr;
    Platform::Label* m_word = nullptr; // a short word over the board (できた！, ざんねん)
    Platform::Menu* m_backMenu = nullptr;

    int m_lesson = -1;
    int m_step = 0;
    int m_set = -1;
    int m_puzzle = 0;
    std::vector<PirotanShogi::Puzzle> m_puzzles; // of the open set
    bool m_busy = false;                         // a move, a question or a word is under way

    ShogiEngine::Kyokumen m_pos;
    int m_size = 5;
    float m_boardScale = 1.0f;
    Platform::Vec2 m_boardCentre;
    float m_pitchX = 0;
    float m_pitchY = 0;
    int m_selected = 0;         // the cell of the chosen piece, 0 for none
    int m_selectedDrop = 0;     // the hand kind chosen for a drop, 0 for none
    std::vector<int> m_targets; // cells the lesson's step asks for
    std::vector<std::string> m_marked;
    // The pieces drawn now, by cell and by hand kind (children of m_boardNode).
    std::map<int, Platform::Sprite*> m_pieceSprites;
    std::map<int, Platform::Sprite*> m_handSprites;
};

} // namespace Lessons
