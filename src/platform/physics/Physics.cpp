#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

// [SECTION] ray set-up
bool MakeRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Ray& ray) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    ray.origin = origin;
    ray.direction = direction / len;
    return true;
}

bool InMask(const Collider& c, int layerMask) {
    const int layer = c.gameObject()->layer();
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

// [SECTION] shape overlap
struct Obb {
    glm::vec3 c;
    glm::mat3 axes; // columns are the box's unit axes
    glm::vec3 h;
};

Obb ToObb(const BoxCollider& b) {
    return {b.worldCenter(), glm::mat3_cast(b.worldRotation()), b.worldHalfExtents()};
}

glm::vec3 ClosestOnBox(const Obb& b, const glm::vec3& p) {
    const glm::vec3 d = p - b.c;
    glm::vec3 q = b.c;
    for (int i = 0; i < 3; ++i)
        q += glm::clamp(glm::dot(d, b.axes[i]), -b.h[i], b.h[i]) * b.axes[i];
    return q;
}

bool SphereSphere(glm::vec3 c1, float r1, glm::vec3 c2, float r2, glm::vec3* point) {
    const glm::vec3 d = c2 - c1;
    const float dist2 = glm::dot(d, d);
    if (dist2 > (r1 + r2) * (r1 + r2)) return false;
    if (point) {
        const float dist = std::sqrt(dist2);
        if (dist <= 0.0f)
            *point = c1;
        else {
            const glm::vec3 n = d / dist;
            *point = ((c1 + n * r1) + (c2 - n * r2)) * 0.5f; // middle of the overlap
        }
    }
    return true;
}

bool SphereBox(glm::vec3 c, float r, const Obb& b, glm::vec3* point) {
    const glm::vec3 q = ClosestOnBox(b, c);
    const glm::vec3 d = q - c;
    if (glm::dot(d, d) > r * r) return false;
    if (point) *point = q;
    return true;
}

// Separating axis test of two oriented boxes (the 15 candidate axes).
bool BoxBox(const Obb& a, const Obb& b, glm::vec3* point) {
    const glm::vec3 t = b.c - a.c;
    auto separated = [&](glm::vec3 axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return false; // parallel edges give no axis
        axis /= std::sqrt(len2);
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.h[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.h[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        return std::abs(glm::dot(t, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
    if (point) {
        // Good enough for game reactions: the middle of the two boxes' nearest points.
        const glm::vec3 onB = ClosestOnBox(b, a.c);
        const glm::vec3 onA = ClosestOnBox(a, onB);
        *point = (onA + onB) * 0.5f;
    }
    return true;
}

// [SECTION] collision-begin step
using PairKey = std::pair<int64_t, int64_t>;

// References, not pointers: a handler may destroy either side before the other is told.
struct Begin {
    Ref<Collider> a;
    Ref<Collider> b;
    glm::vec3 point;
    size_t i, j; // the pair's places in the step's snapshot, which orders delivery
};

// Colliders that can never collide with each other: one body's shapes, or one object's when it has none.
struct Group {
    const void* key;
    Rigidbody* body;
    size_t begin, end; // into ContactState::order
    Bounds box;        // around every shape of the group whose box is finite
    bool finite;       // whether any is
};

bool Finite(const Bounds& b) {
    const glm::vec3 lo = b.min(), hi = b.max();
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
           std::isfinite(hi.y) && std::isfinite(hi.z);
}

// Sorted vectors rather than sets: a steady run of steps allocates nothing.
struct ContactState {
    std::vector<PairKey> touching; // sorted
    std::vector<PairKey> next;
    std::vector<Collider*> snapshot;
    std::vector<Rigidbody*> bodies;
    std::vector<Bounds> boxes;
    std::vector<Begin> begins;
    std::vector<size_t> order; // snapshot indices, grouped by object
    std::vector<Group> groups;
    std::vector<size_t> sweep; // group indices by the left side of their box
};

void Deliver(Collider* self, Collider* other, const glm::vec3& point) {
    GameObject* go = self->gameObject();
    if (!go->activeInHierarchy()) return;
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.point = point;
    // A copy: a handler may add or remove components of its own object.
    std::vector<Ref<Component>> receivers;
    for (Component* comp : go->GetComponents<Component>())
        receivers.emplace_back(comp);
    const Ref<GameObject> owner(go);
    for (const Ref<Component>& ref : receivers) {
        Component* comp = ref.Get();
        if (!comp || !owner || !go->activeInHierarchy()) continue;
        if (comp->IsBehaviour() && !comp->isActiveAndEnabled()) continue;
        comp->OnCollisionEnter(c);
    }
}

// Near-linear in the number of colliders: a collider's body is looked up once per object, not once per
// shape; shapes are grouped by the body (or object) they belong to, and only groups whose boxes overlap
// along x (a sweep over the sorted boxes) have their shapes compared. The work left is the pairs of shapes
// of two different, overlapping groups - what the contacts themselves can number.
void Step(ContactState& s) {
    s.snapshot = Collider::All();
    const size_t n = s.snapshot.size();
    s.bodies.resize(n);
    s.boxes.resize(n);
    s.order.resize(n);
    for (size_t i = 0; i < n; ++i)
        s.order[i] = i;
    std::sort(s.order.begin(), s.order.end(), [&](size_t a, size_t b) {
        GameObject* ga = s.snapshot[a]->gameObject();
        GameObject* gb = s.snapshot[b]->gameObject();
        return ga != gb ? std::less<GameObject*>()(ga, gb) : a < b;
    });
    for (size_t k = 0; k < n; ++k) {
        const size_t i = s.order[k];
        const bool sameObject =
            k > 0 && s.snapshot[s.order[k - 1]]->gameObject() == s.snapshot[i]->gameObject();
        s.bodies[i] = sameObject ? s.bodies[s.order[k - 1]] : s.snapshot[i]->attachedRigidbody();
        s.boxes[i] = s.snapshot[i]->bounds();
    }
    // Regroup by body: an object's shapes are together already; shapes of one body on several objects are
    // brought together too.
    std::stable_sort(s.order.begin(), s.order.end(), [&](size_t a, size_t b) {
        const void* ka = s.bodies[a] ? static_cast<const void*>(s.bodies[a]) : s.snapshot[a]->gameObject();
        const void* kb = s.bodies[b] ? static_cast<const void*>(s.bodies[b]) : s.snapshot[b]->gameObject();
        return std::less<const void*>()(ka, kb);
    });
    s.groups.clear();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = s.order[k];
        const void* key = s.bodies[i] ? static_cast<const void*>(s.bodies[i]) : s.snapshot[i]->gameObject();
        if (s.groups.empty() || s.groups.back().key != key)
            s.groups.push_back({key, s.bodies[i], k, k, Bounds(), false});
        Group& g = s.groups.back();
        g.end = k + 1;
        // A shape placed at infinity or NaN touches nothing; it must not spoil its group's box either.
        if (!Finite(s.boxes[i])) continue;
        if (g.finite)
            g.box.Encapsulate(s.boxes[i]);
        else
            g.box = s.boxes[i];
        g.finite = true;
    }
    s.sweep.clear();
    for (size_t g = 0; g < s.groups.size(); ++g)
        if (s.groups[g].finite) s.sweep.push_back(g);
    std::sort(s.sweep.begin(), s.sweep.end(),
              [&](size_t a, size_t b) { return s.groups[a].box.min().x < s.groups[b].box.min().x; });

    s.next.clear();
    s.begins.clear();
    for (size_t u = 0; u < s.sweep.size(); ++u) {
        const Group& ga = s.groups[s.sweep[u]];
        const float right = ga.box.max().x;
        for (size_t w = u + 1; w < s.sweep.size() && s.groups[s.sweep[w]].box.min().x <= right; ++w) {
            const Group& gb = s.groups[s.sweep[w]];
            if (!ga.body && !gb.body) continue; // scenery against scenery
            if (!ga.box.Intersects(gb.box)) continue;
            for (size_t x = ga.begin; x < ga.end; ++x) {
                for (size_t y = gb.begin; y < gb.end; ++y) {
                    size_t i = s.order[x], j = s.order[y];
                    if (i > j) std::swap(i, j);
                    Collider* a = s.snapshot[i];
                    Collider* b = s.snapshot[j];
                    if (a->gameObject() == b->gameObject()) continue;
                    if (!s.boxes[i].Intersects(s.boxes[j])) continue;
                    glm::vec3 point(0.0f);
                    if (!Physics::Overlap(*a, *b, &point)) continue;
                    PairKey key = std::minmax(a->GetInstanceID(), b->GetInstanceID());
                    s.next.push_back(key);
                    if (!std::binary_search(s.touching.begin(), s.touching.end(), key))
                        s.begins.push_back({a, b, point, i, j});
                }
            }
        }
    }
    std::sort(s.next.begin(), s.next.end());
    std::swap(s.touching, s.next);
    // Delivered in the order of the colliders' enabling, whatever order the sweep found them in.
    std::sort(s.begins.begin(), s.begins.end(),
              [](const Begin& x, const Begin& y) { return x.i != y.i ? x.i < y.i : x.j < y.j; });
    // Handlers run after the whole step was measured, so what they change cannot hide other contacts.
    for (const Begin& e : s.begins) {
        if (!e.a || !e.b) continue;
        Deliver(e.a.Get(), e.b.Get(), e.point);
        if (!e.a || !e.b) continue;
        Deliver(e.b.Get(), e.a.Get(), e.point);
    }
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, int layerMask) {
    Ray ray;
    if (!MakeRay(origin, direction, maxDistance, ray)) return std::nullopt;
    std::optional<RaycastHit> best;
    for (Collider* c : Collider::All()) {
        if (!InMask(*c, layerMask)) continue;
        auto hit = c->Raycast(ray, best ? best->distance : maxDistance);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    Ray ray;
    if (!MakeRay(origin, direction, maxDistance, ray)) return out;
    for (Collider* c : Collider::All()) {
        if (!InMask(*c, layerMask)) continue;
        if (auto hit = c->Raycast(ray, maxDistance)) out.push_back(*hit);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return out;
}

bool Physics::Overlap(const Collider& a, const Collider& b, glm::vec3* point) {
    const auto* sa = dynamic_cast<const SphereCollider*>(&a);
    const auto* sb = dynamic_cast<const SphereCollider*>(&b);
    const auto* ba = dynamic_cast<const BoxCollider*>(&a);
    const auto* bb = dynamic_cast<const BoxCollider*>(&b);
    if (sa && sb)
        return SphereSphere(sa->worldCenter(), sa->worldRadius(), sb->worldCenter(), sb->worldRadius(),
                            point);
    if (sa && bb) return SphereBox(sa->worldCenter(), sa->worldRadius(), ToObb(*bb), point);
    if (ba && sb) return SphereBox(sb->worldCenter(), sb->worldRadius(), ToObb(*ba), point);
    if (ba && bb) return BoxBox(ToObb(*ba), ToObb(*bb), point);
    return false;
}

void Physics::Install(Runtime& rt) {
    if (rt.Find<ContactState>()) return;
    ContactState& state = rt.Install(std::make_unique<ContactState>());
    rt.AddFrameStep(FramePhase::Physics, [&state](float) { Step(state); });
}

} // namespace engine
