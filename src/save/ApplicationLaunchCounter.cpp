#include "save/ApplicationLaunchCounter.h"

#include <cstdint>

#include "save/StoreAccess.h"

using PirotanShogi::StoreOf;

ApplicationLaunchCounter::ApplicationLaunchCounter(Platform::KeyValueStore* store)
    : m_store(store) {}

void ApplicationLaunchCounter::CountLaunchApp() {
    Platform::KeyValueStore& store = StoreOf(m_store);
    const int count = store.getIntegerForKey(m_key, 0);
    // A count at the integer limit (only a damaged store holds one) stays there.
    store.setIntegerForKey(m_key, count < INT32_MAX ? count + 1 : count);
    store.flush();
}

int ApplicationLaunchCounter::GetLaunchCount() {
    return StoreOf(m_store).getIntegerForKey(m_key, 0);
}
