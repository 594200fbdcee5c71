#pragma once

#include <string>
#include <vector>

// Finding the asset names that program text asks for, and telling whether the manifest
// provides them.
namespace AssetTest {

struct NameUse {
    std::string name;
    int line = 0;
};

// The string literals of C++ text that name an asset: they end in .png, .plist, .wav, .mp3 or
// .ttf, are more than the extension and are not absolute paths.
std::vector<NameUse> assetLiterals(const std::string& source);

// Whether a name the code uses is provided: equal to a manifest name, or the tail of one after
// a '/' (code that joins a folder and a name, such as "images/menu/" + "menu.plist"); printf
// conversions (%d, %02d, %s) in the literal stand for any text.
bool isProvided(const std::string& literal, const std::vector<std::string>& names);

} // namespace AssetTest
