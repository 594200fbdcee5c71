/*
 * Turns the text of an asset index into pages of captioned pictures and flips through them on
 * touches. Data runs from parseGalleryIndex through layOutGallery to showPage: init reads the
 * items once, the first showPage that finds items lays them out, and later calls reuse those
 * pages. Places refer to items by index, so m_items must not change once m_pages is filled.
 * setUpScreen has to run before the layer is created, because the ground and the layout take their
 * size from the visible area.
 */
#include "Gallery.h"

#include "framework/Fonts.h"
#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Surface.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace Desktop {

namespace {

using namespace Platform;

const char* kTag = "Gallery";
constexpr float kHeader = 84.0f;  // design units above the pictures
constexpr float kFooter = 44.0f;  // and below them
constexpr float kCaption = 40.0f; // under each picture
constexpr float kGap = 12.0f;
constexpr float kMinCell = 150.0f; // a cell is at least this wide, for its caption

// A plain sprite of one colour and size, from a small white texture.
Sprite* plain(const Color3B& color, float w, float h) {
    static std::shared_ptr<Texture2D> white;
    if (!white) {
        Image image(4, 4);
        // 255 in each channel makes the texture opaque white, a neutral base for the tint set
        // below.
        std::fill(image.getPixels().begin(), image.getPixels().end(), 255);
        white = std::make_shared<Texture2D>(std::move(image), 1.0f);
    }
    Sprite* s = Sprite::createWithTexture(white);
    s->setScale(w / 4.0f, h / 4.0f);
    s->setColor(color);
    return s;
}

// Light and dark squares behind each picture, so its transparent parts show as such.
std::shared_ptr<Texture2D> checker() {
    static std::shared_ptr<Texture2D> texture;
    if (!texture) {
        Image image(32, 32);
        std::vector<uint8_t>& p = image.getPixels();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Squares are 8 pixels wide: at x = 8, y = 0 the sum is 1, so the pixel is dark
                // (204); at x = 8, y = 8 it is 2, so the pixel is light (236).
                const uint8_t v = ((x / 8) + (y / 8)) % 2 == 0 ? 236 : 204;
                uint8_t* px = &p[(static_cast<size_t>(y) * 32 + x) * 4];
                px[0] = px[1] = px[2] = v;
                px[3] = 255;
            }
        }
        texture = std::make_shared<Texture2D>(std::move(image), 1.0f);
    }
    return texture;
}

Label* text(const std::string& s, float size, float boxW, float boxH) {
    Label* label = Label::createWithTTF(s, PiroFramework::kGameFont, size, Size(boxW, boxH),
                                        TextHAlignment::Center, TextVAlignment::Center);
    label->setOverflow(LabelOverflow::Shrink);
    return label;
}

} // namespace

std::vector<GalleryItem> parseGalleryIndex(const std::string& indexText) {
    std::vector<GalleryItem> items;
    std::istringstream in(indexText);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in the log matches the line in the
        // index.
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        GalleryItem item;
        std::string size;
        // A line without a third word leaves item.sheet empty, which showPage takes to mean a
        // picture file of its own.
        words >> item.name >> size >> item.sheet;
        char x = 0;
        std::istringstream dims(size);
        // "64x32" reads as 64, 'x', 32. Sizes of zero or less are refused here because
        // layOutGallery divides by them.
        if (item.name.empty() || !(dims >> item.width >> x >> item.height) || x != 'x' ||
            item.width <= 0 || item.height <= 0) {
            logf(kTag, "asset index line %d is not NAME WxH [SHEET]: %s", number, line.c_str());
            continue;
        }
        items.push_back(item);
    }
    return items;
}

std::vector<std::vector<GalleryPlace>> layOutGallery(const std::vector<GalleryItem>& items,
                                                     float pageWidth, float pageHeight) {
    // One page exists from the start, so pages.back() is valid at once; without items the result
    // is a single empty page.
    std::vector<std::vector<GalleryPlace>> pages(1);
    std::vector<GalleryPlace> row;
    float rowWidth = 0.0f, rowHeight = 0.0f, usedHeight = 0.0f;
    auto closeRow = [&]() {
        if (row.empty()) {
            return;
        }
        // The second test keeps a row on a page that is still empty, even if it is too tall, so no
        // blank page is left behind.
        if (usedHeight + rowHeight > pageHeight && !pages.back().empty()) {
            pages.emplace_back();
            usedHeight = 0.0f;
        }
        // Centre the row across the page; y is measured down from the top of the page.
        float x = (pageWidth - rowWidth) * 0.5f;
        for (GalleryPlace& p : row) {
            const GalleryItem& item = items[p.item];
            // Must stay the same formula as the one that summed rowWidth, or the row would be off
            // centre.
            const float cell = std::max(kMinCell, item.width * p.scale) + kGap;
            p.x = x + cell * 0.5f;
            // A picture 100 tall gives a rowHeight of 152 and a centre 56 below the row's top. It
            // then spans 6 to 106 and its caption strip 106 to 146, which leaves half the gap
            // above and half below.
            p.y = usedHeight + (rowHeight - kCaption) * 0.5f;
            x += cell;
            pages.back().push_back(p);
        }
        usedHeight += rowHeight;
        row.clear();
        rowWidth = rowHeight = 0.0f;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        // The smallest of three factors becomes the scale. On a page of 640 x 832, a 640 x 960
        // picture gets min(1, 628 / 640, 364 / 960), about 0.38, and is 364 tall.
        GalleryPlace p;
        p.item = i;
        // At most half a page tall, so big pictures still share a page.
        p.scale = std::min({1.0f, (pageWidth - kGap) / items[i].width,
                            (pageHeight / 2 - kCaption - kGap) / items[i].height});
        const float cell = std::max(kMinCell, items[i].width * p.scale) + kGap;
        // Cells of the least width take 162 units with their gap, so a page 640 wide holds three:
        // a fourth would need 648. closeRow sets rowWidth back to 0, and the item opens the next
        // row.
        if (rowWidth + cell > pageWidth) {
            closeRow();
        }
        row.push_back(p);
        rowWidth += cell;
        rowHeight = std::max(rowHeight, items[i].height * p.scale + kCaption + kGap);
    }
    // No further item closes the last row, so without this call its pictures would be lost.
    closeRow();
    return pages;
}

void setUpScreen() {
    Director* director = Director::getInstance();
    Surface* surface = director->getSurface();
    if (surface == nullptr) {
        return;
    }
    // The large set unless the limiting side of the frame is smaller than the design.
    const Size frame = surface->getFrameSize();
    const float sx = frame.width / 640.0f, sy = frame.height / 960.0f;
    // A 720 x 1280 frame gives 1.125 and 1.33: the width limits, and the large set is used. A 480
    // x 960 frame gives 0.75 and 1: the width limits again, with the small set. Equal ratios fix
    // the height.
    const bool fixedWidth = sx < sy;
    const bool small = fixedWidth ? sx < 1.0f : sy < 1.0f;
    surface->setDesignResolutionSize(
        640, 960, fixedWidth ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);
    // This factor and the picture folder chosen below follow the same flag and have to agree, or
    // pictures would come out at the wrong size.
    director->setContentScaleFactor(small ? 0.5f : 1.0f);
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({"Published", "ManualPublished"});
    files->setSearchResolutionsOrder({small ? "resources-iphone" : "resources-iphonehd"});
}

bool GalleryDelegate::applicationDidFinishLaunching() {
    setUpScreen();
    Director::getInstance()->runWithScene(GalleryLayer::createScene());
    return true;
}

GalleryLayer::GalleryLayer() = default;

Scene* GalleryLayer::createScene() {
    Scene* scene = Scene::create();
    GalleryLayer* layer = new GalleryLayer();
    layer->init();
    scene->addChild(layer);
    return scene;
}

bool GalleryLayer::init() {
    const auto data = FileUtils::getInstance()->getDataFromFile("assets-index.txt");
    // A missing index does not fail the start: with no items, showPage draws just the header and
    // the hint.
    if (!data) {
        log(kTag, "no assets-index.txt in the resource roots: nothing to show");
    } else {
        m_items = parseGalleryIndex(std::string(data->begin(), data->end()));
    }
    listenForTouches(true);
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* ground = plain(Color3B(52, 58, 84), visible.width, visible.height);
    ground->setPosition(visible.width / 2, visible.height / 2);
    addChild(ground, -1);
    // Has to follow the reading of the index, since this first call also lays the items out.
    showPage(0);
    return true;
}

int GalleryLayer::getPageCount() const {
    // At least 1, so showPage can take a remainder by it when there are no pages.
    return std::max(1, static_cast<int>(m_pages.size()));
}

void GalleryLayer::showPage(int page) {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (m_pages.empty() && !m_items.empty()) {
        m_pages = layOutGallery(m_items, visible.width, visible.height - kHeader - kFooter);
    }
    const int count = getPageCount();
    // Adding count turns a negative remainder into a valid page: with 5 pages, -1 becomes 4, the
    // last page, and 5 becomes 0.
    m_page = ((page % count) + count) % count;
    if (m_pageNode != nullptr) {
        removeChild(m_pageNode, true);
    }
    m_pageNode = Node::create();
    addChild(m_pageNode, 1);

    char title[96];
    std::snprintf(title, sizeof title, "がぞう いちらん  %d / %d", m_page + 1, count);
    Label* header = text(title, 34, visible.width - 40, 50);
    header->setPosition(visible.width / 2, visible.height - 34);
    m_pageNode->addChild(header);
    Label* hint =
        text("みぎを タップ: つぎへ     ひだりを タップ: まえへ", 20, visible.width - 40, 30);
    hint->setPosition(visible.width / 2, kFooter / 2);
    hint->setColor(Color3B(200, 206, 230));
    m_pageNode->addChild(hint);
    // The count is 1 even without pages, so m_pages[0] would not exist below.
    if (m_pages.empty()) {
        return;
    }
    // Layout measures y downwards and the scene upwards. With a visible height of 960, top is 876,
    // and a place.y of 56 ends up at 820.
    const float top = visible.height - kHeader;
    for (const GalleryPlace& place : m_pages[m_page]) {
        const GalleryItem& item = m_items[place.item];
        const float w = item.width * place.scale, h = item.height * place.scale;
        const float y = top - place.y;

        Sprite* back = Sprite::createWithTexture(checker());
        back->setScale(w / 32.0f, h / 32.0f);
        back->setPosition(place.x, y);
        m_pageNode->addChild(back);

        // The sheet's frames must be loaded before a sprite is asked for by frame name.
        if (!item.sheet.empty()) {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(item.sheet);
        }
        Sprite* picture = item.sheet.empty() ? Sprite::create(item.name)
                                             : Sprite::createWithSpriteFrameName(item.name);
        // A picture that cannot be created is left out; its squares and caption still mark the
        // spot.
        if (picture != nullptr) {
            picture->setScale(place.scale);
            picture->setPosition(place.x, y);
            m_pageNode->addChild(picture);
        }
        const std::string caption =
            item.name + "\n" + std::to_string(item.width) + "x" + std::to_string(item.height);
        Label* name = text(caption, 14, std::max(kMinCell, w), kCaption - 4);
        name->setPosition(place.x, y - h / 2 - kCaption / 2);
        m_pageNode->addChild(name);
    }
}

bool GalleryLayer::onTouchBegan(Touch*) {
    return true;
}

void GalleryLayer::onTouchEnded(Touch* touch) {
    const float third = Director::getInstance()->getVisibleSize().width / 3;
    // On a screen 640 wide the border lies at about 213. The page number may leave the range here,
    // because showPage wraps it.
    showPage(touch->getLocation().x >= third ? m_page + 1 : m_page - 1);
}

} // namespace Desktop
