// Every program of the project answers --help (exit 0, each option described) and --version (exit 0, the
// project's one version), and bad usage exits with 2 and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuillVersion.h"
#include "support/CommandRun.h"

namespace {

using Outcome = testing_support::CommandRun;

// Runs each program of a table three times, with --help, with --version and with a bad option, and
// compares exit code and text. Command joins the build folder, the program's path and the
// arguments, and merges standard error into the output, so messages are found on either stream. A
// program is covered only if it has a row in that table.
Outcome Command(const std::string& program, const std::string& args) {
    return testing_support::RunCommand(std::string(QUILL_BINARY_DIR) + "/" + program + " " + args + " 2>&1");
}

// The name is what --version has to print, while the path locates the executable. The options also
// hold subcommands and file arguments, such as classify or OUT.txt.
struct Tool {
    const char* name;
    const char* path; // under the build folder
    std::vector<std::string> options;
    const char* badUsage; // arguments that are bad usage
};

TEST(ToolCommand, EveryToolAnswersHelpAndVersion) {
    const Tool tools[] = {
        {"game",
         "game",
         {"--scene", "--frames", "--seconds", "--dt", "--input", "--platform", "--content", "--data-dir",
          "--quiet", "--headless", "--offscreen", "--window", "--size", "--screenshot", "--draw-only-shots",
          "--help", "--version"},
         "--bogus"},
        {"content-check",
         "tools/content-check/content-check",
         {"--content", "--help", "--version"},
         "--bogus"},
        {"replay-maker",
         "tools/replay-maker/replay-maker",
         {"OUT.txt", "--choices", "--seed", "--content", "--help", "--version"},
         "--bogus"},
        {"contact-sheet",
         "tools/contact-sheet/contact-sheet",
         {"OUT.png", "PICTURE.png", "--columns", "--width", "--help", "--version"},
         "--bogus out.png a.png"},
        {"gesture-tool",
         "tools/gesture-tool/gesture-tool",
         {"classify", "points", "check", "record", "accuracy", "vary", "measure", "bench", "--content",
          "--help", "--version"},
         "--bogus"},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.name);
        const Outcome help = Command(t.path, "--help");
        EXPECT_EQ(help.code, 0) << help.out;
        // The two leading spaces tie the match to an indented entry: a mention after a bracket or
        // a single space does not count as a description.
        for (const std::string& option : t.options)
            EXPECT_NE(help.out.find("  " + option), std::string::npos) << option << " is not described:\n"
                                                                       << help.out;
        const Outcome version = Command(t.path, "--version");
        EXPECT_EQ(version.code, 0) << version.out;
        // Compared whole, so an extra line or a warning on standard error fails too.
        EXPECT_EQ(version.out, std::string(t.name) + " (Quillora) " + QUILL_VERSION + "\n");
        const Outcome bad = Command(t.path, t.badUsage);
        EXPECT_EQ(bad.code, 2) << bad.out;
        // Relies on each row's bad usage containing --bogus.
        EXPECT_NE(bad.out.find("--bogus"), std::string::npos) << "names what it refused:\n" << bad.out;
    }
}

} // namespace
