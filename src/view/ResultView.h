#pragma once

#include <memory>
#include <string>

#include "platform/scene/Node.h"
#include "rules/Shogi.h"

// The banner that names the winner ("sentewin.png" or "gotewin.png"; against the CPU
// "win1p.png" or the calm "lose1p.png") at the window centre, with the result sound, and after
// a second the pulsing prompt 「タップしてね」. A node object of its own that is never added to the
// scene; the banner goes into a container node that is.
class ResultView : public Platform::Node {
public:
    ResultView() = default;
    ~ResultView() override;

    // Remembers the scene and the result (`topMovedFirst`: the top side made the first move,
    // so the bottom player is gote; `againstCpu`: a game of one player) and prepares an empty
    // container at the window centre; a display still on screen is removed first. Clears the
    // shown flag.
    void Initialize(Platform::Node* scene, PirotanShogi::Shogi::Result result, bool topMovedFirst,
                    bool againstCpu);
    // Adds the container to the scene at z-order 201, plays the result sound and, for a win,
    // adds the banner. Sets the shown flag.
    void Draw();
    // The hints used in the game, written under the banner ("ヒント 3かい") when any.
    void SetHintsUsed(int hints) { m_hints = hints; }
    // Removes the container from the scene; the shown flag stays.
    void hide();
    bool IsShown() const { return m_shown; }

    // The banner's frame for a result in the chosen script: in a game against the CPU the
    // child's win or loss, else the winning side; "" for no winner.
    static std::string GetBannerFrameName(PirotanShogi::Shogi::Result result, bool topMovedFirst,
                                          bool againstCpu);
    // Seconds after the result until 「タップしてね」 shows.
    static constexpr float kPromptAfterSec = 1.0f;
    // The prompt (a child of the container) while drawn.
    Platform::Node* GetPrompt() const { return m_prompt; }

    Platform::Node* GetContainer() const { return m_container; }

private:
    static constexpr int kBaseZOrder = 100;

    Platform::Node* m_scene = nullptr;         // not owned
    Platform::Node* m_container = nullptr;     // owned by the scene graph once drawn
    std::unique_ptr<Platform::Node> m_pending; // the container until Draw adds it
    PirotanShogi::Shogi::Result m_result = PirotanShogi::Shogi::RESULT_NONE;
    bool m_topMovedFirst = false;
    bool m_againstCpu = false;
    bool m_shown = false;
    int m_hints = 0;
    Platform::Node* m_prompt = nullptr; // child of the container: balloon and words
    void Pulse();
};
