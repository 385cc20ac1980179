// The faceless controller's cost per recognition in the real gesture test scene with a head and a
// controller using the spawn method: a whole face (five accepted parts: ray, part made from its template,
// attached to the head, the instruction moved on, "Done!" and the completion event), and a drawing whose
// ray misses the head. Allocations per iteration are counted by replacing the global operator new.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <memory>

#include "app/Boot.h"
#include "faceless/FacelessCharacterController.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"

namespace {

// Raises recognition events straight on the input handler, so the controller's reaction is
// measured without drawing or classifying anything. Face loads the gesture scene plus a small head
// scene into one runtime, gives the controller its part templates and opens a drawing phase. One
// benchmark completes a face of five parts and calls Reset before the next; the other sends a
// position off the head, which leaves the face unchanged and needs no reset. Both check the
// controller's state, so a run that did the wrong work fails instead of giving a number.
constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<const engine::Prefab> Part(const std::string& name) {
    return engine::SceneFile::MakeTemplate(
        name,
        nlohmann::json{{"name", name},
                       {"components", {{{"type", "ShapeRenderer"}, {"shape", 2}, {"size", {0.4, 0.2}}}}}});
}

struct Face {
    std::unique_ptr<engine::Runtime> rt;
    GestureInputHandler* handler = nullptr;
    FacelessCharacterController* face = nullptr;
    engine::GameObject* head = nullptr;

    Face() {
        engine::Log::SetEcho(false);
        Boot::RegisterTypes();
        rt = std::make_unique<engine::Runtime>();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(*rt, config);
        Load("GestureTest", *engine::ReadJsonIfExists("Scenes/GestureTest.scene.json"));
        Load("Head", nlohmann::json::parse(R"({"objects": [
            {"name": "Head", "layer": 8, "components": [{"type": "SphereCollider", "radius": 3}]}]})"));
        head = rt->Find("Head");
        MakeFace();
        rt->RunFrame(kDt);
        GestureManager::Instance()->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"),
                                                 true);
        handler = GestureManager::Instance()->InputHandler();
        for (int i = 0; i < 60 && !handler->canInput; ++i)
            rt->RunFrame(kDt);
    }
    ~Face() {
        rt.reset(); // its assets go with it
    }
    void Load(const std::string& name, const nlohmann::json& j) {
        engine::Scene* scene = rt->CreateScene(name);
        for (engine::GameObject* go : engine::SceneFile::LoadSceneJson(*rt, *scene, j, name + ".scene.json"))
            if (go->IsAlive() && go->activeInHierarchy())
                for (size_t i = 0; i < go->components().size(); ++i)
                    rt->Activate(go->components()[i].get());
    }
    // The face controller: spawn method, aiming at the head's layer (8).
    void MakeFace() {
        face = rt->CreateGameObject("Face")->AddComponent<FacelessCharacterController>();
        face->useSpawnMethod = true;
        face->targetLayer = engine::LayerMask(256);
        face->eyesTemplate = Part("Eye");
        face->eyebrowsTemplate = Part("Eyebrow");
        face->mouthTemplate = Part("Mouth");
        face->OnFaceCompletedEvent.Add([] {});
    }
    // A fresh blank face: parts gone, a new controller (a controller serves one face), eyes asked for.
    void Reset() {
        for (engine::Transform* part : head->transform()->children())
            engine::Object::Destroy(part->gameObject());
        engine::Object::Destroy(face->gameObject());
        rt->RunFrame(kDt);
        MakeFace();
        GestureManager::Instance()->ToggleFaceOption(0);
    }
};

void BM_WholeFaceSpawned(benchmark::State& state) {
    Face f;
    const char* parts[] = {"Eyes", "Eyes", "Eyebrows", "Eyebrows", "Mouth"};
    const glm::vec3 at[] = {
        {-0.8f, 0.5f, 0}, {0.8f, 0.5f, 0}, {-0.8f, 1.3f, 0}, {0.8f, 1.3f, 0}, {0, -0.8f, 0}};
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        for (int i = 0; i < 5; ++i)
            f.handler->OnRecognizedEvent.Raise(GestureResult{parts[i], 1.0f, 0, at[i]});
        allocs += g_allocations.load() - before;
        state.PauseTiming();
        if (f.head->transform()->childCount() != 5 || !f.face->HasMouth())
            state.SkipWithError("face not completed");
        f.Reset();
        state.ResumeTiming();
    }
    state.counters["allocs/face"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeFaceSpawned);

void BM_RayMissesTheHead(benchmark::State& state) {
    Face f;
    const long long before = g_allocations.load();
    for (auto _ : state)
        f.handler->OnRecognizedEvent.Raise(GestureResult{"Eyes", 1.0f, 0, {5.0f, 5.0f, 0.0f}});
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
    if (f.face->CurrentEyesAmount() != 0) state.SkipWithError("the ray hit");
}
BENCHMARK(BM_RayMissesTheHead);

} // namespace
