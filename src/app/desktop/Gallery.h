#pragma once

#include "platform/scene/Application.h"
#include "platform/scene/Layer.h"

#include <string>
#include <vector>

namespace Platform {
class Scene;
}

namespace Desktop {

// One picture of the generated asset index.
struct GalleryItem {
    std::string name;  // file or frame name, as the game asks for it
    std::string sheet; // the sheet a frame comes from; empty for a file
    int width = 0;     // design units
    int height = 0;
};

// Reads the index the asset generator writes ("NAME WxH [SHEET]" a line). Malformed lines
// are logged and skipped.
std::vector<GalleryItem> parseGalleryIndex(const std::string& text);

// Where a picture goes on a gallery page: its centre and scale (1 unless it is wider or
// taller than the page), in design units.
struct GalleryPlace {
    size_t item = 0;
    float x = 0.0f, y = 0.0f;
    float scale = 1.0f;
};

// Lays the pictures out in rows at their own size, a caption under each, as many rows as a
// page of the given area holds. Pictures wider than the page or taller than half of it are
// shrunk to fit.
std::vector<std::vector<GalleryPlace>> layOutGallery(const std::vector<GalleryItem>& items,
                                                     float pageWidth, float pageHeight);

// Every generated picture with its name and size, a page at a time: a touch on the right two
// thirds of the screen shows the next page, on the left third the previous one (both wrap
// round).
class GalleryLayer : public Platform::Layer {
public:
    static Platform::Scene* createScene();

    int getPage() const { return m_page; }
    int getPageCount() const;
    void showPage(int page);

    bool onTouchBegan(Platform::Touch* touch) override;
    void onTouchEnded(Platform::Touch* touch) override;

private:
    GalleryLayer();
    bool init();

    std::vector<GalleryItem> m_items;
    std::vector<std::vector<GalleryPlace>> m_pages;
    Platform::Node* m_pageNode = nullptr; // this page's pictures; owned by this layer
    int m_page = 0;
};

// The application delegate of the gallery: the game's screen setup (640 x 960 design units,
// the resolution policy and picture set chosen from the frame size), then the gallery.
class GalleryDelegate : public Platform::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
};

// Chooses the design policy, content scale and search paths for the frame size, as the
// game does at start-up.
void setUpScreen();

} // namespace Desktop
