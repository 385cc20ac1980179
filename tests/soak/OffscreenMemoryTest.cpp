// A minute of play offscreen (level 1 by its replay, through its first scenes) must take no more memory
// than its first five seconds: frames that are drawn but never presented used to pile up in the GL's
// queue, megabytes per frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the game for that many seconds of play, with its own settings folder.
pid_t StartGame(const std::string& seconds, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string replay = std::string(QUILL_CONTENT_DIR) + "/Replays/level1-first.txt";
    std::vector<std::string> args = {QUILL_GAME_PATH, "--offscreen", "--seconds", seconds,
                                     "--quiet",       "--platform",  "android",   "--data-dir",
                                     data.string(),   "--input",     replay};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

struct Finished {
    int status = -1;
    long peakKiB = -1; // the most that was ever resident
};

Finished Wait(pid_t pid) {
    Finished f;
    rusage usage{};
    if (::wait4(pid, &f.status, 0, &usage) == pid) f.peakKiB = usage.ru_maxrss;
    return f;
}

} // namespace

TEST(OffscreenSoak, AMinuteOfPlayTakesNoMoreMemoryThanItsFirstFiveSeconds) {
    const auto tmp = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    // Both at once: the short run finishes long before the long one.
    const pid_t shortRun = StartGame("5", tmp / ("quill-soak-5-" + tag));
    const pid_t longRun = StartGame("60", tmp / ("quill-soak-60-" + tag));
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    const Finished five = Wait(shortRun);
    const Finished sixty = Wait(longRun);
    std::filesystem::remove_all(tmp / ("quill-soak-5-" + tag));
    std::filesystem::remove_all(tmp / ("quill-soak-60-" + tag));
    ASSERT_TRUE(WIFEXITED(five.status) && WEXITSTATUS(five.status) == 0) << "5 s run: status " << five.status;
    ASSERT_TRUE(WIFEXITED(sixty.status) && WEXITSTATUS(sixty.status) == 0)
        << "60 s run: status " << sixty.status;
    std::printf("peak resident offscreen: 5 s of play %ld KiB, 60 s of play %ld KiB\n", five.peakKiB,
                sixty.peakKiB);
    // Some slack for allocator pages and the scenes that load later in the level (each brings its own room,
    // cast and dialogue); the queue that piled up grew by megabytes a frame, gigabytes in a minute.
    EXPECT_LE(sixty.peakKiB - five.peakKiB, 48 * 1024)
        << "5 s of play peaked at " << five.peakKiB << " KiB, 60 s at " << sixty.peakKiB << " KiB";
}
