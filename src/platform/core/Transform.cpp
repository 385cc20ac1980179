/*
 * Keeps a tree of local positions, rotations and scales and derives world values from it. Setters
 * store a local value and mark the subtree dirty; the world matrix is rebuilt on the next read,
 * parents first, while world rotation and scale are multiplied up the chain on each call. World
 * setters convert into the parent's space and go through the local ones. SetParent ties this to
 * the scene: it changes the links, then the local values, then the owning scene, then the
 * activation.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::MarkDirty() {
    // This holds because localToWorldMatrix cleans the parent before the child, so a clean node
    // never sits below a dirty one.
    if (dirty_) return; // children of a dirty node are dirty already
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& e) {
    SetLocalRotation(FromEuler(e));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Read right to left: a point is scaled, then rotated, then moved, and only then taken
        // through the parent's matrix.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}

// The product of the local scales along the chain, axis by axis. Rotations in between are ignored,
// so below a rotated, unevenly scaled parent it only approximates the real stretch.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (parent_)
        SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(const glm::quat& q) {
    // Undoing the parent's world rotation leaves the local part; normalizing removes the rounding
    // error of the products.
    if (parent_)
        SetLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * q));
    else
        SetLocalRotation(q);
}

void Transform::SetEulerAngles(const glm::vec3& e) {
    SetRotation(FromEuler(e));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    // The limit is on the squared length, so it means a distance of about 0.000001.
    if (glm::dot(d, d) < 1e-12f) return; // looking at itself: keep the rotation
    SetRotation(LookRotation(d, worldUp));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(glm::normalize(localRotation_ * FromEuler(eulerDegrees)));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this)))
        throw UsageError("SetParent: '" + GetName() + "' cannot become a child of its own descendant '" +
                         newParent->GetName() + "'");
    // Activity and world values are read before the links change, since all of them depend on the
    // old parent.
    const bool wasActive = gameObject()->activeInHierarchy();
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    Scene* oldScene = gameObject()->scene();
    DetachFromParent();
    if (newParent) {
        // The parent takes the child first: when that fails (no memory) the child stays a root.
        newParent->children_.push_back(this);
        parent_ = newParent;
    }
    // MarkDirty returns at once on a dirty node, so the flag is cleared to make it walk the
    // subtree.
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(wp, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            glm::vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent of scale 2 becomes local 3. An axis the parent flattens
            // to 0 cannot be undone and gets 0 instead of a division by zero.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                    ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
        dirty_ = false;
        MarkDirty();
    }
    // A child lives in the scene of its parent.
    Scene* target = parent_ ? parent_->gameObject()->scene() : oldScene;
    if (target && target != oldScene) Scene::MoveTree(gameObject(), target);
    // Activity in the hierarchy may have changed with the new parent.
    if (gameObject()->activeInHierarchy() != wasActive) gameObject()->PropagateActivation(!wasActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw UsageError("GetChild(" + std::to_string(index) + ") on '" + GetName() + "' which has " +
                         std::to_string(childCount()) + " children");
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        if (!s) return 0;
        return s->RootIndex(gameObject());
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (Scene* s = gameObject()->scene()) s->SetRootIndex(gameObject(), index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts places after the removal: with children A, B, C, moving A to 1 gives B, A,
    // C. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Far above a real child count, so the clamp in SetSiblingIndex or SetRootIndex turns it into
    // the last place.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no going back: for "A/B" with two
        // children called A, only the first is searched for B.
        for (Transform* c : cur->children_)
            if (c->GetName() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0. An ordinary
    // case: -90 gives 270.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
    // Inverse of Y * X * Z: read the rotation matrix R = Ry Rx Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; R[1][2] (row 1, col 2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]); // R[0][2], R[2][2]
        z = std::atan2(m[0][1], m[1][1]); // R[1][0], R[1][1]
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    return Mathf::LookRotation(forward, up);
}

} // namespace engine
