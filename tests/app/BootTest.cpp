// The boot and the game command: every desktop host (headless, offscreen, a window) starts the game
// through the boot and supplies only its frame; a run ends when the game quits, the window is closed,
// --frames or --seconds have passed, or the replay reaches its end line, and at no other time (a window
// runs past ten minutes of game time).
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "QuillVersion.h"
#include "app/Boot.h"
#include "app/GameCommand.h"
#include "flow/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/model/ScriptedInput.h"
#include "support/RuntimeFixture.h"

namespace {

// A render host that draws nothing and records what the boot and the loop did with it. `closeAfter`
// seconds of game time into the run it closes like a window does (the player asks the game to quit).
struct RecordingHost : engine::RenderHost {
    struct Record {
        int made = 0;
        bool window = false;
        glm::ivec2 size{0};
        engine::Runtime* attachedTo = nullptr;
        bool platformBeforeAttach = false;
        std::string sceneAtFirstFrame;
        bool gameAtFirstFrame = false;
        long before = 0, after = 0, lastFrame = 0;
    };
    Record& record;
    double closeAfter;
    RecordingHost(Record& r, double close) : record(r), closeAfter(close) {}

    void Attach(engine::Runtime& rt) override {
        record.attachedTo = &rt;
        record.platformBeforeAttach = rt.Find<engine::SceneLoader>() != nullptr;
    }
    void BeforeFrame() override {
        engine::Runtime& rt = engine::Runtime::Get();
        if (record.before++ == 0) {
            record.sceneAtFirstFrame = rt.activeScene() ? rt.activeScene()->name() : "";
            record.gameAtFirstFrame = LevelManager::Instance() != nullptr;
        }
        if (closeAfter >= 0 && rt.timeAsDouble() >= closeAfter) engine::Application::Quit(0);
    }
    void AfterFrame(long frame) override {
        ++record.after;
        record.lastFrame = frame;
    }
    void ScreenshotAt(long, const std::string&) override {}
    std::string Describe() const override { return "a recording host"; }
};

class BootTest : public testing_support::RuntimeFixture {
protected:
    BootTest() { EndRuntime(); } // the boot makes the runtime of each run

    GameOptions Options(const std::vector<std::string>& args) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--quiet", "--data-dir", dataDir().string()});
        auto parsed = ParseGameCommand(all);
        EXPECT_TRUE(std::holds_alternative<GameOptions>(parsed));
        return std::get<GameOptions>(parsed);
    }
    RenderHostMaker Maker(RecordingHost::Record& record, double closeAfter = -1) {
        return [&record, closeAfter](glm::ivec2 size, bool window) {
            ++record.made;
            record.window = window;
            record.size = size;
            return std::make_unique<RecordingHost>(record, closeAfter);
        };
    }
};

TEST_F(BootTest, EveryDesktopHostStartsTheGameThroughTheBoot) {
    struct Case {
        const char* mode;
        bool pixels, window;
    };
    const Case cases[] = {
        {"--headless", false, false}, {"--offscreen", true, false}, {"--window", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RecordingHost::Record record;
        EXPECT_EQ(RunGame(Options({c.mode, "--frames", "3", "--size", "270x480"}), QUILL_CONTENT_DIR,
                          Maker(record)),
                  0);
        EXPECT_EQ(record.made, c.pixels ? 1 : 0);
        if (!c.pixels) continue;
        EXPECT_EQ(record.window, c.window);
        EXPECT_EQ(record.size, glm::ivec2(270, 480));
        EXPECT_NE(record.attachedTo, nullptr);
        EXPECT_TRUE(record.platformBeforeAttach) << "the platform is in before the host attaches";
        EXPECT_EQ(record.sceneAtFirstFrame, "Loading") << "the launch scene is loaded before the first frame";
        EXPECT_TRUE(record.gameAtFirstFrame) << "the game's types are registered and its managers made";
        EXPECT_EQ(record.before, 3);
        EXPECT_EQ(record.after, 3);
        EXPECT_EQ(record.lastFrame, 3);
    }
    // A headless run has no host to record; what it played shows in the log.
    engine::Log::Capture log;
    RecordingHost::Record none;
    EXPECT_EQ(RunGame(Options({"--headless", "--scene", "Demo"}), QUILL_CONTENT_DIR, Maker(none)), 0);
    EXPECT_TRUE(log.Contains("Demo: 'Balloon' rose to y=1.000 by frame 31"));
    EXPECT_EQ(none.made, 0);
}

// Nothing but --frames, --seconds and a replay's end line bounds a run: a window at a fixed step plays on
// past ten minutes of game time until it is closed.
TEST_F(BootTest, AWindowRunsUntilItIsClosedPastTenMinutesOfGameTime) {
    const GameOptions window = Options({"--window"});
    ASSERT_EQ(FrameBound(window), Boot::kUnbounded);
    RecordingHost::Record record;
    BootConfig config;
    config.contentRoot = QUILL_CONTENT_DIR;
    config.renderHost = [&] { return Maker(record, 601.0)({window.width, window.height}, true); };
    Boot game(std::move(config));
    const long ran = game.Run(engine::FrameClock::Fixed, 1.0f / 60.0f, FrameBound(window));
    EXPECT_GT(ran, 36000);
    EXPECT_GT(game.runtime().timeAsDouble(), 600.0);
    EXPECT_LT(game.runtime().timeAsDouble(), 601.1) << "it ended when the window was closed";
    EXPECT_EQ(record.after, ran);
    engine::Runtime::Scope scope(game.runtime());
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(BootTest, FramesSecondsAndAReplaysEndLineBoundARun) {
    struct Case {
        std::vector<std::string> args;
        long bound;
    };
    const Case cases[] = {
        {{}, Boot::kUnbounded},
        {{"--frames", "12"}, 12},
        {{"--seconds", "2"}, 120},
        {{"--seconds", "2", "--dt", "0.5"}, 4},
        {{"--offscreen"}, Boot::kUnbounded},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameBound(Options(c.args)), c.bound) << ::testing::PrintToString(c.args);

    // A replay that says where it ends ends the run there, headless and rendered alike.
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "offscreen" : "headless");
        auto replay = engine::ScriptedInput::Parse("f2 press 540 960\nf3 release\nf40 end\n", "replay.txt");
        RecordingHost::Record record;
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        config.dataDir = dataDir().string();
        config.inputs = {replay};
        if (pixels) config.renderHost = [&] { return Maker(record)({108, 192}, false); };
        Boot game(std::move(config));
        EXPECT_EQ(game.Run(engine::FrameClock::Fixed, 1.0f / 60.0f, Boot::kUnbounded,
                           [&replay] { return replay->Ended(); }),
                  40);
    }
}

TEST_F(BootTest, HelpAndVersionExitWithZeroAndBadUsageWithTwo) {
    const auto help = ParseGameCommand({"--help"});
    ASSERT_TRUE(std::holds_alternative<GameCommandExit>(help));
    EXPECT_EQ(std::get<GameCommandExit>(help).code, 0);
    // Every option is described.
    for (const char* option : {"--scene", "--frames", "--seconds", "--dt", "--input", "--platform",
                               "--content", "--data-dir", "--quiet", "--headless", "--offscreen", "--window",
                               "--size", "--screenshot", "--draw-only-shots", "--help", "--version"})
        EXPECT_NE(std::get<GameCommandExit>(help).text.find(std::string("  ") + option), std::string::npos)
            << option;
    const auto version = ParseGameCommand({"--version"});
    ASSERT_TRUE(std::holds_alternative<GameCommandExit>(version));
    EXPECT_EQ(std::get<GameCommandExit>(version).code, 0);
    EXPECT_EQ(std::get<GameCommandExit>(version).text,
              std::string("game (Quillora) ") + QUILL_VERSION + "\n");
    const auto bad = ParseGameCommand({"--size", "huge"});
    ASSERT_TRUE(std::holds_alternative<GameCommandExit>(bad));
    EXPECT_EQ(std::get<GameCommandExit>(bad).code, 2);
    EXPECT_EQ(std::get<GameCommandExit>(bad).text.rfind("game: --size needs WxH", 0), 0u);
}

} // namespace
