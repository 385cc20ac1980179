/*
 * Turns each frame's touches and mouse state into pointer events on interface objects. Process
 * keeps one PointerEventData per finger and one for the mouse, refreshes its position, and passes
 * it to ProcessPointer, which raycasts and then handles press, release or drag, with UpdateHover
 * sending enter and exit. What a pointer pressed, hovers or drags lives in that data between
 * frames, so a release can be matched to its press. Handlers run in the middle of this and may
 * change the scene, so objects are held as Ref and resolved again after handlers have run.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

namespace {

// A disabled handler does not count, so FindHandler climbs past its object to the next parent.
template <class H> bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object from `go` up through its parents with an active handler of kind H.
template <class H> GameObject* FindHandler(GameObject* go) {
    // The search starts at `go` itself. A null `go` skips the loop, so callers can pass the result
    // of a raycast that hit nothing.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every active handler of kind H on `go`. Handlers are gathered first: one may add or remove
// components, or destroy things, while it runs.
template <class H>
void Execute(GameObject* go, const PointerEventData& e, void (H::*fn)(const PointerEventData&)) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    // Each target is resolved and tested again here, because an earlier handler in this loop may
    // have destroyed or disabled it.
    for (const auto& r : targets)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(e);
}

// Delivers to the nearest handling object only, not to further parents, and returns that object so
// the caller can remember who took the event.
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, const PointerEventData& e,
                             void (H::*fn)(const PointerEventData&)) {
    GameObject* h = FindHandler<H>(go);
    if (h) Execute<H>(h, e, fn);
    return h;
}

} // namespace

EventSystem::~EventSystem() {
    listing_.Remove(this);
}

void EventSystem::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("pixelDragThreshold", pixelDragThreshold);
    // The threshold is squared in ProcessPointer, so -10 would act like 10 if it were let through.
    // Zero is allowed and starts a drag at the first movement.
    if (pixelDragThreshold < 0) ar.Fail("pixelDragThreshold", "must not be negative");
}

EventSystem* EventSystem::current() {
    const auto& l = ListedInCurrent<EventSystem>();
    return l.empty() ? nullptr : l.front();
}

void EventSystem::OnEnable() {
    if (!listing_.Add(this)) return;
    const auto& l = runtime().Listed<EventSystem>();
    if (l.size() > 1)
        Log::Write("EventSystem on '" + GetName() + "' waits: '" + l.front()->GetName() +
                   "' is the current event system");
}

void EventSystem::OnDisable() {
    listing_.Remove(this);
    // Pointer state is dropped, not released: the objects it names may be going away with this one.
    mouse_ = PointerEventData(this);
    // With tracking off, the next mouse frame starts with a zero delta instead of a jump from the
    // old position.
    mouseTracked_ = false;
    fingers_.clear();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    // The mouse has no state until Process has handled it once, so this gives null on mobile
    // platforms.
    if (pointerId == -1) return mouseTracked_ ? &mouse_ : nullptr;
    for (const auto& f : fingers_)
        if (f->pointerId == pointerId) return f.get();
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (const PointerEventData* p = GetPointer(pointerId)) return static_cast<bool>(p->pointerEnter);
    // The mouse plays the first touch on a desktop.
    if (pointerId == 0 && fingers_.empty() && mouseTracked_) return static_cast<bool>(mouse_.pointerEnter);
    return false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    const glm::vec2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    layout_.Build(Runtime::Current(), screen);
    const auto& els = layout_.elements();
    // Elements are listed in draw order, so walking them backwards puts the topmost hit first.
    for (auto it = els.rbegin(); it != els.rend(); ++it) {
        const UiLayout::Element& e = *it;
        // The walk only lists enabled graphics of active objects.
        if (!e.blocksRaycasts || !e.graphic->raycastTarget) continue;
        if (!UiLayout::Contains(e, eventData.position)) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(e.gameObject);
        r.graphic = Ref<Graphic>(e.graphic);
        r.screenPosition = eventData.position;
        r.sortingOrder = e.sortingOrder;
        r.depth = e.depth;
        // Taken before the push, so the topmost hit gets index 0.
        r.index = static_cast<int>(results.size());
        results.push_back(std::move(r));
    }
}

// The other overload reads only the position, so a temporary event is enough to carry the point.
std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    PointerEventData e(this);
    e.position = screenPoint;
    std::vector<RaycastResult> out;
    RaycastAll(e, out);
    return out;
}

// Finds the finger's state or creates it on first sight. Each state sits behind a unique_ptr, so a
// reference returned here stays valid when the vector grows, until that finger is erased.
PointerEventData& EventSystem::FingerPointer(int fingerId) {
    for (auto& f : fingers_)
        if (f->pointerId == fingerId) return *f;
    fingers_.push_back(std::make_unique<PointerEventData>(this));
    fingers_.back()->pointerId = fingerId;
    return *fingers_.back();
}

void EventSystem::Process() {
    // Waiting event systems stop here, so a press is not delivered twice when several are enabled.
    if (!isActiveAndEnabled() || current() != this) return;

    // Fingers. A finger that vanished without lifting (input reset) is released without a click.
    touchesScratch_ = Input::touches(); // copied: handlers run while we walk it
    const std::vector<Touch>& touches = touchesScratch_;
    seenScratch_.clear();
    for (const Touch& t : touches) {
        // Must be asked before FingerPointer, which creates the entry and would make every finger
        // look known.
        const bool known = GetPointer(t.fingerId) != nullptr;
        PointerEventData& p = FingerPointer(t.fingerId);
        const bool canceled = t.phase == TouchPhase::Canceled;
        const bool released = t.phase == TouchPhase::Ended || canceled;
        // A tap that went down and up within one frame arrives as an ended touch we have never seen.
        const bool pressed = t.phase == TouchPhase::Began || (released && !known && !canceled);
        // A finger that just landed has no meaningful earlier position: a first touch at (400,
        // 300) would otherwise report a move of that size from the origin.
        p.delta = pressed ? glm::vec2(0.0f) : t.position - p.position;
        p.position = t.position;
        // A repeated Began for a finger already held is not a second press. A tap within one frame
        // passes both pressed and released, so down, up and click all come from this one call.
        ProcessPointer(p, pressed && !p.pressed, released, true, canceled);
        // Holds the fingers still down after this frame; the erase below drops all others.
        if (!released) seenScratch_.push_back(t.fingerId);
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        PointerEventData& p = *fingers_[i];
        const bool seen =
            std::find(seenScratch_.begin(), seenScratch_.end(), p.pointerId) != seenScratch_.end();
        // An ended touch is missing from seenScratch_ but still in the input, and was released
        // above. Testing for it here keeps that release from being processed a second time.
        const bool inInput = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == p.pointerId; });
        if (!seen && !inInput) ProcessPointer(p, false, true, true, true);
    }
    // Erased only after the releases, so handlers could still look the finger up with GetPointer.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [&](const auto& f) {
                                      return std::find(seenScratch_.begin(), seenScratch_.end(),
                                                       f->pointerId) == seenScratch_.end();
                                  }),
                   fingers_.end());

    // The mouse, unless fingers are driving it (they press mouse button 0 too) or this is a phone.
    const bool anyTouch = !touches.empty();
    // The frame after the last touch is skipped too, so mouse state left over from the finger is
    // not taken for real mouse input. The flag must be read before the next line overwrites it.
    const bool mouseAllowed = !Application::isMobilePlatform() && !anyTouch && !touchesLastFrame_;
    touchesLastFrame_ = anyTouch;
    if (mouseAllowed) {
        const glm::vec2 pos(Input::mousePosition());
        mouse_.pointerId = -1;
        mouse_.delta = mouseTracked_ ? pos - mouse_.position : glm::vec2(0.0f);
        mouse_.position = pos;
        mouseTracked_ = true;
        ProcessPointer(mouse_, Input::GetMouseButtonDown(0) && !mouse_.pressed, Input::GetMouseButtonUp(0),
                       false, false);
    }
}

void EventSystem::ProcessPointer(PointerEventData& p, bool pressed, bool released, bool finger,
                                 bool canceled) {
    // The raycast comes before any handler of this call, so press, release and hover all work from
    // the same hit. With no hits, the default result resolves to a null object.
    PointerEventData probe(this);
    probe.position = p.position;
    RaycastAll(probe, hits_);
    p.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    GameObject* hit = p.pointerCurrentRaycast.gameObject.Get();

    if (pressed) {
        p.pressed = true;
        p.eligibleForClick = true;
        p.dragging = false;
        p.delta = glm::vec2(0.0f);
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        // Hover is updated first, so an object gets its enter before its down.
        UpdateHover(p, hit);
        GameObject* down = ExecuteHierarchy<IPointerDownHandler>(hit, p, &IPointerDownHandler::OnPointerDown);
        // An object with only a click handler still becomes the press target; without this the
        // release would have nothing to match and no click would follow.
        if (!down) down = FindHandler<IPointerClickHandler>(hit);
        p.pointerPress = Ref<GameObject>(down);
        p.rawPointerPress = Ref<GameObject>(hit);
        // Looked up separately from the press target, so a button inside a draggable list can take
        // the press while the list takes the drag.
        p.pointerDrag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
    }

    if (released && p.pressed) {
        p.pressed = false;
        GameObject* press = p.pointerPress.Get();
        if (press) Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
        // Searched from what lies under the pointer now. Pressing a button's icon and releasing
        // over its label still clicks, since both lead up to the same button.
        GameObject* clickHandler = FindHandler<IPointerClickHandler>(hit);
        if (press && press == clickHandler && p.eligibleForClick && !canceled) {
            ++p.clickCount;
            Execute<IPointerClickHandler>(press, p, &IPointerClickHandler::OnPointerClick);
        }
        // Only a drag that got past the threshold is ended, so each end follows a begin.
        if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
            Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
        // Cleared after the handlers above, which can still read the drag and press objects from
        // the event.
        p.eligibleForClick = false;
        p.dragging = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
        p.pointerDrag.Reset();
        // A lifted finger is no longer anywhere; the mouse stays where it is.
        UpdateHover(p, finger ? nullptr : hit);
        return;
    }
    if (released) { // an up without a down we saw (a press before this event system was enabled)
        if (finger) UpdateHover(p, nullptr);
        return;
    }

    UpdateHover(p, hit);

    GameObject* drag = p.pointerDrag.Get();
    // A press zeroes the delta, so no drag can begin in the frame of the press itself.
    if (!p.pressed || !drag || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        const glm::vec2 moved = p.position - p.pressPosition;
        const float t = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths to avoid a root. With the default 10, a move of (6, 7) gives 85
        // < 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (p.useDragThreshold && glm::dot(moved, moved) < t * t) return;
        Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
        // Set after the call, so OnBeginDrag still sees `dragging` false.
        p.dragging = true;
        // The pressed object gets its up now and none at the release. If it is also the drag
        // object it keeps the press and can still be clicked.
        if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
            p.eligibleForClick = false;
            p.pointerPress.Reset();
            p.rawPointerPress.Reset();
        }
    }
    // Resolved again because the handlers above may have destroyed the object. The frame that
    // begins a drag also delivers its first OnDrag.
    if (GameObject* d = p.pointerDrag.Get()) Execute<IDragHandler>(d, p, &IDragHandler::OnDrag);
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.pointerEnter.Get();
    if (old == hit) return;
    // Objects on both chains keep the pointer: it only moved between their children.
    const Transform* common = nullptr;
    // Climbs from the new hit to the first transform that the old one lies under. Moving from an
    // icon to a label in the same button stops at the button, so only the icon exits and only the
    // label enters.
    if (old && hit)
        for (const Transform* t = hit->transform(); t && !common; t = t->parent())
            if (old->transform()->IsChildOf(t)) common = t;
    // Both chains are gathered before any handler runs, since a handler may reparent or destroy
    // objects. Each runs from the deepest object upwards, and to the root when there is no common
    // parent.
    std::vector<Ref<GameObject>> exits, enters;
    for (const Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        exits.emplace_back(t->gameObject());
    for (const Transform* t = hit ? hit->transform() : nullptr; t && t != common; t = t->parent())
        enters.emplace_back(t->gameObject());
    // Set before the handlers, so a handler that asks IsPointerOverGameObject gets the new state.
    p.pointerEnter = Ref<GameObject>(hit);
    for (const auto& g : exits)
        if (GameObject* go = g.Get())
            Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
    for (const auto& g : enters)
        if (GameObject* go = g.Get())
            Execute<IPointerEnterHandler>(go, p, &IPointerEnterHandler::OnPointerEnter);
}

} // namespace engine
