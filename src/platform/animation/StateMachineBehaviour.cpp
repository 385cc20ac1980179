/*
 * Gives behaviours empty default callbacks, so a derived type overrides only those it needs and
 * the animator can call every one without checking. The virtual destructor allows deletion through
 * the base.
 */
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

StateMachineBehaviour::~StateMachineBehaviour() = default;
void StateMachineBehaviour::BindFields(StateMachineBehaviourFields&) {}
void StateMachineBehaviour::OnStateEnter(AnimatorStateMachine&, const AnimatorStateInfo&, GameObject*) {}
void StateMachineBehaviour::OnStateUpdate(AnimatorStateMachine&, const AnimatorStateInfo&, GameObject*) {}
void StateMachineBehaviour::OnStateExit(AnimatorStateMachine&, const AnimatorStateInfo&, GameObject*) {}

} // namespace engine
