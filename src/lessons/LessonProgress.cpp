/*
 * Looks up and records earned stamps as true values in the shared key-value store, with both kinds
 * of write going through Give.
 */
#include "lessons/LessonProgress.h"

#include "platform/services/KeyValueStore.h"

namespace Lessons {

namespace {

void Give(const std::string& key) {
    Platform::KeyValueStore* store = Platform::KeyValueStore::getInstance();
    store->setBoolForKey(key, true);
    store->flush();
}

} // namespace

// The prefix must stay the same as in GiveLessonStamp, or stamps already earned would read as
// missing.
bool LessonProgress::HasLessonStamp(const std::string& key) {
    return Platform::KeyValueStore::getInstance()->getBoolForKey("lesson_stamp_" + key);
}

void LessonProgress::GiveLessonStamp(const std::string& key) {
    Give("lesson_stamp_" + key);
}

bool LessonProgress::HasPuzzleStamp(const std::string& sfen) {
    return Platform::KeyValueStore::getInstance()->getBoolForKey("puzzle_stamp_" + sfen);
}

void LessonProgress::GivePuzzleStamp(const std::string& sfen) {
    Give("puzzle_stamp_" + sfen);
}

} // namespace Lessons
