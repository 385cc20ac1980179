/*
 * Checks which log lines a Capture keeps and which ones reach standard output. The echo switch and
 * its level are shared by the whole program, so each test sets the echo it needs.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, CaptureSeesLinesWrittenWhileOpen) {
    engine::Log::SetEcho(false);
    engine::Log::Write("before");
    // Opened after the first line, which it must therefore not hold.
    engine::Log::Capture cap;
    engine::Log::Write("Done!");
    engine::Log::Write("second");
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_EQ(cap.Lines()[0], "Done!");
    // Matches part of a line: "cond" is found inside "second".
    EXPECT_TRUE(cap.Contains("cond"));
    EXPECT_FALSE(cap.Contains("before"));
}

// Debug lines reach every capture but are printed only once the echo level is lowered to them.
TEST(Log, DebugLinesArePrintedOnlyAtTheDebugEchoLevel) {
    engine::Log::SetEcho(true);
    engine::Log::Capture cap;
    testing::internal::CaptureStdout();
    engine::Log::Write(engine::Log::Debug, "Over gameobj");
    // The pieces are joined without separators, so the spaces must be in them.
    engine::Log::Write(engine::Log::Debug, {"obj ", "DrawArea", " tag is ", "IgnoreSomeRaycast"});
    engine::Log::Write("Settings: shown");
    const std::string quiet = testing::internal::GetCapturedStdout();
    engine::Log::SetEchoLevel(engine::Log::Debug);
    testing::internal::CaptureStdout();
    engine::Log::Write(engine::Log::Debug, "Done!");
    const std::string verbose = testing::internal::GetCapturedStdout();
    // Puts the level back so that later tests do not print debug lines.
    engine::Log::SetEchoLevel(engine::Log::Info);
    engine::Log::SetEcho(false);

    EXPECT_EQ(quiet, "Settings: shown\n");
    EXPECT_EQ(verbose, "Done!\n");
    EXPECT_EQ(cap.Lines(), (std::vector<std::string>{"Over gameobj", "obj DrawArea tag is IgnoreSomeRaycast",
                                                     "Settings: shown", "Done!"}));
}
