/*
 * Checks that a log capture holds the lines written after it opened, in order.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesLinesWrittenWhileOpen) {
    engine::Log::SetEcho(false);
    engine::Log::Write("before");
    engine::Log::Capture cap;
    engine::Log::Write("Done!");
    engine::Log::Write("second");
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_EQ(cap.Lines()[0], "Done!");
    // Part of a line is enough: "cond" lies inside "second".
    EXPECT_TRUE(cap.Contains("cond"));
    EXPECT_FALSE(cap.Contains("before"));
}
