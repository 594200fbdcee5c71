/*
 * Turns a manifest entry into a picture by looking up its recipe word in two tables of drawing
 * functions, one for recipes that need only the canvas and one for those that also take the text
 * renderer. Required text is checked before either lookup, so a refused entry leaves the canvas
 * untouched and comes back as false with a reason. The colour lookup serves recipes whose
 * parameters may hold a palette word or a hex code.
 */
#include "assetgen/Painter.h"

#include <functional>
#include <map>

namespace AssetGen {

// An empty name or an unknown word gives the fallback without an error. Text starting with '#'
// goes straight to Color::hex, so the fallback plays no part there.
Color paletteColor(const std::string& name, const Color& fallback) {
    static const std::map<std::string, std::string> palette = {
        {"orange", "#ff9f1c"}, {"yellow", "#ffd23f"}, {"green", "#3cba6f"},  {"blue", "#3fa2f0"},
        {"sky", "#8fd3ff"},    {"pink", "#ff6f9e"},   {"purple", "#9b6bdb"}, {"red", "#ef5a46"},
        {"brown", "#8a5a2b"},  {"cream", "#fff8e7"},  {"grey", "#a7a9ac"},   {"white", "#ffffff"},
        {"dark", "#3d3d46"},   {"ink", "#5a3a1a"},    {"teal", "#23b5b5"},
    };
    if (name.empty()) {
        return fallback;
    }
    if (name[0] == '#') {
        return Color::hex(name);
    }
    const auto it = palette.find(name);
    return it == palette.end() ? fallback : Color::hex(it->second);
}

bool paintPicture(const Entry& e, Canvas& c, TextRenderer& t, std::string& error) {
    using Plain = std::function<void(const Entry&, Canvas&)>;
    using Texty = std::function<void(const Entry&, Canvas&, TextRenderer&)>;
    static const std::map<std::string, Plain> plain = {
        {"board", Recipes::board},       {"cursor", Recipes::cursor},
        {"mark", Recipes::mark},         {"arrow", Recipes::arrow},
        {"close", Recipes::closeButton}, {"ninepatch", Recipes::ninePatch},
        {"shade", Recipes::shadePanel},  {"stars", Recipes::stars},
        {"balloon", Recipes::balloon},   {"gear", Recipes::gear},
        {"solid", Recipes::solidFill},   {"sky", Recipes::sky},
        {"meadow", Recipes::meadow},     {"tatami", Recipes::tatami},
        {"dots", Recipes::dots},         {"bunting", Recipes::bunting},
    };
    static const std::map<std::string, Texty> texty = {
        {"piece", Recipes::piece},   {"miniboard", Recipes::miniBoard},
        {"button", Recipes::button}, {"toggle", Recipes::toggle},
        {"window", Recipes::window}, {"caption", Recipes::caption},
        {"tag", Recipes::tag},       {"value", Recipes::value},
        {"badge", Recipes::badge},   {"banner", Recipes::banner},
        {"parade", Recipes::parade}, {"logo", Recipes::logo},
    };
    // The miniboard, window, parade and logo recipes also take the text renderer but are not
    // listed, so they are painted even without text=.
    static const char* needsText[] = {"piece", "button", "toggle", "caption",
                                      "tag",   "value",  "badge",  "banner"};
    for (const char* recipe : needsText) {
        if (e.recipe == recipe && e.get("text").empty()) {
            error = "'" + e.name + "' (" + e.recipe + ") needs text=";
            return false;
        }
    }
    // No recipe word stands in both tables, so the order of the two lookups does not matter.
    if (const auto it = plain.find(e.recipe); it != plain.end()) {
        it->second(e, c);
        return true;
    }
    if (const auto it = texty.find(e.recipe); it != texty.end()) {
        it->second(e, c, t);
        return true;
    }
    error = "'" + e.name + "': unknown recipe '" + e.recipe + "'";
    return false;
}

} // namespace AssetGen
