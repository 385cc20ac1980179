/*
 * Gathers the separate type registrations of the game's folders into a single call, so none of
 * them has to include another. KawaseBlur is the exception in form: it registers itself through
 * its own static function, not a folder-wide one.
 */
#include "app/GameTypes.h"

#include "behaviours/BehaviourTypes.h"
#include "controls/ControlsTypes.h"
#include "dialogue/DialogueTypes.h"
#include "environment/EnvironmentTypes.h"
#include "faceless/FacelessTypes.h"
#include "flow/FlowTypes.h"
#include "gestures/GestureTypes.h"
#include "loading/LoadingTypes.h"
#include "motion/MotionTypes.h"
#include "render/KawaseBlur.h"
#include "scenarios/ScenarioTypes.h"

void RegisterGameTypes() {
    RegisterFlowTypes();
    RegisterLoadingTypes();
    RegisterDialogueTypes();
    RegisterGestureTypes();
    RegisterFacelessTypes();
    RegisterEnvironmentTypes();
    RegisterMotionTypes();
    RegisterBehaviourTypes();
    KawaseBlur::Register();
    RegisterScenarioTypes();
    RegisterControlsTypes();
}
