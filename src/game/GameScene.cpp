#include "game/GameScene.h"

#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>

#include "core/MoveText.h"
#include "core/Words.h"
#include "engine/CShogiEngine.h"
#include "game/AITurnState.h"
#include "game/DecideState.h"
#include "game/FinalizeState.h"
#include "game/GameOverState.h"
#include "game/InGameState.h"
#include "game/InitState.h"
#include "game/KifuPlayerState.h"
#include "game/MenuState.h"
#include "game/MoveKomaState.h"
#include "game/StartGameState.h"
#include "game/TitleBackState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"
#include "save/SaveDataManager.h"
#include "sound/SoundManager.h"

using namespace PirotanShogi;

Platform::Scene* GameScene::scene(const GameSetup& setup, const CpuTurnTiming& timing) {
    auto* layer = new (std::nothrow) GameScene(setup, timing);
    if (layer == nullptr) {
        return nullptr;
    }
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    Platform::Scene* scene = Platform::Scene::create();
    scene->addChild(layer);
    return scene;
}

GameScene::GameScene(const GameSetup& setup, const CpuTurnTiming& timing)
    : m_setup(setup), m_timing(timing), m_shogiView(&m_shogi, &m_stateManager),
      m_menuView(this, &m_stateManager),
      m_kifuPlayerView(this, m_stateManager, m_kifuPlayer, *this),
      m_hint(m_shogi, m_shogiView, m_stateManager, m_kifuRecorder, timing) {}

GameScene::~GameScene() {
    // The states go first: they point at the views and the record.
    m_stateManager.Finalize();
}

GameScene* GameScene::From(Platform::Node* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    // Looks at direct children only, which is where scene() puts the layer.
    for (Platform::Node* child : scene->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(child)) {
            return game;
        }
    }
    return nullptr;
}

bool GameScene::init() {
    InitializeScene();
    return true;
}

void GameScene::InitializeScene() {
    listenForTouches(false);
    scheduleUpdate();
    m_shogiView.InitializeScene(this);

    m_stateManager.Initialize();
    StateManager* manager = &m_stateManager;
    m_stateManager.AddState(Init, std::make_unique<InitState>(this, &m_shogi));
    m_stateManager.AddState(StartGame, std::make_unique<StartGameState>(manager, this, &m_shogi));
    m_stateManager.AddState(
        InGame, std::make_unique<InGameState>(manager, &m_shogiView, &m_shogi, &m_menuView));
    m_stateManager.AddState(Decide, std::make_unique<DecideState>(manager, &m_shogiView, &m_shogi));
    m_stateManager.AddState(
        GameStateEnum::MoveKoma,
        std::make_unique<MoveKomaState>(manager, &m_shogi, &m_shogiView, &m_menuView));
    m_stateManager.AddState(AITurn,
                            std::make_unique<AITurnState>(manager, &m_shogi, &m_ai, &m_shogiView,
                                                          &m_menuView, m_timing));
    m_stateManager.AddState(GameOver,
                            std::make_unique<GameOverState>(manager, &m_shogi, &m_shogiView, this));
    m_stateManager.AddState(Finalize, std::make_unique<FinalizeState>(this));
    m_stateManager.AddState(TitleBack, std::make_unique<TitleBackState>(manager, this));
    m_stateManager.AddState(Menu, std::make_unique<MenuState>(manager, this, &m_shogi));
    m_stateManager.AddState(GameStateEnum::KifuPlayer,
                            std::make_unique<KifuPlayerState>(manager, this, &m_kifuPlayer,
                                                              &m_kifuPlayerView, &m_shogi,
                                                              &m_shogiView));

    // The replay names the move shown as the balloon does: "7六歩" (kana "7の6 ふ"), from the
    // square it went to and the piece that stands there once it is made.
    m_kifuPlayerView.SetMoveNamer([this](int index) -> std::string {
        if (index < 0 || index >= static_cast<int>(m_kifuPlayer.moves.size())) {
            return "";
        }
        const std::optional<MoveText::Parts> move = MoveText::Parse(m_kifuPlayer.moves[index]);
        if (!move) {
            return "";
        }
        const Point to = Point::FromUsiSquare(move->to);
        const Koma piece = m_shogi.GetKoma(to);
        return Words::SquareName(move->to.file, move->to.rank) + (Words::IsKana() ? " " : "") +
               Words::PieceName(piece.type, !piece.isSente);
    });

    // Every ply is stored as it ends.
    m_shogi.SetSuspendStore(SaveDataManager::getInstance());
    m_stateManager.ChangeState(Init, 0);

    SoundManager* sound = SoundManager::getInstance();
    sound->stopBGM();
    sound->playBGM(SoundManager::GAME);
}

namespace {

// The first CPU's seed of a new game: drawn at random, or counted 1, 2, ... over the run when
// the run must play the same way each time.
uint32_t NewGameSeed(const CpuTurnTiming& timing) {
    static uint32_t counted = 0;
    return timing.countedSeeds ? ++counted : std::random_device()();
}

} // namespace

bool GameScene::InitializeGame(bool resume, const GameSetup& setup) {
    m_setup = setup;
    if (!resume) {
        // A new game's first CPU plays its own way; a resumed one keeps its stored seed.
        m_setup.cpuSeed = NewGameSeed(m_timing);
    }
    m_menuView.Initialize(setup.TwoPlayers());
    if (!resume) {
        // A resumed game's engine was set up from the stored game as it was resumed.
        const ShogiEngine::EngineGame game{
            setup.boardType, setup.handicap, setup.FirstSide(), {}, std::nullopt};
        (void)ShogiEngine::CShogiEngine::GetInstance().SetUp(game, setup.level);
    }
    m_shogi.Initialize(m_setup, resume);
    m_ai.Initialize(m_setup.level, m_setup.cpuSeed);
    m_shogiView.init(this);
    m_shogiView.draw();
    m_kifuPlayer.Initialize(m_shogi, m_shogiView);
    m_kifuPlayer.Sync();
    m_kifuRecorder.OnGameStarted(resume);
    m_hint.Initialize(this, setup.TwoPlayers());
    m_stateManager.ChangeState(StartGame, resume ? 1 : 0);
    return true;
}

void GameScene::FinalizeGame() {
    // The hint goes first: dismissing it still uses the view, to hide the thinking sign and the
    // balloon.
    m_hint.Finalize();
    m_shogiView.Finalize();
    m_stateManager.ChangeState(Init, 0);
}

void GameScene::update(float dt) {
    m_stateManager.Update(dt);
    // Runs after the states, so a move or state change they made in this frame takes an outdated
    // hint away in the same frame.
    m_hint.Update(dt);
}

bool GameScene::onTouchBegan(Platform::Touch* touch) {
    m_hint.Dismiss(); // any touch takes a hint away
    m_stateManager.OnTouchBegan(touch->getLocation());
    return true;
}

void GameScene::onTouchMoved(Platform::Touch* touch) {
    m_stateManager.OnTouchMoved(touch->getLocation());
}

void GameScene::onTouchEnded(Platform::Touch* touch) {
    m_stateManager.OnTouchEnded(touch->getLocation());
}

void GameScene::onTouchCancelled(Platform::Touch* touch) {
    (void)touch;
}

void GameScene::BackTitle() {
    m_stateManager.ChangeState(TitleBack, 0);
}

void GameScene::KifuPlayer() {
    m_shogiView.HideContinue();
    m_stateManager.ChangeState(GameStateEnum::KifuPlayer, 0);
}

bool GameScene::CanRetract() {
    if (!m_setup.TwoPlayers() && m_shogi.Is2PTurn()) {
        return false;
    }
    m_kifuPlayer.Initialize(m_shogi, m_shogiView);
    return m_kifuPlayer.CanRetract();
}

void GameScene::Retract() {
    // The chosen piece may be one the take-back moves away.
    m_shogiView.ClearSelection();
    m_kifuPlayer.Initialize(m_shogi, m_shogiView);
    if (m_kifuPlayer.Retract()) {
        // The stored game follows, so a restart does not bring the taken-back moves back.
        SaveDataManager::getInstance()->suspendGame(m_setup, m_shogi.turn);
    }
}
