#pragma once

#include <string>

namespace TestSupport {

// The folder the asset generator fills at build time (pictures, sheets, sounds).
std::string generatedResourceDir();

// Points the file search at the generated resources the way the game does on a 640 x 960
// frame: design resolution 640 x 960 at fixed height, content scale 1, the search paths
// "Published" and "ManualPublished" inside "resources-iphonehd". Call it in a started headless
// session (Headless::stop resets the file search).
void useGeneratedResources();

} // namespace TestSupport
