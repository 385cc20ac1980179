#pragma once
// SetParentOnEnable: every time it is enabled, moves its object out of its parent to the top level
// of its scene, keeping its world placement.
#include "platform/core/Component.h"

class SetParentOnEnable : public engine::Behaviour {
protected:
    void OnEnable() override;
};
