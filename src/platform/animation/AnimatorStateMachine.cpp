/*
 * Plays a controller asset for one object: parameter values feed transitions, states run
 * behaviours and clip events, and sampled clip values go out through a binding. The constructor
 * sizes the runtime vectors to match the asset's lists, so indices taken from the asset apply to
 * them directly. Update runs UpdateLayer for the layers in order, then WriteClipValues once. The
 * layers share one set of parameters, so a value set or a trigger cleared by one layer is seen by
 * later layers in the same update. Without a binding, states and behaviours still run, but no
 * events or values are delivered.
 */
#include "platform/animation/AnimatorStateMachine.h"

#include "platform/animation/AnimationBinding.h"
#include "platform/animation/StateMachineBehaviourFields.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// Only "int" takes "an"; the result reads "an int" or "a trigger" in the log line of Index.
std::string WithArticle(Type t) {
    return (t == Type::Int ? "an " : "a ") + std::string(AnimatorController::TypeName(t));
}
} // namespace

// The controller must not be null, as it is read at once. Nothing is entered here: OnStateEnter
// waits for the first Update, which leaves the owner time to set the game object and binding.
AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    const auto& params = controller_->Parameters();
    values_.resize(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        values_[i].i = params[i].defaultInt;
        values_[i].f = params[i].defaultFloat;
        // Triggers share the b field with bools, so the type test keeps a trigger cleared whatever
        // its defaultBool says.
        values_[i].b = params[i].type == Type::Bool && params[i].defaultBool;
    }
    const auto& layers = controller_->Layers();
    layers_.resize(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        LayerRuntime& rt = layers_[l];
        // Set now, so that GetCurrentStateInfo can describe the default state before the first
        // update.
        rt.state = layers[l].defaultState;
        rt.behaviours.resize(layers[l].states.size());
        for (std::size_t s = 0; s < layers[l].states.size(); ++s) {
            // Each animator gets its own behaviour objects: they keep per-object state.
            for (const AnimatorController::Behaviour& spec : layers[l].states[s].behaviours) {
                StateMachineBehaviourFields fields(spec.fields.root(), controller_->File(), spec.entry);
                rt.behaviours[s].push_back(spec.factory(fields));
            }
        }
    }
    // The curves of all clips lie end to end in targets_. Clips with 3, 2 and 4 curves get the
    // offsets 0, 3 and 5, and targets_ holds 9 handles; curve 1 of the third clip is at 5 + 1 = 6.
    std::size_t curves = 0;
    for (const AnimationClip& clip : controller_->Clips()) {
        clipCurveOffset_.push_back(curves);
        curves += clip.Curves().size();
    }
    targets_.assign(curves, AnimationBinding::kUnresolved);
}

AnimatorStateMachine::~AnimatorStateMachine() = default;

// [SECTION] Parameters

int AnimatorStateMachine::Index(int id, Type type) const {
    // Gives the parameter's index only when the id exists and has the wanted type, otherwise -1,
    // which setters treat as "do nothing" and getters as zero or false. The type test matters
    // because bools and triggers share storage: SetBool on a trigger's id is refused.
    const int index = controller_->FindParameter(id);
    if (index >= 0 && controller_->Parameters()[static_cast<std::size_t>(index)].type == type) return index;
    // One line per id, whatever the kind of mistake, so a bad call made every frame does not fill
    // the log. reported_ is mutable because the const getters come through here too.
    if (std::find(reported_.begin(), reported_.end(), id) == reported_.end()) {
        reported_.push_back(id);
        std::string line = "Animator '" + controller_->File() + "': ";
        if (index < 0)
            line += std::string("no ") + AnimatorController::TypeName(type) + " parameter with id " +
                    std::to_string(id) + "; ignored";
        else
            line += "parameter '" + controller_->Parameters()[static_cast<std::size_t>(index)].name +
                    "' is " + WithArticle(controller_->Parameters()[static_cast<std::size_t>(index)].type) +
                    ", not " + WithArticle(type) + "; ignored";
        Log::Write(line);
    }
    return -1;
}

void AnimatorStateMachine::SetInteger(int id, int value) {
    if (int i = Index(id, Type::Int); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int AnimatorStateMachine::GetInteger(int id) const {
    const int i = Index(id, Type::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
void AnimatorStateMachine::SetFloat(int id, float value) {
    if (int i = Index(id, Type::Float); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
float AnimatorStateMachine::GetFloat(int id) const {
    const int i = Index(id, Type::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void AnimatorStateMachine::SetBool(int id, bool value) {
    if (int i = Index(id, Type::Bool); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
bool AnimatorStateMachine::GetBool(int id) const {
    const int i = Index(id, Type::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void AnimatorStateMachine::SetTrigger(int id) {
    if (int i = Index(id, Type::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void AnimatorStateMachine::ResetTrigger(int id) {
    if (int i = Index(id, Type::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}
bool AnimatorStateMachine::IsTriggerSet(int id) const {
    const int i = Index(id, Type::Trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

// [SECTION] Update

void AnimatorStateMachine::Update(double deltaTime) {
    // A nested call would advance layers while an outer UpdateLayer is still between its steps, so
    // it returns before touching any state.
    if (updating_) {
        Log::Write("Animator '" + controller_->File() +
                   "': Update called from inside its own update; ignored");
        return;
    }
    if (!std::isfinite(deltaTime) || deltaTime < 0.0) deltaTime = 0.0;
    // Read once per update: a behaviour that changes speed affects the next update, not the layers
    // still to come in this one.
    const double playback = std::isfinite(speed) && speed > 0.0f ? static_cast<double>(speed) : 0.0;
    updating_ = true;
    try {
        for (std::size_t l = 0; l < layers_.size(); ++l)
            UpdateLayer(l, deltaTime * playback);
        WriteClipValues();
    } catch (...) {
        // Behaviours and the binding may throw. Without this reset, every later Update would be
        // taken for a nested call and ignored.
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void AnimatorStateMachine::UpdateLayer(std::size_t layer, double scaledDeltaTime) {
    LayerRuntime& rt = layers_[layer];
    const AnimatorController::Layer& asset = controller_->Layers()[layer];
    if (!rt.entered) {
        // Set before EnterState, so an exception from OnStateEnter does not make the next update
        // enter the default state again.
        rt.entered = true;
        EnterState(layer, asset.defaultState);
    }

    const AnimatorController::State& state = asset.states[static_cast<std::size_t>(rt.state)];
    const double increment = scaledDeltaTime * static_cast<double>(state.speed);
    // A changed step starts a new segment at the time reached so far. After nine steps of 0.1 the
    // time is 0.9; a step of 0.2 then sets segmentStart to 0.9 and steps to 1, giving 1.1. Without
    // the new segment, the new step would be applied to the earlier steps as well.
    if (increment != rt.increment) {
        rt.segmentStart = rt.time;
        rt.increment = increment;
        rt.steps = 0;
    }
    const double before = rt.time;
    ++rt.steps;
    rt.time = rt.segmentStart + static_cast<double>(rt.steps) * rt.increment;
    // Runs before the transition test, so events passed in the old state's last step still fire,
    // and parameters set in response to them count in this update's test.
    FireEvents(state.clip, before, rt.time, false);

    if (const AnimatorController::Transition* t = FindTransition(layer)) {
        // Triggers are cleared before the callbacks, so one that OnStateExit or OnStateEnter sets
        // again stays set for a later test. Clearing also hides the trigger from the layers after
        // this one.
        for (const AnimatorController::Condition& c : t->conditions) {
            if (c.mode == Mode::Set) values_[static_cast<std::size_t>(c.parameter)].b = false;
        }
        // Taken before EnterState, which resets the state and time that Info reads.
        const AnimatorStateInfo old = Info(layer);
        for (const auto& b : rt.behaviours[static_cast<std::size_t>(rt.state)])
            b->OnStateExit(*this, old, gameObject_);
        EnterState(layer, t->destination);
    }

    // Read afresh because the state may just have changed; after a switch, behaviours of the new
    // state get their first OnStateUpdate at normalised time 0.
    const AnimatorStateInfo info = Info(layer);
    for (const auto& b : rt.behaviours[static_cast<std::size_t>(rt.state)])
        b->OnStateUpdate(*this, info, gameObject_);
}

// Has no side effects: clearing triggers is left to UpdateLayer. The pointer refers into the
// immutable asset, so it stays valid while callbacks run and the layer's state changes. Exit times
// of any-state transitions are measured against the current state too.
const AnimatorController::Transition* AnimatorStateMachine::FindTransition(std::size_t layer) const {
    const AnimatorController::Layer& asset = controller_->Layers()[layer];
    const int current = layers_[layer].state;
    const float normalized = Info(layer).normalizedTime;
    for (const AnimatorController::Transition& t : asset.anyStateTransitions) {
        // Without this an any-state transition on a lasting condition would restart its
        // destination on every update.
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (Passes(t, normalized)) return &t;
    }
    for (const AnimatorController::Transition& t :
         asset.states[static_cast<std::size_t>(current)].transitions) {
        if (Passes(t, normalized)) return &t;
    }
    return nullptr;
}

bool AnimatorStateMachine::Passes(const AnimatorController::Transition& transition,
                                  float normalizedTime) const {
    // Written as a negated >= so that a NaN time also refuses the transition. Past this point a
    // transition with no conditions passes.
    if (transition.hasExitTime && !(normalizedTime >= transition.exitTime)) return false;
    for (const AnimatorController::Condition& c : transition.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        // Greater and Less serve both number types, so the parameter's type picks the field to
        // compare; Equals and NotEquals compare ints only.
        const bool isFloat =
            controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type == Type::Float;
        bool ok = false;
        switch (c.mode) {
        case Mode::Equals:
            ok = v.i == c.intValue;
            break;
        case Mode::NotEquals:
            ok = v.i != c.intValue;
            break;
        case Mode::Greater:
            ok = isFloat ? v.f > c.floatValue : v.i > c.intValue;
            break;
        case Mode::Less:
            ok = isFloat ? v.f < c.floatValue : v.i < c.intValue;
            break;
        case Mode::True:
        // Tested just like True. The difference shows when the transition is taken: UpdateLayer
        // clears the parameter for Set and leaves it for True.
        case Mode::Set:
            ok = v.b;
            break;
        case Mode::False:
            ok = !v.b;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Calling OnStateExit of the old state is up to the caller. A transition to the same state comes
// through here as well and restarts it from 0.
void AnimatorStateMachine::EnterState(std::size_t layer, int state) {
    LayerRuntime& rt = layers_[layer];
    rt.state = state;
    rt.time = 0.0;
    rt.segmentStart = 0.0;
    // Together with segmentStart and steps at zero, this makes the next update count from the
    // start of the state. All are reset before Info, so OnStateEnter sees normalised time 0.
    rt.increment = 0.0;
    rt.steps = 0;
    const AnimatorStateInfo info = Info(layer);
    for (const auto& b : rt.behaviours[static_cast<std::size_t>(state)])
        b->OnStateEnter(*this, info, gameObject_);
    FireEvents(controller_->Layers()[layer].states[static_cast<std::size_t>(state)].clip, 0.0, 0.0, true);
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
    // An unknown layer yields a default info: empty name, hash 0 and length 0.
    if (layer < 0 || layer >= LayerCount()) return AnimatorStateInfo{};
    return Info(static_cast<std::size_t>(layer));
}

AnimatorStateInfo AnimatorStateMachine::Info(std::size_t layer) const {
    const LayerRuntime& rt = layers_[layer];
    const AnimatorController::State& s =
        controller_->Layers()[layer].states[static_cast<std::size_t>(rt.state)];
    AnimatorStateInfo info;
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.speed = s.speed;
    if (s.clip >= 0) {
        const AnimationClip& clip = controller_->Clips()[static_cast<std::size_t>(s.clip)];
        info.length = clip.Length();
        info.loop = clip.Loop();
    } else {
        // With a length of 1, normalised time equals seconds in the state, so an exitTime of 2 on
        // a state without a clip is reached after 2 seconds of state time.
        info.length = 1.0f;
        info.loop = false;
    }
    // Far past the float range after a long play at a very high speed: held at the largest float.
    info.normalizedTime = static_cast<float>(std::min(
        rt.time / static_cast<double>(info.length), static_cast<double>(std::numeric_limits<float>::max())));
    return info;
}

// [SECTION] Clip events and values

void AnimatorStateMachine::FireEvents(int clipIndex, double from, double to, bool includeFrom) {
    // Fires the events in (from, to], or with includeFrom those at or before from. The half-open
    // range lets consecutive updates meet without firing an event twice or missing one: an event
    // at 0.5 fires for (0.4, 0.5] and not for (0.5, 0.6].
    if (!binding_ || clipIndex < 0) return;
    const AnimationClip& clip = controller_->Clips()[static_cast<std::size_t>(clipIndex)];
    const auto& events = clip.Events();
    if (events.empty()) return;
    if (includeFrom) {
        // Entering the state: the events keyed at the very start.
        for (const AnimationClip::Event& e : events) {
            if (e.time <= from) binding_->OnAnimationEvent(e.function, e.arg);
        }
        return;
    }
    if (!(to > from)) return;
    // State time keeps growing after a clip that does not loop has ended, so from has passed its
    // events by then and they do not fire again.
    if (!clip.Loop()) {
        for (const AnimationClip::Event& e : events) {
            if (e.time > from && e.time <= to) binding_->OnAnimationEvent(e.function, e.arg);
        }
        return;
    }
    // Looping: every pass over an event's time in (from, to] fires it, but at most once per
    // update however long the step, so a stall does not replay a burst of events.
    const double length = clip.Length();
    // Passes are counted in floating point: at a very high speed they leave the range of any integer
    // (speed 1e30 is 1e28 passes a frame). Where a double no longer tells places within the clip apart,
    // a step of a loop or more fires each event once, in the clip's order.
    constexpr double kExact = 9007199254740992.0; // 2^53: whole numbers of passes stay exact below
    if (to - from >= length && !(to / length < kExact)) {
        for (const AnimationClip::Event& e : events)
            binding_->OnAnimationEvent(e.function, e.arg);
        return;
    }
    // Keeps only the last loop's worth of the step. With length 1, a step from 0.5 to 5.5 becomes
    // (4.5, 5.5]: an event at 0.7 fires at 4.7, then one at 0.2 fires at 5.2, once each and in
    // playing order.
    from = std::max(from, to - length);
    const double first = std::floor(from / length);
    const double last = std::floor(to / length);
    // A window of one length touches at most two passes, and the third leaves room for rounding.
    // From 0.9 to 1.3 with length 1, passes 0 and 1 are tried, and an event at 0.2 fires in pass 1
    // at 1.2.
    for (int pass = 0; pass < 3 && first + pass <= last; ++pass) {
        const double base = (first + pass) * length;
        for (const AnimationClip::Event& e : events) {
            const double t = static_cast<double>(e.time) + base;
            if (t > from && t <= to) binding_->OnAnimationEvent(e.function, e.arg);
        }
    }
}

void AnimatorStateMachine::SetBinding(AnimationBinding* binding) {
    binding_ = binding;
    // Handles belong to the binding that gave them, so the old ones are dropped even when the new
    // binding is null.
    std::fill(targets_.begin(), targets_.end(), AnimationBinding::kUnresolved);
    if (!binding_) return;
    // Paths already looked up in this call, shared across clips. Failed lookups are kept too, so a
    // missing path is resolved and logged once however many curves use it. The views point into
    // the asset's strings.
    std::vector<std::pair<std::string_view, int>> resolved;
    const auto& clips = controller_->Clips();
    for (std::size_t c = 0; c < clips.size(); ++c) {
        const auto& curves = clips[c].Curves();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const std::string& path = curves[i].path;
            auto it = std::find_if(resolved.begin(), resolved.end(),
                                   [&](const auto& r) { return r.first == path; });
            if (it == resolved.end()) {
                const int handle = binding_->Resolve(path);
                resolved.emplace_back(path, handle);
                // emplace_back may move the vector's storage, so the iterator is taken again.
                it = resolved.end() - 1;
                if (handle < 0)
                    Log::Write("Animator '" + controller_->File() + "': no object at path '" + path +
                               "' (clip '" + clips[c].Name() + "'); its curves are skipped");
            }
            targets_[clipCurveOffset_[c] + i] = it->second;
        }
    }
}

// Runs after all layers have settled, so a state entered in this update is already sampled at time
// 0. A layer whose state has no clip writes nothing, which leaves the values of earlier layers in
// place.
void AnimatorStateMachine::WriteClipValues() {
    if (!binding_) return;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerRuntime& rt = layers_[l];
        const int clipIndex = controller_->Layers()[l].states[static_cast<std::size_t>(rt.state)].clip;
        if (clipIndex < 0) continue;
        const AnimationClip& clip = controller_->Clips()[static_cast<std::size_t>(clipIndex)];
        // The time is brought into the clip while still a double and narrowed afterwards, which
        // keeps precision in a state that has run for long.
        const float t = static_cast<float>(clip.ClipTime(rt.time));
        const auto& curves = clip.Curves();
        const std::size_t offset = clipCurveOffset_[static_cast<std::size_t>(clipIndex)];
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const int target = targets_[offset + i];
            if (target < 0) continue;
            const glm::vec4 v = curves[i].Sample(t);
            switch (curves[i].property) {
            case AnimationClip::Property::LocalPosition:
                binding_->SetLocalPosition(target, glm::vec3(v));
                break;
            case AnimationClip::Property::LocalRotation:
                binding_->SetLocalRotation(target, glm::vec3(v));
                break;
            case AnimationClip::Property::LocalScale:
                binding_->SetLocalScale(target, glm::vec3(v));
                break;
            case AnimationClip::Property::Active:
                // Curves yield numbers, so the flag is on above one half; exactly 0.5 counts as
                // off.
                binding_->SetActive(target, v.x > 0.5f);
                break;
            case AnimationClip::Property::Color:
                binding_->SetColor(target, v);
                break;
            }
        }
    }
}

} // namespace engine
