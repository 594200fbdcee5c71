#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/ConfirmDialogs.h"
#include "framework/WindowRoot.h"
#include "platform/base/Geometry.h"

namespace Platform {
class MenuItem;
class Node;
} // namespace Platform

namespace Platform {
class Label;
}

namespace PirotanShogi {

class IGameSceneActions;
class KifuPlayer;
class StateManager;

// The replay controls of a finished game: previous and next step the record (a button that
// cannot step is dimmed and disabled), back asks whether to leave for the title and then
// calls the game scene's BackTitle().
class KifuPlayerView {
public:
    enum State : int32_t {
        Normal = 0,      // the buttons work
        ConfirmBack = 1, // the back-to-title question is shown; all buttons disabled
        Leaving = 2,     // the scene change is under way
    };

    // All are owned by the game scene and outlive this object; `parent` is the game scene's
    // node and `scene` the same scene's actions. No nodes yet.
    KifuPlayerView(Platform::Node* parent, StateManager& stateManager, KifuPlayer& kifuPlayer,
                   IGameSceneActions& scene);
    ~KifuPlayerView();
    KifuPlayerView(const KifuPlayerView&) = delete;
    KifuPlayerView& operator=(const KifuPlayerView&) = delete;

    // Names the move of the record's index (0 the first move), as the balloon names a move.
    using MoveNamer = std::function<std::string(int index)>;
    void SetMoveNamer(MoveNamer namer) { m_namer = std::move(namer); }

    // Shows the controls on the parent (z-order 150), the step buttons set from the record,
    // and above them the move shown: 「N手目」 with its name, in kana 「N てめ」 (nothing at the
    // start position).
    void Initialize();
    // The text of the move line; "" at the start position.
    std::string MoveLine() const;
    // Removes the controls (and a question still shown).
    void Finalize();
    // Acts on the back-to-title question's answer; called every frame of the replay.
    void Update(float dt = 0.0f);
    void ChangeState(State state);
    void CreateMenu();

    void OnNextButton(Platform::MenuItem* sender);
    void OnPrevButton(Platform::MenuItem* sender);
    void OnBackButton(Platform::MenuItem* sender);

    static std::string GetImagePath(const std::string& name);

    State state = Normal;

    Platform::Node* GetRootNode() const;

private:
    enum Item : size_t { NextItem = 0, PrevItem = 1, BackItem = 2 };
    void SetItemActive(size_t item, bool active);
    void SetAllEnabled(bool enabled);
    void Forget();
    void ShowMoveLine();
    void PlaceMoveLine();

    Platform::Node* m_parent;
    StateManager& m_stateManager; // kept for the replay state; not used here
    KifuPlayer& m_record;
    IGameSceneActions& m_scene;
    TitleBackDialog m_dialog;
    std::vector<Platform::MenuItem*> m_items; // next, previous, back; children of the root
    std::vector<Platform::Color3B> m_colours; // each item's colour as created
    Platform::Label* m_moveLine = nullptr;    // child of the root
    MoveNamer m_namer;
    PiroFramework::WindowRoot m_window{[this] { Forget(); }}; // none before CreateMenu
};

} // namespace PirotanShogi
