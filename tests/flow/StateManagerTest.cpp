/*
 * Tests StateManager by registering states that write every hook call into one shared journal,
 * then comparing that journal and the manager's getters with what a change should leave behind.
 * The journal shows the order of calls across states, which the getters cannot: leave before
 * enter, and destruction without a leave. Tests clear it midway when just the later calls matter.
 */
#include "flow/StateManager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace PirotanShogi {
namespace {

// Records every hook into a shared journal as "<name>.<hook>", and can run an action on entry
// (to test changes made from inside OnEnter).
class RecordingState : public GameState {
public:
    RecordingState(StateManager* manager, std::string name, std::vector<std::string>* journal)
        : GameState(manager), m_name(std::move(name)), m_journal(journal) {}
    // Destruction is journalled too, so a test can tell when the manager drops a state it owns.
    ~RecordingState() override { m_journal->push_back(m_name + ".destroyed"); }

    void OnEnter() override {
        m_journal->push_back(m_name + ".enter");
        // The entry is written before the action runs, so calls caused by a nested change follow
        // "<name>.enter". An empty std::function would throw if called, hence the test.
        if (onEnter) {
            onEnter(*stateManager);
        }
    }
    void OnLeave() override { m_journal->push_back(m_name + ".leave"); }
    void Update(float dt) override {
        m_journal->push_back(m_name + ".update" + std::to_string(dt));
    }
    void OnTouchBegan(TouchPoint& p) override { Touch("began", p); }
    void OnTouchMoved(TouchPoint& p) override { Touch("moved", p); }
    void OnTouchEnded(TouchPoint& p) override { Touch("ended", p); }
    void Next() override { m_journal->push_back(m_name + ".next"); }

    std::function<void(StateManager&)> onEnter;

private:
    // Coordinates are cut to whole numbers, so 10.0 is written as "10" and expected texts need no
    // decimals.
    void Touch(const char* what, const TouchPoint& p) {
        m_journal->push_back(m_name + "." + what + "(" + std::to_string(int(p.x)) + "," +
                             std::to_string(int(p.y)) + ")");
    }

    std::string m_name;
    // Owned by the test, outlives the state.
    std::vector<std::string>* m_journal;
};

class StateManagerTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, which empties the unique_ptr. It is valid while
    // the manager keeps the state, so it must not be used after Initialize.
    RecordingState* Add(GameStateEnum value, const std::string& name) {
        auto state = std::make_unique<RecordingState>(&manager, name, &journal);
        RecordingState* raw = state.get();
        EXPECT_TRUE(manager.AddState(value, std::move(state)));
        return raw;
    }

    // Must stay declared before manager. Members are destroyed in reverse order, so the states the
    // manager still owns can write their "destroyed" entries while the journal exists.
    std::vector<std::string> journal;
    StateManager manager;
};

using Journal = std::vector<std::string>;

TEST_F(StateManagerTest, FirstChangeEntersWithoutLeavingLaterChangesLeaveFirst) {
    Add(Init, "init");
    Add(InGame, "ingame");
    Add(AITurn, "ai");

    // Nothing has been entered yet, so no state is left, and the registered but unused ones stay
    // silent.
    EXPECT_TRUE(manager.ChangeState(InGame, 0));
    EXPECT_EQ(journal, (Journal{"ingame.enter"}));
    EXPECT_EQ(manager.GetBeforeState(), kNoGameState);

    journal.clear();
    manager.ChangeState(AITurn, 0);
    EXPECT_EQ(journal, (Journal{"ingame.leave", "ai.enter"}));
    EXPECT_EQ(manager.GetState(), AITurn);
    EXPECT_EQ(manager.GetBeforeState(), InGame);

    // Changing to the current value leaves and re-enters it.
    journal.clear();
    manager.ChangeState(AITurn, 0);
    EXPECT_EQ(journal, (Journal{"ai.leave", "ai.enter"}));
    EXPECT_EQ(manager.GetBeforeState(), AITurn);
    EXPECT_EQ(manager.GetHistory(), std::vector<GameStateEnum>{AITurn});
}

TEST_F(StateManagerTest, ChangeFromOnEnterSeesCompleteBookkeeping) {
    RecordingState* init = Add(Init, "init");
    Add(StartGame, "start");
    GameStateEnum seenCurrent = kNoGameState;
    // The nested change runs while the outer one is still inside OnEnter. The manager must have
    // stored the new value before calling the hook, and must not write its own values afterwards,
    // or the parameter 1 and StartGame set here would be lost.
    init->onEnter = [&](StateManager& m) {
        seenCurrent = m.GetState();
        m.ChangeState(StartGame, 1);
    };

    manager.ChangeState(Init, 0);

    EXPECT_EQ(seenCurrent, Init);
    EXPECT_EQ(journal, (Journal{"init.enter", "init.leave", "start.enter"}));
    EXPECT_EQ(manager.GetState(), StartGame);
    EXPECT_EQ(manager.GetBeforeState(), Init);
    EXPECT_EQ(manager.GetParameter(), 1);
    EXPECT_EQ(manager.GetHistory(), std::vector<GameStateEnum>{StartGame});
}

TEST_F(StateManagerTest, HistoryHoldsOnlyTheCurrentValueAfterManyChanges) {
    const GameStateEnum all[] = {Init,     StartGame, InGame,    Decide, MoveKoma,  AITurn,
                                 GameOver, Finalize,  TitleBack, Menu,   KifuPlayer};
    std::map<GameStateEnum, GameState*> states;
    for (GameStateEnum value : all) {
        states[value] = Add(value, std::to_string(value));
    }
    for (int i = 0; i < 50; ++i) {
        // 7 and 11 share no factor, so eleven steps in a row visit every state once in scattered
        // order: indices 0, 7, 3 and so on. Fifty changes make four full rounds and six more.
        const GameStateEnum value = all[(i * 7) % 11];
        manager.ChangeState(value, i);
        ASSERT_EQ(manager.GetHistory(), std::vector<GameStateEnum>{value});
        EXPECT_EQ(manager.GetCurrentState(), states[value]);
        EXPECT_EQ(manager.GetParameter(), i);
    }
}

TEST_F(StateManagerTest, CallsAreForwardedToTheCurrentStateOnly) {
    Add(InGame, "ingame");
    Add(Menu, "menu");
    manager.ChangeState(Menu, 1);
    // Drops the "menu.enter" entry, leaving just the forwarded calls. InGame is registered so that
    // a call sent to the wrong state would show up.
    journal.clear();

    manager.Update(0.5f);
    manager.OnTouchBegan({10.0f, 20.0f});
    manager.OnTouchMoved({11.0f, 21.0f});
    manager.OnTouchEnded({12.0f, 22.0f});
    manager.Next();

    EXPECT_EQ(journal, (Journal{"menu.update" + std::to_string(0.5f), "menu.began(10,20)",
                                "menu.moved(11,21)", "menu.ended(12,22)", "menu.next"}));
}

TEST_F(StateManagerTest, DuplicateRegistrationKeepsTheFirstState) {
    RecordingState* first = Add(InGame, "first");
    auto second = std::make_unique<RecordingState>(&manager, "second", &journal);
    // The refused state is destroyed during the call, since ownership had already been handed
    // over; the caller does not get it back.
    EXPECT_FALSE(manager.AddState(InGame, std::move(second)));
    EXPECT_EQ(journal, (Journal{"second.destroyed"}));

    manager.ChangeState(InGame, 0);
    EXPECT_EQ(manager.GetCurrentState(), first);
    EXPECT_EQ(journal.back(), "first.enter");
}

TEST_F(StateManagerTest, EmptyRegistryCallsNothing) {
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
    // Values are stored and true is returned even when no state is registered for the value, so
    // the result does not tell whether a state was entered.
    EXPECT_TRUE(manager.ChangeState(InGame, 3));
    manager.Update(1.0f);
    manager.OnTouchEnded({1.0f, 1.0f});
    manager.Next();
    EXPECT_EQ(manager.GetState(), InGame);
    EXPECT_EQ(manager.GetParameter(), 3);
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
}

TEST_F(StateManagerTest, InitializeDeletesStatesButKeepsTheValues) {
    Add(InGame, "ingame");
    manager.ChangeState(InGame, 2);
    manager.Initialize();
    // No "ingame.leave" appears: Initialize destroys the states without calling their hooks.
    EXPECT_EQ(journal, (Journal{"ingame.enter", "ingame.destroyed"}));
    EXPECT_EQ(manager.GetState(), InGame);
    EXPECT_EQ(manager.GetParameter(), 2);
    EXPECT_EQ(manager.GetCurrentState(), nullptr);

    // States registered afresh take over; the old one is not left again.
    journal.clear();
    Add(InGame, "again");
    // The current value is still InGame, so the change looks up the state now registered under it
    // and leaves that one, although it had not been entered.
    manager.ChangeState(InGame, 0);
    EXPECT_EQ(journal, (Journal{"again.leave", "again.enter"}));
}

TEST_F(StateManagerTest, NullRegistrationIsIgnoredWhenForwarding) {
    // A null pointer is accepted as a registration, so both the change and the forwarding have to
    // test the pointer, not just whether an entry exists.
    EXPECT_TRUE(manager.AddState(InGame, nullptr));
    manager.ChangeState(InGame, 0);
    manager.Update(1.0f);
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
}

TEST_F(StateManagerTest, EndOfTurnTargetsChangeWithParameterZero) {
    Add(InGame, "ingame");
    Add(AITurn, "ai");
    Add(GameOver, "over");
    // Starts with parameter 1 so that the 0 set by GoToAITurn is visible. The calls go through the
    // ITurnFlow interface, as a user that knows nothing of the manager would make them.
    manager.ChangeState(InGame, 1);
    ITurnFlow& flow = manager;
    flow.GoToAITurn();
    EXPECT_EQ(manager.GetState(), AITurn);
    EXPECT_EQ(manager.GetParameter(), 0);
    flow.GoToInGame();
    EXPECT_EQ(manager.GetState(), InGame);
    flow.GoToGameOver();
    EXPECT_EQ(manager.GetState(), GameOver);
    EXPECT_EQ(manager.GetBeforeState(), InGame);
}

} // namespace
} // namespace PirotanShogi
