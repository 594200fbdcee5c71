/*
 * Builds the headless game screen that the view tests run on and gives them touches, positions and
 * logs to work with. The constructor sets up resources, a running scene, the noting states and the
 * view; StartGame or StartPosition then loads the model and draws it. Touch helpers turn squares
 * into scene coordinates and call the view directly. State entries and sound effects are recorded
 * so that tests can compare them as plain strings.
 */
#include "tests/view/ViewTestSupport.h"

#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"
#include "support/GeneratedResources.h"
#include "support/SceneQuery.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/BoardText.h"

using namespace PirotanShogi;

namespace ViewTest {

// Entering the state named "Menu" with parameter 1 logs "Menu 1".
void NotedState::OnEnter() {
    m_log->push_back(m_name + " " + std::to_string(stateManager->GetParameter()));
}

// m_session is the first member, so the headless session exists before this body runs and ends
// after all other members are gone.
BoardScreen::BoardScreen() {
    TestSupport::useGeneratedResources();

    m_scene = Platform::Scene::create();
    m_layer = Platform::Node::create();
    m_scene->addChild(m_layer);
    Platform::Director::getInstance()->runWithScene(m_scene);
    Platform::Headless::step(0.0f);

    const std::pair<GameStateEnum, const char*> states[] = {
        {GameStateEnum::InGame, "InGame"},     {GameStateEnum::Decide, "Decide"},
        {GameStateEnum::MoveKoma, "MoveKoma"}, {GameStateEnum::AITurn, "AITurn"},
        {GameStateEnum::GameOver, "GameOver"}, {GameStateEnum::Menu, "Menu"}};
    for (const auto& [value, name] : states) {
        // The states write to m_entered, which is declared before m_manager and so outlives the
        // states the manager owns.
        m_manager.AddState(value, std::make_unique<NotedState>(&m_manager, &m_entered, name));
    }
    SoundManager* sound = SoundManager::getInstance();
    // The sound manager is shared by all tests in the process; effects are switched on here so
    // that PlayedEffects has something to record.
    sound->seOff = false;
    m_view = std::make_unique<ShogiView>(&m_shogi, &m_manager);
}

BoardScreen::~BoardScreen() {
    m_view.reset();
}

void BoardScreen::StartGame(BoardType type, const std::vector<std::string>& moves,
                            GameSettings::GameMode mode, GameSettings::Turn turn) {
    std::string error;
    // If the moves cannot be played, the helper returns here with the loader's message and the
    // view is not set up.
    ASSERT_TRUE(
        Testing::SetBoardFromMoves(m_shogi, Testing::MakeSetup(type, mode, turn), moves, &error))
        << error;
    m_view->InitializeScene(m_layer);
    m_view->init(m_layer);
    m_view->draw();
    // Drops sounds made during setup, so a test sees just its own.
    PlayedEffects();
}

void BoardScreen::StartPosition(BoardType type, const std::string& rows, const std::string& hand1P,
                                const std::string& hand2P, int turn) {
    Testing::ApplySetup(Testing::MakeSetup(type, GameSettings::VS_2PLAYER, GameSettings::SENTE));
    std::string error;
    m_shogi.turn = turn;
    ASSERT_TRUE(Testing::SetBoardFromText(m_shogi, type, rows, hand1P, hand2P, &error)) << error;
    // Set before loading so the value is in place meanwhile, and again here so that it holds
    // whatever the loader did to it.
    m_shogi.turn = turn;
    m_view->InitializeScene(m_layer);
    m_view->init(m_layer);
    m_view->draw();
    PlayedEffects();
}

Platform::Vec2 BoardScreen::SquareOnScreen(const Point& square) const {
    return m_view->GetBoardSprite()->convertToWorldSpace(m_view->ShogiPointToPoint(square));
}

void BoardScreen::Press(const Point& square) {
    m_view->OnTouchBegan(SquareOnScreen(square));
}

void BoardScreen::MoveTo(const Point& square) {
    m_view->OnTouchMoved(SquareOnScreen(square));
}

void BoardScreen::Release(const Point& square) {
    m_view->OnTouchEnded(SquareOnScreen(square));
}

void BoardScreen::Tap(const Point& square) {
    Press(square);
    Release(square);
}

void BoardScreen::TapAt(const Platform::Vec2& point) {
    m_view->OnTouchBegan(point);
    m_view->OnTouchEnded(point);
}

void BoardScreen::CommitMove() {
    // The model moves first; the view is then told the target square of a move already made.
    m_shogi.Move();
    m_view->OnMovedKoma(m_shogi.moveTo);
}

std::vector<std::string> BoardScreen::PlayedEffects() {
    Platform::detail::RecordingAudioBackend* recording =
        Platform::AudioEngine::getInstance()->recording();
    std::vector<std::string> files;
    for (const auto& call : recording->calls()) {
        if (call.call == "playEffect") {
            files.push_back(call.file);
        }
    }
    // Clears the whole record, including calls other than playEffect that were left out of the
    // result.
    recording->clear();
    return files;
}

std::vector<Platform::Sprite*> BoardScreen::Sprites(const Platform::Node* root,
                                                    const std::string& frame) {
    return TestSupport::SceneQuery(const_cast<Platform::Node*>(root)).byPicture(frame);
}

size_t BoardScreen::CountOnBoard(const std::string& frame) const {
    return Sprites(m_view->GetBoardSprite(), frame).size();
}

} // namespace ViewTest
