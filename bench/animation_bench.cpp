// Update cost of animator state machines: 100 characters per frame, idle or cycling through
// speeches, with clip values written through a binding; and allocations per steady-state frame
// (expected 0), counted by replacing the global operator new in this program.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/animation/AnimationBinding.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/animation/StateMachineBehaviourFields.h"

namespace {

// The two clips set the workload: Idle loops over 2 s, while Talk runs once for 0.5 s and its
// states return to Idle at exit time 1. From Idle, a nextSpeech trigger alone moves nothing,
// because each transition also tests an index, so speechIndex 2 leads to Speech2. Curve paths must
// appear in ArrayBinding::kPaths, and the behaviour type must match the name registered in
// Controller().
constexpr const char* kCharacter = R"({
  "parameters": [
    {"name": "speechIndex", "type": "int"}, {"name": "choiceIndex", "type": "int"},
    {"name": "nextSpeech", "type": "trigger"}, {"name": "reset", "type": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 2, "loop": true, "curves": [
      {"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0,0,0]}, {"time": 1, "value": [0,0.05,0]}, {"time": 2, "value": [0,0,0]}]},
      {"path": "Body/Head", "property": "localRotation", "keys": [{"time": 0, "value": [0,0,0]}, {"time": 1, "value": [0,5,0]}, {"time": 2, "value": [0,0,0]}]}
    ]},
    {"name": "Talk", "length": 0.5, "curves": [
      {"path": "Body/Head", "property": "localRotation", "keys": [{"time": 0, "value": [0,0,0]}, {"time": 0.25, "value": [10,0,0]}, {"time": 0.5, "value": [0,0,0]}]},
      {"path": "Body/Head/Mouth", "property": "localScale", "keys": [{"time": 0, "value": [1,1,1]}, {"time": 0.2, "value": [1,1.4,1]}, {"time": 0.5, "value": [1,1,1]}]},
      {"path": "Body", "property": "color", "keys": [{"time": 0, "value": [1,1,1,1]}, {"time": 0.5, "value": [1,0.9,0.9,1]}]},
      {"path": "Body/Hat", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.3, "value": false}]}
    ], "events": [{"time": 0.1, "function": "OnTalk"}]}
  ],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "reset", "mode": "set"}]}],
    "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Speech1", "conditions": [{"parameter": "nextSpeech", "mode": "set"}, {"parameter": "speechIndex", "mode": "equals", "value": 1}]},
        {"to": "Speech2", "conditions": [{"parameter": "nextSpeech", "mode": "set"}, {"parameter": "speechIndex", "mode": "equals", "value": 2}]},
        {"to": "Choice", "conditions": [{"parameter": "nextSpeech", "mode": "set"}, {"parameter": "choiceIndex", "mode": "greater", "value": 0}]}
      ]},
      {"name": "Speech1", "clip": "Talk", "behaviours": [{"type": "Release", "threshold": 0.9}], "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Speech2", "clip": "Talk", "behaviours": [{"type": "Release", "threshold": 0.5}], "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Choice", "clip": "Talk", "transitions": [{"to": "Idle", "exitTime": 1}]}
    ]}]
})";

// Gives the speech states a behaviour that runs on each update, so its dispatch is part of the
// measured cost.
class Release : public engine::StateMachineBehaviour {
public:
    // The key must equal the one in the JSON, which is how Speech1 gets 0.9 and Speech2 gets 0.5.
    void BindFields(engine::StateMachineBehaviourFields& f) override { f.Field("threshold", threshold); }
    void OnStateUpdate(engine::AnimatorStateMachine&, const engine::AnimatorStateInfo& s,
                       engine::GameObject*) override {
        // A latch: once the threshold is reached, released stays true for the life of the object,
        // even when the state is played again.
        if (s.normalizedTime >= threshold) released = true;
    }
    float threshold = 0.9f;
    bool released = false;
};

// Replaces a scene with four floats, so the benchmark pays for evaluating clips and calling the
// binding but not for real transforms. Setters add instead of assigning, so each write depends on
// the one before. They index values unchecked, so t has to be an index that Resolve returned, 0 to
// 3.
class ArrayBinding : public engine::AnimationBinding {
public:
    // The position in kPaths is the target number: "Body/Head" gives 1, and a path not listed
    // gives kUnresolved.
    int Resolve(std::string_view path) override {
        for (std::size_t i = 0; i < std::size(kPaths); ++i) {
            if (path == kPaths[i]) return static_cast<int>(i);
        }
        return kUnresolved;
    }
    void SetLocalPosition(int t, const glm::vec3& v) override { values[t] += v.x + v.y + v.z; }
    void SetLocalRotation(int t, const glm::vec3& v) override { values[t] += v.x + v.y + v.z; }
    void SetLocalScale(int t, const glm::vec3& v) override { values[t] += v.x + v.y + v.z; }
    void SetActive(int t, bool v) override { values[t] += v ? 1.0f : 0.0f; }
    void SetColor(int t, const glm::vec4& v) override { values[t] += v.r + v.a; }
    void OnAnimationEvent(std::string_view, const engine::AnimationEventArg&) override { ++events; }

    // Adding a path here means enlarging values to match, since both share the same index.
    static constexpr const char* kPaths[] = {"Body", "Body/Head", "Body/Head/Mouth", "Body/Hat"};
    float values[4] = {};
    long events = 0;
};

// Release has to be registered before Parse, which meets that type name in the JSON. The load
// benchmark calls this too, so its time includes filling the registry.
std::shared_ptr<const engine::AnimatorController> Controller() {
    engine::StateMachineBehaviourRegistry registry;
    registry.Register<Release>("Release");
    return engine::AnimatorController::Parse(kCharacter, "bench.controller.json", registry);
}

// All animators share one parsed controller, while each has its own binding and playback state.
struct Crowd {
    // The bindings get their final size before any address is handed to SetBinding. Growing the
    // vector later would move them and leave the animators with dangling pointers.
    explicit Crowd(int n) : bindings(static_cast<std::size_t>(n)) {
        auto controller = Controller();
        for (int i = 0; i < n; ++i) {
            animators.push_back(std::make_unique<engine::AnimatorStateMachine>(controller));
            animators.back()->SetBinding(&bindings[static_cast<std::size_t>(i)]);
        }
    }
    // Every 30 frames each character is asked for a speech, as scenario scripts do.
    void Frame(long frame, bool talk) {
        // Hashed once, on the first call, which falls in Run's warm-up, so the timed frames pass
        // ready integers.
        static const int speechIndex = engine::AnimatorStateMachine::StringToHash("speechIndex");
        static const int nextSpeech = engine::AnimatorStateMachine::StringToHash("nextSpeech");
        for (std::size_t i = 0; i < animators.size(); ++i) {
            auto& a = *animators[i];
            // Adding the index spreads the requests out: frame 0 asks characters 0, 30, 60 and 90,
            // frame 1 asks 29, 59 and 89. With 100 characters that is three or four per frame
            // instead of a spike every 30.
            if (talk && (frame + static_cast<long>(i)) % 30 == 0) {
                // Alternates the two speeches per character: character 0 gets 1 at frame 0, 2 at
                // frame 30 and 1 again at frame 60.
                a.SetInteger(speechIndex, 1 + static_cast<int>((frame / 30 + static_cast<long>(i)) % 2));
                // Drops a request that is still pending before raising the new one. Index and
                // trigger are both set before Update, so the transition sees them together.
                a.ResetTrigger(nextSpeech);
                a.SetTrigger(nextSpeech);
            }
            a.Update(1.0 / 60.0);
        }
    }
    std::vector<std::unique_ptr<engine::AnimatorStateMachine>> animators;
    std::vector<ArrayBinding> bindings;
};

void Run(benchmark::State& state, bool talk) {
    Crowd crowd(static_cast<int>(state.range(0)));
    long frame = 0;
    // 120 frames are 2 s of animation: one full pass of the Idle clip and, with talk, four
    // requests per character. The frame number runs on into the timed loop, so the stagger
    // continues without a jump.
    for (int i = 0; i < 120; ++i)
        crowd.Frame(frame++, talk); // warm up: every state visited
    // Taken after the warm-up, so building the crowd and first-use allocations stay out of the
    // count.
    const long long before = g_allocations.load();
    for (auto _ : state) {
        crowd.Frame(frame++, talk);
        // Makes the compiler treat memory as read here, so the writes to the bindings can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    const long long allocations = g_allocations.load() - before;
    // Per frame of the whole crowd, not per animator.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["animators"] = static_cast<double>(state.range(0));
    // The rate is animators times iterations over elapsed time, and kInvert turns it into seconds
    // per animator. If 100 animators take 50 µs a frame, that is 0.5 µs each, shown as 500n.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(crowd.bindings.front().values);
}

void BM_UpdateIdleAnimators(benchmark::State& state) {
    Run(state, false);
}
void BM_UpdateTalkingAnimators(benchmark::State& state) {
    Run(state, true);
}

// Also shows the allocation counter counts: a load allocates plenty.
void BM_LoadController(benchmark::State& state) {
    // No warm-up here: each iteration builds, parses and also frees a controller, as the returned
    // pointer dies at the end of the statement.
    const long long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(Controller());
    state.counters["allocs_per_load"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_UpdateIdleAnimators)->Arg(100);
// Two crowd sizes, so the per-animator times show whether the cost grows linearly.
BENCHMARK(BM_UpdateTalkingAnimators)->Arg(100)->Arg(1000);
BENCHMARK(BM_LoadController);
