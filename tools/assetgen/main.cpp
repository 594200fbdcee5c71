// shogi-assetgen: renders the asset manifest into the resource tree of the build.
//
//     shogi-assetgen --manifest assets/manifest.txt --out build/resources [--stamp FILE]
//
// Pictures and sheets are written for both resolution sets, sounds and fonts once:
//     OUT/<search path>/resources-iphonehd/<name>   content scale 1.0
//     OUT/<search path>/resources-iphone/<name>     content scale 0.5, half the pixels
//     OUT/Published/<sound or font name>
// and OUT/assets-index.txt lists every picture (the gallery shows them from it).
#include "assetgen/Manifest.h"
#include "assetgen/Painter.h"
#include "assetgen/SheetPacker.h"
#include "assetgen/Synth.h"
#include "assetgen/TextRenderer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace AssetGen;

namespace {

struct ResolutionSet {
    const char* directory;
    float scale;
};
const ResolutionSet kSets[] = {{"resources-iphonehd", 1.0f}, {"resources-iphone", 0.5f}};

// Marks a folder as written by this program, so a later run may empty it safely.
const char* kMarker = ".assetgen";

bool fail(const std::string& message) {
    std::fprintf(stderr, "shogi-assetgen: %s\n", message.c_str());
    return false;
}

bool render(const Entry& e, float scale, TextRenderer& text, Picture& out) {
    const int w = std::max(1, static_cast<int>(std::lround(e.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(e.height * scale)));
    Canvas canvas(w, h, scale);
    std::string error;
    if (!paintPicture(e, canvas, text, error)) {
        return fail("line " + std::to_string(e.line) + ": " + error);
    }
    out.name = e.name;
    out.width = w;
    out.height = h;
    out.rgba = canvas.rgba8();
    return true;
}

// Makes the folders above a file; safe when another thread makes them at the same time.
void makeParent(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
}

bool writeFile(const fs::path& path, const std::string& content) {
    makeParent(path);
    std::ofstream out(path, std::ios::binary);
    out << content;
    return static_cast<bool>(out) || fail("cannot write " + path.string());
}

bool writePicture(const fs::path& path, const Picture& picture) {
    makeParent(path);
    return writePng(path.string(), picture) || fail("cannot write " + path.string());
}

// One picture file or one sheet of one resolution set.
struct Job {
    const Entry* entry;
    const ResolutionSet* set;
};

bool runJob(const Manifest& manifest, const Job& job, const fs::path& out, TextRenderer& text) {
    const Entry& e = *job.entry;
    const ResolutionSet& set = *job.set;
    if (e.kind == EntryKind::File) {
        Picture p;
        return render(e, set.scale, text, p) &&
               writePicture(out / e.searchPath / set.directory / e.name, p);
    }
    std::vector<Picture> frames;
    for (const Entry* frame : manifest.framesOf(e.name)) {
        Picture p;
        if (!render(*frame, set.scale, text, p)) {
            return false;
        }
        frames.push_back(std::move(p));
    }
    const PackedSheet packed = packSheet(frames);
    const fs::path sheetPath = out / e.searchPath / set.directory / e.name;
    const fs::path texture = fs::path(e.name).filename().replace_extension(".png");
    return writePicture(sheetPath.parent_path() / texture, packed.texture) &&
           writeFile(sheetPath, sheetText(packed, texture.string()));
}

bool loadFaces(const Manifest& manifest, TextRenderer& text) {
    for (const Entry* face : manifest.ofKind(EntryKind::Face)) {
        std::string error;
        if (!text.addFace(face->name, face->paths, error)) {
            return fail("line " + std::to_string(face->line) + ": " + error);
        }
    }
    return true;
}

// Draws every picture and sheet of both sets, spread over a few threads (each with its own
// FreeType faces, which must not be shared between threads).
bool drawPictures(const Manifest& manifest, const fs::path& out, std::set<std::string>& missing) {
    std::vector<Job> jobs;
    for (const ResolutionSet& set : kSets) {
        for (const Entry& e : manifest.entries()) {
            if (e.kind == EntryKind::Sheet || e.kind == EntryKind::File) {
                jobs.push_back({&e, &set});
            }
        }
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex lock;
    auto worker = [&]() {
        TextRenderer text;
        if (!loadFaces(manifest, text)) {
            ok = false;
            return;
        }
        for (size_t i = next++; i < jobs.size() && ok; i = next++) {
            if (!runJob(manifest, jobs[i], out, text)) {
                ok = false;
            }
        }
        const std::lock_guard<std::mutex> guard(lock);
        missing.insert(text.missingGlyphs().begin(), text.missingGlyphs().end());
    };
    const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i) {
        threads.emplace_back(worker);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return ok;
}

bool generate(const Manifest& manifest, const fs::path& out) {
    TextRenderer text;
    if (!loadFaces(manifest, text)) {
        return false;
    }
    std::set<std::string> missing;
    if (!drawPictures(manifest, out, missing)) {
        return false;
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& g : missing) {
            list += " " + g;
        }
        return fail("no installed face has these characters:" + list);
    }
    std::string index = "# every generated picture: NAME WIDTHxHEIGHT (pixels at content scale "
                        "1.0) and the sheet it is a frame of, if any\n";
    for (const Entry& e : manifest.entries()) {
        if (e.isPicture()) {
            index += e.name + " " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                     (e.sheet.empty() ? "" : " " + e.sheet) + "\n";
        }
    }
    for (const Entry* sound : manifest.ofKind(EntryKind::Sound)) {
        Sound s;
        std::string error;
        if (!synthesize(*sound, s, error)) {
            return fail("line " + std::to_string(sound->line) + ": " + error);
        }
        const fs::path path = out / sound->searchPath / sound->name;
        makeParent(path);
        if (!writeWav(path.string(), s)) {
            return fail("cannot write " + path.string());
        }
    }
    // A font name the game asks for is the installed face's file, copied under that name.
    for (const Entry* font : manifest.ofKind(EntryKind::Font)) {
        const fs::path path = out / font->searchPath / font->name;
        makeParent(path);
        std::error_code ec;
        fs::copy_file(text.facePath(font->face), path, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            return fail("cannot copy " + text.facePath(font->face) + " to " + path.string());
        }
    }
    return writeFile(out / "assets-index.txt", index);
}

} // namespace

int main(int argc, char** argv) {
    std::string manifestPath, outDir, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--manifest") {
            manifestPath = argv[i + 1];
        } else if (flag == "--out") {
            outDir = argv[i + 1];
        } else if (flag == "--stamp") {
            stamp = argv[i + 1];
        } else {
            fail("unknown option " + flag);
            return 2;
        }
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: shogi-assetgen --manifest FILE --out DIR [--stamp FILE]\n");
        return 2;
    }
    Manifest manifest;
    ParseError error;
    if (!manifest.load(manifestPath, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", manifestPath.c_str(), error.line,
                     error.message.c_str());
        return 1;
    }
    const fs::path out = outDir;
    // Start from an empty tree so a name taken out of the manifest leaves no stale file; only
    // a folder this program made before is emptied.
    std::error_code ec;
    if (fs::exists(out / kMarker, ec)) {
        for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_directory(ec)) {
                fs::remove_all(it->path(), ec);
            }
        }
    }
    fs::create_directories(out, ec);
    if (!writeFile(out / kMarker, "written by shogi-assetgen\n")) {
        return 1;
    }
    if (!generate(manifest, out)) {
        return 1;
    }
    if (!stamp.empty() && !writeFile(stamp, "ok\n")) {
        return 1;
    }
    return 0;
}
