/*
 * Puts a new instruction on the panel and draws the eye to it with a scale punch. InitializeText
 * checks both references before it changes anything, and keeps the running tween in punch_ so that
 * the next call can finish it.
 */
#include "gestures/FacelessInstructionPanelController.h"

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/Text.h"

void FacelessInstructionPanelController::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("option", option);
    ar.Field("optionText", optionText);
    ar.Field("punchValue", punchValue);
    ar.Field("punchDuration", punchDuration);
    ar.Field("elasticity", elasticity);
}

void FacelessInstructionPanelController::InitializeText(const std::string& optionName) {
    const std::string where = "FacelessInstructionPanelController on '" + GetName() + "'";
    if (!optionText) throw engine::ContentError(*this, where + ": optionText is not set");
    if (!option) throw engine::ContentError(*this, where + ": option is not set");
    optionText->SetText(optionName);
    // The element is activated before the punch starts, so the punch plays on a visible element.
    if (!option->gameObject()->activeSelf()) option->gameObject()->SetActive(true);
    // Two punches on top of each other would leave the element larger or smaller than it was.
    if (punch_.IsActive()) punch_.Kill(true);
    // The punch is an offset around the current scale: at scale 1 a punchValue of 0.2 swings
    // towards 1.2 and settles back at 1.
    punch_ = engine::DOPunchScale(option.Get(), punchValue, punchDuration, 10, elasticity);
}
