#pragma once

#include "platform/services/KeyValueStore.h"

namespace PirotanShogi {

// The store an object of this folder reads and writes: the one it was given, or else the
// process-wide store (looked up at each use, so a test that moves the process-wide store to a
// new file is followed).
inline Platform::KeyValueStore& StoreOf(Platform::KeyValueStore* given) {
    return given != nullptr ? *given : *Platform::KeyValueStore::getInstance();
}

} // namespace PirotanShogi
