#pragma once

#include "core/GameSetup.h"
#include "dialogs/IGameSceneActions.h"
#include "dialogs/KifuPlayerView.h"
#include "flow/StateManager.h"
#include "game/CpuTurnTiming.h"
#include "game/Hint.h"
#include "game/KifuRecorder.h"
#include "platform/scene/Layer.h"
#include "rules/AI.h"
#include "rules/KifuPlayer.h"
#include "rules/Shogi.h"
#include "view/MenuView.h"
#include "view/ShogiView.h"

namespace Platform {
class Scene;
class Touch;
} // namespace Platform

// The layer of the game screen. It owns everything a game needs (the board model, the CPU
// player, the board view, the menu bar, the state machine with its eleven states, the game
// record and the replay controls), passes every frame and every touch to the state machine,
// and offers what the states, the continue panel and the replay controls call to set up,
// retract, replay and leave a game. One game scene exists per visit of the game screen; the
// first game is set up inside init(), with the set-up the scene was made with (or, when a
// stored game is resumed, the stored game's). It hands the set-up, or the part each needs, to
// the board model, the views, the CPU player and the record, and the clock policy to the CPU's
// turn and the hint.
class GameScene : public Platform::Layer, public PirotanShogi::IGameSceneActions {
public:
    // A new platform scene holding a new game scene (in the release pool) for a game of
    // `setup` whose CPU meets the clock as `timing` says, or null when the game scene cannot
    // be built.
    static Platform::Scene* scene(const PirotanShogi::GameSetup& setup,
                                  const PirotanShogi::CpuTurnTiming& timing = {});

    GameScene(const PirotanShogi::GameSetup& setup, const PirotanShogi::CpuTurnTiming& timing);
    ~GameScene() override;

    // Registers the touch listener and the frame update, loads the sheets, registers the
    // states and starts the first game. Returns the success.
    bool init();
    void InitializeScene();
    // Sets up a game of `setup`, new or resumed from the stored game, and enters StartGame.
    bool InitializeGame(bool resume, const PirotanShogi::GameSetup& setup);
    // The set-up of the game in play.
    const PirotanShogi::GameSetup& Setup() const { return m_setup; }
    // Tears the board down and starts the next game in place.
    void FinalizeGame();

    void update(float dt) override;
    bool onTouchBegan(Platform::Touch* touch) override;
    void onTouchMoved(Platform::Touch* touch) override;
    void onTouchEnded(Platform::Touch* touch) override;
    // A cancelled touch ends no gesture; what its began event selected stays selected.
    void onTouchCancelled(Platform::Touch* touch) override;

    // Leaves the game for the title (menu interrupt, continue panel, replay controls).
    void BackTitle() override;
    // Hides the continue panel and starts the replay of the finished game.
    void KifuPlayer() override;
    // False on the CPU's ply of a game against the CPU; otherwise what the record allows.
    bool CanRetract();
    // Takes back the last two plies and stores the shortened game.
    void Retract();

    PirotanShogi::Shogi& GetShogi() { return m_shogi; }
    PirotanShogi::AI& GetAI() { return m_ai; }
    PirotanShogi::ShogiView& GetShogiView() { return m_shogiView; }
    MenuView& GetMenuView() { return m_menuView; }
    PirotanShogi::StateManager& GetStateManager() { return m_stateManager; }
    PirotanShogi::KifuPlayerView& GetKifuPlayerView() { return m_kifuPlayerView; }
    PirotanShogi::KifuRecorder& GetKifuRecorder() { return m_kifuRecorder; }
    PirotanShogi::Hint& GetHint() { return m_hint; }

    // The game scene inside a scene made by scene(); null for any other scene.
    static GameScene* From(Platform::Node* scene);

private:
    PirotanShogi::GameSetup m_setup;
    PirotanShogi::CpuTurnTiming m_timing;
    // Built in this order; the states, views and the record keep pointers to the others.
    PirotanShogi::Shogi m_shogi;
    PirotanShogi::AI m_ai;
    PirotanShogi::ShogiView m_shogiView;
    MenuView m_menuView;
    PirotanShogi::StateManager m_stateManager;
    PirotanShogi::KifuPlayer m_kifuPlayer;
    PirotanShogi::KifuPlayerView m_kifuPlayerView;
    // The finished game as a KIF file in the data folder.
    PirotanShogi::KifuRecorder m_kifuRecorder;
    // The hint buttons and the hint shown; goes first, taking its search with it.
    PirotanShogi::Hint m_hint;
};
