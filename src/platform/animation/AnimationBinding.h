#pragma once
// What an animator writes clip values through. The owner (the Animator component, or a test)
// resolves a relative path once to a handle of its choosing; the state machine then sets values
// on handles every update. Keeping this an interface lets the state machine drive transforms
// without knowing how objects are stored.
#include <string>
#include <string_view>
#include <variant>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The argument an animation event passes to its method: none, a number, a flag or a text.
using AnimationEventArg = std::variant<std::monostate, int, float, bool, std::string>;

class AnimationBinding {
public:
    static constexpr int kUnresolved = -1;

    virtual ~AnimationBinding() = default;

    // A handle (>= 0) for the object at `path` below the animated object ("" is the animated
    // object itself, "Body/Arm" a grandchild), or kUnresolved when there is none. Called once per
    // distinct path when the binding is set, never during updates.
    virtual int Resolve(std::string_view path) = 0;

    virtual void SetLocalPosition(int target, const glm::vec3& position) = 0;
    virtual void SetLocalRotation(int target, const glm::vec3& eulerDegrees) = 0;
    virtual void SetLocalScale(int target, const glm::vec3& scale) = 0;
    virtual void SetActive(int target, bool active) = 0;
    virtual void SetColor(int target, const glm::vec4& rgba) = 0;

    // An animation event of the current clip: the method name to call on the animated object, and the
    // argument to call it with (none for a method without one).
    virtual void OnAnimationEvent(std::string_view function, const AnimationEventArg& arg) {
        (void)function;
        (void)arg;
    }
};

} // namespace engine
