// The fields of core's own types as content files write them. They live here, beside the reader, so that
// core never needs to know how a file is read.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {

void Component::Serialize(Archive&) {}

void Behaviour::Serialize(Archive& ar) {
    Component::Serialize(ar);
    ar.Field("enabled", enabled_);
}

// Scene files write a transform as the object's "transform" entry; this reads the same keys.
void Transform::Serialize(Archive& ar) {
    glm::vec3 p = localPosition_, e = localEulerAngles(), s = localScale_;
    bool hasRotation = ar.Has("rotation");
    ar.Field("position", p);
    ar.Field("rotation", e);
    ar.Field("scale", s);
    SetLocalPosition(p);
    if (hasRotation) SetLocalEulerAngles(e);
    SetLocalScale(s);
}

} // namespace engine
