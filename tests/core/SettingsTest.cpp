/*
 * Checks that integer settings reach the disk and that damaged files fall back to defaults.
 * Setting the data directory again drops the cached values, so the next read has to come from the
 * file. Each test relies on that call to stand in for a restart.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Settings.h"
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

// The temporary file holds 4 in unfinished JSON while the real file holds 3. Reading 3 shows that
// a leftover temporary file is neither loaded nor merged.
TEST_F(SettingsTest, ACrashMidWriteLeavesTheOldValueReadable) {
    Settings::SetInt("CurrentLevelDataIndex", 3);
    // What a crash during the next save leaves behind: a half-written temporary file.
    std::ofstream(Settings::FilePath() + ".tmp") << "{\"CurrentLevelDataIndex\": 4";
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 3);
}

// The texts cover broken JSON, a root that is not an object, a value of the wrong type, a number
// too large for a 32-bit int, and an empty file.
TEST_F(SettingsTest, CorruptFilesGiveDefaultsAndOneLogLine) {
    const char* bad[] = {"{not json", "[1, 2]", "{\"CurrentLevelDataIndex\": \"two\"}",
                         "{\"CurrentLevelDataIndex\": 99999999999}", ""};
    for (const char* text : bad) {
        std::ofstream(Settings::FilePath(), std::ios::trunc) << text;
        Settings::SetDataDirectory(dataDir().string());
        // Counted after the directory is set and before the first read, so the two reads together
        // may add one line and no more.
        size_t before = LogLines().size();
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1) << text;
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
        ASSERT_EQ(LogLines().size(), before + 1) << text;
        EXPECT_NE(LogLines().back().find("settings.json"), std::string::npos);
    }
    Settings::SetInt("CurrentLevelDataIndex", 5); // a good write replaces the corrupt file
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 5);
}

} // namespace
