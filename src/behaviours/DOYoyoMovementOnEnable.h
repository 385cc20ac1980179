#pragma once
// DOYoyoMovementOnEnable: an endless there-and-back bob of one local-position axis (the first of x,
// y, z that is switched on), from the value at enabling to endValue, moveDuration seconds per leg,
// in-out sine. With basedOnLocalPosition the end is made relative to the starting local value once in
// the component's life, so later enablings aim at the same place.
//
// Enabling again replaces the bob this component started before (which is otherwise left running,
// also while disabled): two endless tweens on one axis would fight over it.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

class DOYoyoMovementOnEnable : public engine::Behaviour {
public:
    float EndValue() const { return endValue; }
    engine::Tween MoveTween() const { return moveTween; }

    void Serialize(engine::Archive& ar) override;

protected:
    void OnEnable() override;

private:
    float endValue = 0.2f;
    float moveDuration = 0.5f;
    bool xAxis = false;
    bool yAxis = false;
    bool zAxis = false;
    bool basedOnLocalPosition = false;
    bool hasInitialized = false;
    engine::Tween moveTween;
};
