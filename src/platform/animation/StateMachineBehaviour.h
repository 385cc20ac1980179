#pragma once
// Base of the behaviours that controller assets attach to states. Every animator creates its
// own instances from the asset, so a behaviour may keep per-object state in its fields.
//
// Callbacks run inside AnimatorStateMachine::Update in the order documented there. They may
// set parameters of the animator (seen by transitions from the next evaluation on); they must not
// destroy the animator or call its Update (that call is refused with a log line).
namespace engine {

class AnimatorStateMachine;
class GameObject;
class StateMachineBehaviourFields;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour();

    // Declares the editor values of the behaviour, once per type: each call of
    // fields.Field("name", member) reads that key when present.
    virtual void BindFields(StateMachineBehaviourFields& fields);

    // `animatedObject` is the object the owner set on the animator; it may be null.
    virtual void OnStateEnter(AnimatorStateMachine& animator, const AnimatorStateInfo& state,
                              GameObject* animatedObject);
    virtual void OnStateUpdate(AnimatorStateMachine& animator, const AnimatorStateInfo& state,
                               GameObject* animatedObject);
    virtual void OnStateExit(AnimatorStateMachine& animator, const AnimatorStateInfo& state,
                             GameObject* animatedObject);
};

} // namespace engine
