#pragma once
// VirtualCamera: a pose (its object's world position and rotation) and a field of view that the
// CameraBrain on the main camera can take. The live one is the active, enabled virtual camera with
// the highest `priority`; between equal priorities the one activated (enabled) most recently wins.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Listing.h"

namespace engine {

class VirtualCamera : public Behaviour {
public:
    ~VirtualCamera() override;

    int priority = 10;
    float fieldOfView = 60.0f; // vertical, degrees
    // Seconds the brain takes to blend to this camera when it goes live; 0 cuts to it. Negative (the
    // default) leaves it to the brain's defaultBlendTime. A quick camera (the drawing view) cuts in while
    // story cameras blend slowly.
    float blendTime = -1.0f;

    // The camera that should be live now, or none.
    static VirtualCamera* Highest();
    // Active and enabled virtual cameras of the current runtime, in activation order.
    static const std::vector<VirtualCamera*>& All();

    void Serialize(Archive& ar) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Listing<VirtualCamera> listing_;
    long activation_ = 0; // serial of the latest activation; later ones are larger
};

} // namespace engine
