/*
 * Compares the frame with the design size to pick a scaling policy and a picture set, then hands
 * that one choice to the surface, the director and the file search.
 */
#include "framework/MultiResolution.h"

#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/scene/Director.h"

namespace PiroFramework {

MultiResolution* MultiResolution::GetInstance() {
    static MultiResolution instance;
    return &instance;
}

MultiResolution::Choice MultiResolution::Choose(float frameWidth, float frameHeight) const {
    // Frame pixels per design unit on each axis. A 750 x 1334 frame gives about 1.17 and 1.39, so
    // the width limits and the large set stays.
    const float sx = frameWidth / static_cast<float>(designResolution.width);
    const float sy = frameHeight / static_cast<float>(designResolution.height);
    Choice choice{Platform::ResolutionPolicy::FixedHeight, largeResource};
    // Equal ratios fall to the other branch: 320 x 480 gives 0.5 twice, hence fixed height with
    // the small set.
    if (sx < sy) {
        choice.policy = Platform::ResolutionPolicy::FixedWidth;
        if (sx < 1.0f) {
            choice.resource = smallResource;
        }
    } else if (sy < 1.0f) {
        choice.resource = smallResource;
    }
    return choice;
}

void MultiResolution::SetResolution(Platform::Surface* view) {
    if (view == nullptr) {
        Platform::log("MultiResolution", "no drawing surface; the resolution stays");
        return;
    }
    const Platform::Size frame = view->getFrameSize();
    const Choice choice = Choose(frame.width, frame.height);
    view->setDesignResolutionSize(static_cast<float>(designResolution.width),
                                  static_cast<float>(designResolution.height), choice.policy);
    // Scale and folder must come from the same choice, or pictures would show at the wrong size.
    Platform::Director::getInstance()->setContentScaleFactor(choice.resource.scaleFactor);
    SetSearchPaths(choice.resource);
}

void MultiResolution::SetSearchPaths(const Resource& resource) {
    Platform::FileUtils* files = Platform::FileUtils::getInstance();
    files->setSearchPaths({"Published", "ManualPublished"});
    files->setSearchResolutionsOrder({resource.directory});
}

} // namespace PiroFramework
