// Two runtimes in one process, one after the other and side by side: each has its own cameras, input,
// tweens, clock, screen, layer names, settings, platform and quit request, and neither sees the other's.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/serialize/Settings.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace {

using engine::Camera;
using engine::Input;
using engine::Runtime;

// Creates engine runtimes side by side or in turn and checks that state set in one neither shows
// in another nor outlives its owner. A World is a runtime with the platform installed and a Probe,
// which copies what the static facades return during Update so a test can compare after RunFrame.
// Outside a frame the facades act on the current runtime, chosen with Runtime::Scope or else the
// newest one alive. UnwritableDataFolder keeps settings off the disk, where they could pass
// between runtimes. The last tests cover the slots, one per type, in which a runtime holds its
// services.
constexpr float kDt = 1.0f / 60.0f;

// A data folder that cannot be made (a file stands where its parent should be), so a value set is kept
// for the run only; removed, with the folder setting put back, at the end.
struct UnwritableDataFolder {
    std::filesystem::path root;
    // Member initializers run before the constructor's body, so this holds the folder in use
    // before the body replaces it.
    std::string before = engine::Settings::DataDirectory();
    engine::Log::Capture log;
    UnwritableDataFolder() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("quill-two-runtimes-" + std::to_string(rd()));
        std::filesystem::create_directories(root);
        // An ordinary file stands where the data path needs a folder, so creating anything below
        // it fails whatever rights the user has.
        std::ofstream(root / "file") << "not a folder";
        engine::Settings::SetDataDirectory((root / "file" / "data").string());
    }
    ~UnwritableDataFolder() {
        engine::Settings::SetDataDirectory(before);
        // The overload with an error code does not throw on a failed removal, which inside a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// What game code in an Update of this runtime sees through the static facades.
struct Probe : engine::Behaviour {
    const Camera* mainCamera = nullptr;
    bool pressed = false;
    // This and frame start at -1, which no count gives, so a probe whose Update never ran cannot
    // pass a check for 0 tweens.
    int tweens = -1;
    long frame = -1;
    int screenWidth = 0;
    size_t colliders = 0;
    const engine::EventSystem* events = nullptr;

protected:
    // The reads belong inside Update because that is where game code uses the facades. RunFrame
    // has to make its own runtime current: in the side-by-side test b is the newer one, yet a's
    // probe must see a's state.
    void Update() override {
        mainCamera = Camera::main();
        pressed = Input::GetMouseButton(0);
        tweens = engine::TweenManager::Current().ActiveCount();
        frame = engine::Time::frameCount;
        screenWidth = engine::Screen::width;
        colliders = engine::Collider::All().size();
        events = engine::EventSystem::current();
    }
};

// A runtime with the platform's modules, a main camera, an event system and a probe.
struct World {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    Camera* camera = nullptr;
    engine::EventSystem* events = nullptr;
    Probe* probe = nullptr;

    World() {
        // Makes this runtime the current one for the setup, whatever other runtimes exist.
        Runtime::Scope scope(*rt);
        engine::InstallPlatform(*rt);
        engine::GameObject* cam = rt->CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        events = rt->CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        probe = rt->CreateGameObject("Probe")->AddComponent<Probe>();
    }
};

TEST(TwoRuntimes, SideBySideEachSeesOnlyItsOwnCamerasInputTweensClockAndScreen) {
    World a;
    World b;
    {
        Runtime::Scope scope(*a.rt);
        engine::Screen::width = 640;
        // Pushed to a alone and before any frame; a's probe must see the button held after three
        // frames and b's must not.
        Input::Push(engine::PointerEvent{engine::PointerEvent::Kind::Down, 10.0f, 10.0f, 0, false});
        a.rt->CreateGameObject("Ball")->AddComponent<engine::SphereCollider>();
    }
    {
        Runtime::Scope scope(*b.rt);
        // Ten seconds is far longer than the frames run here, so the tween is still active when
        // b's probe counts it.
        engine::DOFloat(0.0f, 1.0f, 10.0f, [](float) {});
    }
    // Interleaved frames: a three, b one.
    a.rt->RunFrame(kDt);
    b.rt->RunFrame(kDt);
    a.rt->RunFrame(kDt);
    a.rt->RunFrame(kDt);

    EXPECT_EQ(a.probe->mainCamera, a.camera);
    EXPECT_EQ(b.probe->mainCamera, b.camera);
    EXPECT_EQ(a.probe->events, a.events);
    EXPECT_EQ(b.probe->events, b.events);
    EXPECT_TRUE(a.probe->pressed);
    EXPECT_FALSE(b.probe->pressed);
    EXPECT_EQ(a.probe->tweens, 0);
    EXPECT_EQ(b.probe->tweens, 1);
    EXPECT_EQ(a.probe->frame, 3);
    EXPECT_EQ(b.probe->frame, 1);
    EXPECT_EQ(a.probe->screenWidth, 640);
    // 1080 is the width a runtime starts with; the 640 set in a must not show here.
    EXPECT_EQ(b.probe->screenWidth, 1080);
    EXPECT_EQ(a.probe->colliders, 1u);
    EXPECT_EQ(b.probe->colliders, 0u);

    // Outside a frame the facades act on whichever runtime is made current.
    {
        // Without a scope the newer runtime, b, would answer these calls.
        Runtime::Scope scope(*a.rt);
        EXPECT_EQ(Camera::main(), a.camera);
        EXPECT_EQ(Camera::allCameras().size(), 1u);
        EXPECT_TRUE(Input::GetMouseButton(0));
    }
    Runtime::Scope scope(*b.rt);
    EXPECT_EQ(Camera::main(), b.camera);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(TwoRuntimes, SideBySideEachHasItsOwnLayerNamesAndSettings) {
    // Declared before the runtimes and so destroyed after them: the folder setting is put back
    // once both are gone.
    UnwritableDataFolder data;
    Runtime a;
    Runtime b;
    {
        Runtime::Scope scope(a);
        engine::Layers::Declare({{"Head", 8}}, "build.json");
        engine::Settings::SetInt("CurrentLevelDataIndex", 2);
    }
    // Proves that the write really failed. Had it reached the disk, b could find the key there and
    // its check below would say nothing about separate memory.
    ASSERT_TRUE(data.log.Contains("kept for this run only"));
    {
        Runtime::Scope scope(b);
        EXPECT_EQ(engine::Layers::NameToLayer("Head"), -1);
        // An unknown name adds no bit: Head does not exist in b, so just UI, layer 5, remains and
        // the mask is 32.
        EXPECT_EQ(engine::Layers::GetMask({"Head", "UI"}), 1 << 5);
        EXPECT_FALSE(engine::Settings::HasKey("CurrentLevelDataIndex"));
        // The same layer number and the same settings key as in a, with other values, so anything
        // shared would overwrite a's and show in the checks at the end.
        engine::Layers::Declare({{"Props", 8}}, "other.json");
        engine::Settings::SetInt("CurrentLevelDataIndex", 5);
    }
    Runtime::Scope scope(a);
    EXPECT_EQ(engine::Layers::NameToLayer("Head"), 8);
    EXPECT_EQ(engine::Layers::LayerToName(8), "Head");
    // The fallback of 1 differs from both stored values, so a result of 2 can come only from a's
    // own setting.
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 2);
}

TEST(TwoRuntimes, OneAfterTheOtherTheSecondStartsWithNothingOfTheFirst) {
    UnwritableDataFolder data;
    {
        World first;
        Runtime::Scope scope(*first.rt);
        engine::Screen::width = 640;
        engine::Time::fixedDeltaTime = 0.5f;
        Input::Push(engine::PointerEvent{engine::PointerEvent::Kind::Down, 10.0f, 10.0f, 0, false});
        engine::DOFloat(0.0f, 1.0f, 10.0f, [](float) {});
        engine::Layers::Declare({{"Head", 8}}, "build.json");
        engine::Settings::SetInt("CurrentLevelDataIndex", 2);
        // Both calls leave traces that the second runtime is tested for: a mobile platform, and a
        // quit request with exit code 3. The frames below still run, as RunFrame is called
        // directly.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::Application::Quit(3);
        first.rt->CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
        first.rt->RunFrame(kDt);
        first.rt->RunFrame(kDt);
        // Confirms that the first runtime did hold a press and a tween; otherwise their absence in
        // the second would prove nothing.
        ASSERT_TRUE(first.probe->pressed);
        ASSERT_EQ(first.probe->tweens, 1);
    }
    // With no runtime alive, reads answer with null, an empty list, -1 or the caller's fallback,
    // while the calls that would change state throw UsageError.
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(engine::Canvas::Enabled().empty());
    EXPECT_EQ(engine::Layers::NameToLayer("Head"), -1);
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 1);
    EXPECT_THROW(engine::Layers::SetName(8, "Head"), engine::UsageError);
    EXPECT_THROW(engine::Settings::SetInt("CurrentLevelDataIndex", 3), engine::UsageError);
    EXPECT_THROW(engine::Application::Quit(0), engine::UsageError);

    // The sole runtime from here on, therefore current, so the facade calls below need no scope.
    World second;
    // Left over from the first runtime's press, the button would still be held.
    EXPECT_FALSE(Input::GetMouseButton(0));
    second.rt->RunFrame(kDt);
    EXPECT_EQ(second.probe->mainCamera, second.camera);
    EXPECT_FALSE(second.probe->pressed);
    EXPECT_EQ(second.probe->tweens, 0);
    EXPECT_EQ(second.probe->frame, 1);
    EXPECT_EQ(second.probe->screenWidth, 1080);
    // The starting step, not the 0.5 set in the first runtime.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
    EXPECT_TRUE(engine::Canvas::Enabled().empty());
    EXPECT_EQ(engine::Layers::NameToLayer("Head"), -1) << "only the engine's names";
    EXPECT_EQ(engine::Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 1)
        << "the first runtime's unwritten value";
    EXPECT_FALSE(engine::Application::isMobilePlatform());
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 0);
}

// Whichever of two runtimes goes first, the current runtime is one that is still alive.
TEST(TwoRuntimes, TheCurrentRuntimeFallsBackToOneThatIsAlive) {
    for (bool olderGoesFirst : {true, false}) {
        SCOPED_TRACE(olderGoesFirst ? "older first" : "newer first");
        auto older = std::make_unique<Runtime>();
        auto newer = std::make_unique<Runtime>();
        // Creating a runtime makes it current without any scope.
        EXPECT_EQ(Runtime::Current(), newer.get());
        if (olderGoesFirst) {
            // Destroying a runtime that is not current must leave the current one in place.
            older.reset();
            EXPECT_EQ(Runtime::Current(), newer.get());
            newer.reset();
        } else {
            // Here the current one goes, and the older one, still alive, has to take over instead
            // of leaving a dangling pointer.
            newer.reset();
            EXPECT_EQ(Runtime::Current(), older.get());
            older.reset();
        }
        EXPECT_EQ(Runtime::Current(), nullptr);
    }
}

TEST(RuntimeServices, OneSlotPerTypeFoundByTypeAndReleasedWithTheRuntime) {
    // The destructor counts through a pointer to a local of the test, so releases can still be
    // read after the runtime is gone. Counter has no constructor; make_unique fills it by C++20's
    // parenthesized aggregate initialization.
    struct Counter {
        int* released;
        ~Counter() { ++*released; }
    };
    int released = 0;
    {
        Runtime rt;
        // For an empty slot Find returns null, whereas Get throws.
        EXPECT_EQ(rt.Find<Counter>(), nullptr);
        EXPECT_THROW(rt.Get<Counter>(), engine::UsageError);
        Counter& c = rt.Install(std::make_unique<Counter>(&released));
        EXPECT_EQ(rt.Find<Counter>(), &c);
        EXPECT_EQ(&rt.Get<Counter>(), &c);
        // Ownership passes into the call, so the refused object is destroyed there, raising the
        // count to 1, and the installed one stays in its slot.
        EXPECT_THROW(rt.Install(std::make_unique<Counter>(&released)), engine::UsageError);
        EXPECT_EQ(released, 1); // the refused one
    }
    // The runtime's end releases the installed counter once: one refused plus one installed makes
    // 2.
    EXPECT_EQ(released, 2);
}

TEST(RuntimeServices, EnsureMakesStateOnceAndFindInCurrentReadsOnlyTheCurrentRuntimes) {
    struct Tally {
        int n = 0;
    };
    auto a = std::make_unique<Runtime>();
    Tally& first = a->Ensure<Tally>();
    // Marks the object, so the next Ensure shows whether it returned this one, with n at 1, or
    // made a fresh one at 0.
    ++first.n;
    EXPECT_EQ(&a->Ensure<Tally>(), &first);
    EXPECT_EQ(a->Ensure<Tally>().n, 1);
    EXPECT_EQ(Runtime::FindInCurrent<Tally>(), &first);
    {
        Runtime b; // current while it lives, and it has no Tally
        EXPECT_EQ(Runtime::FindInCurrent<Tally>(), nullptr);
        // b gets a Tally of its own starting at 0, not a's with its 1.
        EXPECT_EQ(b.Ensure<Tally>().n, 0);
    }
    a.reset();
    EXPECT_EQ(Runtime::FindInCurrent<Tally>(), nullptr); // no runtime at all
}

// Errors about a slot name its type as the source spells it, not as the compiler mangles it.
TEST(RuntimeServices, ErrorsNameTheServiceReadably) {
    Runtime rt;
    // Returns the error's text, or "no error" when nothing is thrown. That phrase contains none of
    // the expected wording, so a call that wrongly succeeds fails the check. Both returns build a
    // std::string because the lambda's return type must be the same on each path.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const engine::UsageError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([&] { rt.Get<engine::TweenManager>(); }).find("no engine::TweenManager is installed"),
              std::string::npos);
    // A bare Runtime already holds its Clock, without InstallPlatform, so a second one is refused;
    // the TweenManager above is not there until it is installed.
    EXPECT_NE(message([&] {
                  rt.Install(std::make_unique<engine::Clock>());
              }).find("engine::Clock is installed already"),
              std::string::npos);
}

} // namespace
