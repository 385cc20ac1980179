/*
 * Exercises the stored settings against real files in the fixture's data folder: reloads, damaged
 * files, failed saves and many processes saving at once. Settings answers from memory once it has
 * read the file, and SetDataDirectory drops that memory, so a test that wants to see the disk
 * calls it again before the next Get. Damage is written straight to FilePath(), behind the back of
 * Settings. Counting LogLines before and after shows that a problem is reported once, not at each
 * read. A failed read gives the caller's default, while a value that could not be saved still
 * holds for the run.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/ContentError.h"
#include "platform/serialize/Settings.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class SettingsTest : public testing_support::RuntimeFixture {};

TEST_F(SettingsTest, ValuesSurviveAReloadFromDisk) {
    EXPECT_FALSE(Settings::HasKey("CurrentLevelDataIndex"));
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
    Settings::SetInt("CurrentLevelDataIndex", 2);
    Settings::SetDataDirectory(dataDir().string()); // forget the cache, as a new process would
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 2);
}

TEST_F(SettingsTest, ACrashMidWriteLeavesTheOldValueReadable) {
    Settings::SetInt("CurrentLevelDataIndex", 3);
    // What a crash during the next save leaves behind: a half-written temporary file.
    std::ofstream(Settings::FilePath() + ".tmp") << "{\"CurrentLevelDataIndex\": 4";
    // After this the value must come from settings.json alone: the 4 in the temporary file must
    // not win, nor may its presence spoil the read.
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 3);
}

TEST_F(SettingsTest, CorruptFilesGiveDefaultsAndOneLogLine) {
    // These include text that is not JSON, JSON that is not an object, a string in place of a
    // number, and 99999999999, which is beyond the 2147483647 that a 32-bit int can hold.
    const char* bad[] = {"{not json", "[1, 2]", "{\"CurrentLevelDataIndex\": \"two\"}",
                         "{\"CurrentLevelDataIndex\": 99999999999}", ""};
    for (const char* text : bad) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Settings looks for it.
        std::ofstream(Settings::FilePath(), std::ios::trunc) << text;
        Settings::SetDataDirectory(dataDir().string());
        size_t before = LogLines().size();
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1) << text;
        // A repeated read must come from memory. If it went back to the file, the damage would be
        // logged again and the count below would be two more.
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
        ASSERT_EQ(LogLines().size(), before + 1) << text;
        EXPECT_NE(LogLines().back().find("settings.json"), std::string::npos);
    }
    Settings::SetInt("CurrentLevelDataIndex", 5); // a good write replaces the corrupt file
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 5);
}

TEST_F(SettingsTest, DamageTheParserRefusesGivesDefaults) {
    // A parser that called itself once per bracket could run out of stack on 100000 levels; a
    // default and a log line are wanted instead.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A key given twice has no single value, 1e400 is beyond the largest double (about 1.8e308),
    // and 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit number but not an int.
    const std::string cases[] = {
        "{\"CurrentLevelDataIndex\": 2, \"CurrentLevelDataIndex\": 3}", "{\"CurrentLevelDataIndex\": 1e400}",
        "{\"CurrentLevelDataIndex\": 18446744073709551615}", "{\"a\": " + deep + "}"};
    for (const std::string& text : cases) {
        std::ofstream(Settings::FilePath(), std::ios::trunc) << text;
        Settings::SetDataDirectory(dataDir().string());
        size_t before = LogLines().size();
        // Cutting the text to 60 characters keeps the deep case from flooding a failure message
        // with brackets.
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1) << text.substr(0, 60);
        ASSERT_EQ(LogLines().size(), before + 1);
        EXPECT_NE(LogLines().back().find("settings.json"), std::string::npos);
    }
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesDefaultsAndOneLogLine) {
    // Any file has to go first, because create_directories cannot make a folder where a file
    // stands.
    std::filesystem::remove(Settings::FilePath());
    std::filesystem::create_directories(Settings::FilePath()); // a folder where the file should be
    Settings::SetDataDirectory(dataDir().string());
    size_t before = LogLines().size();
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
    ASSERT_EQ(LogLines().size(), before + 1);
    EXPECT_NE(LogLines().back().find("settings.json is not a file"), std::string::npos) << LogLines().back();
    // Saving cannot replace a folder: the value lives on for this run, and the game goes on.
    EXPECT_NO_THROW(Settings::SetInt("CurrentLevelDataIndex", 4));
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 4);
    // One line for the refused read and one for the failed save; the read of 4 in between adds
    // none.
    EXPECT_EQ(LogLines().size(), before + 2);
    // The folder must be gone before the next SetInt can put a real file at this path.
    std::filesystem::remove(Settings::FilePath());

    if (::geteuid() != 0) { // root reads files whatever their mode
        // With 6 stored and then all permissions taken away, getting 1 shows that the default was
        // used and not the file.
        Settings::SetInt("CurrentLevelDataIndex", 6);
        ::chmod(Settings::FilePath().c_str(), 0);
        Settings::SetDataDirectory(dataDir().string());
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
        EXPECT_NE(LogLines().back().find("cannot be read"), std::string::npos) << LogLines().back();
        ::chmod(Settings::FilePath().c_str(), 0644);
    }
}

TEST_F(SettingsTest, ADataFolderThatIsAFileKeepsValuesForTheRun) {
    // No path can exist below an ordinary file, so the save is bound to fail whatever the user's
    // rights, root included.
    const std::string file = (dataDir() / "not-a-folder").string();
    std::ofstream(file) << "x";
    Settings::SetDataDirectory(file);
    EXPECT_NO_THROW(Settings::SetInt("CurrentLevelDataIndex", 2));
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 2);
    EXPECT_NE(LogLines().back().find("cannot write"), std::string::npos) << LogLines().back();
    EXPECT_FALSE(std::filesystem::exists(file + "/settings.json.tmp"));
}

TEST_F(SettingsTest, AFileLargerThanSettingsEverHoldIsNotRead) {
    const std::string path = Settings::FilePath();
    const struct {
        const char* what;
        std::size_t bytes; // the file's size; past 64 KiB it is refused
    } cases[] = {
        {"a valid file padded past 64 KiB", 70000},
        {"a gigabyte, sparse", std::size_t{1} << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(path, std::ios::trunc);
            out << "{\"CurrentLevelDataIndex\": 3}";
        }
        // Growing a file this way writes no data, so the gigabyte case takes next to no disk space
        // or time.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.bytes)), 0); // the rest reads as NUL bytes
        // The smaller case is rewritten as valid JSON: the text takes 28 bytes and spaces fill the
        // other 69972. It would parse and give 3, so getting 1 shows that the size alone refused
        // it.
        if (c.bytes < 100000) {
            std::ofstream out(path, std::ios::trunc);
            out << "{\"CurrentLevelDataIndex\": 3}" << std::string(c.bytes - 28, ' ');
        }
        Settings::SetDataDirectory(dataDir().string());
        const size_t before = LogLines().size();
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
        ASSERT_EQ(LogLines().size(), before + 1);
        EXPECT_NE(LogLines().back().find("more than a settings file ever holds (64 KiB)"), std::string::npos)
            << LogLines().back();
        EXPECT_LE(std::filesystem::file_size(path + ".bad"), 65536u) << "only its head is kept";
        // The next save replaces it without reading it.
        Settings::SetInt("CurrentLevelDataIndex", 2);
        // The new file is small again, so nothing of the padding was carried over.
        EXPECT_LT(std::filesystem::file_size(path), 100u);
    }
}

TEST_F(SettingsTest, AValueAnotherRunRaisedIsNotLoweredButARunsOwnChangeIs) {
    const std::string path = Settings::FilePath();
    Settings::SetInt("CurrentLevelDataIndex", 5);
    // The file still holds the 5 this run wrote itself, which is why the lower value may replace
    // it.
    Settings::SetInt("CurrentLevelDataIndex", 2); // this run's own change, asked for: stored
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 2);

    // Another run goes on to level 4 while this one, which read 2, finishes level 2 and stores 3.
    std::ofstream(path, std::ios::trunc) << R"({"CurrentLevelDataIndex": 4, "Volume": 7})";
    const size_t before = LogLines().size();
    // The save finds 4 on disk where this run last saw 2. The 4 came from elsewhere and is above
    // 3, so it stays, replaces the value in memory and is logged. Volume is picked up in the same
    // merge although this run never set it.
    Settings::SetInt("CurrentLevelDataIndex", 3);
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 4);
    EXPECT_EQ(Settings::GetInt("Volume", 0), 7) << "the other run's keys stay";
    ASSERT_EQ(LogLines().size(), before + 1);
    EXPECT_NE(LogLines().back().find("keeping it rather than the lower 3"), std::string::npos)
        << LogLines().back();
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 4);
    // A higher value of this run's own goes in over another run's lower one.
    std::ofstream(path, std::ios::trunc) << R"({"CurrentLevelDataIndex": 1})";
    // Here the file says 1 and this run stores 6. Only a higher value on disk holds back a save,
    // so 6 goes in.
    Settings::SetInt("CurrentLevelDataIndex", 6);
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 6);
}

TEST_F(SettingsTest, RunsSavingAtOnceNeitherLoseTheHighestValueNorFailToReplaceTheFile) {
    // Many game processes on one data folder: each reads the stored level, then all store a different one
    // at the same moment.
    constexpr int kRuns = 250;
    const std::string path = Settings::FilePath();
    std::ofstream(path, std::ios::trunc) << R"({"CurrentLevelDataIndex": 0})";
    // Children report on "ready" that they have read the level; the parent holds them all back on
    // "gate" until each has done so.
    int ready[2], gate[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            // The exit status carries the result to the parent: 2 for a wrong level read, 3 for a
            // ready byte that was not sent, 1 for an unexpected log line. Expectations that fail
            // in a child would not reach the parent's test result.
            int code = 0;
            {
                // The inner block matters because _exit runs no destructors: the capture and the
                // runtime are torn down at its closing brace, before the process ends.
                Log::Capture lines;
                Runtime run;
                Settings::SetDataDirectory(dataDir().string());
                if (Settings::GetInt("CurrentLevelDataIndex", -1) != 0) code = 2;
                char c = 'r';
                if (::write(ready[1], &c, 1) != 1) code = 3;
                // Nothing is written to the gate. The read blocks until every write end is closed
                // and then returns 0, which is why each child first closes the copy it inherited;
                // otherwise it would hold its own gate shut.
                while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
                } // opens once every run has read
                // The children store 1 to 250, all different, so exactly one highest value has to
                // remain.
                Settings::SetInt("CurrentLevelDataIndex", i + 1);
                // A child that finds a higher level already stored logs that, which is expected
                // here. Any other line counts as a failure.
                for (const std::string& l : lines.Lines())
                    if (l.find("another run stored") == std::string::npos) code = 1;
            }
            ::_exit(code);
        }
        runs.push_back(pid);
    }
    // Each child sends one byte, so 250 bytes mean that all have read the level. A read
    // interrupted by a signal is repeated without being counted.
    for (int n = 0; n < kRuns;) {
        char c;
        const ssize_t got = ::read(ready[0], &c, 1);
        if (got > 0) ++n;
        if (got == 0 || (got < 0 && errno != EINTR)) break;
    }
    ::close(gate[1]); // all save now
    // The gate has to be open before this loop, or waitpid would wait for children that are
    // themselves waiting. A child killed by a signal counts as failed too; its exit status is
    // looked at only if it ended normally.
    int failed = 0;
    for (pid_t pid : runs) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    for (int fd : {ready[0], ready[1], gate[0]})
        ::close(fd);
    EXPECT_EQ(failed, 0) << "runs that logged a failed save, or read another level than the stored one";
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", -1), kRuns) << "the highest level stored stays";
    // Searching anywhere in the name also catches temporary files with something added after
    // ".tmp".
    for (const auto& e : std::filesystem::directory_iterator(dataDir()))
        EXPECT_EQ(e.path().filename().string().find("settings.json.tmp"), std::string::npos) << e.path();
}

// Volumes are numbers with fractions. A whole one is written as an integer, so a build that reads only
// integers still reads the file (and keeps its level); a fraction survives a reload exactly.
TEST_F(SettingsTest, FractionsSurviveAReloadAndWholeNumbersAreWrittenAsIntegers) {
    struct Case {
        float value;
        bool writtenAsInteger;
    };
    // 0.25 has an exact binary form and 0.7 does not, so the pair checks that the digits written
    // restore the same float. 1 and 0 are whole and must appear without a fraction.
    const Case cases[] = {{0.25f, false}, {1.0f, true}, {0.0f, true}, {0.7f, false}};
    Settings::SetInt("CurrentLevelDataIndex", 2);
    for (const Case& c : cases) {
        Settings::SetFloat("SoundVolume", c.value);
        Settings::SetDataDirectory(dataDir().string());
        EXPECT_EQ(Settings::GetFloat("SoundVolume", 1.0f), c.value);
        EXPECT_TRUE(Settings::HasKey("SoundVolume"));
        // The raw file is parsed here because GetFloat would give the same number for 1 and 1.0
        // and hide how it was written.
        std::ifstream in(Settings::FilePath());
        const nlohmann::json j = nlohmann::json::parse(in);
        EXPECT_EQ(j["SoundVolume"].is_number_integer(), c.writtenAsInteger) << c.value;
        EXPECT_EQ(j["CurrentLevelDataIndex"], 2);
    }
    EXPECT_EQ(Settings::GetFloat("MusicVolume", 1.0f), 1.0f) << "a missing key gives its default";
    EXPECT_EQ(Settings::GetFloat("CurrentLevelDataIndex", 0.0f), 2.0f) << "an integer reads as a number";
    Settings::DeleteKey("SoundVolume");
    EXPECT_FALSE(Settings::HasKey("SoundVolume"));
    // JSON has no notation for NaN or infinity, so such a value is refused with an exception at
    // the call.
    EXPECT_THROW(Settings::SetFloat("SoundVolume", std::nanf("")), UsageError);
    EXPECT_THROW(Settings::SetFloat("SoundVolume", INFINITY), UsageError);
}

// The level number is read as it always was: a file without the new keys gives the same level, and a
// level number with a fraction gives level 1 (as such a file always has), now with a line naming the key.
TEST_F(SettingsTest, TheLevelNumberReadsAsBeforeBesideTheNewKeys) {
    struct Case {
        const char* text;
        int level;
        float sound;
        bool logged;
    };
    // In the last case 2.5 is no level, so the default 1 is returned, yet SoundVolume in the same
    // file still reads as 0: a bad value spoils its own key and not its neighbours.
    const Case cases[] = {
        {"{\"CurrentLevelDataIndex\": 3}", 3, 1.0f, false},
        {"{\"CurrentLevelDataIndex\": 3, \"SoundVolume\": 0.5, \"MusicVolume\": 0}", 3, 0.5f, false},
        {"{\"CurrentLevelDataIndex\": 2.5, \"SoundVolume\": 0}", 1, 0.0f, true},
    };
    for (const Case& c : cases) {
        std::ofstream(Settings::FilePath(), std::ios::trunc) << c.text;
        Settings::SetDataDirectory(dataDir().string());
        const size_t before = LogLines().size();
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), c.level) << c.text;
        EXPECT_EQ(Settings::GetFloat("SoundVolume", 1.0f), c.sound) << c.text;
        // Counted after both reads, so a missing SoundVolume, as in the first case, must give its
        // default without a log line.
        EXPECT_EQ(LogLines().size(), before + (c.logged ? 1 : 0)) << c.text;
        if (c.logged) {
            EXPECT_NE(LogLines().back().find("'CurrentLevelDataIndex'"), std::string::npos);
        }
    }
}

} // namespace
