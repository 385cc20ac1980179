/*
 * Turns the JSON text of an animator controller into a shared, read-only AnimatorController. Parse
 * reads parameters, then clips, then layers, because states and conditions refer to the earlier
 * sections by name and those names are stored as indices. Each reader works on an
 * AnimationJsonObject whose entry path grows with the nesting, and the first bad entry throws, so
 * a half-built controller is never returned. Names of parameters and states also get a hash, and
 * within their list two names with the same hash are refused. LoadFile reads the text from disk
 * and leaves the rest to Parse.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationError.h"
#include "platform/animation/AnimationJsonObject.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/serialize/JsonReader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;
using Params = std::vector<AnimatorController::Parameter>;

// The "name" of an array entry when it has one, so messages read "states[2] 'Speech1'".
std::string NameOf(const Json& value) {
    // This runs before the entry has been checked, just to label it in messages, so it accepts any
    // JSON value. A missing or wrongly typed name gives an empty label here and is left for the
    // entry's own reader to report.
    if (value.is_object()) {
        auto it = value.find("name");
        if (it != value.end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

AnimatorController::Parameter ReadParameter(const AnimationJsonObject& p) {
    p.AllowKeys({"name", "type", "default"});
    AnimatorController::Parameter param;
    param.name = p.RequiredString("name");
    if (param.name.empty()) p.FailAt("name", "must not be empty");
    // FindParameter and ReadCondition look parameters up by this hash, so it must come from the
    // same StringToHash that callers use.
    param.hash = AnimatorStateMachine::StringToHash(param.name);
    const std::string type = p.RequiredString("type");
    if (type == "int") {
        param.type = Type::Int;
        // The default is read by the declared type, so 1.5 is refused for an int parameter and
        // accepted for a float one.
        param.defaultInt = p.Integer("default", 0);
    } else if (type == "float") {
        param.type = Type::Float;
        param.defaultFloat = p.Float("default", 0.0f);
    } else if (type == "bool") {
        param.type = Type::Bool;
        param.defaultBool = p.Bool("default", false);
    } else if (type == "trigger") {
        param.type = Type::Trigger;
        // AllowKeys lets "default" through for every type because the type is not known at that
        // point, so the trigger case has to refuse it here.
        if (p.Has("default")) p.FailAt("default", "is not allowed on a trigger (triggers start cleared)");
    } else {
        p.FailAt("type", "'" + type + "' is not one of: int, float, bool, trigger");
    }
    return param;
}

AnimatorController::Condition ReadCondition(const AnimationJsonObject& c, const Params& params) {
    c.AllowKeys({"parameter", "mode", "value"});
    AnimatorController::Condition cond;
    const std::string name = c.RequiredString("parameter");
    const int hash = AnimatorStateMachine::StringToHash(name);
    cond.parameter = -1;
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Parse has refused parameters with equal hashes, so at most one index matches. The
        // condition keeps that index, which holds as long as the order of the parameter list does.
        if (params[i].hash == hash) cond.parameter = static_cast<int>(i);
    }
    if (cond.parameter < 0) c.FailAt("parameter", "'" + name + "' is not a parameter of this controller");
    const Type type = params[static_cast<std::size_t>(cond.parameter)].type;

    const std::string mode = c.RequiredString("mode");
    struct Allowed {
        const char* name;
        Mode mode;
        Type type;
    };
    // One row for each allowed pair of mode and parameter type. "greater" and "less" appear twice,
    // for int and float, while "equals" and "notEquals" exist for int alone.
    static constexpr Allowed kModes[] = {
        {"equals", Mode::Equals, Type::Int},     {"notEquals", Mode::NotEquals, Type::Int},
        {"greater", Mode::Greater, Type::Int},   {"less", Mode::Less, Type::Int},
        {"greater", Mode::Greater, Type::Float}, {"less", Mode::Less, Type::Float},
        {"true", Mode::True, Type::Bool},        {"false", Mode::False, Type::Bool},
        {"set", Mode::Set, Type::Trigger},
    };
    bool known = false;
    bool fits = false;
    std::string fitting;
    // The loop has no early exit, so that fitting collects every mode of this type. With "equals"
    // on a float parameter, the int row sets known, fits stays false and fitting ends as "greater,
    // less", which the error then suggests.
    for (const Allowed& a : kModes) {
        if (a.type == type) fitting += (fitting.empty() ? "" : ", ") + std::string(a.name);
        if (mode != a.name) continue;
        known = true;
        if (a.type == type) {
            fits = true;
            cond.mode = a.mode;
        }
    }
    // A misspelled mode is reported before a mismatched one, since fits is false in both cases.
    if (!known)
        c.FailAt("mode", "'" + mode + "' is not one of: equals, notEquals, greater, less, true, false, set");
    if (!fits)
        c.FailAt("mode", "'" + mode + "' does not apply to " + AnimatorController::TypeName(type) +
                             " parameter '" + name + "' (use: " + fitting + ")");

    if (type == Type::Int) {
        // Integer() would quietly return its fallback 0 for an absent key, so presence is tested
        // first. The float branch needs no such test because RequiredFloat demands the key itself.
        if (!c.Has("value")) c.Fail("missing key 'value'");
        cond.intValue = c.Integer("value", 0);
    } else if (type == Type::Float) {
        cond.floatValue = c.RequiredFloat("value");
    } else if (c.Has("value")) {
        // For bool and trigger the mode already says what to test, so a value would have no effect
        // and is refused instead of ignored.
        c.FailAt("value",
                 std::string("is not used by a ") + AnimatorController::TypeName(type) + " condition");
    }
    return cond;
}

// Returns the index in the layer's state list, or -1 when the name is absent. State names are
// unique within a layer, so the first match is the only one.
int FindState(const std::vector<AnimatorController::State>& states, const std::string& name) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::Transition ReadTransition(const AnimationJsonObject& t, const Params& params,
                                              const std::vector<AnimatorController::State>& states,
                                              bool anyState) {
    // canTransitionToSelf is accepted only on any-state transitions; on an ordinary one it is an
    // unknown key.
    if (anyState)
        t.AllowKeys({"to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    else
        t.AllowKeys({"to", "conditions", "exitTime", "duration"});
    AnimatorController::Transition tr;
    const std::string to = t.RequiredString("to");
    // Needs the complete state list of the layer, which is why ReadLayer reads transitions in a
    // second pass.
    tr.destination = FindState(states, to);
    if (tr.destination < 0) t.FailAt("to", "'" + to + "' is not a state of this layer");
    if (const Json* list = t.OptionalArray("conditions")) {
        for (std::size_t i = 0; i < list->size(); ++i)
            tr.conditions.push_back(ReadCondition(
                AnimationJsonObject((*list)[i], t.File(), t.ChildEntry("conditions", i)), params));
    }
    // An exitTime of 0 is valid and differs from having none, so presence is kept in its own flag
    // and not inferred from the number.
    tr.hasExitTime = t.Has("exitTime");
    if (tr.hasExitTime) {
        const float e = t.RequiredFloat("exitTime");
        if (e < 0.0f) t.FailAt("exitTime", "must not be negative");
        tr.exitTime = e;
    }
    const float d = t.Float("duration", 0.0f);
    if (d < 0.0f) t.FailAt("duration", "must not be negative");
    tr.duration = d;
    // For an ordinary transition the key cannot be present, so this reads false.
    tr.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
    // Without either it would fire on every update: certainly not what the author meant.
    if (tr.conditions.empty() && !tr.hasExitTime)
        t.Fail("a transition needs at least one condition or an exitTime");
    return tr;
}

AnimatorController::Behaviour ReadBehaviour(const AnimationJsonObject& b,
                                            const StateMachineBehaviourRegistry& registry,
                                            const std::string& stateEntry) {
    AnimatorController::Behaviour behaviour;
    behaviour.type = b.RequiredString("type");
    behaviour.entry = b.Entry();
    const StateMachineBehaviourRegistry::Factory* factory = registry.Find(behaviour.type);
    // The error names the owning state instead of the behaviour's own entry, and lists the
    // registered types so a misspelling is easy to spot.
    if (!factory)
        throw AnimationError(b.File(), stateEntry,
                             "unknown behaviour type '" + behaviour.type +
                                 "' (registered: " + registry.Names() + ")");
    behaviour.factory = *factory;
    // The parsed document is a local of Parse and is gone once it returns, so fields needed later
    // cannot stay a reference into it.
    behaviour.fields = KeepJson(b.Json());
    // Build one instance now so a bad field fails the load, not the first animator.
    StateMachineBehaviourFields fields(ValueOf(b.Json()), b.File(), b.Entry());
    if (!behaviour.factory(fields)) b.Fail("the factory of '" + behaviour.type + "' made nothing");
    // The allowed keys depend on the behaviour type, so there is no AllowKeys call for behaviours.
    // This check takes its place and must follow the factory call, because the factory is what
    // reads the fields.
    fields.CheckAllRead();
    return behaviour;
}

AnimatorController::Layer ReadLayer(const AnimationJsonObject& l, const Params& params,
                                    const std::vector<AnimationClip>& clips,
                                    const StateMachineBehaviourRegistry& registry) {
    l.AllowKeys({"name", "defaultState", "states", "anyStateTransitions"});
    AnimatorController::Layer layer;
    layer.name = l.RequiredString("name");
    const Json& states = l.RequiredArray("states");
    // defaultState must name a state, so an empty list could never give a valid layer.
    if (states.empty()) l.FailAt("states", "must hold at least one state");

    // First pass: the states themselves, so transitions may point forwards.
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimationJsonObject s(states[i], l.File(), l.ChildEntry("states", i, NameOf(states[i])));
        s.AllowKeys({"name", "clip", "speed", "behaviours", "transitions"});
        AnimatorController::State state;
        state.name = s.RequiredString("name");
        if (state.name.empty()) s.FailAt("name", "must not be empty");
        state.nameHash = AnimatorStateMachine::StringToHash(state.name);
        // Each state is compared with those read before it. Equal names also have equal hashes, so
        // the name test comes first to give the clearer message.
        for (const AnimatorController::State& other : layer.states) {
            if (other.name == state.name) s.Fail("a second state named '" + state.name + "' in this layer");
            if (other.nameHash == state.nameHash)
                s.Fail("state '" + state.name + "' has the same name hash as state '" + other.name +
                       "'; rename one");
        }
        // The clip is optional, but one that is named must exist; a misspelled name fails the
        // load. Clip names are unique, so at most one index matches.
        if (std::optional<std::string> clip = s.OptionalString("clip")) {
            for (std::size_t c = 0; c < clips.size(); ++c) {
                if (clips[c].Name() == *clip) state.clip = static_cast<int>(c);
            }
            if (state.clip < 0) s.FailAt("clip", "'" + *clip + "' is not a clip of this controller");
        }
        const float speed = s.Float("speed", 1.0f);
        // Zero is allowed; only negative speeds are refused.
        if (speed < 0.0f) s.FailAt("speed", "must not be negative");
        state.speed = speed;
        if (const Json* list = s.OptionalArray("behaviours")) {
            for (std::size_t b = 0; b < list->size(); ++b) {
                AnimationJsonObject bo((*list)[b], l.File(), s.ChildEntry("behaviours", b));
                state.behaviours.push_back(ReadBehaviour(bo, registry, s.Entry()));
            }
        }
        // The state is stored without its transitions, which the second pass fills in.
        layer.states.push_back(std::move(state));
    }
    // The first pass stored one state per JSON entry in the same order, so index i means the same
    // state in both lists. The state list no longer grows here, so references into it stay valid
    // while transitions are added.
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimationJsonObject s(states[i], l.File(), l.ChildEntry("states", i, NameOf(states[i])));
        if (const Json* list = s.OptionalArray("transitions")) {
            for (std::size_t t = 0; t < list->size(); ++t) {
                AnimationJsonObject to((*list)[t], l.File(), s.ChildEntry("transitions", t));
                layer.states[i].transitions.push_back(ReadTransition(to, params, layer.states, false));
            }
        }
    }
    // These belong to the layer and not to a state, but their destinations are still indices into
    // this layer's states.
    if (const Json* list = l.OptionalArray("anyStateTransitions")) {
        for (std::size_t t = 0; t < list->size(); ++t) {
            AnimationJsonObject to((*list)[t], l.File(), l.ChildEntry("anyStateTransitions", t));
            layer.anyStateTransitions.push_back(ReadTransition(to, params, layer.states, true));
        }
    }
    const std::string def = l.RequiredString("defaultState");
    // Resolved once all states are known. If "Speech1" is the third state, defaultState becomes 2.
    layer.defaultState = FindState(layer.states, def);
    if (layer.defaultState < 0) l.FailAt("defaultState", "'" + def + "' is not a state of this layer");
    return layer;
}

} // namespace

// The words match those that the "type" key accepts, so error messages speak the language of the
// file.
const char* AnimatorController::TypeName(ParameterType t) {
    switch (t) {
    case ParameterType::Int:
        return "int";
    case ParameterType::Float:
        return "float";
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Trigger:
        return "trigger";
    }
    // Reached only by a value outside the enum; leaving out a default case lets compilers warn
    // when a new type is not handled above.
    return "?";
}

std::shared_ptr<const AnimatorController>
AnimatorController::Parse(std::string_view text, const std::string& file,
                          const StateMachineBehaviourRegistry& registry) {
    Json root;
    try {
        root = ParseJson(text, file);
    } catch (const JsonError& e) {
        // Text that does not parse has no entries yet, so the error carries the file and an empty
        // entry.
        throw AnimationError(file, "", e.detail());
    }
    // This and the readers below refer into root, which therefore has to stay alive and unchanged
    // until Parse returns. The empty entry makes child paths begin with "parameters[0]" or
    // "layers[0]".
    AnimationJsonObject top(root, file, "");
    top.AllowKeys({"parameters", "clips", "layers"});

    // Mutable only while it is being filled; callers receive it as const because several animators
    // may share one controller.
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    controller->file_ = file;

    if (const Json* list = top.OptionalArray("parameters")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            AnimationJsonObject p((*list)[i], file, top.ChildEntry("parameters", i, NameOf((*list)[i])));
            Parameter param = ReadParameter(p);
            for (const Parameter& other : controller->parameters_) {
                if (other.name == param.name) p.Fail("a second parameter named '" + param.name + "'");
                // Lookups go by hash alone, so with two parameters sharing one, FindParameter
                // would always return the first and the second could not be reached.
                if (other.hash == param.hash)
                    p.Fail("parameter '" + param.name + "' has the same name hash as '" + other.name +
                           "'; rename one");
            }
            controller->parameters_.push_back(std::move(param));
        }
    }
    if (const Json* list = top.OptionalArray("clips")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string entry = top.ChildEntry("clips", i, NameOf((*list)[i]));
            // The clip is given the full entry path, so its errors point at the same place as the
            // duplicate check below.
            AnimationClip clip = AnimationClip::FromJson(ValueOf((*list)[i]), file, entry);
            for (const AnimationClip& other : controller->clips_) {
                if (other.Name() == clip.Name())
                    throw AnimationError(file, entry, "a second clip named '" + clip.Name() + "'");
            }
            controller->clips_.push_back(std::move(clip));
        }
    }
    const Json& layers = top.RequiredArray("layers");
    if (layers.empty()) top.FailAt("layers", "must hold at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        AnimationJsonObject l(layers[i], file, top.ChildEntry("layers", i, NameOf(layers[i])));
        // Parameters and clips are complete by now, so the indices that the layer stores for them
        // stay correct.
        Layer layer = ReadLayer(l, controller->parameters_, controller->clips_, registry);
        for (const Layer& other : controller->layers_) {
            if (other.name == layer.name) l.Fail("a second layer named '" + layer.name + "'");
        }
        controller->layers_.push_back(std::move(layer));
    }
    return controller;
}

std::shared_ptr<const AnimatorController>
AnimatorController::LoadFile(const std::string& path, const StateMachineBehaviourRegistry& registry) {
    std::string text;
    try {
        text = ReadTextFile(path);
    } catch (const ContentError& e) {
        // A read failure is rethrown as an AnimationError, so callers see the same error type for
        // a missing file and for bad content.
        throw AnimationError(path, "", "cannot be opened: " + e.Problem());
    }
    return Parse(text, path, registry);
}

// Returns the index in file order, the same numbering that conditions store, or -1 for an unknown
// hash. Callers must test for -1 before using it as an index.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

} // namespace engine
