#pragma once

#include <memory>

#include "platform/scene/Node.h"
#include "rules/Shogi.h"

// The banner that names the winner ("sentewin.png" or "gotewin.png") at the window centre, with
// the result sound. A node object of its own that is never added to the scene; the banner goes
// into a container node that is.
class ResultView : public Platform::Node {
public:
    ResultView() = default;
    ~ResultView() override;

    // Remembers the scene and the result (`topMovedFirst`: the top side made the first move,
    // so the bottom player is gote) and prepares an empty container at the window centre; a
    // display still on screen is removed first. Clears the shown flag.
    void Initialize(Platform::Node* scene, PirotanShogi::Shogi::Result result, bool topMovedFirst);
    // Adds the container to the scene at z-order 201, plays the result sound and, for a win,
    // adds the banner. Sets the shown flag.
    void Draw();
    // The hints used in the game, written under the banner ("ヒント 3かい") when any.
    void SetHintsUsed(int hints) { m_hints = hints; }
    // Removes the container from the scene; the shown flag stays.
    void hide();
    bool IsShown() const { return m_shown; }

    // The banner's frame for a result; "" for no winner.
    static const char* GetBannerFrameName(PirotanShogi::Shogi::Result result, bool topMovedFirst);

    Platform::Node* GetContainer() const { return m_container; }

private:
    static constexpr int kBaseZOrder = 100;

    Platform::Node* m_scene = nullptr;         // not owned
    Platform::Node* m_container = nullptr;     // owned by the scene graph once drawn
    std::unique_ptr<Platform::Node> m_pending; // the container until Draw adds it
    PirotanShogi::Shogi::Result m_result = PirotanShogi::Shogi::RESULT_NONE;
    bool m_topMovedFirst = false;
    bool m_shown = false;
    int m_hints = 0;
};
