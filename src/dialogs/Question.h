#pragma once

#include <string>

#include "framework/WindowRoot.h"
#include "platform/base/Geometry.h"

namespace Platform {
class MenuItem;
class Node;
} // namespace Platform

namespace Dialogs {

// What the yes/no questions share: a root shown on a parent, the caption frame's name, the two
// answer buttons and hiding. The question never calls its owner; subclasses record the answer
// in their button handlers and the owner polls it.
class Question {
public:
    virtual ~Question();
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    void SetCaptionSpriteFrameName(std::string name);
    // Hides the question; the next Initialize builds it anew.
    void Finalize();

    // In this base both hide the question.
    virtual void OnYesButton(Platform::MenuItem* sender);
    virtual void OnNoButton(Platform::MenuItem* sender);

    bool IsShown() const { return m_window.shown(); }
    Platform::Node* GetRootNode() const;
    const std::string& GetCaptionSpriteFrameName() const { return m_captionFrameName; }

protected:
    Question() = default;
    // Makes the root, or empties it when the question is shown again while shown (one window,
    // not two), and puts it on `parent` at m_zOrder unless it is there already.
    void OpenRoot(Platform::Node* parent);
    // The yes and no buttons from pictures in "images/game/dialog/".
    void AddAnswerButtons(const std::string& yes, const std::string& yesPressed,
                          const std::string& no, const std::string& noPressed);

    // The window's root while shown (owned by the parent); none while hidden.
    PiroFramework::DialogRoot* Root() const { return m_window.root(); }

    int m_zOrder = 200;
    PiroFramework::WindowRoot m_window;
    Platform::Vec2 m_position;
    std::string m_captionFrameName;
};

} // namespace Dialogs
