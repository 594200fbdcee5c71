#pragma once

namespace PirotanShogi {

// What the continue panel and the replay controls ask of the game scene: leave the game for
// the title, or hide the continue panel and start the replay of the finished game. The game
// scene implements it, so the dialogs need not know the game folder.
class IGameSceneActions {
public:
    virtual ~IGameSceneActions() = default;
    virtual void BackTitle() = 0;
    virtual void KifuPlayer() = 0;
};

} // namespace PirotanShogi
