#pragma once
// An animator controller asset: parameters, clips and layers of states with transitions and
// behaviours, read from a JSON file (format: docs/animation-format.md). Immutable once loaded;
// any number of AnimatorStateMachine instances share one through a shared_ptr.
//
// Every reference is resolved at load time (parameter and state names to indices), so a
// mistake in a file is an AnimationError naming the file and the entry, never a surprise
// during play.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviourRegistry.h"
#include "platform/serialize/ContentValue.h"

namespace engine {

class AnimatorController {
public:
    enum class ParameterType { Int, Float, Bool, Trigger };
    enum class ConditionMode { Equals, NotEquals, Greater, Less, True, False, Set };
    // "int", "float", "bool" or "trigger", as content files and messages spell them.
    static const char* TypeName(ParameterType type);

    struct Parameter {
        std::string name;
        int hash = 0;
        ParameterType type = ParameterType::Int;
        int defaultInt = 0;
        float defaultFloat = 0.0f;
        bool defaultBool = false; // bools only; triggers always start cleared
    };

    struct Condition {
        int parameter = 0; // index into Parameters()
        ConditionMode mode = ConditionMode::Set;
        int intValue = 0;
        float floatValue = 0.0f;
    };

    struct Transition {
        int destination = 0; // index into the layer's states
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.0f;            // normalised time of the source state
        float duration = 0.0f;            // blend seconds: kept for content, the runtime switches at once
        bool canTransitionToSelf = false; // any-state transitions only
    };

    struct Behaviour {
        std::string type;
        ContentDocument fields; // the entry as written, for per-animator copies
        StateMachineBehaviourRegistry::Factory factory;
        std::string entry; // where it is in the file, for messages
    };

    struct State {
        std::string name;
        int nameHash = 0;
        int clip = -1;      // index into Clips(), -1 for a state without a clip
        float speed = 1.0f; // multiplier of the animator's playback speed
        std::vector<Transition> transitions;
        std::vector<Behaviour> behaviours;
    };

    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> anyStateTransitions;
    };

    // `file` is only used in messages. Throws AnimationError.
    static std::shared_ptr<const AnimatorController>
    Parse(std::string_view text, const std::string& file,
          const StateMachineBehaviourRegistry& registry = StateMachineBehaviourRegistry::Default());
    static std::shared_ptr<const AnimatorController>
    LoadFile(const std::string& path,
             const StateMachineBehaviourRegistry& registry = StateMachineBehaviourRegistry::Default());

    const std::string& File() const { return file_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    const std::vector<Layer>& Layers() const { return layers_; }

    // Index of the parameter with that name hash, or -1.
    int FindParameter(int hash) const;

private:
    AnimatorController() = default;

    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<AnimationClip> clips_;
    std::vector<Layer> layers_;
};

} // namespace engine
