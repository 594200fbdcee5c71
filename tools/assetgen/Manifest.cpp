/*
 * Turns manifest text into a list of entries and answers lookups over that list. load reads a
 * whole file and hands its text to parse, which joins continued lines, splits them into words,
 * fills the fields each kind expects and takes the remaining words as parameters. Line order
 * matters for frames, which take their sheet and search path from the sheet above them; a font may
 * name a face listed further down, since those links are checked after the last line. The stored
 * entries are replaced only when everything has passed. Lookups hand out pointers into the stored
 * list, so a later successful parse leaves them dangling.
 */
#include "assetgen/Manifest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace AssetGen {

namespace {

// Splits a line into words; double quotes group a value with spaces, and a word starting
// with '#' ends the line (a colour such as color=#ff9f1c is no comment). Returns false on an
// unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& words) {
    std::string word;
    // Tracked apart from the text of the word, so an empty pair of quotes still yields a word, one
    // with no characters.
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '#' && !inWord) {
            break;
        }
        // A quote may open in the middle of a word: text="a b" becomes the single word text=a b.
        // There is no escape, so a value cannot hold a double quote.
        if (c == '"') {
            quoted = true;
            inWord = true;
            continue;
        }
        // The carriage return counts as a blank because load opens the file in binary mode, where
        // CRLF line ends keep it.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        word += c;
        inWord = true;
    }
    if (quoted) {
        return false;
    }
    if (inWord) {
        words.push_back(word);
    }
    return true;
}

// Reads a size such as 60x64, with each side from 1 to 4096. On failure width and height keep
// their old values.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the 'x', which refuses 6ax64.
    if (end != text.c_str() + x) {
        return false;
    }
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // Trailing text such as 60x64x2 stops the second number early and is refused. A number too big
    // for long is clamped by strtol to its limit, so the range check catches it.
    if (*end != '\0' || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Takes 1.5 or 1.5s, above 0 and up to 120. seconds is overwritten even when the result is false.
bool parseSeconds(const std::string& text, double& seconds) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == 's') {
        digits.pop_back();
    }
    char* end = nullptr;
    seconds = std::strtod(digits.c_str(), &end);
    return !digits.empty() && *end == '\0' && seconds > 0.0 && seconds <= 120.0;
}

// An unknown word comes back as File with known set to false, so the caller has to test known
// before using the kind.
EntryKind kindOf(const std::string& word, bool& known) {
    static const std::map<std::string, EntryKind> kinds = {
        {"face", EntryKind::Face},
        {"font", EntryKind::Font},
        {"systemfont", EntryKind::SystemFont},
        {"sheet", EntryKind::Sheet},
        {"frame", EntryKind::Frame},
        {"file", EntryKind::File},
        {"sound", EntryKind::Sound},
    };
    const auto it = kinds.find(word);
    known = it != kinds.end();
    return known ? it->second : EntryKind::File;
}

} // namespace

std::string Entry::get(const std::string& key, const std::string& fallback) const {
    const auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// Text that is not wholly a number gives the fallback: 12px does, while a bare flag is stored as
// "1" and reads as 1.
double Entry::number(const std::string& key, double fallback) const {
    const auto it = params.find(key);
    if (it == params.end()) {
        return fallback;
    }
    char* end = nullptr;
    const double value = std::strtod(it->second.c_str(), &end);
    return *end == '\0' ? value : fallback;
}

bool Manifest::parse(const std::string& text, ParseError& error) {
    std::vector<Entry> entries;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    int currentSheet = -1; // index of the sheet the next frames belong to
    int reportLine = 0;    // the first line of the entry being read
    // Returns false so that a failing step can report and leave parse in one statement. It reads
    // reportLine at the time of the call, which lets the font check below point back at an earlier
    // entry.
    auto fail = [&](const std::string& message) {
        error.line = reportLine;
        error.message = message;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        const int firstLine = lineNumber;
        reportLine = firstLine;
        // A line ending in a backslash goes on in the next one.
        std::string more;
        // The next line is fetched only after a trailing backslash is seen; on the last line of
        // the text the backslash stays in the word. Joining comes before splitting, so a comment
        // that ends in a backslash swallows the next line too.
        while (!line.empty() && line.back() == '\\' && std::getline(in, more)) {
            line.pop_back();
            line += " " + more;
            ++lineNumber;
        }
        std::vector<std::string> words;
        if (!tokenize(line, words)) {
            return fail("unterminated quote");
        }
        if (words.empty()) {
            continue;
        }
        bool known = false;
        Entry entry;
        entry.kind = kindOf(words[0], known);
        entry.line = firstLine;
        if (!known) {
            return fail("unknown entry kind '" + words[0] + "'");
        }
        if (words.size() < 2) {
            return fail("'" + words[0] + "' needs a name");
        }
        entry.name = words[1];
        entry.searchPath = kDefaultSearchPath;
        // Index of the first word not yet used by the fixed fields; everything from there on is
        // read as a parameter.
        size_t next = 2;
        switch (entry.kind) {
        case EntryKind::Face:
            if (words.size() < 3) {
                return fail("face '" + entry.name + "' lists no font file");
            }
            // All remaining words are paths, so one that contains '=' is not mistaken for a
            // parameter.
            entry.paths.assign(words.begin() + 2, words.end());
            next = words.size();
            break;
        case EntryKind::Font:
        case EntryKind::SystemFont:
            if (words.size() != 3) {
                return fail("'" + words[0] + " " + entry.name + "' needs exactly one face");
            }
            entry.face = words[2];
            next = 3;
            break;
        case EntryKind::Sheet:
            break;
        case EntryKind::Frame:
        case EntryKind::File:
            if (words.size() < 4) {
                return fail("picture '" + entry.name + "' needs a size and a recipe");
            }
            if (!parseSize(words[2], entry.width, entry.height)) {
                return fail("bad size '" + words[2] + "' for '" + entry.name + "'");
            }
            if (entry.width % 2 != 0 || entry.height % 2 != 0) {
                return fail("size of '" + entry.name + "' must be even");
            }
            entry.recipe = words[3];
            next = 4;
            break;
        case EntryKind::Sound:
            if (words.size() < 4) {
                return fail("sound '" + entry.name + "' needs a length and a recipe");
            }
            if (!parseSeconds(words[2], entry.seconds)) {
                return fail("bad length '" + words[2] + "' for '" + entry.name + "'");
            }
            entry.recipe = words[3];
            next = 4;
            break;
        }
        for (size_t i = next; i < words.size(); ++i) {
            const std::string& word = words[i];
            const size_t eq = word.find('=');
            if (eq == 0) {
                return fail("parameter without a key: '" + word + "'");
            }
            if (eq == std::string::npos) {
                entry.params[word] = "1"; // a flag such as "pressed"
            } else {
                // Only the first '=' separates, so a=b=c stores "b=c" under a. A repeated key
                // keeps its last value.
                entry.params[word.substr(0, eq)] = word.substr(eq + 1);
            }
        }
        // Moved out of the parameters into its own field, so recipes never see it. A frame's own
        // value is overwritten by its sheet's just below.
        if (entry.has("in")) {
            entry.searchPath = entry.get("in");
            entry.params.erase("in");
        }
        if (entry.kind == EntryKind::Frame) {
            if (currentSheet < 0) {
                return fail("frame '" + entry.name + "' before any sheet");
            }
            entry.sheet = entries[currentSheet].name;
            entry.searchPath = entries[currentSheet].searchPath;
        }
        // A frame name may appear in two sheets; anything else only once.
        const std::string key =
            std::to_string(static_cast<int>(entry.kind)) + ":" + entry.sheet + ":" + entry.name;
        // The key joins kind, sheet and name: frame a of sheet s gives "4:s:a" and file a gives
        // "5::a", so equal names of different kinds do not clash.
        if (!seen.insert(key).second) {
            return fail("'" + entry.name + "' is listed twice");
        }
        entries.push_back(entry);
        // Any entry other than a frame ends the current sheet, so a frame placed after a file is
        // refused until another sheet starts.
        if (entry.kind == EntryKind::Sheet) {
            currentSheet = static_cast<int>(entries.size()) - 1;
        } else if (entry.kind != EntryKind::Frame) {
            currentSheet = -1;
        }
    }
    for (const Entry& e : entries) {
        if (e.kind == EntryKind::Font || e.kind == EntryKind::SystemFont) {
            bool found = false;
            for (const Entry& f : entries) {
                found = found || (f.kind == EntryKind::Face && f.name == e.face);
            }
            if (!found) {
                reportLine = e.line;
                return fail("font '" + e.name + "' maps to unknown face '" + e.face + "'");
            }
        }
    }
    // Reached only after every check has passed, which keeps the old entries intact on failure.
    m_entries = std::move(entries);
    return true;
}

bool Manifest::load(const std::string& path, ParseError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error.line = 0;
        error.message = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::vector<const Entry*> Manifest::ofKind(EntryKind kind) const {
    std::vector<const Entry*> result;
    for (const Entry& e : m_entries) {
        if (e.kind == kind) {
            result.push_back(&e);
        }
    }
    return result;
}

std::vector<const Entry*> Manifest::framesOf(const std::string& sheet) const {
    std::vector<const Entry*> result;
    for (const Entry& e : m_entries) {
        if (e.kind == EntryKind::Frame && e.sheet == sheet) {
            result.push_back(&e);
        }
    }
    return result;
}

// Returns the first match in manifest order, or null. For a frame name used in two sheets that is
// the earlier one; framesOf tells them apart.
const Entry* Manifest::find(EntryKind kind, const std::string& name) const {
    for (const Entry& e : m_entries) {
        if (e.kind == kind && e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// Faces are left out because only font entries refer to them. A name shared by two sheets or two
// kinds appears more than once.
std::vector<std::string> Manifest::assetNames() const {
    std::vector<std::string> names;
    for (const Entry& e : m_entries) {
        if (e.kind != EntryKind::Face) {
            names.push_back(e.name);
        }
    }
    return names;
}

} // namespace AssetGen
