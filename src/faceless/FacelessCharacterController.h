#pragma once
// FacelessCharacterController: puts the face parts the player draws onto a blank head and reports the
// finished face (two eyes, two eyebrows, one mouth) through OnFaceCompletedEvent.
//
// It listens to the first gesture input handler of the loaded scenes, found when it is created.
//   spawn method   a ray from the main camera towards the drawing's centre finds the head (colliders on
//                  targetLayer, within maxRaycastDistance); a new part is made there, facing out of the
//                  surface, and attached to the collider that was hit. Outside debugging it takes only the
//                  part the gesture manager asks for, and moves the instruction on when a part is complete.
//   toggle method  the parts already sit hidden on the head; a recognised part is shown, each once, in
//                  any order. Used only when the spawn method is off.
// Once the face is complete every further call writes "Done!" and raises the event again.
//
// The player hears of every drawing it cannot use: one that names a part it does not take now, or
// that misses the head, is refused to the input handler (GestureInputHandler::Refuse), which answers it
// as a miss. With the spawn method it tells the gesture manager how many of each part are on the face
// and how many the part takes, so the instruction can say "Draw an eye - 1 of 2".
//
// What a method needs is required when it runs: a main camera and the gesture manager for the spawn
// method, the template of the chosen part, the part objects for the toggle method and both heads for
// SwitchFace. A missing one is a ContentError naming this object and the field.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gestures/GestureAnswer.h"
#include "gestures/GestureResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/Prefab.h"

class GestureInputHandler;
namespace engine {
class GameObject;
class Transform;
} // namespace engine

class FacelessCharacterController : public engine::Behaviour {
public:
    // Spawn-method step for one recognised part: choose, create at the pose under `parent`, advance.
    void SpawnFacePart(const std::string& gestureName, const glm::vec3& spawnPoint,
                       const glm::quat& spawnRotation, engine::Transform* parent);
    // Toggle-method step for one recognised part.
    void ToggleFacePart(const std::string& gestureName, bool active);
    // Shows the blank head (and hides the one with its face) when true, the reverse when false.
    void SwitchFace(bool toFaceless);

    void Serialize(engine::Archive& ar) override;

    // The rotation a spawned part gets on a surface with this normal: forward along the normal, up
    // along cross(normal, right), right being this controller's right axis.
    glm::quat SurfaceRotation(const glm::vec3& normal) const;

    // Editor values.
    bool useSpawnMethod = false;
    bool useToggleMethod = false;
    bool debugging = false;
    engine::LayerMask targetLayer; // bit n for layer n; content names the layers or gives the bits
    float maxRaycastDistance = 10.0f;
    std::shared_ptr<const engine::Prefab> eyebrowsTemplate;
    std::shared_ptr<const engine::Prefab> eyesTemplate;
    std::shared_ptr<const engine::Prefab> mouthTemplate;
    std::shared_ptr<const engine::Prefab> noseTemplate;
    engine::Ref<engine::GameObject> normalHead;
    engine::Ref<engine::GameObject> facelessHead;
    engine::Ref<engine::GameObject> eyebrows;
    engine::Ref<engine::GameObject> eyes;
    engine::Ref<engine::GameObject> mouth;
    engine::Ref<engine::GameObject> nose;

    engine::Event<> OnFaceCompletedEvent;

    // How far the face is, for tests and tools.
    GestureInputHandler* InputHandler() const { return inputHandler.Get(); } // the one listened to, or null
    int CurrentEyesAmount() const { return currentEyesAmount; }
    int CurrentEyebrowsAmount() const { return currentEyebrowsAmount; }
    int CurrentMouthAmount() const { return currentMouthAmount; }
    int CurrentNoseAmount() const { return currentNoseAmount; }
    bool HasEyes() const { return hasEyes; }
    bool HasEyebrows() const { return hasEyebrows; }
    bool HasMouth() const { return hasMouth; }
    bool HasNose() const { return hasNose; }

    const int MaxEyesAmount = 2;
    const int MaxEyebrowsAmount = 2;
    const int MaxMouthAmount = 1;
    const int MaxNoseAmount = 1;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnRecognized(GestureResult result);
    // SpawnFacePart, saying whether a part was made.
    bool Spawn(const std::string& gestureName, const glm::vec3& spawnPoint, const glm::quat& spawnRotation,
               engine::Transform* parent);
    // Tells the gesture manager how far each part is (spawn method).
    void ReportCounts() const;
    void Refuse(GestureAnswer::Kind why) const;
    // Which template the name takes now, counting the part; none when it takes nothing.
    const std::shared_ptr<const engine::Prefab>* ChooseTemplate(const std::string& gestureName);
    void Advance();
    void ReportIfComplete();
    engine::GameObject& Required(const engine::Ref<engine::GameObject>& ref, const char* field) const;
    std::string Describe() const;

    engine::Ref<GestureInputHandler> inputHandler;
    int currentEyesAmount = 0;
    int currentEyebrowsAmount = 0;
    int currentMouthAmount = 0;
    int currentNoseAmount = 0;
    bool hasEyes = false;
    bool hasEyebrows = false;
    bool hasMouth = false;
    bool hasNose = false;
};
