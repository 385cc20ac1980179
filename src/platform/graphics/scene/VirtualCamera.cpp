#include "platform/graphics/scene/VirtualCamera.h"

#include <algorithm>

#include "platform/serialize/Archive.h"

namespace engine {
namespace {
std::vector<VirtualCamera*>& Enabled() {
    // Never destroyed: components that outlive static destruction may still unregister.
    static auto* v = new std::vector<VirtualCamera*>();
    return *v;
}
long& Serial() {
    static long s = 0;
    return s;
}
} // namespace

VirtualCamera::~VirtualCamera() { Unregister(); }

const std::vector<VirtualCamera*>& VirtualCamera::All() { return Enabled(); }

void VirtualCamera::OnEnable() {
    activation_ = ++Serial();
    if (registered_) return;
    Enabled().push_back(this);
    registered_ = true;
}

void VirtualCamera::OnDisable() { Unregister(); }

void VirtualCamera::Unregister() {
    if (!registered_) return;
    auto& v = Enabled();
    v.erase(std::find(v.begin(), v.end(), this));
    registered_ = false;
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Enabled()) {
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
