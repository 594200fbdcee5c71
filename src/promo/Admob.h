#pragma once

#include <string>

namespace PiroFramework {

// The interstitial advertisement, shown by the app's Java activity. The game asks for one
// whenever it leaves a game for the title.
class Admob {
public:
    // Asks the Java side to show an interstitial (through showInterstitialJNI). Without a
    // Java VM (the desktop game) the bridge logs that it found no environment and returns.
    static void showInterstitial();

    // Requests asked for in this run, whether or not a Java side answered. For tests.
    static int requestCount();
    static void resetRequestCount();
};

} // namespace PiroFramework

// The bridge into Java, exported from the library so the Java side can also call it.
extern "C" void showInterstitialJNI();

// The activity class path the bridge looks up; the build setting unless replaced (tests load
// the bridge into a JVM with classes of their own).
void SetInterstitialActivityClassPath(const std::string& classPath);
