#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace AssetGen {

// The asset manifest: every picture, sheet frame, sheet, sound and font the game names, with
// what each one shows and its size. One entry a line:
//
//     face   NAME PATH [PATH ...]             a font face for drawing, first existing path
//     font   FILE FACE                         a font file name the game asks for
//     systemfont NAME FACE                     a system font name the game asks for
//     sheet  FILE [in=SEARCHPATH]              starts a sprite sheet; frames follow
//     frame  NAME WxH RECIPE [key=value ...]   a frame of the last sheet
//     file   NAME WxH RECIPE [key=value ...]   a picture file
//     sound  NAME SECONDS RECIPE [key=value ...]
//
// Sizes are pixels of the large resource set (content scale 1.0) and must be even, so the
// half-size set has the same size in design units. Values with spaces are written in double
// quotes; a word starting with '#' starts a comment; a line ending in '\' goes on in the next.
enum class EntryKind { Face, Font, SystemFont, Sheet, Frame, File, Sound };

struct Entry {
    EntryKind kind = EntryKind::File;
    std::string name;       // file name, frame name, face name or system font name
    std::string sheet;      // the sheet a frame belongs to
    std::string searchPath; // "Published" unless the entry or its sheet says otherwise
    int width = 0;          // pixels at content scale 1.0 (pictures)
    int height = 0;
    double seconds = 0.0;           // length (sounds)
    std::string recipe;             // how the picture or sound is made
    std::vector<std::string> paths; // candidate font files (faces)
    std::string face;               // the face a font name maps to (fonts, system fonts)
    std::map<std::string, std::string> params;
    int line = 0;

    bool isPicture() const { return kind == EntryKind::Frame || kind == EntryKind::File; }
    bool has(const std::string& key) const { return params.count(key) != 0; }
    std::string get(const std::string& key, const std::string& fallback = {}) const;
    double number(const std::string& key, double fallback) const;
};

struct ParseError {
    int line = 0;
    std::string message;
};

class Manifest {
public:
    // Reads manifest text. On failure returns false, fills error and leaves this manifest as
    // it was.
    [[nodiscard]] bool parse(const std::string& text, ParseError& error);
    [[nodiscard]] bool load(const std::string& path, ParseError& error);

    const std::vector<Entry>& entries() const { return m_entries; }
    std::vector<const Entry*> ofKind(EntryKind kind) const;
    std::vector<const Entry*> framesOf(const std::string& sheet) const;
    const Entry* find(EntryKind kind, const std::string& name) const;

    // Every name the game may ask for: files, frames, sheets, sounds and font names.
    std::vector<std::string> assetNames() const;

private:
    std::vector<Entry> m_entries;
};

// The search path a name is written under when no entry says otherwise.
inline constexpr const char* kDefaultSearchPath = "Published";

} // namespace AssetGen
