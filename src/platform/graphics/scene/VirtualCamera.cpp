/*
 * Keeps virtual cameras listed while they are enabled and picks the live one from that list. Each
 * enabling takes a new serial from a counter held by the runtime, which settles ties of priority.
 */
#include "platform/graphics/scene/VirtualCamera.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/serialize/Archive.h"

namespace engine {
namespace {
// Activations counted per runtime: a later activation wins a tie of priorities.
struct VirtualCameraActivations {
    long last = 0;
};
} // namespace

VirtualCamera::~VirtualCamera() {
    listing_.Remove(this);
}

const std::vector<VirtualCamera*>& VirtualCamera::All() {
    return ListedInCurrent<VirtualCamera>();
}

void VirtualCamera::OnEnable() {
    // Incremented before use, so the first activation gets 1 and re-enabling a camera makes it the
    // newest again.
    activation_ = ++runtime().Ensure<VirtualCameraActivations>().last;
    listing_.Add(this);
}

void VirtualCamera::OnDisable() {
    listing_.Remove(this);
}

// Priorities 10, 10 and 5 with serials 1, 2 and 3 give the second camera.
VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : All()) {
        if (!v->IsAlive() || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activation_ > best->activation_))
            best = v;
    }
    return best;
}

void VirtualCamera::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("priority", priority);
    ar.Field("fieldOfView", fieldOfView);
    ar.Field("blendTime", blendTime);
}

} // namespace engine
