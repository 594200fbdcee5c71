#pragma once

#include "platform/resources/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace Platform {

// Frames of the sprite sheets loaded so far, by frame name. A sheet file (".plist" by the
// game's naming; the content is this project's own text format, see docs/platform.md) names
// its texture and lists its frames. A frame name loaded again from a later sheet replaces
// the earlier one.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a sheet found through the file search; a sheet already loaded is skipped.
    // Returns false, with a log line, when the sheet or its texture is missing or the sheet
    // has no valid frame; a malformed line is logged and skipped, the others kept.
    bool addSpriteFramesWithFile(const std::string& sheetFile);
    // Parses sheet text; textures are looked up beside sheetPath first.
    bool addSpriteFramesWithText(const std::string& text, const std::string& sheetPath);

    // The frame, or nullptr (no log line: callers say what they wanted it for).
    const SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSheetLoaded(const std::string& sheetFile) const;
    size_t getFrameCount() const { return m_frames.size(); }
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame> m_frames;
    std::set<std::string> m_sheets;
};

} // namespace Platform
