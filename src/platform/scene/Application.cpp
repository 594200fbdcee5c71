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
    m_delegate.reset();
    m_delegate = m_factory();
    if (!m_delegate) {
        log("Application", "the application delegate factory made no delegate");
        return false;
    }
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
    if (m_delegate && !m_background) {
        m_background = true;
        m_delegate->applicationDidEnterBackground();
    }
}

void Application::enterForeground() {
    if (m_delegate && m_background) {
        m_background = false;
        m_delegate->applicationWillEnterForeground();
    }
}

void Application::reset() {
    m_delegate.reset();
    m_background = false;
}

} // namespace Platform
