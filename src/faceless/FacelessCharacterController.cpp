/*
 * Turns recognised drawings into parts of a face. Awake subscribes to the input handler, and each
 * result then reaches OnRecognized, which takes either the spawn path (raycast, ChooseTemplate,
 * Instantiate, Advance) or the toggle path (ToggleFacePart). The spawn path keeps both a count and
 * a flag per part, the toggle path only the flag; both end in ReportIfComplete, which reads the
 * flags alone. A drawing that changes nothing is sent back through Refuse.
 */
#include "faceless/FacelessCharacterController.h"

#include "gestures/FacePart.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/physics/Physics.h"

namespace {

// The spawn method takes a part's singular too ("Eye"); the toggle method its name only.
bool Spawns(const std::string& gestureName, FacePart part) {
    return IsFacePart(gestureName, part, true);
}
bool Toggles(const std::string& gestureName, FacePart part) {
    return IsFacePart(gestureName, part, false);
}

} // namespace

void FacelessCharacterController::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("useSpawnMethod", useSpawnMethod);
    ar.Field("useToggleMethod", useToggleMethod);
    ar.Field("debugging", debugging);
    ar.Field("targetLayer", targetLayer);
    ar.Field("maxRaycastDistance", maxRaycastDistance);
    ar.Field("eyebrowsTemplate", eyebrowsTemplate);
    ar.Field("eyesTemplate", eyesTemplate);
    ar.Field("mouthTemplate", mouthTemplate);
    ar.Field("noseTemplate", noseTemplate);
    ar.Field("normalHead", normalHead);
    ar.Field("facelessHead", facelessHead);
    ar.Field("eyebrows", eyebrows);
    ar.Field("eyes", eyes);
    ar.Field("mouth", mouth);
    ar.Field("nose", nose);
}

std::string FacelessCharacterController::Describe() const {
    return "FacelessCharacterController on '" + GetName() + "'";
}

// The handler is held by reference and may be absent; without one no drawing arrives and Refuse
// does nothing, yet SpawnFacePart and ToggleFacePart still work when called from code.
void FacelessCharacterController::Awake() {
    inputHandler = engine::Runtime::Get().FindObjectOfType<GestureInputHandler>();
    if (GestureInputHandler* handler = inputHandler.Get())
        handler->OnRecognizedEvent.Add(this, &FacelessCharacterController::OnRecognized);
    currentEyesAmount = 0;
    currentEyebrowsAmount = 0;
    currentMouthAmount = 0;
    currentNoseAmount = 0;
}

void FacelessCharacterController::Start() {
    ReportCounts();
}

// Runs from Start, so the first instruction already has its counts, and again after each part
// made. A missing gesture manager is tolerated here, while ChooseTemplate and Advance throw when
// they need one.
void FacelessCharacterController::ReportCounts() const {
    if (!useSpawnMethod) return;
    GestureManager* manager = GestureManager::Instance();
    if (!manager) return;
    manager->SetFacePartCount(FacePartIndex(FacePart::Eyes), currentEyesAmount, MaxEyesAmount);
    manager->SetFacePartCount(FacePartIndex(FacePart::Eyebrows), currentEyebrowsAmount, MaxEyebrowsAmount);
    manager->SetFacePartCount(FacePartIndex(FacePart::Mouth), currentMouthAmount, MaxMouthAmount);
}

void FacelessCharacterController::Refuse(GestureAnswer::Kind why) const {
    if (GestureInputHandler* handler = inputHandler.Get()) handler->Refuse(why);
}

// Takes back the subscription made in Awake, so the handler does not call into a destroyed
// controller. The handler may itself be gone by now, hence the test.
void FacelessCharacterController::OnDestroy() {
    if (GestureInputHandler* handler = inputHandler.Get())
        handler->OnRecognizedEvent.Remove(this, &FacelessCharacterController::OnRecognized);
}

// For a normal of (0, 0, 1) and a right axis of (1, 0, 0), the cross product gives an up of (0, 1,
// 0): the part faces out along z and stands upright.
glm::quat FacelessCharacterController::SurfaceRotation(const glm::vec3& normal) const {
    return engine::Mathf::LookRotation(normal, glm::cross(normal, transform()->right()));
}

// With both methods switched off a drawing is ignored without a refusal.
void FacelessCharacterController::OnRecognized(GestureResult result) {
    if (useSpawnMethod) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera)
            throw engine::ContentError(
                *this, Describe() + ": the spawn method aims from the main camera, and there is none");
        const glm::vec3 origin = camera->transform()->position();
        // The target layer limits what the ray can hit, and the collider it finds becomes the new
        // part's parent below.
        const auto hit =
            engine::Physics::Raycast(origin, result.Center - origin, maxRaycastDistance, targetLayer);
        if (!hit) {
            // The drawing missed the head; the player is told and draws again.
            Refuse(GestureAnswer::Kind::OffTarget);
            return;
        }
        // A hit alone is not enough: Spawn returns false when the name fits no part that can be
        // taken now, for example a mouth drawn while eyes are asked for.
        if (!Spawn(result.GestureClass, hit->point, SurfaceRotation(hit->normal), hit->transform()))
            Refuse(GestureAnswer::Kind::NotAsked);
    } else if (useToggleMethod) {
        // ToggleFacePart returns nothing, so a drawing counts as used only if one of these flags
        // changed. Drawing eyes a second time leaves all three equal and is refused.
        const bool had[] = {hasEyes, hasEyebrows, hasMouth};
        ToggleFacePart(result.GestureClass, true);
        if (had[0] == hasEyes && had[1] == hasEyebrows && had[2] == hasMouth)
            Refuse(GestureAnswer::Kind::NotAsked);
    }
}

// Choosing also counts the part, so call this once for each part to be made. The returned pointer
// refers to a template member of this controller, not to the local table, and stays valid after
// the return.
const std::shared_ptr<const engine::Prefab>*
FacelessCharacterController::ChooseTemplate(const std::string& name) {
    struct Pick {
        int* amount;
        int most;
        const std::shared_ptr<const engine::Prefab>* part;
        const char* field;
    };
    // By face-part index.
    const Pick picks[] = {{&currentEyesAmount, MaxEyesAmount, &eyesTemplate, "eyesTemplate"},
                          {&currentEyebrowsAmount, MaxEyebrowsAmount, &eyebrowsTemplate, "eyebrowsTemplate"},
                          {&currentMouthAmount, MaxMouthAmount, &mouthTemplate, "mouthTemplate"}};
    // A part is taken while its count is below the maximum: eyes at 1 of 2 take another and become
    // 2, and the next eye is turned away because 2 < 2 is false.
    auto takes = [&](FacePart part) -> const Pick* {
        const Pick& p = picks[FacePartIndex(part)];
        return Spawns(name, part) && *p.amount < p.most ? &p : nullptr;
    };
    // Stays null when the name matches nothing, the part is full, or the manager's index stands
    // for no face part; the caller then makes nothing.
    const Pick* pick = nullptr;
    if (debugging) {
        // Any part at any time, up to its maximum.
        for (FacePart part : {FacePart::Eyes, FacePart::Mouth, FacePart::Eyebrows})
            if (!pick) pick = takes(part);
    } else {
        GestureManager* manager = GestureManager::Instance();
        if (!manager)
            throw engine::ContentError(
                *this,
                Describe() + ": the spawn method follows the gesture manager's face part, and there is none");
        // Only the part asked for, while it still takes one.
        if (const std::optional<FacePart> asked = FacePartAt(manager->CurrentFacelessIndex()))
            pick = takes(*asked);
    }
    if (!pick) return nullptr;
    // Refuse before counting, so a missing template leaves the face as it was.
    if (!*pick->part) throw engine::ContentError(*this, Describe() + ": " + pick->field + " is not set");
    ++*pick->amount;
    return pick->part;
}

void FacelessCharacterController::SpawnFacePart(const std::string& gestureName, const glm::vec3& spawnPoint,
                                                const glm::quat& spawnRotation, engine::Transform* parent) {
    Spawn(gestureName, spawnPoint, spawnRotation, parent);
}

// Advance and the completion check run even when no part was made. On an empty face the normal run
// is five accepted drawings: two eyes, two eyebrows, then a mouth, the fifth of which completes
// the face.
bool FacelessCharacterController::Spawn(const std::string& gestureName, const glm::vec3& spawnPoint,
                                        const glm::quat& spawnRotation, engine::Transform* parent) {
    const auto* part = ChooseTemplate(gestureName);
    if (part) {
        engine::GameObject* created = engine::Runtime::Get().Instantiate(**part, spawnPoint, spawnRotation);
        created->transform()->SetParent(parent, true);
        // The count first, then the move to the next part (which names that part's own count).
        ReportCounts();
    }
    Advance();
    ReportIfComplete();
    return part != nullptr;
}

void FacelessCharacterController::Advance() {
    // One step per call, the first that applies.
    auto manager = [this]() -> GestureManager& {
        // Looked up only by the steps that use it, so a call with nothing to move on, and the
        // mouth step, need no gesture manager here.
        GestureManager* m = GestureManager::Instance();
        if (!m)
            throw engine::ContentError(
                *this, Describe() +
                           ": the spawn method moves the gesture manager's face part on, and there is none");
        return *m;
    };
    // The flag makes each hand-over happen once: the second eye brings the count to 2 and asks for
    // eyebrows, and later calls skip this branch. It is set after the manager call, so an
    // exception there leaves the step to be tried again.
    if (currentEyesAmount >= MaxEyesAmount && !hasEyes) {
        manager().ToggleFaceOption(FacePartIndex(FacePart::Eyebrows));
        hasEyes = true;
    } else if (currentEyebrowsAmount >= MaxEyebrowsAmount && !hasEyebrows) {
        manager().ToggleFaceOption(FacePartIndex(FacePart::Mouth));
        hasEyebrows = true;
    } else if (currentMouthAmount >= MaxMouthAmount && !hasMouth) {
        // The mouth is the last part, so there is no next one to ask for.
        hasMouth = true;
    }
}

// Reads the flags and not the counts, so it must run after Advance or a toggle has updated them.
void FacelessCharacterController::ReportIfComplete() {
    if (!(hasEyes && hasMouth && hasEyebrows)) return;
    engine::Log::Write(engine::Log::Debug, "Done!");
    OnFaceCompletedEvent.Raise();
}

engine::GameObject& FacelessCharacterController::Required(const engine::Ref<engine::GameObject>& ref,
                                                          const char* field) const {
    engine::GameObject* go = ref.Get();
    if (!go) throw engine::ContentError(*this, Describe() + ": " + field + " is not set");
    return *go;
}

// The object is resolved before its flag is set, so a missing reference throws and leaves the part
// open. The flag marks the part as dealt with whatever the value of active.
void FacelessCharacterController::ToggleFacePart(const std::string& gestureName, bool active) {
    if (Toggles(gestureName, FacePart::Eyes) && !hasEyes) {
        Required(eyes, "eyes").SetActive(active);
        hasEyes = true;
    } else if (Toggles(gestureName, FacePart::Eyebrows) && !hasEyebrows) {
        Required(eyebrows, "eyebrows").SetActive(active);
        hasEyebrows = true;
    } else if (Toggles(gestureName, FacePart::Mouth) && !hasMouth) {
        Required(mouth, "mouth").SetActive(active);
        hasMouth = true;
    }
    ReportIfComplete();
}

void FacelessCharacterController::SwitchFace(bool toFaceless) {
    // Both heads are resolved before either is switched, so a missing one throws with the face
    // unchanged.
    engine::GameObject& normal = Required(normalHead, "normalHead");
    engine::GameObject& blank = Required(facelessHead, "facelessHead");
    normal.SetActive(!toFaceless);
    blank.SetActive(toFaceless);
}
