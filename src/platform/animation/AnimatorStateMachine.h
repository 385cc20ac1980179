#pragma once
// The runtime of one animated object: parameter values, the current state of every layer, the
// object's own behaviour instances, and the clip values written through an AnimationBinding.
// Many state machines share one AnimatorController asset.
//
// [SECTION] The order within one Update(dt), per layer in asset order:
//   1. First update only: enter the layer's default state (time 0): OnStateEnter of its
//      behaviours, then its clip's events at time 0.
//   2. Advance the state's time by dt x speed x state speed; fire the clip's events passed.
//   3. Evaluate transitions: any-state transitions first, then the current state's, each list in
//      asset order; the first whose conditions all hold (and whose exitTime, when it has one, the
//      state's normalised time has reached) is taken. At most one transition per layer per update.
//   4. On a transition: the triggers in its conditions are cleared; OnStateExit of the old state's
//      behaviours (with the old state's final info); the new state is entered at time 0 (its
//      OnStateEnter, its clip's events at time 0). The switch is instant: blend durations in the
//      asset are kept but not played, and the rest of this update's dt is not carried over.
//   5. OnStateUpdate of the current state's behaviours, with its normalised time.
// After all layers: each layer's current clip is sampled at its (wrapped or clamped) time and
// written through the binding; a later layer overrides an earlier one on the same property.
//
// Time in a state is kept as start + steps x increment while the per-update increment stays the
// same, so a 1 s clip updated nine times with dt 0.1 is at exactly 0.9 (no summing drift).
//
// Steady state allocates nothing. Contract breaches by game code (an unknown parameter id, a
// parameter of another kind, Update called from a behaviour) are logged once and ignored.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

class AnimationBinding;
class GameObject;

class AnimatorStateMachine {
public:
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);
    ~AnimatorStateMachine();
    AnimatorStateMachine(const AnimatorStateMachine&) = delete;
    AnimatorStateMachine& operator=(const AnimatorStateMachine&) = delete;

    // The parameter-name hash: 32-bit FNV-1a over the name's UTF-8 bytes, as a signed int.
    // Stable across runs, builds and platforms.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool IsTriggerSet(int id) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }

    // Playback speed multiplying every layer's dt; a negative or non-finite speed counts as 0
    // (time in a state never runs backwards).
    float speed = 1.0f;

    // See the order above. A negative or non-finite dt counts as 0.
    void Update(double deltaTime);

    // The current state of `layer`; before the first update, its default state at time 0.
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // The object handed to behaviour callbacks. The owner sets it; it is never dereferenced here.
    void SetGameObject(GameObject* animatedObject) { gameObject_ = animatedObject; }
    GameObject* GetGameObject() const { return gameObject_; }

    // Resolves every curve path of the controller once (logging each path that resolves to
    // nothing) and writes clip values through `binding` from then on. Null stops writing.
    // The binding must outlive this state machine or be replaced first.
    void SetBinding(AnimationBinding* binding);

    // This animator's own instance of the first behaviour of type T on the named state, or null.
    template <class T> T* GetBehaviour(std::string_view stateName, int layer = 0) const {
        if (layer < 0 || layer >= LayerCount()) return nullptr;
        const auto& states = controller_->Layers()[static_cast<std::size_t>(layer)].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (states[s].name != stateName) continue;
            for (const auto& b : layers_[static_cast<std::size_t>(layer)].behaviours[s]) {
                if (T* t = dynamic_cast<T*>(b.get())) return t;
            }
        }
        return nullptr;
    }

    const AnimatorController& Controller() const { return *controller_; }

private:
    struct Value {
        int i = 0;
        float f = 0.0f;
        bool b = false; // bools and triggers
    };
    struct LayerRuntime {
        int state = 0;
        bool entered = false;
        double time = 0.0;         // seconds in the state, state speed applied
        double segmentStart = 0.0; // time = segmentStart + steps * increment
        double increment = 0.0;
        long long steps = 0;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // per state
    };

    int Index(int id, AnimatorController::ParameterType type) const;
    void UpdateLayer(std::size_t layer, double scaledDeltaTime);
    const AnimatorController::Transition* FindTransition(std::size_t layer) const;
    bool Passes(const AnimatorController::Transition& transition, float normalizedTime) const;
    void EnterState(std::size_t layer, int state);
    void FireEvents(int clip, double from, double to, bool includeFrom);
    void WriteClipValues();
    AnimatorStateInfo Info(std::size_t layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRuntime> layers_;
    std::vector<std::size_t> clipCurveOffset_; // first index into targets_ of each clip's curves
    std::vector<int> targets_;                 // a binding handle per curve, or kUnresolved
    AnimationBinding* binding_ = nullptr;
    GameObject* gameObject_ = nullptr;
    bool updating_ = false;
    mutable std::vector<int> reported_; // parameter ids already complained about
};

} // namespace engine
