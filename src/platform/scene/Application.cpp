/*
 * Keeps one delegate made by a registered factory and passes life-cycle changes to it first, then
 * to the listeners. createDelegate() has to succeed before finishLaunching() can. m_background
 * holds the last state passed on, so a repeated event is not told twice.
 */
#include "platform/scene/Application.h"

#include "platform/base/Log.h"

namespace Platform {

Application* Application::getInstance() {
    static Application* app = new Application;
    return app;
}

void Application::setDelegateFactory(ApplicationDelegateFactory factory) {
    m_factory = std::move(factory);
}

bool Application::createDelegate(SurfaceAttributes& attributes) {
    if (!m_factory) {
        log("Application", "no application delegate registered");
        return false;
    }
    // The old delegate is destroyed before the factory runs, so the two do not overlap; if the
    // factory then makes none, none is left.
    m_delegate.reset();
    m_delegate = m_factory();
    if (!m_delegate) {
        log("Application", "the application delegate factory made no delegate");
        return false;
    }
    // Start from the defaults so that nothing an earlier delegate set carries over.
    m_attributes = SurfaceAttributes();
    m_delegate->initSurfaceAttributes(m_attributes);
    attributes = m_attributes;
    m_background = false;
    return true;
}

bool Application::finishLaunching() {
    if (!m_delegate) {
        return false;
    }
    return m_delegate->applicationDidFinishLaunching();
}

void Application::enterBackground() {
    // With nobody to tell, the state stays foreground, and an enterForeground() that follows is
    // ignored too.
    if (m_background || (!m_delegate && m_listeners.empty())) {
        return;
    }
    m_background = true;
    if (m_delegate) {
        m_delegate->applicationDidEnterBackground();
    }
    tellListeners(true);
}

void Application::enterForeground() {
    if (!m_background) {
        return;
    }
    m_background = false;
    if (m_delegate) {
        m_delegate->applicationWillEnterForeground();
    }
    tellListeners(false);
}

int Application::addLifecycleListener(std::function<void(bool background)> listener) {
    // 0 means nothing was added; real ids start at 1, so removing 0 does nothing.
    if (!listener) {
        return 0;
    }
    auto entry = std::make_shared<Listener>();
    entry->id = m_nextListenerId++;
    entry->function = std::move(listener);
    m_listeners.push_back(entry);
    return entry->id;
}

void Application::removeLifecycleListener(int id) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true; // a copy being called skips it
            m_listeners.erase(it);
            return;
        }
    }
}

void Application::tellListeners(bool background) {
    // A copy: a listener may add or remove listeners.
    const std::vector<std::shared_ptr<Listener>> listeners = m_listeners;
    for (const auto& entry : listeners) {
        if (!entry->removed) {
            entry->function(background);
        }
    }
}

// The factory and the listeners stay registered.
void Application::reset() {
    m_delegate.reset();
    m_background = false;
}

} // namespace Platform
