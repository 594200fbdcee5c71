/*
 * Reads the records folder into a sorted list and adds new records to it without giving two the
 * same name. Listing passes each matching file through a size-limited read and the KIF parser, and
 * a file that fails either step becomes an entry in the skipped list. Writing goes through a
 * temporary file that gets its final name only once its text is complete. The number that writing
 * puts into a name is read back by the sort to order games of the same second.
 */
#include "kifu/KifFolder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <tuple>

#include <unistd.h>

#include "kifu/KifRead.h"

namespace PirotanShogi {

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtension = ".kifu";
// A record bigger than this is no record of the game's (a 9 x 9 game of 2,000 plies is far
// below it).
constexpr std::uintmax_t kMaxRecordBytes = 1u << 20;

// Tuples compare from the year down to the second, so the fields are ordered as recorded, with no
// time zone conversion.
std::tuple<int, int, int, int, int, int> TimeKey(const std::tm& t) {
    return {t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// The n of a name WriteNewRecord numbered ("...-n.kifu"); 1 for the first of its name.
int NumberOf(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const std::string stem = fileName.substr(0, dot);
    const size_t dash = stem.rfind('-');
    // The base name already holds one dash, between date and time, so only a second dash
    // introduces a number: "a-b-2.kifu" gives 2, while "a-b.kifu" gives 1.
    if (dash == std::string::npos || dash + 1 >= stem.size() || stem.find('-') == dash) {
        return 1;
    }
    int n = 0;
    for (size_t i = dash + 1; i < stem.size(); ++i) {
        // The bound is tested before the multiplication, which keeps a long run of digits from
        // overflowing the int.
        if (stem[i] < '0' || stem[i] > '9' || n > 100000) {
            return 1;
        }
        n = n * 10 + (stem[i] - '0');
    }
    return n;
}

// "name.kifu" with "-n" before the extension for n from 2.
std::string Numbered(const std::string& fileName, int n) {
    // The first try keeps the plain name; n = 3 turns "a-b.kifu" into "a-b-3.kifu".
    if (n < 2) {
        return fileName;
    }
    const size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
    return stem + "-" + std::to_string(n) + ext;
}

} // namespace

bool ReadRecordFile(const std::string& path, std::string& text) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before anything is loaded; a file of exactly 1,048,576 bytes still
    // passes.
    if (ec || size > kMaxRecordBytes) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    // The caller's text is assigned only here, so the failure returns above leave it as it was. An
    // empty file succeeds with an empty text.
    text = content.str();
    return true;
}

KifFolderList ListKifFolder(const std::string& folder) {
    KifFolderList list;
    std::error_code ec;
    // A false answer has two meanings: with an error code the folder could not be examined,
    // without one it does not exist.
    if (!fs::exists(folder, ec)) {
        list.state = ec ? KifFolderList::Unreadable : KifFolderList::Missing;
        return list;
    }
    fs::directory_iterator it(folder, ec);
    if (ec) {
        list.state = KifFolderList::Unreadable;
        return list;
    }
    list.state = KifFolderList::Listed;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            list.state = KifFolderList::Unreadable;
            break;
        }
        const fs::path path = it->path();
        // The match is case-sensitive, and it also passes over WriteNewRecord's temporary files,
        // whose extension is ".part".
        if (path.extension() != kExtension) {
            continue;
        }
        KifRecord record;
        record.path = path.string();
        record.fileName = path.filename().string();
        std::string text;
        std::string why;
        if (!ReadRecordFile(record.path, text)) {
            list.skipped.push_back(record.fileName + ": the file cannot be read");
        } else if (!ReadKif(text, record.game, why)) {
            list.skipped.push_back(record.fileName + ": " + why);
        } else {
            list.records.push_back(std::move(record));
        }
    }
    std::sort(list.records.begin(), list.records.end(), [](const KifRecord& a, const KifRecord& b) {
        const auto ka = TimeKey(a.game.start);
        const auto kb = TimeKey(b.game.start);
        if (ka != kb) {
            return ka > kb;
        }
        // Games of the same second: the later one took the next number.
        const int na = NumberOf(a.fileName);
        const int nb = NumberOf(b.fileName);
        if (na != nb) {
            return na > nb;
        }
        return a.fileName > b.fileName;
    });
    return list;
}

std::string WriteNewRecord(const std::string& folder, const std::string& fileName,
                           const std::string& text, std::string& why) {
    // The process id and this counter together keep the temporary names of simultaneous writers
    // apart, across processes and threads.
    static std::atomic<int> serial{0};
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path part = fs::path(folder) / ("." + fileName + "." + std::to_string(getpid()) +
                                              "-" + std::to_string(++serial) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may show only at the flush. A folder that could not
        // be created ends here too, since the stream then never opened.
        if (!out.flush()) {
            out.close();
            fs::remove(part, ec);
            why = "cannot write " + part.string();
            return std::string();
        }
    }
    std::string written;
    // Tries the plain name and then "-2" up to "-999"; a name that is already taken just moves the
    // loop on.
    for (int n = 1; n < 1000 && written.empty(); ++n) {
        const fs::path file = fs::path(folder) / Numbered(fileName, n);
        // A hard link never replaces a file: a name taken in the meantime fails here.
        fs::create_hard_link(part, file, ec);
        if (!ec) {
            written = file.string();
        } else if (ec != std::errc::file_exists) {
            // A file system without hard links: take a free name and move the file there.
            std::error_code exists;
            // A rename can replace an existing file, so the name must first be seen to be free; if
            // that check itself fails, the name counts as taken.
            if (fs::exists(file, exists) || exists) {
                continue;
            }
            fs::rename(part, file, ec);
            if (ec) {
                why = "cannot write " + file.string() + ": " + ec.message();
                break;
            }
            written = file.string();
        }
    }
    // After a link the record keeps its data under its own name, and only the temporary name goes.
    // After a rename there is nothing left to remove, which is no error.
    fs::remove(part, ec);
    // A reason already set by a failed rename is kept.
    if (written.empty() && why.empty()) {
        why = "no free name for " + fileName;
    }
    return written;
}

} // namespace PirotanShogi
