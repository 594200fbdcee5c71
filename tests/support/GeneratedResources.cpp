/*
 * Points the process-wide Director and FileUtils at the generated resource folder, with a fixed
 * design size and scale. Nothing here restores the earlier settings, so they stay in force for
 * whatever runs later in the same process.
 */
#include "support/GeneratedResources.h"

#include "platform/resources/FileUtils.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"

namespace TestSupport {

std::string generatedResourceDir() {
    return SHOGI_GENERATED_RESOURCE_DIR;
}

void useGeneratedResources() {
    Platform::Director* director = Platform::Director::getInstance();
    director->getSurface()->setDesignResolutionSize(640, 960,
                                                    Platform::ResolutionPolicy::FixedHeight);
    director->setContentScaleFactor(1.0f);
    Platform::FileUtils* files = Platform::FileUtils::getInstance();
    files->setResourceRoots({generatedResourceDir()});
    files->setSearchPaths({"Published", "ManualPublished"});
    files->setSearchResolutionsOrder({"resources-iphonehd"});
}

} // namespace TestSupport
