#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// What the drawing surface is asked to provide.
struct SurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The game's side of the application life cycle. The backend calls, in this order:
// initSurfaceAttributes before the surface exists, applicationDidFinishLaunching once the
// platform is ready, and then applicationDidEnterBackground / applicationWillEnterForeground
// as the app is hidden and shown (on the desktop: window minimised and restored).
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void initSurfaceAttributes(SurfaceAttributes& attributes) { (void)attributes; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

using ApplicationDelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;

// Holds the registered delegate factory and the one live delegate.
//
// The game registers its factory when the program (on Android: the library) is loaded, from
// a static initializer in a source file of the executable itself:
//     static const Platform::ApplicationRegistration registration(
//         [] { return std::make_unique<AppDelegate>(); });
// (a static library's unreferenced object file would be dropped by the linker). The backend
// then calls launch() at start-up.
class Application {
public:
    static Application* getInstance();

    void setDelegateFactory(ApplicationDelegateFactory factory);
    bool hasDelegateFactory() const { return static_cast<bool>(m_factory); }

    // Creates the delegate (a second launch replaces and destroys the first), asks it for the
    // surface attributes and returns them; false when no factory is registered.
    bool createDelegate(SurfaceAttributes& attributes);
    // Calls applicationDidFinishLaunching; false if it failed or there is no delegate.
    bool finishLaunching();
    // Both: what a backend does at start-up once its surface exists between the two calls.
    ApplicationDelegate* getDelegate() const { return m_delegate.get(); }
    const SurfaceAttributes& getSurfaceAttributes() const { return m_attributes; }

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }

    // Listeners told after the delegate when the app goes to the background (true) or comes
    // back (false), for the parts of a scene that must act at once (a search to stop). Each
    // has an id for its removal; a listener may remove itself or another while it is called.
    int addLifecycleListener(std::function<void(bool background)> listener);
    void removeLifecycleListener(int id);

    // Destroys the delegate (tests, exit).
    void reset();

private:
    Application() = default;
    ApplicationDelegateFactory m_factory;
    std::unique_ptr<ApplicationDelegate> m_delegate;
    void tellListeners(bool background);

    SurfaceAttributes m_attributes;
    bool m_background = false;
    struct Listener {
        int id = 0;
        std::function<void(bool)> function;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> m_listeners;
    int m_nextListenerId = 1;
};

// Registers a delegate factory at static-initialisation time.
struct ApplicationRegistration {
    explicit ApplicationRegistration(ApplicationDelegateFactory factory) {
        Application::getInstance()->setDelegateFactory(std::move(factory));
    }
};

} // namespace Platform
