#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/ConfirmDialogs.h"
#include "dialogs/IGameSceneActions.h"
#include "dialogs/KifuPlayerView.h"
#include "flow/StateManager.h"
#include "framework/BackGround.h"
#include "game/CpuTurnTiming.h"
#include "kifu/KifFolder.h"
#include "platform/scene/Layer.h"
#include "rules/KifuPlayer.h"
#include "rules/RecordEvaluator.h"
#include "rules/Shogi.h"
#include "view/LeadGraphView.h"
#include "view/ShogiView.h"

namespace Platform {
class Label;
class Menu;
class MenuItem;
class Scene;
class Sprite;
class Touch;
} // namespace Platform

// One record replayed: the board and hands drawn as in a game (a board model and board view
// of its own, refilled from the engine at every step), the replay controls of the result
// screen, the picture of who was ahead and the search that fills it.
struct RecordReplay {
    // `controlsParent` (the scene's node the replay controls stand on) and `actions` (the
    // scene) outlive this object.
    RecordReplay(Platform::Node* controlsParent, PirotanShogi::IGameSceneActions& actions)
        : view(&shogi, &states), controls(controlsParent, states, record, actions) {}
    ~RecordReplay() { evaluator.Cancel(); }

    PirotanShogi::Shogi shogi;
    PirotanShogi::StateManager states; // no states: the replay takes no board touches
    PirotanShogi::ShogiView view;
    PirotanShogi::KifuPlayer record;
    PirotanShogi::KifuPlayerView controls;
    PirotanShogi::LeadGraphView graph;
    PirotanShogi::RecordEvaluator evaluator;
    int firstTurn = 0;      // the board model's ply counter at the start position
    bool marked = false;    // the evaluation is done and its mark drawn
    std::string suggestion; // the hint's move at the marked move, named; "" for none
};

// The child's past games: a list of the finished games in the records folder, newest first
// (date, board, opponent, handicap, result), that scrolls with a finger; a row replays its game
// with the result screen's controls and a picture of who was ahead under it, whose touch goes
// to that move and whose marked move can say what the hint would have played there. A record
// can be copied as KIF text (on the desktop; downloaded in the browser) and deleted after a
// question. A replay reads its record's set-up from the record; the settings are not touched.
class RecordsScene : public Platform::Layer, public PirotanShogi::IGameSceneActions {
public:
    static constexpr float kRowPitch = 112.0f;
    // Moves further than this from where the finger went down scroll instead of choosing.
    static constexpr float kDragSlop = 12.0f;

    // A new scene holding a new records layer; `timing` says whether its frames may wait for
    // the picture's search (a virtual clock) or must go on (the wall clock).
    static Platform::Scene* scene(const PirotanShogi::CpuTurnTiming& timing = {});
    // The records layer inside a scene made by scene(); null for any other scene.
    static RecordsScene* From(Platform::Node* scene);
    ~RecordsScene() override;

    void update(float dt) override;
    bool onTouchBegan(Platform::Touch* touch) override;
    void onTouchMoved(Platform::Touch* touch) override;
    void onTouchEnded(Platform::Touch* touch) override;
    void onTouchCancelled(Platform::Touch* touch) override;

    // The replay's back button: the list again (at the next frame, outside the button's own
    // callback).
    void BackTitle() override { m_backToList = true; }
    void KifuPlayer() override {}

    // Replays the record of row `index`; false when there is none.
    bool OpenRecord(size_t index);
    // Moves the replay to the position after move `move` (0-based; -1 the start).
    void GoToMove(int move);

    const PirotanShogi::KifFolderList& List() const { return m_list; }
    RecordReplay* GetReplay() const { return m_replay.get(); }
    // The centre of row `index` in the scene while it is drawn; none when it is scrolled away.
    std::optional<Platform::Vec2> RowCentre(size_t index) const;
    float ScrollOffset() const { return m_scroll; }
    float MaxScroll() const;
    // The words of the list when it is empty; "" otherwise.
    std::string EmptyText() const;
    // The line under the board (what was copied, the suggestion); "" when none.
    std::string InfoText() const;
    bool IsAskingToDelete() const { return m_deleteQuestion.IsShown(); }

private:
    explicit RecordsScene(const PirotanShogi::CpuTurnTiming& timing) : m_timing(timing) {}
    bool init();
    void ReadList();
    void ShowList();
    void HideList();
    void ScrollTo(float offset);
    void DrawRows();
    Platform::Node* MakeRow(size_t index);
    int RowAt(const Platform::Vec2& point) const;
    void CloseReplay();
    void LayOutReplay();
    void UpdateReplay();
    void SetInfo(const std::string& text);
    void OnShare(Platform::MenuItem* sender);
    void OnDelete(Platform::MenuItem* sender);
    void OnWhy(Platform::MenuItem* sender);
    void OnBackToTitle(Platform::MenuItem* sender);
    const PirotanShogi::KifRecord* Shown() const;

    PirotanShogi::KifFolderList m_list;
    bool m_storeUsable = true;
    float m_scroll = 0;
    int m_sceneChange = 0;
    // The list's nodes, children of this layer (rows of m_rowsRoot by index while drawn).
    Platform::Node* m_listRoot = nullptr;
    Platform::Node* m_rowsRoot = nullptr;
    std::map<size_t, Platform::Node*> m_rows;
    Platform::Label* m_emptyLabel = nullptr;
    // The touch on the list: where it went down, on which row, and whether it scrolls.
    Platform::Vec2 m_touchStart;
    float m_scrollAtStart = 0;
    int m_touchRow = -1;
    bool m_dragging = false;
    bool m_touchOnGraph = false;

    // The replay's nodes, children of this layer while a record is shown.
    size_t m_shownIndex = 0;
    Platform::Node* m_replayRoot = nullptr;
    Platform::Node* m_boardHolder = nullptr;    // scaled, child of m_replayRoot
    Platform::Node* m_controlsHolder = nullptr; // child of m_replayRoot
    Platform::Menu* m_replayMenu = nullptr;
    Platform::MenuItem* m_whyButton = nullptr;
    Platform::Label* m_info = nullptr;
    std::unique_ptr<RecordReplay> m_replay;
    bool m_backToList = false;
    Dialogs::AnsweredDialog<PirotanShogi::PiroYesNoDialog> m_deleteQuestion;

    PirotanShogi::CpuTurnTiming m_timing;
    PiroFramework::BackGround m_background;
};
