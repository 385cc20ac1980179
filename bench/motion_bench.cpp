// Cost of the motion utilities: one smoothing step of each smoother, and whole runtime frames
// with N target tweeners chasing moving targets, N orientation followers and N drag rotators.
// Allocations per call and per steady-state frame (expected 0) are counted by replacing the global
// operator new in this program; "empty frame" is the runtime's own cost with no components.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "motion/DragInput_UI.h"
#include "motion/MotionTypes.h"
#include "motion/RotateObject.h"
#include "motion/SetOrientation.h"
#include "motion/Smoother1D.h"
#include "motion/Smoother3D.h"
#include "motion/Smoother4D.h"
#include "motion/SmootherAngle.h"
#include "motion/Tweener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRuntime.h"

namespace {

// Times motion components against targets that keep moving, and reports how many allocations each
// iteration makes. Two paths lead here: one steps a single smoother directly, the other builds a
// scene of one kind of component and runs whole frames of it. Both read the shared allocation
// counter after their setup and pass that reading in, so only the difference made by the timed
// loop is divided by the iterations. Setup or warm-up moved after that reading would be counted as
// steady-state cost.
void Report(benchmark::State& state, long long before, double perIteration = 1.0) {
    state.counters["allocs_per_iter"] = static_cast<double>(g_allocations.load() - before) /
                                        (static_cast<double>(state.iterations()) * perIteration);
}

// A target that moves a little every step, so the springs never settle.
float Wobble(long i) {
    // The result stays between -5 and 5 and repeats about every 628 steps; step 157 is close to
    // the first peak.
    return std::sin(static_cast<float>(i) * 0.01f) * 5.0f;
}

// Steps one smoother of type S again and again; make turns the wobbling float into the kind of
// value that smoother takes.
template <class S, class V, class Make> void SmootherStep(benchmark::State& state, Make make) {
    engine::Runtime runtime; // the smoothers read its clock
    // No frame is run here to advance the clock, so the step length is set by hand, after the
    // runtime exists.
    engine::Time::deltaTime = 1.0f / 60.0f;
    // One smoother serves the whole loop, so each step carries on from the state the last one
    // left.
    S s(0.3f);
    long i = 0;
    // Read after the smoother is built, which keeps its construction out of the count.
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.Dampen(make(Wobble(i++))));
    }
    Report(state, before);
}

void BM_Smoother1D(benchmark::State& state) {
    SmootherStep<Smoother1D, float>(state, [](float v) { return v; });
}
void BM_SmootherAngle(benchmark::State& state) {
    // Scaling widens the wobble to between -350 and 350, so the target passes 180 in both
    // directions instead of staying among small angles.
    SmootherStep<SmootherAngle, float>(state, [](float v) { return v * 70.0f; });
}
void BM_Smoother3D(benchmark::State& state) {
    SmootherStep<Smoother3D, glm::vec3>(state, [](float v) { return glm::vec3(v, -v, 2.0f * v); });
}
void BM_Smoother4D(benchmark::State& state) {
    // The axis is normalised because angleAxis gives a unit quaternion only for a unit axis. The
    // angle is in radians, up to 5 either way.
    SmootherStep<Smoother4D, glm::quat>(
        state, [](float v) { return glm::angleAxis(v, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f))); });
}
BENCHMARK(BM_Smoother1D);
BENCHMARK(BM_SmootherAngle);
BENCHMARK(BM_Smoother3D);
BENCHMARK(BM_Smoother4D);

// None builds no movers or goals and serves as the baseline for the other three.
enum class Kind { None, Tweener, SetOrientation, RotateObject };

// Holds a runtime filled with n components of one kind, and the goals they chase.
struct Scene {
    explicit Scene(Kind kind, int n) {
        engine::Log::SetEcho(false);
        RegisterMotionTypes();
        runtime = std::make_unique<engine::Runtime>();
        engine::InstallTweens(*runtime);
        engine::Time::fixedDeltaTime = 1.0f / 60.0f; // one physics step per frame
        // Created for every kind, so the baseline frame carries this object too. All the rotators
        // share it as their input.
        DragInput_UI* drag = runtime->CreateGameObject("Drag")->AddComponent<DragInput_UI>();
        drag->SetDelta({2.0f, -1.0f}); // a resting finger: RotateObject turns every step
        for (int i = 0; i < n && kind != Kind::None; ++i) {
            engine::GameObject* mover = runtime->CreateGameObject("Mover");
            engine::GameObject* goal = runtime->CreateGameObject("Goal");
            goals.push_back(goal->transform());
            if (kind == Kind::Tweener) {
                mover->AddComponent<Brightfen::Utility::Tweener>()->UpdateTarget(goal->transform());
            } else if (kind == Kind::SetOrientation) {
                engine::GameObject* rig = runtime->CreateGameObject("Rig");
                // The rig stays inactive until obj and target are set, so the component does not
                // go live with those fields still empty.
                rig->SetActive(false);
                auto* so = rig->AddComponent<SetOrientation>();
                so->obj = mover->transform();
                so->target = goal->transform();
                rig->SetActive(true);
            } else {
                auto* rot = runtime->CreateGameObject("Rotator")->AddComponent<RotateObject>();
                rot->target = mover->transform();
                rot->targetList = {goal->transform()};
                rot->input = drag;
            }
        }
    }
    // Moves the goals before running the frame, so the components meet the new positions in that
    // same frame. All goals share one x and differ in y by their index.
    void Frame() {
        const float w = Wobble(frame++);
        for (std::size_t i = 0; i < goals.size(); ++i)
            goals[i]->SetPosition(glm::vec3(w, static_cast<float>(i), 0.0f));
        runtime->RunFrame(1.0f / 60.0f);
    }
    // Owns the game objects, and with them the transforms that goals points to.
    std::unique_ptr<engine::Runtime> runtime;
    // Plain pointers, valid only while the runtime lives; nothing here deletes them.
    std::vector<engine::Transform*> goals;
    // Carries on from warm-up into the timed loop, so the goals do not jump when timing starts.
    long frame = 0;
};

void RunFrames(benchmark::State& state, Kind kind) {
    Scene scene(kind, static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i)
        scene.Frame(); // warm up: starts flushed, pools grown
    // Taken after the 120 warm-up frames, so allocations made once at the start do not blur the
    // steady-state figure.
    const long long before = g_allocations.load();
    for (auto _ : state) {
        scene.Frame();
        // Makes the compiler treat memory as read and changed, so it cannot drop the frame's
        // writes.
        benchmark::ClobberMemory();
    }
    Report(state, before);
    state.counters["components"] = static_cast<double>(state.range(0));
}

void BM_EmptyFrame(benchmark::State& state) {
    RunFrames(state, Kind::None);
}
void BM_TweenerFrame(benchmark::State& state) {
    RunFrames(state, Kind::Tweener);
}
void BM_SetOrientationFrame(benchmark::State& state) {
    RunFrames(state, Kind::SetOrientation);
}
void BM_RotateObjectFrame(benchmark::State& state) {
    RunFrames(state, Kind::RotateObject);
}
// The argument is required even here, because RunFrames reads range(0) for the component count.
BENCHMARK(BM_EmptyFrame)->Arg(0);
BENCHMARK(BM_TweenerFrame)->Arg(10)->Arg(100);
BENCHMARK(BM_SetOrientationFrame)->Arg(10)->Arg(100);
BENCHMARK(BM_RotateObjectFrame)->Arg(10)->Arg(100);

} // namespace
