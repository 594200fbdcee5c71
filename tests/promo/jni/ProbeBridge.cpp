// The native side of InterstitialProbe: points the bridge at the class it names and asks
// for an interstitial, as the game does when it leaves a game for the title.
#include <jni.h>

#include <string>

#include "promo/Admob.h"

extern "C" JNIEXPORT void JNICALL Java_InterstitialProbe_request(JNIEnv* env, jclass,
                                                                 jstring classPath) {
    const char* chars = env->GetStringUTFChars(classPath, nullptr);
    SetInterstitialActivityClassPath(chars);
    env->ReleaseStringUTFChars(classPath, chars);
    PiroFramework::Admob::showInterstitial();
}
