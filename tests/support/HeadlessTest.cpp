/*
 * The constructor body runs after m_session is built, so the resolution goes to the session's
 * surface.
 */
#include "support/HeadlessTest.h"

#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"

namespace TestSupport {

HeadlessTest::HeadlessTest() {
    Platform::Director::getInstance()->getSurface()->setDesignResolutionSize(
        640, 960, Platform::ResolutionPolicy::FixedHeight);
}

} // namespace TestSupport
