#pragma once

#include <string>

namespace Lessons {

// The stamps the child has earned, kept in the game's key-value store under
// "lesson_stamp_<key>" for a lesson and "puzzle_stamp_<SFEN>" for a puzzle (its position
// names it, so a puzzle keeps its stamp when the file's order changes). Each stamp is
// flushed at once, so it survives a restart and a kill at any instant; a store that cannot
// save keeps the stamps for the run (it says so in its one log line).
class LessonProgress {
public:
    static bool HasLessonStamp(const std::string& key);
    static void GiveLessonStamp(const std::string& key);
    static bool HasPuzzleStamp(const std::string& sfen);
    static void GivePuzzleStamp(const std::string& sfen);
};

} // namespace Lessons
