/*
 * Switches cameras and children by index and answers touch queries against the current event
 * system. The two finger queries are linked through the shared pointer record:
 * CustomIsFingerOverUI writes the position that CustomIsFingerOverObject later casts from, so the
 * first has to run before the second.
 */
#include "motion/Utility.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/CameraBrain.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/input/model/Input.h"
#include "platform/ui/EventSystem.h"

Utility::Utility() : pointer(engine::EventSystem::current()) {}

void Utility::Awake() {
    LiveInstance<Utility>::Replace(*this);
    fingerId = 0;
}

void Utility::ChangeVirtualCamera(engine::Transform* parent, int index) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        // An index outside the child range matches nobody, so every camera ends on 10 and none is
        // preferred by priority.
        if (auto* camera = child->GetComponent<engine::VirtualCamera>())
            camera->priority = i == index ? 11 : 10;
        else
            engine::Log::Write(child->GetName() + " has no virtual camera component");
    }
}

void Utility::SetNextCameraBlendTime(float seconds) {
    if (engine::CameraBrain* brain = engine::CameraBrain::main()) brain->SetNextBlendTime(seconds);
}

void Utility::DeactivateChildrenExceptIndex(engine::Transform* parent, int index) {
    if (!parent) return;
    // An index such as -1 matches no child and so hides them all.
    for (int i = 0; i < parent->childCount(); ++i)
        parent->GetChild(i)->gameObject()->SetActive(i == index);
}

bool Utility::CustomIsFingerOverUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    // Leaving here keeps the previously stored pointer position, because it is written only
    // further down.
    if (!events || !events->IsPointerOverGameObject(fingerId)) return false;
    engine::Log::Write("Over gameobj");
    const glm::vec3 mouse = engine::Input::mousePosition();
    pointer.position = glm::vec2(mouse.x, mouse.y);
    events->RaycastAll(pointer, hit);
    // The event system has already reported something under the finger, so an empty hit list still
    // counts as interface.
    if (hit.empty()) return true;
    for (const engine::RaycastResult& r : hit) {
        engine::GameObject* go = r.gameObject.Get();
        // A hit whose object no longer resolves decides nothing; the next one is tried.
        if (!go) continue;
        engine::Log::Write({"obj ", go->name(), " tag is ", go->tag()});
        if (go->tag() != IgnoreTag) return true;
    }
    return false;
}

engine::GameObject* Utility::CustomIsFingerOverObject() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !events->IsPointerOverGameObject(fingerId)) return nullptr;
    // Casts from the stored position without reading the input again.
    events->RaycastAll(pointer, hit);
    for (const engine::RaycastResult& r : hit)
        if (engine::GameObject* go = r.gameObject.Get(); go && go->CompareTag(DollBoxTag)) return go;
    return nullptr;
}
