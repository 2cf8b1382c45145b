/*
 * Checks what the log writes, counts and hands to a Capture, which collects lines while it is in
 * scope. The quiet flag and the error count outlive a single test, so tests switch the flag back
 * and compare the count with its earlier value.
 */
#include "engine/util/log.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CaptureSeesFormattedLinesAndCountsErrors) {
    const int errorsBefore = Log::ErrorCount();
    Log::Capture capture;
    Log::Debug("ad {} loaded in {:.1f} s", "banner", 1.25);
    Log::Error("cannot open {}", "Map/Lv3");

    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);
    // 1.25 is exactly halfway and rounds to the even digit, giving 1.2.
    EXPECT_EQ(capture.Lines()[0].text, "ad banner loaded in 1.2 s");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[1].text, "cannot open Map/Lv3");
    EXPECT_EQ(capture.Errors(), 1);
    EXPECT_TRUE(capture.Contains("Map/Lv3", LogLevel::Error));
    EXPECT_FALSE(capture.Contains("Map/Lv3", LogLevel::Debug));
    // Text adds the "error: " prefix and joins with newlines; the single lines above hold the bare
    // message.
    EXPECT_EQ(capture.Text(), "ad banner loaded in 1.2 s\nerror: cannot open Map/Lv3");
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
}

TEST(Log, LongLinesAreKeptWhole) {
    Log::Capture capture;
    const std::string longText(1000, 'x');
    // The closing bar would be lost if the line were cut at the end.
    Log::Debug("{}|", longText);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, longText + "|");
}

TEST(Log, NestedCapturesRestoreTheOuterOne) {
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Debug("inner");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    Log::Debug("outer");
    // One line only: the inner capture kept its own line to itself.
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "outer");
}

TEST(Log, QuietSilencesDebugOnStderrButStillCountsErrors) {
    Log::SetQuiet(true);
    const int errorsBefore = Log::ErrorCount();
    testing::internal::CaptureStderr();
    Log::Debug("hidden");
    Log::Error("shown");
    // Ends the redirection begun above, so the two calls must stay paired.
    const std::string printed = testing::internal::GetCapturedStderr();
    Log::SetQuiet(false);

    EXPECT_EQ(printed, "error: shown\n");
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
}

// Quiet affects printing, not capturing.
TEST(Log, ACaptureStillSeesDebugLinesWhenQuiet) {
    Log::SetQuiet(true);
    Log::Capture capture;
    Log::Debug("kept");
    Log::SetQuiet(false);
    EXPECT_TRUE(capture.Contains("kept", LogLevel::Debug));
}

}  // namespace
}  // namespace engine
