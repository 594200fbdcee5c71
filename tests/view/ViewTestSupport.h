#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "flow/GameState.h"
#include "flow/StateManager.h"
#include "platform/backend/headless/Headless.h"
#include "platform/base/Geometry.h"
#include "rules/Shogi.h"
#include "view/ShogiView.h"

namespace Platform {
class Node;
class Scene;
class Sprite;
} // namespace Platform

namespace ViewTest {

// A state that only notes that it was entered, with the manager's parameter.
class NotedState : public PirotanShogi::GameState {
public:
    NotedState(PirotanShogi::StateManager* manager, std::vector<std::string>* log, std::string name)
        : GameState(manager), m_log(log), m_name(std::move(name)) {}
    void OnEnter() override;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A headless 640 x 960 game screen with the generated pictures: a running scene with a layer
// standing for the game scene, a board model, a state manager whose states only note their
// entry ("MoveKoma 0", "Decide 0", ...), and the board view drawn on the layer.
class BoardScreen : public ::testing::Test {
protected:
    BoardScreen();
    ~BoardScreen() override;

    // A new game of `type` (two players unless told otherwise) after `moves`, drawn.
    void
    StartGame(BoardType type, const std::vector<std::string>& moves = {},
              PirotanShogi::GameSettings::GameMode mode = PirotanShogi::GameSettings::VS_2PLAYER,
              PirotanShogi::GameSettings::Turn turn = PirotanShogi::GameSettings::SENTE);
    // A position written as text (see BoardText.h), drawn; `turn` is the ply counter.
    void StartPosition(BoardType type, const std::string& rows, const std::string& hand1P = "",
                       const std::string& hand2P = "", int turn = 0);

    // Where the board shows the centre of a square, in scene coordinates.
    Platform::Vec2 SquareOnScreen(const PirotanShogi::Point& square) const;
    // Touches as the board gets them from the game scene (design units).
    void Press(const PirotanShogi::Point& square);
    void MoveTo(const PirotanShogi::Point& square);
    void Release(const PirotanShogi::Point& square);
    void Tap(const PirotanShogi::Point& square);
    void TapAt(const Platform::Vec2& point);
    // What MoveKomaState does when its animation ends.
    void CommitMove();

    // Effects played since the last call, as file names.
    std::vector<std::string> PlayedEffects();
    // Sprites of a frame inside a node's subtree.
    static std::vector<Platform::Sprite*> Sprites(const Platform::Node* root,
                                                  const std::string& frame);
    size_t CountOnBoard(const std::string& frame) const;

    Platform::Headless::Session m_session;
    Platform::Scene* m_scene = nullptr;
    Platform::Node* m_layer = nullptr; // the game scene's layer, child of m_scene
    std::vector<std::string> m_entered;
    PirotanShogi::StateManager m_manager;
    PirotanShogi::Shogi m_shogi;
    std::unique_ptr<PirotanShogi::ShogiView> m_view;
};

} // namespace ViewTest
