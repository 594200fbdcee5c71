/*
 * Checks the interstitial bridge twice: inside this process, where no Java VM exists, and, when
 * the probe library is configured, in a separate JVM whose printed output is the evidence. The
 * second test reads nothing but that text, so its expectations are all substrings.
 */
#include "promo/Admob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(Admob, WithoutAJavaVmTheBridgeLogsAndReturns) {
    TestSupport::LogCapture log;
    // The request count is shared by the whole process, so it starts from zero here.
    PiroFramework::Admob::resetRequestCount();
    PiroFramework::Admob::showInterstitial();
    PiroFramework::Admob::showInterstitial();
    EXPECT_EQ(PiroFramework::Admob::requestCount(), 2);
    EXPECT_EQ(log.lines(), std::vector<std::string>(
                               2, "AdmobJni: Failed to get the environment using GetEnv()"));
}

#ifdef SHOGI_JNI_PROBE_LIBRARY
std::string RunCommand(const std::string& command) {
    // Standard error is merged in, so log lines and JVM messages land in the same text as the
    // probe's own output.
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    pclose(pipe);
    return output;
}

// The bridge in a real JVM with JNI checking on: it calls the activity's static method, and
// where the method or the class is missing it logs and leaves no exception pending.
TEST(Admob, InARealJvmTheBridgeCallsTheActivityOrLogsWhatIsMissing) {
    const std::string output =
        RunCommand(std::string("'") + SHOGI_JAVA + "' -Xcheck:jni -cp '" + SHOGI_JNI_PROBE_CLASSES +
                   "' InterstitialProbe '" + SHOGI_JNI_PROBE_LIBRARY + "'");
    EXPECT_THAT(output, HasSubstr("calls=1\n"));
    EXPECT_THAT(output,
                HasSubstr("[AdmobJni] Failed to find static method id of showInterstitial"));
    // The count is still 1, so the failed lookup called nothing.
    EXPECT_THAT(output, HasSubstr("after missing method calls=1\n"));
    EXPECT_THAT(output, HasSubstr("[AdmobJni] Failed to find class of no/such/Activity"));
    EXPECT_THAT(output, HasSubstr("after missing class calls=1\n"));
    // -Xcheck:jni prints its complaints as WARNING lines, so their absence is part of the result.
    EXPECT_THAT(output, Not(HasSubstr("WARNING")));
    EXPECT_THAT(output, Not(HasSubstr("Exception")));
}
#endif

} // namespace
