/*
 * Runs a game world: it owns the scenes and their objects, advances them one frame at a time and
 * tears them down again. RunFrame is the centre: it moves the clock, then passes control through
 * input, scene operations, Start, fixed steps, Update, invocations, routines, later steps,
 * destruction and rendering. Work asked for through the queueing calls waits in lists (starts,
 * destroys, scene operations, invocations, routines) that a fixed point of the frame drains.
 * Callbacks may change those lists while they are walked, so entries are marked or nulled first
 * and removed later, and life tokens tell whether a target still exists.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
// The one process-wide pointer of a run; everything else belongs to a runtime.
Runtime* g_current = nullptr;
// Head of a list of the living runtimes, linked through older_ and newer_, so that a destroyed
// runtime can hand the current place to one that still exists.
Runtime* g_newest = nullptr;
} // namespace

// A queued scene load or unload. It holds copies of the name and path, so changing the build list
// later does not alter an operation already under way.
struct Runtime::PendingOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    std::string path;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Compared with frame_ in ProcessSceneOps: an operation begun in frame 7 is carried out in
    // frame 8.
    long startedFrame = 0;
    std::shared_ptr<AsyncOperation> op;
};

// One delayed method call. A null target marks the entry as used up or cancelled; RunInvokes
// removes such entries after its loop.
struct Runtime::InvokeEntry {
    Component* target;
    // Asked before target is used, since the component may have been freed while the entry waited.
    std::shared_ptr<LifeToken> token;
    std::string method;
    std::function<void(Component*)> call;
    double due;
    long addedFrame;
};

// A new runtime becomes the current one at once, before any service is installed, so code run by
// the installs already finds it through Current(). The persistent scene is kept outside scenes_,
// which is why a Single load does not unload it.
Runtime::Runtime() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", "", -1)) {
    persistent_->loaded_ = true;
    persistent_->runtime_ = this;
    older_ = g_newest;
    if (older_) older_->newer_ = this;
    g_newest = this;
    g_current = this;
    clock_ = &Install(std::make_unique<Clock>());
    Install(std::make_unique<ScreenSize>());
    Install(std::make_unique<LayerNames>());
    Resources::Install(*this); // released after the modules' services, which may hold assets
}

// Teardown order matters: objects go first, while routines, steps and services still exist for
// their callbacks; then coroutine frames, whose locals may have destructors; then steps; and
// services last, from the back of the list.
Runtime::~Runtime() {
    // The objects' OnDestroy and the services' destructors reach this runtime through the facades.
    Runtime* before = g_current == this ? nullptr : g_current;
    // Makes this runtime current for the whole teardown, even if another one was; that other one
    // is remembered in before and put back at the end.
    g_current = this;
    // Shut down like a quitting game: every object gets OnDisable and OnDestroy.
    while (!scenes_.empty()) {
        // UnloadScene erases the scene from scenes_, which is what lets this loop end.
        UnloadScene(scenes_.back().get());
    }
    for (GameObject* root : persistent_->GetRootGameObjects())
        DestroyImmediate(root);
    for (auto& r : routines_)
        if (r->frame) {
            // The control outlives the frame when a handle still holds it, so the frame is cleared
            // and done is set; the handle then reports a finished routine and not a freed frame.
            r->frame.destroy();
            r->frame = {};
            r->done = true;
        }
    routines_.clear();
    steps_.clear();
    while (!services_.empty())
        services_.pop_back();
    index_.Clear();
    // Takes this runtime out of the list before choosing a successor, so g_newest cannot name the
    // runtime being destroyed. With A, B and C made in that order and C current, destroying C
    // makes B current; destroying A then leaves B current.
    if (older_) older_->newer_ = newer_;
    if (newer_) newer_->older_ = older_;
    if (g_newest == this) g_newest = older_;
    g_current = before ? before : g_newest;
}

Runtime* Runtime::Current() {
    return g_current;
}

// Gives null without a runtime, while CurrentService throws a UsageError through Get().
template <class S> S* FindCurrentService() {
    return g_current ? g_current->Find<S>() : nullptr;
}
template <class S> S& CurrentService() {
    return Runtime::Get().Get<S>();
}
// The template bodies are visible in this source file alone, so each service type used from
// elsewhere needs its pair of explicit instantiations here, or the program does not link.
template Clock* FindCurrentService<Clock>();
template Clock& CurrentService<Clock>();
template ScreenSize* FindCurrentService<ScreenSize>();
template ScreenSize& CurrentService<ScreenSize>();
template LayerNames* FindCurrentService<LayerNames>();
template LayerNames& CurrentService<LayerNames>();

ComponentIndex& IndexOf(Runtime& rt) {
    return rt.index();
}
ComponentIndex* CurrentIndex() {
    return g_current ? &g_current->index() : nullptr;
}

// Scopes nest by each remembering the one before, so they must end in the reverse order of their
// creation, as local variables do.
Runtime::Scope::Scope(Runtime& rt) : previous_(g_current) {
    g_current = &rt;
}
Runtime::Scope::~Scope() {
    g_current = previous_;
}

// A linear search by exact type: a service is found under the type recorded in its slot, not under
// a base class. The pointer refers into services_ and holds until that list changes.
Runtime::ServiceSlot* Runtime::FindSlot(std::type_index type) const {
    for (const ServiceSlot& s : services_)
        if (s.type == type) return const_cast<ServiceSlot*>(&s);
    return nullptr;
}

Runtime& Runtime::Get() {
    if (!g_current) throw UsageError("no runtime: create an engine::Runtime first");
    return *g_current;
}

// [SECTION] frame ---------------------------------------------------------------------------------

void Runtime::RunFrame(float dt) {
    // A nested frame would advance the clock and walk the same lists again in the middle of the
    // outer walk.
    if (inFrame_) throw UsageError("RunFrame called from inside a frame");
    inFrame_ = true;
    // Clears inFrame_ on each way out, including the paused return and an exception from game
    // code; otherwise the next RunFrame would be refused.
    struct Guard {
        bool& f;
        ~Guard() { f = false; }
    } guard{inFrame_};
    Scope current(*this);

    // 1. Time. A paused frame counts itself but game time stands still.
    framePaused_ = paused_;
    ++frame_;
    // Time is summed in double and narrowed to float just for the clock, so small steps are not
    // lost to rounding in a long run.
    unscaledTime_ += static_cast<double>(dt);
    if (!framePaused_) time_ += static_cast<double>(dt);
    Clock& clock = *clock_;
    clock.deltaTime = framePaused_ ? 0.0f : dt;
    clock.unscaledDeltaTime = dt;
    clock.time = static_cast<float>(time_);
    clock.unscaledTime = static_cast<float>(unscaledTime_);
    clock.frameCount = frame_;
    // 2. Input for this frame.
    RunSteps(FramePhase::Input, dt);
    // The early return leaves scene operations, queued starts and the fixed-step accumulator as
    // they are until a frame that is not paused. Delays measured in time_ stand still as well,
    // while frame_ keeps counting.
    if (framePaused_) {
        // The world waits: only what the input steps destroyed goes, and the frame is drawn and heard.
        FlushDestroys();
        CompactComponents();
        RunSteps(FramePhase::Render, dt);
        return;
    }
    // 3. Scene loads and unloads started in earlier frames.
    ProcessSceneOps();
    // 4. Start for everything created or enabled since the last flush.
    FlushStarts();
    // 5. Fixed steps, each followed by the physics step and its collision callbacks.
    fixedAccumulator_ += static_cast<double>(dt);
    const double fixedStep = static_cast<double>(clock.fixedDeltaTime);
    int steps = 0;
    // Whole fixed steps are taken out of the accumulated time and the rest is carried over: with a
    // step of 0.02 and a frame of 0.05, two steps run and about 0.01 stays for the next frame. The
    // 1e-9 keeps rounding from delaying a step that is due, and a step length of zero or less runs
    // none.
    while (fixedStep > 0 && fixedAccumulator_ + 1e-9 >= fixedStep && steps < kMaxFixedSteps) {
        fixedAccumulator_ -= fixedStep;
        ++steps;
        const float fixedDt = clock.fixedDeltaTime;
        clock.deltaTime = fixedDt;
        // The count is taken before the loop, so components added by a callback wait for the next
        // pass. Destroyed ones leave a null in their slot, which keeps the indexes steady and is
        // why c is tested.
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        RunSteps(FramePhase::Physics, fixedDt);
        // Fixed code sees the fixed step as deltaTime; the frame's own value must be back before
        // Start and the later phases read it.
        clock.deltaTime = dt;
        // Objects made during this fixed step get their Start before the next fixed step or Update
        // reaches them.
        FlushStarts();
    }
    if (steps == kMaxFixedSteps) fixedAccumulator_ = 0.0; // a long stall: drop the backlog
    // 6. Update.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    // 7. Delayed invocations, then routines.
    RunInvokes();
    ResumeRoutines();
    // 8. Tweens (their completion callbacks run here), then animators.
    RunSteps(FramePhase::Tweens, dt);
    RunSteps(FramePhase::Animation, dt);
    // 9. LateUpdate.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    // 10. Destruction queued during the frame.
    FlushDestroys();
    CompactComponents();
    // 11. Rendering.
    RunSteps(FramePhase::Render, dt);
}

// Returns a token for RemoveFrameStep. Steps of one phase run in the order they were added.
int Runtime::AddFrameStep(FramePhase phase, std::function<void(float)> step) {
    steps_.push_back(Step{nextStepToken_, phase, std::move(step)});
    return nextStepToken_++;
}

// Only empties the function, because erasing the entry could shift the steps under a running
// RunSteps. An unknown token changes nothing.
void Runtime::RemoveFrameStep(int token) {
    for (auto& s : steps_)
        if (s.token == token) s.fn = nullptr;
}

void Runtime::RunSteps(FramePhase phase, float dt) {
    // A step added while this loop runs is past the counted end and is not called by it, but if it
    // belongs to a later phase it still runs in the same frame.
    for (size_t i = 0, n = steps_.size(); i < n; ++i)
        if (steps_[i].phase == phase && steps_[i].fn) steps_[i].fn(dt);
    if (!inFrame_) return;
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [](const Step& s) { return !s.fn; }),
                 steps_.end());
}

// [SECTION] objects -------------------------------------------------------------------------------

GameObject* Runtime::CreateGameObject(const std::string& name, Scene* scene) {
    if (!scene) scene = active_;
    if (!scene) scene = CreateScene("Untitled");
    // The object is whole - with its Transform - before the scene takes it, so a failure on the way (no
    // memory) leaves nothing half made in the scene for its release to trip over.
    auto go = std::make_unique<GameObject>(name);
    {
        // The Transform has no entry points, so it is never in the per-frame lists.
        auto t = std::make_unique<Transform>();
        t->gameObject_ = go.get();
        // With both flags set, Activate does not call Awake on the Transform or queue it for
        // Start.
        t->awoken_ = t->started_ = true;
        Transform* raw = t.get();
        go->components_.push_back(std::move(t));
        go->transform_ = raw;
    }
    return scene->Adopt(std::move(go));
}

// Appends the component to the per-frame list and records its slot, so that Unlist finds it
// without a search. The registered_ flag keeps a component from being listed, and so updated,
// twice.
void Runtime::RegisterComponent(Component* c) {
    if (c->registered_) return;
    components_.push_back(c);
    c->registered_ = true;
    c->runtimeSlot_ = components_.size() - 1;
    c->OnRegistered(*this);
}

void Runtime::OnComponentAttached(Component* c) {
    RegisterComponent(c);
    if (c->gameObject()->activeInHierarchy()) Activate(c);
}

// Brings a component as far as its state allows: Awake once, even for a disabled behaviour, then
// OnEnable, then a place in the start queue. The flags make repeated calls harmless, so callers
// need not know what has already run.
void Runtime::Activate(Component* c) {
    if (!c->IsAlive() || c->destroyQueued_) return;
    GameObject* go = c->gameObject();
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (!c->IsAlive() || !go->activeInHierarchy()) return; // Awake may deactivate its own object
    // Components that are not behaviours have no enabled switch and count as enabled.
    bool enabled = !c->IsBehaviour() || static_cast<Behaviour*>(c)->enabled();
    if (enabled && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    // Start is put off to FlushStarts. If OnEnable switches the component off again, the entry is
    // still queued, and FlushStarts drops it.
    if (enabled && !c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(StartEntry{c, c->Token()});
    }
}

// Used when the object goes inactive. Unlike SetBehaviourEnabled with false, it also stops the
// component's routines. OnDisable is paired with an earlier OnEnable through enabledCalled_.
void Runtime::Deactivate(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    StopRoutinesOf(c);
}

void Runtime::SetBehaviourEnabled(Component* c, bool enabled) {
    // On an inactive object nothing is called now; Activate reads the enabled flag when the object
    // becomes active.
    if (!c->gameObject()->activeInHierarchy()) return;
    if (enabled)
        Activate(c);
    else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void Runtime::FlushStarts() {
    // Start may create or enable further components. Those land in startQueue_, not in the batch
    // being walked, and are started by another round before this returns.
    while (!startQueue_.empty()) {
        startBatch_.clear();
        std::swap(startBatch_, startQueue_);
        for (StartEntry& e : startBatch_) {
            // The token is checked first because e.c may point to a freed component.
            if (!e.token->alive) continue;
            Component* c = e.c;
            // Cleared before the activity test, so a component that was switched off before its
            // Start is queued again by the next Activate.
            c->startQueued_ = false;
            if (c->started_ || c->destroyQueued_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Only queues: the object stays alive and active until FlushDestroys finds it due. With a delay of
// 2 asked at game time 10, it goes in the first flush at time 12 or later; a negative delay counts
// as zero.
void Runtime::QueueDestroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* t = dynamic_cast<Transform*>(obj))
        throw UsageError("Destroy: the Transform of '" + t->GetName() +
                         "' cannot be removed; destroy the object");
    destroyQueue_.push_back(DestroyEntry{obj, obj->Token(), time_ + std::max(0.0f, delay)});
}

void Runtime::FlushDestroys() {
    // OnDestroy may destroy more; those go in the same flush.
    bool any = true;
    while (any) {
        any = false;
        // Due entries are copied out first, because OnDestroy may queue more and so change
        // destroyQueue_ during the walk.
        std::vector<DestroyEntry> due;
        auto isDue = [&](const DestroyEntry& e) { return e.due <= time_ + 1e-9; };
        for (const DestroyEntry& e : destroyQueue_)
            if (isDue(e)) due.push_back(e);
        destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), isDue),
                            destroyQueue_.end());
        for (auto& e : due) {
            // An object queued twice, or a child already gone with its parent, is dead by now and
            // skipped. Another round is needed only if this one really destroyed something.
            if (!e.token->alive) continue;
            any = true;
            if (auto* go = dynamic_cast<GameObject*>(e.obj))
                DestroyImmediate(go);
            else if (auto* c = dynamic_cast<Component*>(e.obj))
                DestroyComponentImmediate(c);
        }
    }
}

// Works in passes over the whole tree: OnDisable for all, OnDestroy for all, then marking dead,
// then freeing. During the callbacks the objects of the tree therefore still exist and can reach
// one another.
void Runtime::DestroyTree(GameObject* root) {
    std::vector<GameObject*> tree;
    auto collect = [&](auto& self, GameObject* g) -> void {
        tree.push_back(g);
        for (Transform* c : g->transform()->children())
            self(self, c->gameObject());
    };
    collect(collect, root);
    // Set before any callback, so that Activate refuses these components if an OnDisable tries to
    // bring them back.
    for (GameObject* g : tree)
        g->destroyQueued_ = true;
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->awoken_) c->OnDestroy();
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            // Routines and invocations stop before the component is marked dead and freed, so none
            // of them can call into it later.
            StopRoutinesOf(c.get());
            CancelInvokes(c.get());
            c->MarkDead();
            if (c->registered_) Unlist(c.get());
        }
        g->MarkDead();
    }
    Transform* t = root->transform();
    // The parent outside the tree must drop its child pointer before the root is freed.
    t->DetachFromParent();
    // Children first so that no object is freed while a child still points at it.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        Scene* s = g->scene();
        std::unique_ptr<GameObject> owned = s ? s->Release(g) : nullptr;
        // The children were freed in earlier turns, so these pointers must go before this object's
        // own destructor runs.
        g->transform()->children_.clear();
        owned.reset();
    }
}

void Runtime::DestroyImmediate(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    DestroyTree(go);
}

// The same sequence as DestroyTree for one component, whose object lives on. The final erase frees
// c, so nothing may use it afterwards.
void Runtime::DestroyComponentImmediate(Component* c) {
    if (!c || !c->IsAlive()) return;
    c->destroyQueued_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    StopRoutinesOf(c);
    CancelInvokes(c);
    c->MarkDead();
    if (c->registered_) Unlist(c);
    GameObject* go = c->gameObject();
    auto& v = go->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
}

// Leaves a hole in place of the component, so that loops running over components_ keep their
// indexes. The slot is checked against c first, so that another component's entry is not cleared.
void Runtime::Unlist(Component* c) {
    if (c->runtimeSlot_ < components_.size() && components_[c->runtimeSlot_] == c) {
        components_[c->runtimeSlot_] = nullptr;
        componentsHaveHoles_ = true;
    }
}

// Closes the holes in place and keeps the update order. From A, null, C it makes A, C, and the
// slot of C changes from 2 to 1, as Unlist relies on it.
void Runtime::CompactComponents() {
    if (!componentsHaveHoles_) return;
    std::size_t kept = 0;
    for (Component* c : components_) {
        if (!c) continue;
        c->runtimeSlot_ = kept;
        components_[kept++] = c;
    }
    components_.resize(kept);
    componentsHaveHoles_ = false;
}

// Gives the first match among active objects, scenes in their list order and the persistent scene
// last; inactive objects are passed over.
GameObject* Runtime::Find(const std::string& name) const {
    for (auto& s : scenes_)
        for (GameObject* go : s->GetAllGameObjects())
            if (go->IsAlive() && go->activeInHierarchy() && go->name() == name) return go;
    for (GameObject* go : persistent_->GetAllGameObjects())
        if (go->IsAlive() && go->activeInHierarchy() && go->name() == name) return go;
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto visit = [&](const Scene* s) {
        for (GameObject* go : s->GetAllGameObjects())
            if (go->IsAlive() && go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go);
    };
    for (auto& s : scenes_)
        visit(s.get());
    visit(persistent_.get());
    return out;
}

GameObject* Runtime::FindWithTag(const std::string& tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// [SECTION] scenes --------------------------------------------------------------------------------

void Runtime::SetBuildList(std::vector<BuildEntry> entries) {
    buildList_ = std::move(entries);
    // Errors about the build list name this file, so a list set from code must not keep the name
    // of an earlier one. LoadBuildList therefore sets the name after calling SetBuildList.
    buildListFile_.clear();
}

SceneLoader& Runtime::Loader(const std::string& what) const {
    if (auto* loader = Find<SceneLoader>()) return *loader;
    throw UsageError(what + ": this runtime has no scene loader; install the content reader first "
                            "(InstallContentReader, or InstallPlatform for the whole platform)");
}

// The new list is built aside and put in place last, so a duplicate name or refused layer names
// leave the old build list standing.
void Runtime::LoadBuildList(const std::string& resourcePath) {
    SceneLoader::BuildListFile read =
        Loader("LoadBuildList '" + resourcePath + "'").ReadBuildList(resourcePath);
    std::vector<BuildEntry> list;
    for (const std::string& path : read.scenes) {
        // The scene name is the last part of the path: "levels/Intro" gives "Intro". Without a
        // slash, npos + 1 wraps to 0 and the whole path is the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // Scenes are looked up by name, and BuildIndexOf stops at the first match, so a second
        // "Intro" from another folder could not be reached by its name.
        for (auto& b : list)
            if (b.name == name) throw ContentError(read.file, "scene name '" + name + "' is listed twice");
        list.push_back(BuildEntry{name, path});
    }
    // Without layer names in the file only the engine's own names remain.
    Get<LayerNames>().Declare(read.layers, read.file);
    SetBuildList(std::move(list));
    buildListFile_ = read.file;
}

// Accepts the short name or the full path; -1 means the scene is not listed.
int Runtime::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name || buildList_[i].path == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0)
        throw ContentError(buildListFile_, "LoadScene: scene '" + name + "' is not in the build list");
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw ContentError(buildListFile_, "LoadScene: build index " + std::to_string(buildIndex) +
                                               " is not in the build list (" +
                                               std::to_string(buildList_.size()) + " scenes)");
    Loader("LoadScene '" + buildList_[static_cast<size_t>(buildIndex)].name +
           "'"); // refused now, not in a later frame
    auto op = std::make_unique<PendingOp>();
    op->kind = PendingOp::Kind::Load;
    op->name = buildList_[static_cast<size_t>(buildIndex)].name;
    op->path = buildList_[static_cast<size_t>(buildIndex)].path;
    op->buildIndex = buildIndex;
    op->mode = mode;
    op->startedFrame = frame_;
    op->op = std::make_shared<AsyncOperation>();
    op->op->scene_ = op->name;
    auto result = op->op;
    sceneOps_.push_back(std::move(op));
    return result;
}

// The name is not checked here; if no such scene is loaded when the operation runs, that is logged
// and the operation still counts as done.
std::shared_ptr<AsyncOperation> Runtime::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_unique<PendingOp>();
    op->kind = PendingOp::Kind::Unload;
    op->name = name;
    op->startedFrame = frame_;
    op->op = std::make_shared<AsyncOperation>();
    op->op->scene_ = name;
    auto result = op->op;
    sceneOps_.push_back(std::move(op));
    return result;
}

void Runtime::ProcessSceneOps() {
    // Operations started in this frame wait for the next one: a load is never done in the frame that began
    // it.
    size_t n = sceneOps_.size();
    // Ready operations are moved out before any runs, since loading calls game code that may queue
    // more operations into sceneOps_.
    std::vector<std::unique_ptr<PendingOp>> ready;
    for (size_t i = 0; i < n; ++i)
        if (sceneOps_[i]->startedFrame < frame_) ready.push_back(std::move(sceneOps_[i]));
    sceneOps_.erase(std::remove(sceneOps_.begin(), sceneOps_.end(), nullptr), sceneOps_.end());
    for (auto& op : ready) {
        if (op->kind == PendingOp::Kind::Load)
            ExecuteLoad(*op);
        else
            ExecuteUnload(*op);
        // Set after the work, so handlers of sceneLoaded and the Awake calls of the new scene
        // still see the operation as not done.
        op->op->done_ = true;
    }
}

void Runtime::UnloadScene(Scene* s) {
    for (GameObject* root : s->GetRootGameObjects())
        DestroyImmediate(root);
    // Anything left (objects whose parent chain was odd) goes too.
    for (GameObject* go : s->GetAllGameObjects())
        DestroyImmediate(go);
    s->loaded_ = false;
    if (active_ == s) active_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s; });
    if (it != scenes_.end()) scenes_.erase(it);
    // If the active scene was the one unloaded, the first remaining one takes over; with none
    // left, active_ stays null until a scene is created or loaded.
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void Runtime::ExecuteLoad(PendingOp& op) {
    // Refused before anything is unloaded: a runtime that cannot read the scene keeps the ones it has.
    SceneLoader& loader = Loader("LoadScene '" + op.name + "'");
    if (op.mode == LoadSceneMode::Single)
        while (!scenes_.empty())
            UnloadScene(scenes_.back().get());
    scenes_.push_back(std::make_unique<Scene>(op.name, op.path, op.buildIndex));
    Scene* scene = scenes_.back().get();
    scene->runtime_ = this;
    if (op.mode == LoadSceneMode::Single || !active_) active_ = scene;
    std::vector<GameObject*> created = loader.LoadScene(*this, *scene, op.path);
    scene->loaded_ = true;
    // Activation waits until the loader has made every object, so an Awake can already find the
    // others of its scene.
    for (GameObject* go : created)
        if (go->IsAlive() && go->activeInHierarchy())
            for (size_t i = 0; i < go->components_.size(); ++i)
                Activate(go->components_[i].get());
    sceneLoaded.Raise(scene);
}

void Runtime::ExecuteUnload(PendingOp& op) {
    Scene* s = FindScene(op.name);
    if (!s) {
        Log::Write("UnloadScene: scene '" + op.name + "' is not loaded");
        return;
    }
    UnloadScene(s);
}

// Loads at once, without the queue or the wait for the next frame. The operation has no
// AsyncOperation, which ExecuteLoad does not touch.
Scene* Runtime::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0)
        throw ContentError(buildListFile_, "LoadScene: scene '" + name + "' is not in the build list");
    PendingOp op;
    op.kind = PendingOp::Kind::Load;
    op.name = buildList_[static_cast<size_t>(index)].name;
    op.path = buildList_[static_cast<size_t>(index)].path;
    op.buildIndex = index;
    op.mode = mode;
    ExecuteLoad(op);
    return FindScene(op.name);
}

Scene* Runtime::FindScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* Runtime::GetSceneByName(const std::string& name) const {
    return FindScene(name);
}

Scene* Runtime::GetSceneByBuildIndex(int index) const {
    for (auto& s : scenes_)
        if (s->buildIndex() == index) return s.get();
    return nullptr;
}

int Runtime::sceneCount() const {
    return static_cast<int>(scenes_.size());
}
Scene* Runtime::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return scenes_[static_cast<size_t>(index)].get();
}

// Scenes own whole trees, so the move starts at the topmost parent: passing a child takes its root
// and siblings along too.
void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Scene::MoveTree(go->transform()->root()->gameObject(), persistent_.get());
}

// The scene counts as loaded from the start, without sceneLoaded being raised, and becomes active
// only if no other scene is.
Scene* Runtime::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, "", -1));
    Scene* s = scenes_.back().get();
    s->runtime_ = this;
    s->loaded_ = true;
    if (!active_) active_ = s;
    return s;
}

GameObject* Runtime::Instantiate(const Prefab& prefab, Transform* parent) {
    return InstantiateAt(prefab, parent, nullptr, nullptr);
}

GameObject* Runtime::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
    return InstantiateAt(prefab, parent, &position, &rotation);
}

// Position and rotation are given together or both left null, so testing one is enough.
GameObject* Runtime::InstantiateAt(const Prefab& prefab, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation) {
    SceneLoader& loader = Loader("Instantiate");
    Scene* scene = parent ? parent->gameObject()->scene() : active_;
    if (!scene) scene = CreateScene("Untitled");
    std::vector<GameObject*> created = loader.Instantiate(*this, prefab, *scene, parent);
    // Relies on the loader returning at least one object, with the root of the prefab first.
    GameObject* root = created.front();
    // Placed before activation, so that Awake and OnEnable already see the final pose.
    if (position) root->transform()->SetPositionAndRotation(*position, *rotation);
    for (GameObject* go : created)
        if (go->IsAlive() && go->activeInHierarchy())
            for (size_t i = 0; i < go->components_.size(); ++i)
                Activate(go->components_[i].get());
    return root;
}

// [SECTION] routines ------------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine) throw UsageError("StartRoutine: empty routine");
    // Ownership of the coroutine frame passes from the Routine to its control, and from here the
    // runtime has to destroy it.
    Routine::Handle h = routine.Release();
    std::shared_ptr<RoutineControl> c = h.promise().control;
    c->frame = h;
    c->owner = owner;
    if (owner) c->ownerToken = owner->Token();
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        // Starting a routine on an inactive object does nothing, as an inactive object runs nothing.
        Log::Write("StartRoutine: '" + owner->GetName() + "' is inactive; the routine does not run");
        h.destroy();
        c->frame = {};
        c->done = true;
        return RoutineHandle(c);
    }
    // Listed before the first run, so that StopRoutinesOf finds the routine even if its owner is
    // destroyed during that run. The handle returned may already be finished, when the routine
    // never waited.
    routines_.push_back(c);
    ResumeRoutine(c);
    return RoutineHandle(c);
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& self = h.promise().control;
    self->wait = RoutineControl::Wait::Child;
    // The waiting routine holds its child strongly and the child points back weakly, so the two
    // cannot keep each other alive. A second waiter replaces the back link; the first is still
    // resumed, because ResumeRoutines also looks at child->done.
    self->child = c_;
    c_->parent = self;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& c = *h.promise().control;
    c.wait = RoutineControl::Wait::Frame;
    c.resumeFrame = Time::frameCount + 1;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& c = *h.promise().control;
    c.wait = RoutineControl::Wait::Seconds;
    Runtime* rt = Runtime::Current();
    double now = rt ? rt->timeAsDouble() : 0.0;
    // Measured in game time, so a pause lengthens the wait: 0.5 seconds begun at time 2.0 end in
    // the first routine phase at 2.5 or later.
    c.resumeTime = now + static_cast<double>(seconds);
    c.resumeFrame = Time::frameCount + 1; // never resumes within the frame that began the wait
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // Only marks the end. The frame is still in use here, so ResumeRoutine destroys it once
    // resume() has returned.
    h.promise().control->done = true;
}

// Runs one routine to its next wait and, if it ended, goes on with the parent that awaited it. A
// loop is used, not recursion, so a long chain of nested routines does not deepen the stack.
void Runtime::ResumeRoutine(const std::shared_ptr<RoutineControl>& start) {
    std::shared_ptr<RoutineControl> c = start;
    while (c) {
        if (c->done || !c->frame) return;
        // Reset before resuming, since the next co_await inside the routine sets the new kind of
        // wait.
        c->wait = RoutineControl::Wait::None;
        c->running = true;
        c->frame.resume();
        c->running = false;
        std::shared_ptr<RoutineControl> next;
        if (c->done || c->stopRequested) {
            // Error and parent are taken out first; the frame is destroyed before the exception
            // goes on to whoever called StartRoutine or RunFrame.
            std::exception_ptr err = c->error;
            auto parent = c->parent.lock();
            FinishRoutine(c);
            if (err) std::rethrow_exception(err);
            // A parent waiting on this routine goes on at once, in the same frame.
            if (parent && !parent->done && parent->wait == RoutineControl::Wait::Child &&
                parent->child == c && !parent->running) {
                parent->child.reset();
                next = parent;
            }
        }
        c = next;
    }
}

void Runtime::FinishRoutine(const std::shared_ptr<RoutineControl>& c) {
    c->done = true;
    if (c->frame) {
        // The handle is cleared before destroy(), because destructors of the routine's locals may
        // call back into StopRoutine and must find it already finished.
        auto f = c->frame;
        c->frame = {};
        f.destroy();
    }
    // Only lets go of the awaited routine; stopping a parent does not stop its child.
    c->child.reset();
}

void Runtime::StopRoutine(const RoutineHandle& h) {
    auto c = h.control();
    if (!c || c->done) return;
    // A coroutine cannot be destroyed while it executes, for instance when it stops itself or
    // destroys its owner, so this leaves the work to ResumeRoutine.
    if (c->running) {
        c->stopRequested = true; // destroyed once it next suspends
        return;
    }
    auto parent = c->parent.lock();
    FinishRoutine(c);
    // A routine waiting on the stopped one goes on in the next frame.
    if (parent && !parent->done && parent->wait == RoutineControl::Wait::Child && parent->child == c) {
        parent->child.reset();
        parent->wait = RoutineControl::Wait::Frame;
        parent->resumeFrame = frame_ + 1;
    }
}

void Runtime::StopRoutinesOf(const Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Walks by index and copies the pointer, as destroying a frame can run code that starts
        // routines and makes the list grow.
        auto c = routines_[i];
        if (c->owner == owner && !c->done) StopRoutine(RoutineHandle(c));
    }
}

size_t Runtime::runningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& c) { return !c->done; }));
}

void Runtime::ResumeRoutines() {
    // Routines started during this phase have already run to their first wait, so they are not
    // looked at before the next frame.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        std::shared_ptr<RoutineControl>& c = routines_[i];
        if (c->done || c->running) continue;
        // The owner is gone, so the routine must not run again: its frame may hold pointers to
        // that owner.
        if (c->ownerToken && !c->ownerToken->alive) {
            FinishRoutine(c);
            continue;
        }
        bool ready = false;
        switch (c->wait) {
        case RoutineControl::Wait::None:
            ready = false;
            break;
        case RoutineControl::Wait::Frame:
            ready = frame_ >= c->resumeFrame;
            break;
        case RoutineControl::Wait::Seconds:
            ready = frame_ >= c->resumeFrame && time_ >= c->resumeTime;
            break;
        case RoutineControl::Wait::Until:
            // predCtx points to the WaitUntil object inside the suspended frame, which stays in
            // place until the routine is resumed or destroyed.
            ready = c->pred(c->predCtx);
            break;
        case RoutineControl::Wait::Child:
            ready = !c->child || c->child->done;
            break;
        }
        if (ready) {
            auto keep = c; // the vector may grow while the routine runs
            ResumeRoutine(keep);
        }
    }
    // Finished entries are removed only after the loop, so that indexes hold while routines end
    // and start.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& c) { return c->done; }),
                    routines_.end());
}

// The method is looked up now, so a wrong name fails at the call and not when the delay is over.
void Runtime::Invoke(Component* target, const std::string& method, float delay) {
    auto call = Registry::Instance().FindMethod(*target, method);
    if (!call)
        throw UsageError("Invoke: '" + target->TypeName() + "' on '" + target->GetName() +
                         "' has no method '" + method + "'");
    invokes_.push_back(std::make_unique<InvokeEntry>(InvokeEntry{
        target, target->Token(), method, std::move(call), time_ + std::max(0.0f, delay), frame_}));
}

// Cancels by clearing the target, since a method called by RunInvokes may cancel others while the
// list is walked. Without a method name, all invocations of the component go.
void Runtime::CancelInvokes(const Component* target, const std::string* method) {
    for (auto& e : invokes_)
        if (e && e->target == target && (!method || e->method == *method)) e->target = nullptr;
}

bool Runtime::IsInvoking(const Component* target, const std::string& method) const {
    for (auto& e : invokes_)
        if (e && e->target == target && e->token->alive && e->method == method) return true;
    return false;
}

// Runs due calls in the order they were added, not by due time.
void Runtime::RunInvokes() {
    for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (!e->target || !e->token->alive) {
            e->target = nullptr;
            continue;
        }
        // An invocation with delay 0 made in frame 5 runs in frame 6, so a method that invokes
        // itself again cannot loop within one frame.
        if (e->addedFrame >= frame_ || time_ + 1e-9 < e->due) continue;
        Component* t = e->target;
        // Cleared before the call, so the entry runs just once and IsInvoking no longer counts it
        // while the method runs; the method may safely schedule itself anew.
        e->target = nullptr;
        auto call = std::move(e->call);
        call(t);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return !e->target; }),
                   invokes_.end());
}

} // namespace engine
