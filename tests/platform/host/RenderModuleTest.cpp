// The game's process: a headless run loads no window system, GL or audio library; pixels load the
// render module from beside the program, and a program without it says so instead of crashing.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process and judges it from outside, by exit status and by what it
// wrote to stderr. RunGame forks, sends stderr to a file, starts the program, waits and returns
// both results in a Finished. When the loader's log was asked for through the environment, Loaded
// turns that text into library names and AnyStartsWith searches them. The tests compare headless
// with offscreen runs, try good and bad screenshot arguments, and start a copy of the program that
// has no render module beside it.
struct Finished {
    int status = -1;
    std::string err;
};

// Runs `game` with the content folder and a settings folder of its own; `env` is added to the environment.
Finished RunGame(const std::string& game, std::vector<std::string> args, const std::string& env = "") {
    // The process id keeps test programs running at the same time apart. Calls within one program
    // share the name, which works because each waits for its child and removes the folder before
    // returning.
    const fs::path dir = fs::temp_directory_path() / ("quill-module-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path errFile = dir / "stderr.txt";
    args.insert(args.begin(),
                {game, "--quiet", "--content", QUILL_CONTENT_DIR, "--data-dir", (dir / "data").string()});
    const pid_t pid = ::fork();
    // Every failure in the child ends in _exit, so it never returns into the test runner or runs
    // its exit handlers. 126 means stderr could not be redirected, 127 that the program could not
    // be started.
    if (pid == 0) {
        // putenv keeps the pointer instead of copying the text; env stays alive until exec
        // replaces the process.
        if (!env.empty()) ::putenv(const_cast<char*>(env.c_str()));
        if (!std::freopen(errFile.c_str(), "w", stderr)) ::_exit(126);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Finished r;
    ::waitpid(pid, &r.status, 0);
    std::stringstream text;
    // Read after waitpid, so the child has finished writing. An empty file sets the stream's fail
    // bit, but str() still gives an empty string.
    text << std::ifstream(errFile).rdbuf();
    r.err = text.str();
    fs::remove_all(dir);
    return r;
}

bool ExitedWith(const Finished& r, int code) {
    // WEXITSTATUS has meaning only after a normal exit, so a child killed by a signal matches no
    // code.
    return WIFEXITED(r.status) && WEXITSTATUS(r.status) == code;
}

// The shared objects the dynamic loader opened, as it reports them (LD_DEBUG=files: "file=NAME [0]; ...").
std::vector<std::string> Loaded(const std::string& loaderLog) {
    std::vector<std::string> names;
    for (std::size_t at = loaderLog.find("file="); at != std::string::npos;
         at = loaderLog.find("file=", at + 1)) {
        // The 5 skips "file=": from "file=libEGL.so.1 [0]" this takes "libEGL.so.1", and a full
        // path is cut to its last part. If no blank follows, the name runs to the end of the log.
        const std::size_t end = loaderLog.find_first_of(" \t\n", at);
        names.push_back(fs::path(loaderLog.substr(at + 5, end - at - 5)).filename().string());
    }
    return names;
}

bool AnyStartsWith(const std::vector<std::string>& names, const std::string& prefix) {
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0) return true;
    return false;
}

// The window system, GL, EGL, audio, and the module that brings them.
const std::vector<std::string> kPixelLibraries = {
    "libSDL2",    "libGLESv2", "libEGL", "libGLX",    "libGLdispatch", "libX11",         "libxcb",
    "libwayland", "libdrm",    "libgbm", "libasound", "libpulse",      "libquill_render"};

TEST(RenderModule, HeadlessLoadsNoWindowGlOrAudioLibraryAndOffscreenLoadsThemThroughTheModule) {
    const Finished headless = RunGame(QUILL_GAME, {"--frames", "2"}, "LD_DEBUG=files");
    ASSERT_TRUE(ExitedWith(headless, 0)) << headless.err;
    const std::vector<std::string> quiet = Loaded(headless.err);
    // An empty list would pass all the absence checks below without proving anything.
    ASSERT_FALSE(quiet.empty()) << "the loader reported nothing: " << headless.err;
    for (const std::string& lib : kPixelLibraries)
        EXPECT_FALSE(AnyStartsWith(quiet, lib)) << lib << " loaded headless";

    const Finished offscreen =
        RunGame(QUILL_GAME, {"--offscreen", "--size", "64x112", "--frames", "2"}, "LD_DEBUG=files");
    // The loader's log is long, so a failure prints its last 4000 characters; the size test keeps
    // the unsigned subtraction from wrapping on a shorter one.
    ASSERT_TRUE(ExitedWith(offscreen, 0))
        << offscreen.err.substr(offscreen.err.size() > 4000 ? offscreen.err.size() - 4000 : 0);
    const std::vector<std::string> drawn = Loaded(offscreen.err);
    for (const char* lib : {"libquill_render", "libSDL2", "libGLESv2", "libEGL"})
        EXPECT_TRUE(AnyStartsWith(drawn, lib)) << lib << " not loaded offscreen";
}

TEST(RenderModule, OffscreenSavesTheFrameAskedForAndRefusesAMalformedOne) {
    const fs::path png = fs::temp_directory_path() / ("quill-shot-" + std::to_string(::getpid()) + ".png");
    // No --offscreen here: asking for a screenshot is enough to get pixels.
    const Finished saved =
        RunGame(QUILL_GAME, {"--size", "64x112", "--frames", "2", "--screenshot", "2:" + png.string()});
    EXPECT_TRUE(ExitedWith(saved, 0)) << saved.err;
    EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0);
    fs::remove(png);
    // A frame with a trailing letter, no frame, frame 0 and an empty path. Each must end with
    // status 2 and the usage text.
    for (const std::string& bad :
         std::vector<std::string>{"2x:" + png.string(), ":" + png.string(), "0:" + png.string(), "2:"}) {
        const Finished refused = RunGame(QUILL_GAME, {"--frames", "2", "--screenshot", bad});
        EXPECT_TRUE(ExitedWith(refused, 2)) << bad << ": status " << refused.status;
        EXPECT_NE(refused.err.find("--screenshot needs FRAME:PATH"), std::string::npos)
            << bad << ": " << refused.err;
    }
    // Three of the refused arguments name this path, and the good picture was removed above, so a
    // file here would come from a refused run.
    EXPECT_FALSE(fs::exists(png));
}

TEST(RenderModule, AProgramWithoutItsModuleRunsHeadlessAndRefusesPixelsNamingTheModule) {
    const fs::path dir = fs::temp_directory_path() / ("quill-alone-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path alone = dir / "game";
    // Only the executable is copied. RunGame passes the content folder explicitly, so the render
    // module is what the copy lacks.
    fs::copy_file(QUILL_GAME, alone, fs::copy_options::overwrite_existing);
    const Finished headless = RunGame(alone.string(), {"--frames", "2"});
    const Finished offscreen = RunGame(alone.string(), {"--offscreen", "--frames", "2"});
    fs::remove_all(dir);
    EXPECT_TRUE(ExitedWith(headless, 0)) << headless.err;
    // Status 1, unlike the 2 for a bad argument, and the message must give the module's full path
    // in the copy's own folder.
    EXPECT_TRUE(ExitedWith(offscreen, 1)) << "status " << offscreen.status << ": " << offscreen.err;
    EXPECT_NE(offscreen.err.find((dir / QUILL_RENDER_MODULE).string()), std::string::npos) << offscreen.err;
}

} // namespace
