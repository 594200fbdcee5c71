/*
 * Counts each request for an interstitial and passes it to a C bridge, which looks up a Java class
 * by path and calls its static showInterstitial method. In a browser build the bridge only logs.
 * Elsewhere it depends on JNI_OnLoad having stored the VM, and returns early without one. The
 * class path and the request count are shared by the whole process, and each failed lookup ends in
 * a log line, not in an error for the caller.
 */
#include "promo/Admob.h"

#if !defined(__EMSCRIPTEN__)
#include <jni.h>
#endif

#include "platform/base/Log.h"
#include "promo/PromoSettings.h"

namespace {

constexpr const char* kTag = "AdmobJni";

// The VM that loaded this library (set by JNI_OnLoad); null when no Java VM loaded it.
#if !defined(__EMSCRIPTEN__)
JavaVM* g_vm = nullptr;
#endif
int g_requests = 0;

std::string& ActivityClassPath() {
    // Read from the settings on first use. The setters assign through the returned reference, so a
    // replaced path holds for later lookups.
    static std::string path = PromoSettings::ActivityClassPath();
    return path;
}

} // namespace

#if defined(__EMSCRIPTEN__)

// The browser has no Java VM: the bridge logs, as on a desktop without one.
extern "C" void showInterstitialJNI() {
    Platform::log(kTag, "Failed to get the environment using GetEnv()");
}

void SetInterstitialActivityClassPath(const std::string& classPath) {
    ActivityClassPath() = classPath;
}

#else

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    return JNI_VERSION_1_4;
}

void SetInterstitialActivityClassPath(const std::string& classPath) {
    ActivityClassPath() = classPath;
}

extern "C" JNIEXPORT void showInterstitialJNI() {
    JNIEnv* env = nullptr;
    if (g_vm == nullptr ||
        g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        Platform::log(kTag, "Failed to get the environment using GetEnv()");
        // With a VM present, a failed GetEnv usually means this thread is not attached yet, so the
        // code goes on to attach it.
        if (g_vm == nullptr) {
            return;
        }
    }
    // On a thread that is already attached this changes nothing and yields the same environment.
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) {
        Platform::log(kTag, "Failed to get the environment using AttachCurrentThread()");
    }
    if (env == nullptr) {
        return;
    }
    const std::string& classPath = ActivityClassPath();
    jclass activity = env->FindClass(classPath.c_str());
    if (activity == nullptr) {
        // A missing class leaves a pending NoClassDefFoundError; the caller must not see it.
        env->ExceptionClear();
        Platform::logf(kTag, "Failed to find class of %s", classPath.c_str());
        return;
    }
    jmethodID method = env->GetStaticMethodID(activity, "showInterstitial", "()V");
    if (method == nullptr) {
        env->ExceptionClear();
        Platform::logf(kTag, "Failed to find static method id of %s", "showInterstitial");
        env->DeleteLocalRef(activity);
        return;
    }
    env->CallStaticVoidMethod(activity, method);
    // An exception left pending would break the next JNI call or surface in the Java caller.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(activity);
}

#endif

namespace PiroFramework {

void Admob::showInterstitial() {
    ++g_requests;
    showInterstitialJNI();
}

int Admob::requestCount() {
    return g_requests;
}
void Admob::resetRequestCount() {
    g_requests = 0;
}

} // namespace PiroFramework
