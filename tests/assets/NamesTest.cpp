/*
 * Tries the literal finder and the name matcher on small fixed inputs, then turns both on the real
 * project. The later tests load the manifest, take its asset names and ask isProvided about each
 * picture that has a kana twin, and about each literal found under the source tree. The kana
 * switch in Words is shared by the whole process, so the test that turns it on also turns it off.
 */
#include "AssetNames.h"
#include "GeneratedFiles.h"

#include "assetgen/Manifest.h"
#include "core/Words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace AssetTest;

namespace {

TEST(AssetNames, LiteralsAreFoundWithTheirLines) {
    const std::string source = "// loads \"koma.plist\"\n"
                               "auto a = \"sgl08.png\"; char q = '\"';\n"
                               "auto b = \".png\"; auto c = \"images/menu/\";\n"
                               "auto f = \"/usr/share/fonts/x.ttf\";\n"
                               "snprintf(buf, n, \"tuyosa_level%d.png\", level);\n"
                               "auto d = \"say \\\"hi\\\".wav\";\n";
    const auto uses = assetLiterals(source);
    ASSERT_EQ(uses.size(), 4u);
    EXPECT_EQ(uses[0].name, "koma.plist");
    EXPECT_EQ(uses[0].line, 1);
    EXPECT_EQ(uses[1].name, "sgl08.png");
    EXPECT_EQ(uses[1].line, 2);
    EXPECT_EQ(uses[2].name, "tuyosa_level%d.png");
    EXPECT_EQ(uses[2].line, 5);
    // The name comes back with its escapes resolved: \" in the source text is a plain quote here.
    EXPECT_EQ(uses[3].name, "say \"hi\".wav");
}

TEST(AssetNames, ProvidedWhenEqualJoinedOrFormatted) {
    const std::vector<std::string> names = {"sgl08.png", "images/menu/menu.plist",
                                            "images/menu/button/back1.png", "tuyosa_level1.png",
                                            "tuyosa_level5.png"};
    struct Case {
        const char* literal;
        bool provided;
    };
    const Case cases[] = {
        {"sgl08.png", true},          {"sgl8.png", false}, // misspelt
        {"menu.plist", true},                              // joined to "images/menu/" by the code
        {"u.plist", false},                                // a tail, but not after a '/'
        {"button/back1.png", true},   {"button/back3.png", false},
        {"tuyosa_level%d.png", true}, {"teban_level%d.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(isProvided(c.literal, names), c.provided);
    }
}

// Every picture with words has its kana twin, which the ひらがな switch shows in its place.
TEST(AssetNames, EveryKanaTwinIsInTheManifest) {
    AssetGen::Manifest manifest;
    AssetGen::ParseError error;
    ASSERT_TRUE(manifest.load(manifestPath(), error)) << error.message;
    const std::vector<std::string> names = manifest.assetNames();
    // Picture gives the twin only while the switch is on. The load check above comes first, so its
    // early return cannot leave kana on.
    PirotanShogi::Words::SetKana(true);
    for (const std::string& picture : PirotanShogi::Words::PicturesWithTwins()) {
        SCOPED_TRACE(picture);
        EXPECT_TRUE(isProvided(picture, names));
        // Without this, a picture returned unchanged would pass the next check on its own name.
        EXPECT_NE(PirotanShogi::Words::Picture(picture), picture);
        EXPECT_TRUE(isProvided(PirotanShogi::Words::Picture(picture), names));
    }
    PirotanShogi::Words::SetKana(false);
}

// Every asset name written in the game's sources is one the generator makes.
TEST(AssetNames, EveryNameTheCodeUsesIsInTheManifest) {
    AssetGen::Manifest manifest;
    AssetGen::ParseError error;
    ASSERT_TRUE(manifest.load(manifestPath(), error)) << error.message;
    const std::vector<std::string> names = manifest.assetNames();
    std::string missing;
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec, a failure to open or advance ends the loop instead of throwing.
    for (fs::recursive_directory_iterator it(sourceDir() + "/src", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        for (const NameUse& use : assetLiterals(text.str())) {
            if (!isProvided(use.name, names)) {
                // Gathers all misses as path:line: "name", so one run reports them together.
                missing += "\n  " + it->path().string() + ":" + std::to_string(use.line) + ": \"" +
                           use.name + "\"";
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "names missing from " << manifestPath() << ":" << missing;
}

} // namespace
