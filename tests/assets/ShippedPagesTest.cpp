#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The licence page of the resources names every library and font the game ships, each with
// the text of its licence, and what is markup in a licence text is escaped.
TEST(ShippedPages, TheLicencePageNamesWhatTheGameShips) {
    const std::string page = ReadFile(std::string(SHOGI_RESOURCE_DIR) + "/Published/licenses.html");
    ASSERT_FALSE(page.empty());
    for (const char* heading : {"<h2>Pictures and sounds</h2>", "<h2>Motoya L Maruberi (font)</h2>",
                                "<h2>M+ FONTS (font)</h2>", "<h2>SDL2</h2>", "<h2>SDL2_mixer</h2>",
                                "<h2>FreeType</h2>", "<h2>SQLite</h2>", "<h2>libpng</h2>"}) {
        EXPECT_NE(page.find(heading), std::string::npos) << heading;
    }
    for (const char* text : {"Apache License", "Open Font License", "zlib", "FreeType Project",
                             "public domain", "PNG Reference Library"}) {
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(page.find("@NOTICES@"), std::string::npos);
    // Every opening of a text block is closed, and no text block holds a raw '<'.
    size_t at = 0;
    int blocks = 0;
    while ((at = page.find("<pre>", at)) != std::string::npos) {
        const size_t end = page.find("</pre>", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(page.substr(at + 5, end - at - 5).find('<'), std::string::npos);
        at = end;
        ++blocks;
    }
    EXPECT_GE(blocks, 8);
}

} // namespace
