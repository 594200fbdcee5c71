#pragma once

namespace PirotanShogi {

// The game flow as the board model sees it when a move is complete: the three places play can
// go next. The flow's state manager implements it (each a state change with parameter 0), so
// the rules need not know the flow's classes.
class ITurnFlow {
public:
    virtual ~ITurnFlow() = default;
    virtual void GoToGameOver() = 0;
    virtual void GoToInGame() = 0;
    virtual void GoToAITurn() = 0;
};

} // namespace PirotanShogi
