#pragma once

#include <cstdint>
#include <string>

#include "platform/resources/Surface.h"

namespace PiroFramework {

// Fixes the screen geometry once per launch: the 640 x 960 design resolution, the policy
// that fits it to the frame, and the picture set (with its content scale) that suits the
// frame's size. A process-wide object.
class MultiResolution {
public:
    struct Resolution {
        int32_t width;
        int32_t height;
    };
    // A folder of pictures and how many of its pixels make one design unit.
    struct Resource {
        Resource(std::string directory, float scaleFactor)
            : directory(std::move(directory)), scaleFactor(scaleFactor) {}
        std::string directory;
        float scaleFactor;
    };
    // What a frame size calls for.
    struct Choice {
        Platform::ResolutionPolicy policy;
        Resource resource;
    };

    static MultiResolution* GetInstance();
    MultiResolution(const MultiResolution&) = delete;
    MultiResolution& operator=(const MultiResolution&) = delete;

    // The policy and set for a frame of fw x fh pixels: the limiting axis spans the frame
    // (fixed width when the frame is relatively taller than the design, else fixed height),
    // and a frame smaller than the design along that axis takes the half-size pictures.
    Choice Choose(float frameWidth, float frameHeight) const;

    // Applies the choice for the surface's frame: design resolution and policy, the
    // director's content scale, the search paths. Nothing (with a log line) without a surface.
    void SetResolution(Platform::Surface* view);
    // "Published" then "ManualPublished", inside the set's own folder.
    void SetSearchPaths(const Resource& resource);

    const Resolution designResolution{640, 960};
    const Resource smallResource{"resources-iphone", 0.5f};
    const Resource largeResource{"resources-iphonehd", 1.0f};

private:
    MultiResolution() = default;
};

} // namespace PiroFramework
