#pragma once
// Animator: the component that runs an animator controller asset on its object. Every enabled animator
// advances once per frame in the runtime's animation step (after tweens, before LateUpdate); its clips
// drive child objects found by path below this object, and its state behaviours get this object.
//
// Scene files: {"type": "Animator", "controller": "Animators/Mother", "speed": 1}
// The controller asset is content/<path>.controller.json (format in docs/animation-format.md).
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationBinding.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Component.h"
#include "platform/core/Listing.h"

namespace engine {

class Runtime;

class Animator : public Behaviour, private AnimationBinding {
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorStateMachine::StringToHash(name); }

    void SetInteger(int id, int v) { Machine().SetInteger(id, v); }
    void SetFloat(int id, float v) { Machine().SetFloat(id, v); }
    void SetBool(int id, bool v) { Machine().SetBool(id, v); }
    void SetTrigger(int id) { Machine().SetTrigger(id); }
    void ResetTrigger(int id) { Machine().ResetTrigger(id); }
    int GetInteger(int id) { return Machine().GetInteger(id); }
    bool IsTriggerSet(int id) { return Machine().IsTriggerSet(id); }
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetInteger(const std::string& name, int v) { SetInteger(StringToHash(name), v); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) { return Machine().GetCurrentStateInfo(layer); }
    // Playback speed: multiplies every state's own speed.
    float speed() const { return speed_; }
    void SetSpeed(float s);

    // Use a controller given in code (tests, tools); replaces the running state machine.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    bool HasStateMachine() const { return machine_ != nullptr; }
    AnimatorStateMachine& Machine();

    void Serialize(Archive& ar) override;
    // One step of every enabled animator; the animation frame step calls it.
    static void UpdateAll(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int Resolve(std::string_view path) override;
    void SetLocalPosition(int target, const glm::vec3& p) override;
    void SetLocalRotation(int target, const glm::vec3& e) override;
    void SetLocalScale(int target, const glm::vec3& s) override;
    void SetActive(int target, bool active) override;
    void SetColor(int target, const glm::vec4& rgba) override;
    void OnAnimationEvent(std::string_view function, const AnimationEventArg& arg) override;

    std::string controllerPath_;
    float speed_ = 1.0f;
    std::shared_ptr<const AnimatorController> controller_;
    std::unique_ptr<AnimatorStateMachine> machine_;
    std::vector<Ref<GameObject>> targets_;
    Listing<Animator> listing_;
};

// Registers Animator and the controller asset loader.
void RegisterAnimationTypes();
// Adds the animation step to the runtime; idempotent per runtime.
void InstallAnimation(Runtime& rt);

} // namespace engine
