#pragma once

namespace PiroFramework {

// The game's rounded font as its labels name it; the platform finds the file in the search
// paths or maps the name to an installed Japanese font.
constexpr const char* kGameFont = "fonts/MPLUSRounded1c-Regular.ttf";

} // namespace PiroFramework
