#pragma once

#include <string>

namespace Desktop {

// What is on screen now, one line a shown node, in drawing order, centres in design units:
//     sprite NAME X Y       a picture (sheet frame or file name)
//     button NAME X Y       an image button (its normal picture), "disabled" appended when off
//     label X Y TEXT        a text, a line break in it written as \n and a backslash as \\
// Scripts write it with `dump NAME` so that a run can be checked from outside.
std::string dumpShownScene();

} // namespace Desktop
