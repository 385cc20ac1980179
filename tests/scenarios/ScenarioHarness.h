#pragma once
// Plays a scenario script in a small test room through the real level manager, loading screen,
// gesture, dialogue and transition components, and records what a player would see, frame by frame:
// cameras switched, tweeners enabled, particles played, the characters' animator indices and speed,
// items re-parented (and whether they kept their local or their world placement), dialogue lines,
// the drawing phase and the hand-over. A test compares the record with a table of expected steps.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "flow/ScenarioSequencer.h"
#include "platform/core/Object.h"
#include "support/RuntimeFixture.h"

namespace engine {
class GameObject;
class Transform;
class ParticleSystem;
class Animator;
class Renderer;
} // namespace engine
class CharacterAnimatorController;
namespace Brightfen::Utility {
class Tweener;
}

namespace scenarios_test {

// One observed step: the frame it was seen in and what it was ("DrawCam on", "mom speech 1").
struct Seen {
    long frame = 0;
    std::string what;
};

// How long after the previous expected step a step comes.
struct Gap {
    enum Kind { Same, Frames, Later } kind = Same;
    int frames = 0;
};
inline Gap SameFrame() {
    return {Gap::Same, 0};
}
inline Gap AfterFrames(int n) {
    return {Gap::Frames, n};
}
// A fixed wait of `s` seconds at the fixtures' 60 frames a second.
inline Gap After(float s) {
    return {Gap::Frames, static_cast<int>(s * 60.0f + 0.5f)};
}
inline Gap Later() {
    return {Gap::Later, 0};
}

struct Expected {
    Gap gap;
    std::string what;
};

// The last wait of an ending is endingDuration (2 s in the test templates), begun the frame after the
// release it follows; the hand-over comes 0.5 s after it.
inline Gap HandOverAfterRelease() {
    return AfterFrames(1 + 120 + 30);
}

// One ending of a two-choice scene: the template drawing that picks it and its expected steps.
struct EndingCase {
    const char* name;
    const char* drawing;
    std::vector<Expected> ending;
};
std::vector<Expected> Concat(std::vector<Expected> a, const std::vector<Expected>& b);

// Steps of one frame in any order (their order inside a frame is not visible), frames in order, and
// the gaps between frames as the table says. Returns a readable mismatch, or empty when it matches.
std::string Compare(const std::vector<Seen>& seen, const std::vector<Expected>& expected);
std::string Describe(const std::vector<Seen>& seen);

class ScenarioHarness : public testing_support::RuntimeFixture {
protected:
    ScenarioHarness();

    std::filesystem::path content;

    // Plays the scenario template `Scenarios/<name>` as the first scenario of a level whose second
    // scenario is another room: loads the launch scene, waits for the start panel and presses Start.
    // Recording starts as the level starts.
    // `script` overrides fields of the scenario script in the template.
    void LaunchLevel(const std::string& scenarioTemplate,
                     const nlohmann::json& script = nlohmann::json::object());
    // Plays a shipped scene with its shipped scenario template (Scenarios/<sceneName>) and the level's
    // dialogue the same way, first in a level whose second scenario is another room.
    void LaunchShippedScene(const std::string& sceneName, nlohmann::json script = nlohmann::json::object());
    // Loads the room and the template straight into the scene, without launch scene, level manager or
    // loading screen (the template's isFirstSequence is cleared so it begins by itself).
    void LoadWithoutLevel(const std::string& scenarioTemplate,
                          const nlohmann::json& script = nlohmann::json::object());

    // Steps one frame and records what changed.
    void Frame();
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Frames until `what` has been seen (at most maxFrames); false if it never was.
    bool RunUntilSeen(const std::string& what, int maxFrames = 1200);
    template <class F> bool RunUntil(F pred, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    // Draws a gesture template's recorded input script (content/GestureSet/<file>.input) scaled about
    // its centre and placed at `center`, then presses the draw panel's submit button.
    void DrawAndSubmit(const std::string& inputScript, float scale = 1.0f, glm::vec2 center = {540, 1100});
    // Draws a face part of the test face-part set ("Eyes", "Eyebrows", "Mouth") centred on a screen point,
    // then submits.
    void DrawPartAndSubmit(const std::string& part, glm::vec2 center = {540, 1000});
    // Draws strokes given in screen pixels, then submits.
    void DrawStrokesAndSubmit(const std::vector<std::vector<glm::vec2>>& strokes);
    // Presses and releases at the centre of the named interface object.
    void Click(const std::string& objectName);
    // The player taps the dialogue's next button.
    void TapNext();
    // Submits whatever is drawn; the recognition happens in this frame.
    void Submit() { Click("SubmitButton"); }

    // The whole two-choice path: launch, opening, the drawing, the ending and the hand-over (then the
    // next room loads, so nothing is left running).
    void PlayChoice(const std::string& scenarioTemplate, const std::string& drawing);

    // Opening recorded: waits until the drawing phase is open and accepts input.
    bool RunUntilDrawingOpen(int maxFrames = 2400);

    engine::GameObject* Find(const std::string& name);
    Quillora::Scenarios::ScenarioSequencer* Sequencer() const;
    std::vector<Seen> seen;

    // The frame of the first step named `what`, or -1.
    long FrameOf(const std::string& what) const;

private:
    void WriteLevel(const std::string& scenarioTemplate);
    // The template with `script` merged into its scenario script's fields.
    nlohmann::json Template(const std::string& scenarioTemplate, const nlohmann::json& script);
    void Watch();
    void Record();
    void Note(const std::string& what) { seen.push_back({rt().frameCount(), what}); }

    struct CharacterState {
        engine::Ref<CharacterAnimatorController> controller;
        std::string name;
        int speech = 0, choice = 0;
        float speed = 1.0f;
        bool waiting = false;
    };
    struct ItemState {
        engine::Ref<engine::GameObject> object;
        engine::Transform* parent = nullptr;
        glm::vec3 localPosition{0.0f}, position{0.0f}, localScale{1.0f};
        glm::quat localRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
        bool active = false;
    };
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> cameras_;
    std::vector<std::pair<engine::Ref<Brightfen::Utility::Tweener>, bool>> tweeners_;
    std::vector<engine::Ref<engine::ParticleSystem>> particles_;
    std::vector<CharacterState> characters_;
    std::vector<ItemState> items_;
    std::vector<std::pair<engine::Ref<engine::Animator>, std::string>> itemAnimators_;
    struct Bystander {
        engine::Ref<engine::GameObject> object;
        std::string state;
        glm::quat rotation{1, 0, 0, 0};
        bool turning = false;
    };
    std::vector<Bystander> bystanders_;
    std::vector<std::pair<engine::Ref<engine::Renderer>, const void*>> boards_;
    engine::Ref<engine::GameObject> root_;
    std::string roomName_ = "ScenarioRoom";
    std::string dialogueAsset_ = "Dialogue/Scenarios";
    bool watching_ = false;
    bool drawing_ = false;
    std::string dialogue_;
    int scenarioIndex_ = 0;
    float cover_ = 0.0f;
    bool loadingView_ = false;
    std::map<const void*, float> blend_;
    int transitionPhase_ = 0;
};

} // namespace scenarios_test
