// Running out of memory while objects are made: each allocation in turn is made to fail, and whatever
// failed, the scene holds only whole objects (none when a load failed), and the runtime goes down cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/TextFile.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"
#include "support/RuntimeFixture.h"

namespace {
// Allocations left before one fails; negative: none fails. Only this program's tests set it.
long g_allocationsBeforeFailure = -1;
} // namespace

// GCC takes free() inside a replaced operator delete for a mismatch; here it is the pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (g_allocationsBeforeFailure == 0) {
        g_allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (g_allocationsBeforeFailure > 0) --g_allocationsBeforeFailure;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Every object of the scene has its Transform, and every child its parent in the same scene.
void ExpectWhole(engine::Scene& scene) {
    for (engine::GameObject* go : scene.GetAllGameObjects()) {
        ASSERT_NE(go->transform(), nullptr) << go->name();
        if (engine::Transform* p = go->transform()->parent()) {
            EXPECT_EQ(p->gameObject()->scene(), &scene);
        }
    }
}

TEST(OutOfMemory, AnObjectIsWholeOrNotThere) {
    long n = 0;
    for (;; ++n) {
        engine::Runtime rt;
        engine::Scene* s = rt.CreateScene("S");
        bool failed = false;
        g_allocationsBeforeFailure = n;
        try {
            rt.CreateGameObject("Lamp", s);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        g_allocationsBeforeFailure = -1;
        if (!failed) break;
        ExpectWhole(*s);
        EXPECT_TRUE(s->GetAllGameObjects().empty()) << "allocation " << n << " failed and the object stayed";
        if (HasFailure()) break;
    } // the runtime goes at the end of each round, releasing whatever the failed call left
    EXPECT_GT(n, 1) << "the object and its Transform are two allocations at least";
}

TEST(OutOfMemory, AFailedLoadLeavesNothingBehind) {
    engine::Log::SetEcho(false);
    engine::RegisterPlatformTypes();
    const auto dir = std::filesystem::path(::testing::TempDir()) / "oom-content";
    testing_support::WriteFile(dir, "Prefabs/Lamp.prefab.json",
                               R"({"objects": [{"id": "lamp", "name": "Lamp",
                                    "components": [{"type": "SphereCollider", "radius": 0.5}],
                                    "children": [{"name": "Bulb"}, {"name": "Shade"}]}]})");
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"id": "room", "name": "Room", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "BoxCollider", "id": "floor"}],
         "children": [{"id": "l1", "template": "Prefabs/Lamp"}, {"template": "Prefabs/Lamp", "name": "Lamp2"}]},
        {"name": "Door", "components": [{"type": "BoxCollider"}]}]})");
    // The template is read before the failures begin: what fails is the making of objects.
    long n = 0;
    for (;; ++n) {
        engine::Runtime rt;
        engine::Resources::SetContentRoot(dir.string());
        engine::InstallContentReader(rt);
        engine::Resources::Load<engine::Prefab>("Prefabs/Lamp");
        engine::Scene* s = rt.CreateScene("S");
        bool failed = false;
        g_allocationsBeforeFailure = n;
        try {
            engine::SceneFile::LoadSceneJson(rt, *s, scene, "Room.scene.json");
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        g_allocationsBeforeFailure = -1;
        if (!failed) {
            EXPECT_EQ(s->GetAllGameObjects().size(), 8u);
            break;
        }
        ExpectWhole(*s);
        EXPECT_TRUE(s->GetAllGameObjects().empty()) << "allocation " << n << " failed and objects stayed";
        if (HasFailure()) break;
    }
    EXPECT_GT(n, 100) << "every allocation of the load has failed once";
}

TEST(OutOfMemory, AFileIsReadWholeOrNotAtAll) {
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += "f" + std::to_string(i) + " move 10 20\n";
    const std::string file = testing_support::WriteFile(::testing::TempDir(), "oom-script.txt", text);
    for (long n = 0;; ++n) {
        std::string read;
        bool failed = false;
        g_allocationsBeforeFailure = n;
        try {
            read = engine::ReadTextFile(file);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        g_allocationsBeforeFailure = -1;
        if (!failed) {
            EXPECT_EQ(read, text) << "allocation " << n << " failed and the read went on";
            break;
        }
    }
}

} // namespace
