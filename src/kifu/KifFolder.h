#pragma once

#include <string>
#include <vector>

#include "kifu/KifFormat.h"

namespace PirotanShogi {

// One record found in the records folder.
struct KifRecord {
    std::string path;     // the full path of its file
    std::string fileName; // the file's name, for the player
    KifGame game;
};

// What the records folder holds, newest game first (by the start time in the record; games
// of the same second by the number WriteNewRecord gave their names, the later first). Files that
// are not records (other names, damaged or foreign texts) are left out, each named in `skipped`
// with the reason.
struct KifFolderList {
    enum State : int {
        Listed,     // the folder was read (it may hold no record)
        Missing,    // there is no folder yet
        Unreadable, // the folder cannot be read
    };
    State state = Missing;
    std::vector<KifRecord> records;
    std::vector<std::string> skipped;
};

// Reads every "*.kifu" file of `folder` with ReadKif.
KifFolderList ListKifFolder(const std::string& folder);

// Writes `text` as a new record in `folder` (made when missing) under `fileName`, or, when
// that name is taken, under the same name with "-2", "-3", ... before ".kifu". No record is
// ever replaced: the text is written to a temporary file first and then linked under the
// free name, so the record appears whole or not at all. Returns the full path written, or
// "" with `why` set.
std::string WriteNewRecord(const std::string& folder, const std::string& fileName,
                           const std::string& text, std::string& why);

// The whole text of a record file; false when it cannot be read.
[[nodiscard]] bool ReadRecordFile(const std::string& path, std::string& text);

} // namespace PirotanShogi
