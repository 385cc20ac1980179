/*
 * Turns the object hierarchy into rectangles and canvas-to-screen mappings. Resolve climbs from
 * one object to its root canvas and composes placements on the way back down; Build sorts the root
 * canvases and lets Visit walk down from each, filling the element list. Child and Visit place an
 * object by the same steps, so a change to one belongs in the other too, or single-object answers
 * stop matching what is drawn. The list holds raw pointers to objects, graphics and canvases, so
 * it must not be used after those are destroyed.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

glm::mat3 Scale2(float s) {
    glm::mat3 m(1.0f);
    m[0][0] = s;
    m[1][1] = s;
    return m;
}

// A canvas counts as a root only when no canvas is found above it; a nested one is placed like any
// other child.
bool IsRootCanvasObject(const GameObject* go) {
    if (!go->GetComponent<Canvas>()) return false;
    const Transform* parent = go->transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

UiLayout::Placement RootPlacement(const Canvas& c, glm::vec2 screen) {
    UiLayout::Placement p;
    p.canvas = &c;
    p.scale = c.ScaleFactor(screen);
    p.rect = c.CanvasRect(screen);
    p.toScreen = Scale2(p.scale);
    return p;
}

// Lays `go` out inside `parent` (not for a root canvas).
UiLayout::Placement Child(const GameObject* go, const UiLayout::Placement& parent) {
    // Starting from a copy hands down the canvas and scale, and also the parent's rectangle when
    // the object has no RectTransform.
    UiLayout::Placement p = parent;
    glm::vec2 pivot{0.5f, 0.5f};
    if (const auto* rt = go->GetComponent<RectTransform>()) {
        p.rect = rt->CalculateRect(parent.rect);
        pivot = rt->pivot;
    }
    const glm::vec2 pivotPoint{p.rect.x + pivot.x * p.rect.width, p.rect.y + pivot.y * p.rect.height};
    // The object's own scale and rotation stand on the right, so they act first, in canvas space,
    // and the mappings of the ancestors follow.
    p.toScreen = parent.toScreen * UiLayout::LocalVisual(go->transform(), pivotPoint);
    return p;
}

} // namespace

// Rotates the scaled x and y axes in 3D and keeps only their x and y parts. A half turn about the
// y axis therefore gives ax.x = -s.x, a mirrored element, and smaller turns about it narrow the
// element.
glm::mat3 UiLayout::LocalVisual(const Transform* t, glm::vec2 pivotPoint) {
    const glm::quat& q = t->localRotation();
    const glm::vec3& s = t->localScale();
    if (s.x == 1.0f && s.y == 1.0f && q == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return glm::mat3(1.0f);
    const glm::vec3 ax = q * glm::vec3(s.x, 0.0f, 0.0f);
    const glm::vec3 ay = q * glm::vec3(0.0f, s.y, 0.0f);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(ax.x, ax.y, 0.0f);
    m[1] = glm::vec3(ay.x, ay.y, 0.0f);
    const glm::vec2 moved{ax.x * pivotPoint.x + ay.x * pivotPoint.y,
                          ax.y * pivotPoint.x + ay.y * pivotPoint.y};
    // The offset is chosen so that the pivot maps to itself. Scaling by 2 about (10, 0) gives
    // moved = (20, 0) and an offset of -10, so x = 10 lands on 20 - 10 = 10.
    m[2] = glm::vec3(pivotPoint - moved, 1.0f);
    return m;
}

UiLayout::Placement UiLayout::Resolve(const GameObject* go, glm::vec2 screen) {
    if (IsRootCanvasObject(go)) return RootPlacement(*go->GetComponent<Canvas>(), screen);
    const Transform* parent = go->transform()->parent();
    // If the climb ends without a canvas, the defaults stay: no canvas, scale 1 and an identity
    // mapping over the screen rectangle.
    Placement p;
    if (parent)
        p = Resolve(parent->gameObject(), screen);
    else
        p.rect = gfx::Rect{0.0f, 0.0f, screen.x, screen.y};
    return Child(go, p);
}

gfx::Rect UiLayout::ParentRect(const GameObject* go, glm::vec2 screen) {
    const Transform* parent = go->transform()->parent();
    if (IsRootCanvasObject(go) || !parent) return gfx::Rect{0.0f, 0.0f, screen.x, screen.y};
    return Resolve(parent->gameObject(), screen).rect;
}

Canvas* UiLayout::RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    // The walk goes on to the top instead of stopping at the first hit, so the last canvas found
    // is the outermost.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

glm::mat4 UiLayout::ToMatrix4(const glm::mat3& m) {
    glm::mat4 out(1.0f);
    out[0] = glm::vec4(m[0][0], m[0][1], 0.0f, 0.0f);
    out[1] = glm::vec4(m[1][0], m[1][1], 0.0f, 0.0f);
    // The 2D translation sits in the third column of the 3x3 matrix and has to move to the fourth
    // column here.
    out[3] = glm::vec4(m[2][0], m[2][1], 0.0f, 1.0f);
    return out;
}

bool UiLayout::Contains(const Element& e, glm::vec2 p) {
    const glm::mat3& m = e.toScreen;
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f)) return false; // squashed flat (scale 0): nothing to hit
    // Undoes the mapping by taking off the translation and applying the inverse of the 2x2 part,
    // so the test against the rectangle happens in canvas space and holds for rotated and mirrored
    // elements.
    const glm::vec2 q = p - glm::vec2(m[2][0], m[2][1]);
    const float x = (d * q.x - b * q.y) / det;
    const float y = (-c * q.x + a * q.y) / det;
    const gfx::Rect& r = e.rect;
    return x >= r.x && x < r.Right() && y >= r.y && y < r.Top();
}

UiLayout::Kind UiLayout::KindOf(const Component* c) {
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, kind] : kinds_)
        if (t == type) return kind;
    Kind k = Kind::Other;
    if (dynamic_cast<const RectTransform*>(c))
        k = Kind::Rect;
    else if (dynamic_cast<const CanvasGroup*>(c))
        k = Kind::Group;
    else if (dynamic_cast<const Graphic*>(c))
        k = Kind::Graphic;
    kinds_.emplace_back(type, k);
    return k;
}

void UiLayout::Build(const Runtime* rt, glm::vec2 screen) {
    elements_.clear();
    canvases_.clear();
    // Nested canvases are left out because Visit reaches them as children of their root; listing
    // them here would draw their graphics twice.
    for (Canvas* c : Canvas::Enabled())
        if (c->IsAlive() && c->isActiveAndEnabled() && IsRootCanvasObject(c->gameObject()))
            canvases_.push_back(c);
    SortCanvases(rt);
    for (Canvas* c : canvases_)
        Visit(c->gameObject(), RootPlacement(*c, screen), 1.0f, true, true);
}

// Appends the object's graphics, then recurses into its children, which gives the back-to-front
// order. The root skips the active check, which Build has already made, and keeps the placement it
// is handed.
void UiLayout::Visit(GameObject* go, const Placement& parent, float alpha, bool blocks, bool isRoot) {
    if (!isRoot && !go->activeSelf()) return;
    // One pass over the components finds the rectangle, the group and the graphics: this walk runs for
    // every raycast, and dynamic casts and type-name comparisons per lookup were most of its cost.
    const RectTransform* rect = nullptr;
    const CanvasGroup* group = nullptr;
    const size_t firstGraphic = graphicsScratch_.size();
    for (const auto& comp : go->components()) {
        Component* c = comp.get();
        switch (KindOf(c)) {
        case Kind::Rect:
            rect = static_cast<const RectTransform*>(c);
            break;
        case Kind::Group:
            group = static_cast<const CanvasGroup*>(c);
            break;
        case Kind::Graphic:
            graphicsScratch_.push_back(static_cast<Graphic*>(c));
            break;
        case Kind::Other:
            break;
        }
    }
    Placement p = parent;
    if (!isRoot) {
        glm::vec2 pivot{0.5f, 0.5f};
        if (rect) {
            p.rect = rect->CalculateRect(parent.rect);
            pivot = rect->pivot;
        }
        const glm::vec2 pivotPoint{p.rect.x + pivot.x * p.rect.width, p.rect.y + pivot.y * p.rect.height};
        p.toScreen = parent.toScreen * LocalVisual(go->transform(), pivotPoint);
    }
    if (group && group->enabled()) {
        const float a = std::clamp(group->alpha, 0.0f, 1.0f);
        // A group that ignores its parents replaces the inherited values instead of combining with
        // them: 0.5 under 0.5 gives 0.25 normally, but 0.5 here. The result applies to this
        // object's own graphics as well as to its children.
        if (group->ignoreParentGroups) {
            alpha = a;
            blocks = group->blocksRaycasts;
        } else {
            alpha *= a;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    for (size_t i = firstGraphic; i < graphicsScratch_.size(); ++i) {
        Graphic* graphic = graphicsScratch_[i];
        if (!graphic->enabled()) continue;
        Element e;
        e.gameObject = go;
        e.graphic = graphic;
        e.canvas = p.canvas;
        e.rect = p.rect;
        e.toScreen = p.toScreen;
        e.scale = p.scale;
        e.alpha = alpha;
        e.blocksRaycasts = blocks;
        e.sortingOrder = p.canvas ? p.canvas->sortingOrder : 0;
        // Taken before the push, so depth equals the element's index in the list and keeps
        // counting across canvases.
        e.depth = static_cast<int>(elements_.size());
        elements_.push_back(e);
    }
    // Handed back before the recursion, so the children reuse the same scratch space. The elements
    // already hold copies of the pointers.
    graphicsScratch_.resize(firstGraphic);
    for (const Transform* child : go->transform()->children())
        Visit(child->gameObject(), p, alpha, blocks, false);
}

// Builds one integer list per canvas and compares the lists lexicographically, so an earlier entry
// outranks all later ones: a camera canvas {0, 5, ...} sorts before an overlay {1, 0, ...} despite
// its higher sortingOrder.
void UiLayout::SortCanvases(const Runtime* rt) {
    if (canvases_.size() < 2) return;
    const size_t n = canvases_.size();
    // Only ever grows, so the inner vectors keep their capacity; entries past n are stale and must
    // not be read.
    if (keys_.size() < n) keys_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        std::vector<int>& k = keys_[i];
        k.clear();
        const Canvas* c = canvases_[i];
        k.push_back(c->DrawsThroughCamera() ? 0 : 1);
        k.push_back(c->sortingOrder);
        int sceneRank = 0;
        if (rt) {
            const Scene* s = c->gameObject()->scene();
            sceneRank = rt->sceneCount(); // the persistent scene after every loaded one
            for (int si = 0; si < rt->sceneCount(); ++si)
                if (rt->GetSceneAt(si) == s) sceneRank = si;
        }
        k.push_back(sceneRank);
        // Sibling indices are gathered from the canvas upwards and then reversed so that the
        // topmost level compares first: {0, 3} comes before {1}.
        const size_t pathStart = k.size();
        for (const Transform* t = c->transform(); t; t = t->parent())
            k.push_back(t->GetSiblingIndex());
        std::reverse(k.begin() + static_cast<std::ptrdiff_t>(pathStart), k.end());
    }
    orderScratch_.resize(n);
    std::iota(orderScratch_.begin(), orderScratch_.end(), 0);
    // A stable insertion sort: a handful of canvases, and unlike std::stable_sort it needs no
    // temporary buffer, so a frame allocates nothing here.
    for (size_t i = 1; i < n; ++i) {
        const int item = orderScratch_[i];
        size_t j = i;
        // The strict comparison leaves canvases with equal keys in the order they came in.
        for (; j > 0 && keys_[static_cast<size_t>(item)] < keys_[static_cast<size_t>(orderScratch_[j - 1])];
             --j)
            orderScratch_[j] = orderScratch_[j - 1];
        orderScratch_[j] = item;
    }
    sortedScratch_.clear();
    for (int i : orderScratch_)
        sortedScratch_.push_back(canvases_[static_cast<size_t>(i)]);
    canvases_.swap(sortedScratch_);
}

} // namespace engine
