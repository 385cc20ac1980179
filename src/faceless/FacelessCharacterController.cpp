#include "faceless/FacelessCharacterController.h"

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

bool IsEyes(const std::string& n) {
    return n == "Eyes" || n == "Eye";
}
bool IsEyebrows(const std::string& n) {
    return n == "Eyebrows" || n == "Eyebrow";
}
bool IsMouth(const std::string& n) {
    return n == "Mouth";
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

void FacelessCharacterController::Awake() {
    inputHandler = engine::Runtime::Get().FindObjectOfType<GestureInputHandler>();
    if (GestureInputHandler* handler = inputHandler.Get())
        handler->OnRecognizedEvent.Add(this, &FacelessCharacterController::OnRecognized);
    currentEyesAmount = 0;
    currentEyebrowsAmount = 0;
    currentMouthAmount = 0;
    currentNoseAmount = 0;
}

void FacelessCharacterController::OnDestroy() {
    if (GestureInputHandler* handler = inputHandler.Get())
        handler->OnRecognizedEvent.Remove(this, &FacelessCharacterController::OnRecognized);
}

glm::quat FacelessCharacterController::SurfaceRotation(const glm::vec3& normal) const {
    return engine::Mathf::LookRotation(normal, glm::cross(normal, transform()->right()));
}

void FacelessCharacterController::OnRecognized(GestureResult result) {
    if (useSpawnMethod) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera)
            throw engine::ContentError(
                *this, Describe() + ": the spawn method aims from the main camera, and there is none");
        const glm::vec3 origin = camera->transform()->position();
        const auto hit =
            engine::Physics::Raycast(origin, result.Center - origin, maxRaycastDistance, targetLayer);
        if (!hit) return; // the drawing missed the head; the player draws again
        SpawnFacePart(result.GestureClass, hit->point, SurfaceRotation(hit->normal), hit->transform());
    } else if (useToggleMethod) {
        ToggleFacePart(result.GestureClass, true);
    }
}

const std::shared_ptr<const engine::Prefab>*
FacelessCharacterController::ChooseTemplate(const std::string& name) {
    struct Pick {
        int* amount;
        const std::shared_ptr<const engine::Prefab>* part;
        const char* field;
    };
    Pick pick{nullptr, nullptr, nullptr};
    const Pick eyesPick{&currentEyesAmount, &eyesTemplate, "eyesTemplate"};
    const Pick eyebrowsPick{&currentEyebrowsAmount, &eyebrowsTemplate, "eyebrowsTemplate"};
    const Pick mouthPick{&currentMouthAmount, &mouthTemplate, "mouthTemplate"};
    if (debugging) {
        // Any part at any time, up to its maximum.
        if (IsEyes(name) && currentEyesAmount < MaxEyesAmount)
            pick = eyesPick;
        else if (IsMouth(name) && currentMouthAmount < MaxMouthAmount)
            pick = mouthPick;
        else if (IsEyebrows(name) && currentEyebrowsAmount < MaxEyebrowsAmount)
            pick = eyebrowsPick;
    } else {
        GestureManager* manager = GestureManager::Instance();
        if (!manager)
            throw engine::ContentError(
                *this,
                Describe() + ": the spawn method follows the gesture manager's face part, and there is none");
        switch (manager->CurrentFacelessIndex()) {
        case 0:
            if (IsEyes(name) && currentEyesAmount < MaxEyesAmount) pick = eyesPick;
            break;
        case 1:
            if (IsEyebrows(name) && currentEyebrowsAmount < MaxEyebrowsAmount) pick = eyebrowsPick;
            break;
        case 2:
            if (IsMouth(name) && currentMouthAmount < MaxMouthAmount) pick = mouthPick;
            break;
        default:
            break;
        }
    }
    if (!pick.part) return nullptr;
    // Refuse before counting, so a missing template leaves the face as it was.
    if (!*pick.part) throw engine::ContentError(*this, Describe() + ": " + pick.field + " is not set");
    ++*pick.amount;
    return pick.part;
}

void FacelessCharacterController::SpawnFacePart(const std::string& gestureName, const glm::vec3& spawnPoint,
                                                const glm::quat& spawnRotation, engine::Transform* parent) {
    if (const auto* part = ChooseTemplate(gestureName)) {
        engine::GameObject* created = engine::Runtime::Get().Instantiate(**part, spawnPoint, spawnRotation);
        created->transform()->SetParent(parent, true);
    }
    Advance();
    ReportIfComplete();
}

void FacelessCharacterController::Advance() {
    // One step per call, the first that applies.
    auto manager = [this]() -> GestureManager& {
        GestureManager* m = GestureManager::Instance();
        if (!m)
            throw engine::ContentError(
                *this, Describe() +
                           ": the spawn method moves the gesture manager's face part on, and there is none");
        return *m;
    };
    if (currentEyesAmount >= MaxEyesAmount && !hasEyes) {
        manager().ToggleFaceOption(1);
        hasEyes = true;
    } else if (currentEyebrowsAmount >= MaxEyebrowsAmount && !hasEyebrows) {
        manager().ToggleFaceOption(2);
        hasEyebrows = true;
    } else if (currentMouthAmount >= MaxMouthAmount && !hasMouth) {
        hasMouth = true;
    }
}

void FacelessCharacterController::ReportIfComplete() {
    if (!(hasEyes && hasMouth && hasEyebrows)) return;
    engine::Log::Write("Done!");
    OnFaceCompletedEvent.Raise();
}

engine::GameObject& FacelessCharacterController::Required(const engine::Ref<engine::GameObject>& ref,
                                                          const char* field) const {
    engine::GameObject* go = ref.Get();
    if (!go) throw engine::ContentError(*this, Describe() + ": " + field + " is not set");
    return *go;
}

void FacelessCharacterController::ToggleFacePart(const std::string& gestureName, bool active) {
    if (gestureName == "Eyes" && !hasEyes) {
        Required(eyes, "eyes").SetActive(active);
        hasEyes = true;
    } else if (gestureName == "Eyebrows" && !hasEyebrows) {
        Required(eyebrows, "eyebrows").SetActive(active);
        hasEyebrows = true;
    } else if (gestureName == "Mouth" && !hasMouth) {
        Required(mouth, "mouth").SetActive(active);
        hasMouth = true;
    }
    ReportIfComplete();
}

void FacelessCharacterController::SwitchFace(bool toFaceless) {
    engine::GameObject& normal = Required(normalHead, "normalHead");
    engine::GameObject& blank = Required(facelessHead, "facelessHead");
    normal.SetActive(!toFaceless);
    blank.SetActive(toFaceless);
}
