#pragma once

#include <string>

namespace Platform {

// What is on screen now, one line a shown node, in drawing order, centres in design units:
//     sprite NAME X Y       a picture (sheet frame or file name)
//     button NAME X Y       an image button (its normal picture), "disabled" appended when off
//     label X Y TEXT        a text, a line break in it written as \n and a backslash as \\
// The desktop game's scripts write it with `dump NAME`, and the web page's debug interface
// answers it, so that a run can be checked from outside.
std::string dumpShownScene();

} // namespace Platform
