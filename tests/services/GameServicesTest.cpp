// The game's services are the runtime's: every manager, the scene utility and the effect-audio sink are
// found in the runtime they were made in. Two runtimes side by side each see their own, a newcomer beside a
// live manager destroys its own object, and a manager that has gone counts as none.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "behaviours/EffectAudio.h"
#include "dialogue/DialogueManager.h"
#include "environment/EnvironmentManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "gestures/GestureManager.h"
#include "loading/LoadingScreen.h"
#include "loading/TransitionScreen.h"
#include "motion/Utility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/host/Engine.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::GameObject;
using engine::Runtime;

// Each service: how to make one on a new object (created, then disabled: only its creation step matters
// here), and what the game's accessor answers now.
struct Service {
    const char* name;
    std::function<engine::Component*(GameObject*)> make;
    std::function<engine::Component*()> current;
};

template <class T> Service Of(const char* name, T* (*accessor)()) {
    return {name,
            [](GameObject* go) -> engine::Component* {
                T* made = go->AddComponent<T>();
                made->SetEnabled(false);
                return made;
            },
            [accessor]() -> engine::Component* { return accessor(); }};
}

const std::vector<Service>& Services() {
    static const std::vector<Service> all = {
        Of<GameManager>("GameManager", &GameManager::Instance),
        Of<LevelManager>("LevelManager", &LevelManager::Instance),
        Of<LoadingScreen>("LoadingScreen", &LoadingScreen::Instance),
        Of<TransitionScreen>("TransitionScreen", &TransitionScreen::Instance),
        Of<GestureManager>("GestureManager", &GestureManager::Instance),
        Of<DialogueManager>("DialogueManager", &DialogueManager::Instance),
        Of<EnvironmentManager>("EnvironmentManager", &EnvironmentManager::Instance),
        Of<Utility>("Utility", &Utility::instance),
    };
    return all;
}

// A runtime with the platform, the game's content root and one of every service.
struct World {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    std::vector<engine::Component*> made;
    std::vector<EffectAudioRequest> heard;
    explicit World(const std::string& label) {
        engine::InstallPlatform(*rt);
        engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
        for (const Service& s : Services())
            made.push_back(s.make(rt->CreateGameObject(label + " " + s.name)));
        EffectAudio::SetSink(*rt, [this](const EffectAudioRequest& r) { heard.push_back(r); });
    }
};

class GameServices : public testing_support::RuntimeFixture {
protected:
    GameServices() {
        engine::RegisterPlatformTypes();
        RegisterGameTypes();
        EndRuntime(); // the worlds below are the only runtimes
    }
};

TEST_F(GameServices, TwoRuntimesSideBySideEachSeeTheirOwn) {
    World a("A"), b("B");
    for (World* w : {&a, &b}) {
        Runtime::Scope scope(*w->rt);
        for (size_t i = 0; i < Services().size(); ++i)
            EXPECT_EQ(Services()[i].current(), w->made[i]) << Services()[i].name;
        EffectAudio::Request({EffectAudioRequest::Action::Play, AudioEffectTypes::Sparkle, false, "probe"});
    }
    EXPECT_EQ(a.heard.size(), 1u) << "each runtime's effects reach its own sink only";
    EXPECT_EQ(b.heard.size(), 1u);

    // A runtime's services go with it; the other keeps its own.
    b.rt.reset();
    Runtime::Scope scope(*a.rt);
    for (size_t i = 0; i < Services().size(); ++i)
        EXPECT_EQ(Services()[i].current(), a.made[i]) << Services()[i].name;
    a.rt.reset();
    for (const Service& s : Services())
        EXPECT_EQ(s.current(), nullptr) << s.name << " without a runtime";
}

// The singleton rule, for every manager: a second one made while the first lives destroys its own object
// and leaves the first in place; once the first has gone, a newcomer takes its place. The scene utility is
// the exception: its newest instance is the one reached.
TEST_F(GameServices, ANewcomerBesideALiveManagerDestroysItsOwnObject) {
    World w("W");
    Runtime::Scope scope(*w.rt);
    for (size_t i = 0; i < Services().size(); ++i) {
        const Service& s = Services()[i];
        const bool newestWins = std::string(s.name) == "Utility";
        engine::Ref<GameObject> second = w.rt->CreateGameObject(std::string("second ") + s.name);
        engine::Component* newcomer = s.make(second.Get());
        w.rt->RunFrame(1.0f / 60.0f);
        if (newestWins) {
            EXPECT_TRUE(second) << s.name;
            EXPECT_EQ(s.current(), newcomer) << s.name;
            continue;
        }
        EXPECT_FALSE(second) << s.name << ": the newcomer's object is destroyed";
        EXPECT_EQ(s.current(), w.made[i]) << s.name;

        engine::Object::Destroy(w.made[i]->gameObject());
        w.rt->RunFrame(1.0f / 60.0f);
        EXPECT_EQ(s.current(), nullptr) << s.name << ": a destroyed manager counts as none";
        GameObject* third = w.rt->CreateGameObject(std::string("third ") + s.name);
        EXPECT_EQ(s.current(), s.make(third)) << s.name << ": a newcomer takes the empty place";
    }
}

} // namespace
