#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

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
    Settings::SetDataDirectory(dataDir().string());
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 3);
}

TEST_F(SettingsTest, CorruptFilesGiveDefaultsAndOneLogLine) {
    const char* bad[] = {"{not json", "[1, 2]", "{\"CurrentLevelDataIndex\": \"two\"}",
                         "{\"CurrentLevelDataIndex\": 99999999999}", ""};
    for (const char* text : bad) {
        std::ofstream(Settings::FilePath(), std::ios::trunc) << text;
        Settings::SetDataDirectory(dataDir().string());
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

TEST_F(SettingsTest, DamageTheParserRefusesGivesDefaults) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        "{\"CurrentLevelDataIndex\": 2, \"CurrentLevelDataIndex\": 3}", "{\"CurrentLevelDataIndex\": 1e400}",
        "{\"CurrentLevelDataIndex\": 18446744073709551615}", "{\"a\": " + deep + "}"};
    for (const std::string& text : cases) {
        std::ofstream(Settings::FilePath(), std::ios::trunc) << text;
        Settings::SetDataDirectory(dataDir().string());
        size_t before = LogLines().size();
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1) << text.substr(0, 60);
        ASSERT_EQ(LogLines().size(), before + 1);
        EXPECT_NE(LogLines().back().find("settings.json"), std::string::npos);
    }
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesDefaultsAndOneLogLine) {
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
    EXPECT_EQ(LogLines().size(), before + 2);
    std::filesystem::remove(Settings::FilePath());

    if (::geteuid() != 0) { // root reads files whatever their mode
        Settings::SetInt("CurrentLevelDataIndex", 6);
        ::chmod(Settings::FilePath().c_str(), 0);
        Settings::SetDataDirectory(dataDir().string());
        EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 1);
        EXPECT_NE(LogLines().back().find("cannot be read"), std::string::npos) << LogLines().back();
        ::chmod(Settings::FilePath().c_str(), 0644);
    }
}

TEST_F(SettingsTest, ADataFolderThatIsAFileKeepsValuesForTheRun) {
    const std::string file = (dataDir() / "not-a-folder").string();
    std::ofstream(file) << "x";
    Settings::SetDataDirectory(file);
    EXPECT_NO_THROW(Settings::SetInt("CurrentLevelDataIndex", 2));
    EXPECT_EQ(Settings::GetInt("CurrentLevelDataIndex", 1), 2);
    EXPECT_NE(LogLines().back().find("cannot write"), std::string::npos) << LogLines().back();
    EXPECT_FALSE(std::filesystem::exists(file + "/settings.json.tmp"));
}

} // namespace
