#pragma once
// Runtime: owns the scenes, the live components, routines, delayed invocations, queued destruction,
// the frame function, the modules' services and the index of enabled components by type. One runtime is
// current at a time (the game's, or a test fixture's); the static facades (Object::Destroy, Input, Time,
// Screen, Camera::main...) act on it. The only process-wide pointer of a run is the current runtime.
//
// [SECTION] frame  RunFrame() is the one place that states the frame order; docs/runtime.md repeats it.
// [SECTION] services one typed slot per module service, and the component index
// [SECTION] objects  creation, activation, destruction
// [SECTION] scenes   build list, asynchronous loads and unloads
// [SECTION] routines scheduler and delayed invocations
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ComponentIndex.h"
#include "platform/core/ContentError.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeName.h"

namespace engine {

class GameObject;
class Component;
class Scene;
class Transform;
class AsyncOperation;
class Prefab;
class SceneLoader;
struct Clock;

enum class LoadSceneMode { Single, Additive };

// Points of the frame at which modules plug in their own steps (tweens, animators, physics, rendering).
enum class FramePhase { Input, Physics, Tweens, Animation, Render, Count };

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    static Runtime& Get(); // throws UsageError when there is no runtime

    // Makes a runtime current for a scope, and the one before it again at the end; for code that drives
    // two runtimes side by side. RunFrame and the destructor do this for themselves.
    class Scope {
    public:
        explicit Scope(Runtime& rt);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Runtime* previous_;
    };

    // [SECTION] frame
    // Runs one frame of `dt` seconds. Hosts call it: the headless host with a fixed step, the window host
    // with the measured frame time.
    void RunFrame(float dt);
    // Steps added by modules, run at their phase in the order they were added. Returns a token for removal.
    int AddFrameStep(FramePhase phase, std::function<void(float dt)> step);
    void RemoveFrameStep(int token);
    double timeAsDouble() const { return time_; }
    long frameCount() const { return frame_; }
    bool inFrame() const { return inFrame_; }
    // Holds the world where it is (a pause menu). A paused frame counts itself and runs only its input
    // steps (the input state and the interface's pointer events, so a menu can be used), the destruction
    // queued by them and its render steps (the picture, the sound), with the frame's real dt; game time,
    // scene loads, starts, fixed steps, Update, invocations, routines, tweens, animators and LateUpdate
    // wait, and go on exactly where they stopped once the runtime is resumed. Time::deltaTime reads 0
    // in a paused frame, Time::unscaledDeltaTime the real dt. Set during a frame, it takes effect from the
    // next one, so every frame runs wholly paused or wholly not.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Whether the frame running now (or the last one) ran paused.
    bool framePaused() const { return framePaused_; }

    // [SECTION] services
    // One slot per type for a module's service (input state, clock, screen, tween manager, contacts, render
    // pipeline...). Install hands the runtime the service and throws UsageError if the slot is taken; Find
    // gives null when nothing is installed, Get throws UsageError. Services are released after every object
    // has been destroyed, in reverse order of installing, so OnDestroy may still use them.
    template <class T> T& Install(std::unique_ptr<T> service);
    template <class T> T* Find() const;
    template <class T> T& Get() const;
    // A module's own state that needs no setting up: made with its default constructor on first use.
    template <class T> T& Ensure();
    // The current runtime's T, or null when there is no runtime or it has none (readers that have a
    // default answer then).
    template <class T> static T* FindInCurrent();

    // The index of components by type: a component lists itself through its Listing (usually in OnEnable)
    // and leaves in OnDisable or its destructor. Listed<T>() is in the order of listing.
    template <class T> const std::vector<T*>& Listed() { return index_.Listed<T>(); }
    ComponentIndex& index() { return index_; }

    // [SECTION] objects
    // A new empty object in the active scene (or `scene`); it is active and has a Transform.
    GameObject* CreateGameObject(const std::string& name, Scene* scene = nullptr);
    void RegisterComponent(Component* c);
    // Lifecycle after a component was attached to an object (Awake, OnEnable, Start queued).
    void OnComponentAttached(Component* c);
    void Activate(Component* c);   // object became active in the hierarchy
    void Deactivate(Component* c); // object became inactive in the hierarchy
    void SetBehaviourEnabled(Component* c, bool enabled);
    void QueueDestroy(class Object* obj, float delay);
    // Destroys at once, with OnDisable/OnDestroy; for scene unloads and runtime shutdown.
    void DestroyImmediate(GameObject* go);
    void DestroyComponentImmediate(Component* c);

    // Lookups over every loaded scene (the persistent one included), in scene then creation order.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // [SECTION] scenes
    struct BuildEntry {
        std::string name; // scene name ("Loading")
        std::string path; // resource path of the scene file ("Scenes/Loading")
    };
    void SetBuildList(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    // Reads content/build.json through the scene loader: {"scenes": ["Scenes/Loading", ...], "layers":
    // {"Head": 8}}; the scene name is the last path part; "layers" declares the game's layer names (see
    // Layers::Declare). Loading scenes and instantiating templates go through the loader too; without one
    // installed (SceneLoader.h) each throws UsageError.
    void LoadBuildList(const std::string& resourcePath = "build");
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Loads a scene now (before the first frame: the launch scene); same as an async load that is done.
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* s) { active_ = s; }
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int index) const;
    int sceneCount() const; // loaded scenes, the persistent one excluded
    Scene* GetSceneAt(int index) const;
    Scene* persistentScene() const { return persistent_.get(); }
    void DontDestroyOnLoad(GameObject* go);
    // A scene made in code (tests, tools); becomes active if none is.
    Scene* CreateScene(const std::string& name);

    // Raised after a scene has been loaded and its objects have had Awake and OnEnable.
    Event<Scene*> sceneLoaded;

    // Templates: instantiate a loaded template, at a pose, optionally under a parent.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // [SECTION] routines
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(const Component* owner);
    size_t runningRoutineCount() const;
    void Invoke(Component* target, const std::string& method, float delay);
    void CancelInvokes(const Component* target, const std::string* method = nullptr);
    bool IsInvoking(const Component* target, const std::string& method) const;

private:
    struct PendingOp;
    struct InvokeEntry;
    struct Step {
        int token;
        FramePhase phase;
        std::function<void(float)> fn;
    };
    void RunSteps(FramePhase phase, float dt);
    void FlushStarts();
    void ProcessSceneOps();
    void ExecuteLoad(PendingOp& op);
    void ExecuteUnload(PendingOp& op);
    void ResumeRoutines();
    void ResumeRoutine(const std::shared_ptr<RoutineControl>& c);
    void FinishRoutine(const std::shared_ptr<RoutineControl>& c);
    void RunInvokes();
    void FlushDestroys();
    void DestroyTree(GameObject* go);
    void Unlist(Component* c); // leaves a hole that CompactComponents closes
    void CompactComponents();
    void UnloadScene(Scene* s);
    Scene* FindScene(const std::string& name) const;
    int BuildIndexOf(const std::string& name) const;
    // The installed scene loader; `what` names the refused call in the UsageError when there is none.
    SceneLoader& Loader(const std::string& what) const;
    GameObject* InstantiateAt(const Prefab& prefab, Transform* parent, const glm::vec3* position,
                              const glm::quat* rotation);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<BuildEntry> buildList_;
    std::string buildListFile_; // what errors about the build list name; empty for a list set in code
    std::vector<std::unique_ptr<PendingOp>> sceneOps_;

    std::vector<Component*> components_; // live components in creation order; null holes until compaction
    bool componentsHaveHoles_ = false;
    struct StartEntry {
        Component* c;
        std::shared_ptr<LifeToken> token; // the component may be destroyed before its turn
    };
    std::vector<StartEntry> startQueue_;
    struct DestroyEntry {
        Object* obj;
        std::shared_ptr<LifeToken> token;
        double due;
    };
    std::vector<DestroyEntry> destroyQueue_;
    std::vector<std::shared_ptr<RoutineControl>> routines_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    std::vector<Step> steps_;
    int nextStepToken_ = 1;

    std::vector<StartEntry> startBatch_;
    double fixedAccumulator_ = 0.0;
    static constexpr int kMaxFixedSteps = 8;
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T> struct HolderOf final : Holder {
        explicit HolderOf(std::unique_ptr<T> v) : value(std::move(v)) {}
        std::unique_ptr<T> value;
    };
    struct ServiceSlot {
        std::type_index type;
        void* raw;
        std::unique_ptr<Holder> owned;
    };
    ServiceSlot* FindSlot(std::type_index type) const;
    std::vector<ServiceSlot> services_;
    ComponentIndex index_;

    Clock* clock_ = nullptr; // this runtime's slot, written every frame
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long frame_ = 0;
    bool inFrame_ = false;
    bool paused_ = false;
    bool framePaused_ = false;
    // Live runtimes, newest last, so the current one falls back to a live runtime whichever goes first.
    Runtime* older_ = nullptr;
    Runtime* newer_ = nullptr;
};

// The state of an asynchronous scene load or unload; polled once per frame, done on a later frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    const std::string& sceneName() const { return scene_; }

private:
    friend class Runtime;
    bool done_ = false;
    std::string scene_;
};

} // namespace engine

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {
template <class T> std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    auto visitScene = [&](const Scene* s) {
        for (GameObject* go : s->GetAllGameObjects()) {
            if (!go->IsAlive()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (T* t : go->GetComponents<T>()) {
                if (!includeInactive && t->IsBehaviour() && !t->isActiveAndEnabled()) continue;
                out.push_back(t);
            }
        }
    };
    for (auto& s : scenes_)
        visitScene(s.get());
    visitScene(persistent_.get());
    return out;
}
template <class T> T& Runtime::Install(std::unique_ptr<T> service) {
    if (!service) throw UsageError("Runtime::Install: no service given");
    if (FindSlot(std::type_index(typeid(T))))
        throw UsageError("Runtime::Install: a " + ReadableTypeName<T>() + " is installed already");
    T* raw = service.get();
    services_.push_back(
        ServiceSlot{std::type_index(typeid(T)), raw, std::make_unique<HolderOf<T>>(std::move(service))});
    return *raw;
}
template <class T> T* Runtime::Find() const {
    ServiceSlot* s = FindSlot(std::type_index(typeid(T)));
    return s ? static_cast<T*>(s->raw) : nullptr;
}
template <class T> T& Runtime::Ensure() {
    if (T* t = Find<T>()) return *t;
    return Install(std::make_unique<T>());
}
template <class T> T* Runtime::FindInCurrent() {
    Runtime* rt = Current();
    return rt ? rt->Find<T>() : nullptr;
}
template <class T> T& Runtime::Get() const {
    if (T* t = Find<T>()) return *t;
    throw UsageError("Runtime: no " + ReadableTypeName<T>() + " is installed in this runtime");
}
template <class T> T* Runtime::FindObjectOfType(bool includeInactive) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
} // namespace engine
