#include "platform/backend/sdl/SdlRenderBackend.h"
#include "platform/backend/sdl/SdlWindow.h"

#include "platform/resources/Surface.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

std::shared_ptr<Texture2D> texture(int w, int h, void (*paint)(int x, int y, uint8_t* px)) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            paint(x, y, &image.getPixels()[(static_cast<size_t>(y) * w + x) * 4]);
        }
    }
    return std::make_shared<Texture2D>(std::move(image), 1.0f);
}

struct Rgb {
    int r, g, b;
};

// A 640 x 960 design on a 640 x 960 frame, drawn by the SDL backend without a window.
class SdlFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        auto backend = std::make_unique<Sdl::SdlRenderBackend>(nullptr);
        m_backend = backend.get();
        detail::setRenderBackend(std::move(backend));
        Director* director = Director::getInstance();
        director->setSurface(std::make_unique<Surface>(640, 960));
        director->getSurface()->setDesignResolutionSize(640, 960, ResolutionPolicy::FixedHeight);
        director->setContentScaleFactor(1.0f);
    }
    void TearDown() override {
        Director* director = Director::getInstance();
        director->end();
        director->setSurface(nullptr);
        detail::setRenderBackend(nullptr);
        m_backend = nullptr;
        SDL_Quit();
    }
    // The colour at a design point (y up) of the captured frame.
    Rgb at(const Image& frame, float x, float y) const {
        const int px = static_cast<int>(x), py = frame.getHeight() - 1 - static_cast<int>(y);
        const uint8_t* p =
            &frame.getPixels()[(static_cast<size_t>(py) * frame.getWidth() + px) * 4];
        return {p[0], p[1], p[2]};
    }

    Sdl::SdlRenderBackend* m_backend = nullptr; // installed, owned by the render backend slot
};

void expectNear(const Rgb& got, const Rgb& want, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, want.r, 6);
    EXPECT_NEAR(got.g, want.g, 6);
    EXPECT_NEAR(got.b, want.b, 6);
}

// A two-colour picture (red left, blue right) drawn upright and turned by 180 degrees, a
// white square at half opacity over the black ground, and a white square tinted green.
TEST_F(SdlFrame, CapturedPixelsShowPositionRotationOpacityAndColour) {
    const auto halves = texture(2, 2, [](int x, int, uint8_t* p) {
        p[0] = x == 0 ? 255 : 0;
        p[1] = 0;
        p[2] = x == 0 ? 0 : 255;
        p[3] = 255;
    });
    const auto white = texture(4, 4, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 255; });
    Scene* scene = Scene::create();
    Sprite* upright = Sprite::createWithTexture(halves);
    upright->setScale(50.0f); // 100 x 100
    upright->setPosition(160, 700);
    scene->addChild(upright);
    Sprite* turned = Sprite::createWithTexture(halves);
    turned->setScale(50.0f);
    turned->setPosition(480, 700);
    turned->setRotation(180.0f);
    scene->addChild(turned);
    Sprite* faint = Sprite::createWithTexture(white);
    faint->setScale(25.0f);
    faint->setPosition(160, 300);
    faint->setOpacity(128);
    scene->addChild(faint);
    Sprite* tinted = Sprite::createWithTexture(white);
    tinted->setScale(25.0f);
    tinted->setPosition(480, 300);
    tinted->setColor(Color3B(0, 200, 0));
    scene->addChild(tinted);
    Director::getInstance()->runWithScene(scene);

    Image frame;
    ASSERT_TRUE(m_backend->captureFrame(frame));
    ASSERT_EQ(frame.getWidth(), 640);
    ASSERT_EQ(frame.getHeight(), 960);
    expectNear(at(frame, 135, 700), {255, 0, 0}, "upright, left half");
    expectNear(at(frame, 185, 700), {0, 0, 255}, "upright, right half");
    expectNear(at(frame, 455, 700), {0, 0, 255}, "turned, left half");
    expectNear(at(frame, 505, 700), {255, 0, 0}, "turned, right half");
    expectNear(at(frame, 160, 300), {128, 128, 128}, "half opacity over black");
    expectNear(at(frame, 480, 300), {0, 200, 0}, "tinted");
    expectNear(at(frame, 320, 100), {0, 0, 0}, "ground");
    expectNear(at(frame, 160, 760), {0, 0, 0}, "just above the upright picture");
    // At half the density the same scene comes out half the size.
    Image half;
    ASSERT_TRUE(m_backend->captureFrame(half, 0.5f));
    EXPECT_EQ(half.getWidth(), 320);
    EXPECT_EQ(half.getHeight(), 480);
}

// A screen dimmer: a small picture scaled a thousand times, far larger than the frame, still
// darkens the whole frame, and a picture drawn over it shows.
TEST_F(SdlFrame, APictureScaledFarBeyondTheFrameCoversIt) {
    const auto white = texture(8, 6, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 255; });
    const auto halves = texture(2, 2, [](int x, int, uint8_t* p) {
        p[0] = x == 0 ? 255 : 0;
        p[1] = 0;
        p[2] = x == 0 ? 0 : 255;
        p[3] = 255;
    });
    Scene* scene = Scene::create();
    Sprite* dimmer = Sprite::createWithTexture(white);
    dimmer->setScale(1000.0f);
    dimmer->setPosition(320, 520);
    dimmer->setOpacity(128);
    scene->addChild(dimmer);
    Sprite* halvesOver = Sprite::createWithTexture(halves);
    halvesOver->setScale(50.0f);
    halvesOver->setPosition(320, 480);
    scene->addChild(halvesOver);
    Director::getInstance()->runWithScene(scene);

    Image frame;
    ASSERT_TRUE(m_backend->captureFrame(frame));
    expectNear(at(frame, 2, 2), {128, 128, 128}, "bottom-left corner");
    expectNear(at(frame, 637, 957), {128, 128, 128}, "top-right corner");
    expectNear(at(frame, 295, 480), {255, 0, 0}, "over it, left half");
    expectNear(at(frame, 345, 480), {0, 0, 255}, "over it, right half");
}

// Records the touches the layer receives.
class TouchRecorder : public Layer {
public:
    struct Seen {
        char phase;
        Vec2 point;
    };
    std::vector<Seen> seen;
    bool onTouchBegan(Touch* t) override {
        seen.push_back({'b', t->getLocation()});
        return true;
    }
    void onTouchMoved(Touch* t) override { seen.push_back({'m', t->getLocation()}); }
    void onTouchEnded(Touch* t) override { seen.push_back({'e', t->getLocation()}); }
};

// An 800 x 960 frame shows the whole 640 x 960 design with bars left and right; the mouse
// becomes touches in design units, and presses on the bars touch nothing.
TEST(SdlWindowMouse, PressesInTheBarsAreIgnored) {
    ASSERT_EQ(SDL_Init(0), 0);
    Sdl::SdlWindow window;
    Sdl::WindowOptions options;
    options.frameWidth = 800;
    options.frameHeight = 960;
    options.withoutWindow = true;
    std::string error;
    ASSERT_TRUE(window.open(options, error)) << error;
    Director* director = Director::getInstance();
    window.setInputSink([director](const InputEvent& event) { director->handleInput(event); });
    director->getSurface()->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    auto* recorder = new TouchRecorder();
    recorder->listenForTouches();
    scene->addChild(recorder);
    director->runWithScene(scene);
    director->step(0.0f);

    window.mousePressed(40, 480); // left bar
    window.mouseMoved(60, 470);
    window.mouseReleased(60, 470);
    EXPECT_TRUE(recorder->seen.empty());

    window.mousePressed(400, 480); // the middle of the frame
    window.mouseMoved(410, 470);
    window.mouseReleased(420, 470);
    ASSERT_EQ(recorder->seen.size(), 3u);
    EXPECT_EQ(recorder->seen[0].phase, 'b');
    EXPECT_NEAR(recorder->seen[0].point.x, 320.0f, 0.01f);
    EXPECT_NEAR(recorder->seen[0].point.y, 480.0f, 0.01f);
    EXPECT_EQ(recorder->seen[1].phase, 'm');
    EXPECT_NEAR(recorder->seen[1].point.y, 490.0f, 0.01f); // y up
    EXPECT_EQ(recorder->seen[2].phase, 'e');
    EXPECT_NEAR(recorder->seen[2].point.x, 340.0f, 0.01f);

    director->end();
    window.close();
    director->setSurface(nullptr);
    SDL_Quit();
}

// The window's events reach the app's life cycle: minimising or hiding (a browser's page
// leaving the screen) sends it to the background, restoring or showing brings it back.
TEST(SdlWindowLifecycle, HideAndMinimiseSendTheAppToTheBackground) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    Sdl::SdlWindow window;
    Sdl::WindowOptions options;
    std::string error;
    ASSERT_TRUE(window.open(options, error)) << error;
    Director* director = Director::getInstance();
    window.setInputSink([director](const InputEvent& event) { director->handleInput(event); });
    Application* app = Application::getInstance();
    window.pollEvents(); // what the window's opening sent
    app->enterForeground();
    std::vector<bool> told;
    const int listener =
        app->addLifecycleListener([&told](bool background) { told.push_back(background); });
    const struct {
        Uint8 event;
        bool background;
    } steps[] = {{SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_SHOWN, false},
                 {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false},
                 {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_MINIMIZED, true}};
    for (const auto& step : steps) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = step.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        window.pollEvents();
        EXPECT_EQ(app->isInBackground(), step.background) << int(step.event);
    }
    // A second hide while hidden tells nobody again.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false, true}));

    app->removeLifecycleListener(listener);
    app->enterForeground();
    window.close();
    director->setSurface(nullptr);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
