/*
 * Parses text sprite sheets line by line and keeps their frames in one map by name. Loading by
 * file resolves the path, reads the bytes and passes the text to the parser; the sheet's name is
 * recorded only on success, so a failed sheet is tried again at the next call. Parsed frames wait
 * in a local list until the whole text has been read, so a missing texture leaves the map
 * untouched. Each stored frame holds a share of its texture and keeps it alive even after the
 * texture cache lets go.
 */
#include "platform/resources/SpriteFrameCache.h"

#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/Texture2D.h"
#include "platform/resources/TextureCache.h"

#include <sstream>
#include <vector>

namespace Platform {

Size SpriteFrame::getContentSize() const {
    // A frame without a texture counts one pixel as one unit. At scale 2, a 100x50 pixel frame
    // measures 50x25 units.
    const float scale = texture ? texture->getContentScaleFactor() : 1.0f;
    return {rectInPixels.size.width / scale, rectInPixels.size.height / scale};
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never deleted, so the cache stays usable while static objects are destroyed at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return cache;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetFile) const {
    return m_sheets.count(sheetFile) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    // The key is the name as the caller wrote it, not the resolved path, so another spelling of
    // the same file is parsed again.
    if (isSheetLoaded(sheetFile)) {
        return true;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(sheetFile);
    const auto bytes = files->getDataFromFile(sheetFile);
    if (path.empty() || !bytes) {
        logf("SpriteFrameCache", "sprite sheet not found: %s", sheetFile.c_str());
        return false;
    }
    const std::string text(bytes->begin(), bytes->end());
    if (!addSpriteFramesWithText(text, path)) {
        return false;
    }
    m_sheets.insert(sheetFile);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithText(const std::string& text,
                                               const std::string& sheetPath) {
    // The slash is kept: "ui/menu.plist" gives "ui/". A path without a slash gives an empty
    // directory, and the texture name is then tried as it stands.
    const size_t slash = sheetPath.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : sheetPath.substr(0, slash + 1);
    // The current texture: it applies to the frame lines that follow, until another texture line
    // replaces it, so one sheet can use several.
    std::shared_ptr<Texture2D> texture;
    std::string textureName;
    std::vector<SpriteFrame> frames;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before anything is skipped, so logged numbers match the file, blank and comment
        // lines included.
        ++number;
        // getline splits at the newline only, so files with CRLF endings leave a carriage return
        // here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string keyword;
        // On a blank line the extraction fails first, so keyword[0] is not looked at.
        if (!(words >> keyword) || keyword[0] == '#') {
            continue;
        }
        if (keyword == "sheet") {
            continue; // format version line
        }
        if (keyword == "texture") {
            if (!(words >> textureName)) {
                logf("SpriteFrameCache", "%s:%d: texture line without a file name",
                     sheetPath.c_str(), number);
                continue;
            }
            // Beside the sheet first, then wherever the file search finds it.
            const std::string beside = directory + textureName;
            // Both branches go through the texture cache, so sheets that name the same picture
            // file share one texture.
            texture = FileUtils::getInstance()->isFileExist(beside)
                          ? TextureCache::getInstance()->addImageFromPath(
                                FileUtils::getInstance()->fullPathForFilename(beside))
                          : TextureCache::getInstance()->addImage(textureName);
            if (!texture) {
                logf("SpriteFrameCache", "%s: texture %s missing; sheet not loaded",
                     sheetPath.c_str(), textureName.c_str());
                // Frames already collected from earlier lines are dropped with the local list.
                return false;
            }
            continue;
        }
        if (keyword == "frame") {
            SpriteFrame frame;
            float x = 0, y = 0, w = 0, h = 0;
            // The words are name, x, y, width, height, as in "frame hero 0 0 64 32". A name cannot
            // contain spaces: its second word would be read as x and fail the line.
            if (!(words >> frame.name >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0) {
                logf("SpriteFrameCache", "%s:%d: malformed frame line skipped", sheetPath.c_str(),
                     number);
                continue;
            }
            if (!texture) {
                logf("SpriteFrameCache", "%s:%d: frame before any texture line skipped",
                     sheetPath.c_str(), number);
                continue;
            }
            // Touching the edge is allowed: in a 256 pixel wide texture, x 192 with width 64 ends
            // at 256 and passes, while x 193 is skipped.
            if (x + w > texture->getPixelsWide() || y + h > texture->getPixelsHigh()) {
                logf("SpriteFrameCache", "%s:%d: frame %s outside its %dx%d texture; skipped",
                     sheetPath.c_str(), number, frame.name.c_str(), texture->getPixelsWide(),
                     texture->getPixelsHigh());
                continue;
            }
            frame.texture = texture;
            frame.rectInPixels = Rect(x, y, w, h);
            frames.push_back(std::move(frame));
            continue;
        }
        logf("SpriteFrameCache", "%s:%d: unknown line '%s' skipped", sheetPath.c_str(), number,
             keyword.c_str());
    }
    if (frames.empty()) {
        logf("SpriteFrameCache", "%s: no frames", sheetPath.c_str());
        return false;
    }
    for (SpriteFrame& frame : frames) {
        std::string name = frame.name;
        // Within one sheet too, the last frame of a name wins. An existing entry is overwritten in
        // place, so pointers handed out for it stay valid but show the new frame.
        m_frames[name] = std::move(frame);
    }
    return true;
}

const SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    // Points into the map: adding other frames leaves it valid, removeSpriteFrames does not.
    return it == m_frames.end() ? nullptr : &it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    // Must be cleared together with the frames; otherwise a later load would report success for a
    // sheet whose frames are gone.
    m_sheets.clear();
}

} // namespace Platform
