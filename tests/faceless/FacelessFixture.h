#pragma once
// A face-drawing scene: the game's draw panel (manager, input handler, instruction panel, submit button)
// and marker, a main camera 10 units behind the origin, a head (a sphere of world radius 3 on layer 8, its
// object scaled by 2) with hidden toggle parts and a second head, and a FacelessCharacterController
// configured by each test. Part templates and the face-part gesture set live in a content folder of its own.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "faceless/FacelessCharacterController.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "support/RuntimeFixture.h"

namespace faceless_test {

inline constexpr int HeadLayer = 8;
inline constexpr float HeadRadius = 3.0f; // world units

class FacelessFixture : public testing_support::RuntimeFixture {
protected:
    FacelessFixture();

    // Loads the scene with the controller's fields, opens the face-drawing phase and waits for input.
    // `controllerFirst` lists the controller before the draw panel in the file.
    void LoadFace(const nlohmann::json& controllerFields, bool controllerFirst = false);
    // An accepted recognition of `name` whose drawing is centred on `center` (world), raised by the input
    // handler to its listeners as Recognize does.
    void Recognized(const std::string& name, glm::vec3 center = {0.0f, 0.5f, 0.0f});
    // Draws a part of the face-part set with its script, centred on a screen point, and submits it with
    // the draw panel's button.
    void Draw(const std::string& part, glm::vec2 screenCenter);
    // The same drawing without submitting it, so several can make one submission.
    void DrawOnly(const std::string& part, glm::vec2 screenCenter);
    void Click(const std::string& objectName);

    // The parts spawned on the head, by object name ("Eye", "Eyebrow", "Mouth").
    std::vector<engine::GameObject*> Spawned(const std::string& name) const;
    std::string Instruction() const;

    FacelessCharacterController* face = nullptr;
    GestureManager* manager = nullptr;
    GestureInputHandler* handler = nullptr;
    engine::GameObject* head = nullptr;
    int completions = 0;
};

} // namespace faceless_test
