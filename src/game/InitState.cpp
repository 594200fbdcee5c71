/*
 * Chooses between the stored game and a new one, falling back to a new one when restoring fails.
 */
#include "game/InitState.h"

#include "game/GameScene.h"
#include "platform/base/Log.h"
#include "rules/Shogi.h"
#include "save/SaveDataManager.h"

namespace PirotanShogi {

void InitState::OnEnter() {
    SaveDataManager* store = SaveDataManager::getInstance();
    if (store->existsSuspendGame()) {
        int turn = 0;
        GameSetup setup;
        if (store->resumeGame(turn, setup)) {
            // Set before the call, because InitializeGame has already entered StartGame when it
            // returns.
            m_shogi->turn = turn;
            m_phase = Resume;
            m_scene->InitializeGame(true, setup);
            return;
        }
        Platform::log("InitState", "the stored game could not be restored; a new game starts");
    }
    ChangeState(NewGame);
}

void InitState::ChangeState(ChildState phase) {
    m_phase = phase;
    switch (phase) {
    case Resume:
        break;
    case NewGame:
        m_scene->InitializeGame(false, m_scene->Setup());
        ChangeState(StoreNewGame);
        break;
    case StoreNewGame:
        // Setup() is read again after InitializeGame, which has drawn the CPU's seed, so the
        // stored set-up holds the seed in play.
        SaveDataManager::getInstance()->suspendGame(m_scene->Setup(), m_shogi->turn);
        break;
    }
}

} // namespace PirotanShogi
