// Each shipped scene of level one, reached through the game flow (launch scene, Start, the level manager
// moving to that scenario), played as a player would: taps through the dialogue, draws one of the scene's
// symbols from its recorded script, submits. Checked when the scene asks for the next scenario: the ending
// the drawing stands for is what happened on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/Boot.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "flow/LevelManager.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureOutputHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/graphics/scene/SkinnedMeshRenderer.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "support/RuntimeFixture.h"

namespace {

struct SceneCase {
    const char* name;
    int scenario;                               // index in the level
    const char* drawing;                        // GestureSet/<drawing>.input
    const char* character;                      // object whose animator shows the reaction
    const char* reaction;                       // its state when the scene hands over
    const char* itemParent;                     // where the drawn item ends up
    std::vector<std::string> played, notPlayed; // particle effects by object name
    const char* crowd;                          // a bystander state seen during the ending, or ""
    const char* heldAt;       // the point of the character's body the item sits at when the scene ends, or ""
    bool inView = true;       // the character's head is still on screen when the scene ends
    bool wholeInView = false; // and all of the character is
};
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelOneScene : public testing_support::RuntimeFixture,
                      public ::testing::WithParamInterface<SceneCase> {
protected:
    LevelOneScene() {
        Boot::RegisterTypes();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(rt(), config);
        Boot::ListScenes(rt());
    }

    engine::GameObject* Find(const std::string& name) { return rt().Find(name); }

    static engine::Transform* Descendant(engine::Transform* t, const std::string& name) {
        for (engine::Transform* child : t->children()) {
            if (child->gameObject()->GetName() == name) return child;
            if (engine::Transform* found = Descendant(child, name)) return found;
        }
        return nullptr;
    }

    // Whether every shape below `root`, leaving out those of `held` (a leash may run off screen), lies
    // inside the main camera's screen.
    static bool WhollyOnScreen(engine::Transform* root, engine::GameObject* held) {
        engine::Camera* camera = engine::Camera::main();
        const glm::vec2 size = camera->pixelSize();
        for (const auto* shape : root->gameObject()->GetComponentsInChildren<engine::ShapeRenderer>()) {
            if (held && shape->transform()->IsChildOf(held->transform())) continue;
            const engine::Bounds b = shape->bounds();
            for (const glm::vec3 corner : {b.min(), b.max()}) {
                const glm::vec3 p = camera->WorldToScreenPoint(corner);
                if (p.x < 0 || p.x > size.x || p.y < 0 || p.y > size.y) return false;
            }
        }
        return true;
    }

    // The world box of the named shapes below `root`.
    static engine::Bounds BoundsOf(engine::Transform* root, std::initializer_list<const char*> names) {
        engine::Bounds box;
        bool any = false;
        for (const char* name : names) {
            engine::Transform* part = Descendant(root, name);
            EXPECT_TRUE(part) << name;
            if (!part) continue;
            const engine::Bounds b = part->gameObject()->GetComponent<engine::ShapeRenderer>()->bounds();
            if (any)
                box.Encapsulate(b);
            else
                box = b;
            any = true;
        }
        return box;
    }

    // The screen box (x0, y0, x1, y1) of the named shapes below `root`, seen by the main camera.
    static glm::vec4 ScreenBoxOf(engine::Transform* root, std::initializer_list<const char*> names) {
        const engine::Bounds b = BoundsOf(root, names);
        engine::Camera* camera = engine::Camera::main();
        const glm::vec3 a = camera->WorldToScreenPoint(b.min()), c = camera->WorldToScreenPoint(b.max());
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
    static bool Overlap(const glm::vec4& a, const glm::vec4& b) {
        return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    }

    // Launches the level and plays on to the given scenario's scene.
    void EnterScenario(int scenario, const std::string& scene) {
        rt().LoadSceneNow("Loading");
        ASSERT_TRUE(
            StepUntil([] { return LevelManager::Instance() && LevelManager::Instance()->Sequencer(); }, 600));
        StepSeconds(1.0f);
        LevelManager::Instance()->StartLevel();
        if (scenario > 0) LevelManager::Instance()->PlayScenario(scenario);
        ASSERT_TRUE(StepUntil([&] { return rt().activeScene() && rt().activeScene()->name() == scene; }, 600))
            << "scene " << scene;
    }

    void Click(const std::string& objectName) {
        engine::GameObject* button = Find(objectName);
        ASSERT_TRUE(button) << objectName;
        const auto r = button->GetComponent<engine::RectTransform>()->GetScreenRect();
        Press(r.x + r.width / 2, r.y + r.height / 2);
        Step();
        Release();
        Step();
    }

    static bool DrawingOpen() {
        return GestureManager::Instance() && GestureManager::Instance()->IsDrawing() &&
               GestureManager::Instance()->InputHandler()->canInput;
    }

    // Draws the recorded script of a symbol centred on the draw area, then submits.
    void Draw(const std::string& symbol) {
        auto original = engine::ScriptedInput::FromFile(std::string(QUILL_CONTENT_DIR) + "/GestureSet/" +
                                                        symbol + ".input");
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& e : original->events()) {
            lo = glm::min(lo, glm::vec2(e.pointer.x, e.pointer.y));
            hi = glm::max(hi, glm::vec2(e.pointer.x, e.pointer.y));
        }
        auto moved = std::make_shared<engine::ScriptedInput>();
        for (auto e : original->events()) {
            e.frame += rt().frameCount();
            const glm::vec2 p = glm::vec2(540, 1000) + glm::vec2(e.pointer.x, e.pointer.y) - (lo + hi) * 0.5f;
            e.pointer.x = p.x;
            e.pointer.y = p.y;
            moved->Add(e);
        }
        engine::Input::AddSource(moved);
        ASSERT_TRUE(StepUntil([&] { return moved->Finished(); }, 600));
        Step();
        Click("SubmitButton");
    }
};

TEST_P(LevelOneScene, PlaysTheEndingOfTheDrawnSymbolAndHandsOver) {
    const SceneCase& c = GetParam();
    const std::string scene = "Scenario_" + std::string(c.name).substr(0, 2);
    EnterScenario(c.scenario, scene);
    if (HasFatalFailure()) return;

    // The opening: tap the dialogue on whenever it waits for the player, until the drawing phase opens.
    for (int frame = 0; !DrawingOpen(); ++frame) {
        ASSERT_LT(frame, 60 * 30) << "the drawing phase never opened";
        if (frame % 40 == 39 && DialogueManager::Instance() &&
            DialogueManager::Instance()->IsShowingDialogue() && Find("NextButton"))
            Click("NextButton");
        else
            Step();
    }
    Draw(c.drawing);
    ASSERT_TRUE(LogContains(std::string(c.drawing) + " "))
        << "the drawing was not recognised as " << c.drawing;

    // The ending, up to the request for the next scenario.
    std::set<std::string> played, crowd;
    auto* handler = rt().FindObjectsOfType<GestureOutputHandler>(true).front();
    engine::Ref<engine::GameObject> item;
    long hauled = -1,
         lastSeen = -1;       // frames: the tied bully starts to be carried off, his head last on screen
    float puffsBehind = 0.0f; // how far his angry puffs were left behind him once he had gone 1 unit
    int puffFramesAway = 0;   // frames his puffs were up once he had gone that far
    const bool handedOver = StepUntil(
        [&] {
            if (std::string(c.drawing) == "Rope") {
                if (hauled < 0 && Find("BullyGroup")->transform()->position().x > 0.5f)
                    hauled = rt().frameCount();
                const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(
                    Descendant(Find("Bully")->transform(), "Head")->position());
                if (p.x >= 0 && p.x <= engine::Camera::main()->pixelSize().x) lastSeen = rt().frameCount();
                const float headX = Descendant(Find("Bully")->transform(), "Head")->position().x;
                // The middle of the cloud of puffs: each puff flies off in its own direction, so only
                // the middle tells whether the cloud is still with him.
                if (Find("BullyGroup")->transform()->position().x > 1.3f)
                    for (auto* ps : rt().FindObjectsOfType<engine::ParticleSystem>(true))
                        if (ps->gameObject()->GetName() == "Angry" && ps->particleCount() > 0) {
                            float middle = 0.0f;
                            for (const auto& particle : ps->particles())
                                middle +=
                                    ps->PositionOf(particle).x / static_cast<float>(ps->particleCount());
                            puffsBehind = std::max(puffsBehind, headX - middle);
                            ++puffFramesAway;
                        }
            }
            for (auto* p : rt().FindObjectsOfType<engine::ParticleSystem>(true))
                if (p->isPlaying()) played.insert(p->gameObject()->GetName());
            for (auto* a : rt().FindObjectsOfType<engine::Animator>(true))
                if (a->HasStateMachine() && a->gameObject()->GetName().rfind("Kid", 0) == 0)
                    crowd.insert(std::string(a->GetCurrentAnimatorStateInfo(0).name));
            if (!item && handler->CurrentItem()) item = handler->CurrentItem();
            return LevelManager::Instance()->CurrentScenarioIndex() == c.scenario + 1;
        },
        60 * 30);
    ASSERT_TRUE(handedOver) << "the next scenario was never requested";
    ASSERT_TRUE(item) << "no item was made for " << c.drawing;
    EXPECT_TRUE(item->activeInHierarchy()) << "the drawn item is shown";
    ASSERT_TRUE(item->transform()->parent());
    EXPECT_EQ(item->transform()->parent()->gameObject()->GetName(), c.itemParent);
    engine::GameObject* who = Find(c.character);
    ASSERT_TRUE(who) << c.character;
    EXPECT_EQ(std::string(who->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name)
                  .rfind(c.reaction, 0),
              0u)
        << c.character << " is in "
        << who->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
    if (*c.heldAt) {
        // Where the player sees it: at that point of the body, not floating beside it.
        engine::Transform* point = Descendant(who->transform(), c.heldAt);
        ASSERT_TRUE(point) << c.heldAt;
        EXPECT_LT(glm::distance(item->transform()->position(), point->position()), 0.2f)
            << c.drawing << " at " << item->transform()->position().x << ", "
            << item->transform()->position().y << "; " << c.heldAt << " at " << point->position().x << ", "
            << point->position().y;
    }
    if (c.inView) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        engine::Transform* head = Descendant(who->transform(), "Head");
        ASSERT_TRUE(head);
        const glm::vec3 p = camera->WorldToScreenPoint(head->position());
        const glm::vec2 size = camera->pixelSize();
        EXPECT_TRUE(p.z > 0 && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y)
            << c.character << "'s head is off the " << size.x << " x " << size.y << " screen, at " << p.x
            << ", " << p.y;
    }
    if (c.wholeInView) {
        EXPECT_TRUE(WhollyOnScreen(who->transform(), item.Get()))
            << "all of " << c.character << " is on screen";
    }
    for (const auto& p : c.played)
        EXPECT_TRUE(played.count(p)) << p << " played";
    for (const auto& p : c.notPlayed)
        EXPECT_FALSE(played.count(p)) << p << " did not play";
    if (*c.crowd) {
        EXPECT_TRUE(crowd.count(c.crowd)) << "the bystanders " << c.crowd;
    }
    if (std::string(c.drawing) == "Hammer") {
        EXPECT_EQ(std::string(item->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name),
                  "Swing");
        // The blow reads only if the hammer's head ends on the bully's flattened head, not above it in the
        // air.
        const engine::Bounds hammer = BoundsOf(item->transform(), {"Head", "FaceL", "FaceR"});
        const engine::Bounds skull = BoundsOf(who->transform(), {"Face", "Spikes"});
        EXPECT_TRUE(hammer.min().x < skull.max().x && hammer.max().x > skull.min().x)
            << "the hammer is over his head";
        EXPECT_LE(hammer.min().y, skull.max().y + 0.1f) << "the hammer rests on his head, not above it";
        EXPECT_GE(hammer.min().y, skull.max().y - 0.3f) << "the hammer has not sunk into his head";
        // Its handle lies across no bystander's eyes or mouth.
        const glm::vec4 handle = ScreenBoxOf(item->transform(), {"Handle", "Grip"});
        for (const char* kid : {"KidA", "KidB", "KidC"})
            for (const char* feature : {"EyeL", "EyeR", "Mouth"})
                EXPECT_FALSE(Overlap(handle, ScreenBoxOf(Find(kid)->transform(), {feature})))
                    << "the hammer's handle covers " << kid << "'s " << feature;
    }
    if (std::string(c.drawing) == "Rope") {
        EXPECT_EQ(item->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 0.0f)
            << "the rope snapped tight";
        EXPECT_GT(Find("BullyGroup")->transform()->position().x, 2.0f) << "the tied bully is carried off";
        // Slowly enough that the laughing crowd is seen watching him go, not an empty spot.
        ASSERT_GE(hauled, 0);
        EXPECT_GE(lastSeen - hauled, 60)
            << "he leaves the screen " << lastSeen - hauled << " frames after he starts to go";
        EXPECT_GT(puffFramesAway, 0) << "he still fumes as he is hauled off";
        EXPECT_LT(puffsBehind, 0.5f) << "his angry puffs hang " << puffsBehind
                                     << " behind him as he is hauled off";
    }
    for (const auto& line : LogLines())
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    // The next scene comes in behind the loading screen.
    const std::string next = "Scenario_1" + std::string(1, static_cast<char>('A' + c.scenario + 1));
    EXPECT_TRUE(StepUntil([&] { return rt().activeScene() && rt().activeScene()->name() == next; }, 600))
        << next;
}

// The newborn scene: whoever speaks is in the shot while their line is up.
TEST_F(LevelOneScene, TheNewbornSceneShowsEachSpeakerWhileTheySpeak) {
    EnterScenario(5, "Scenario_1F");
    if (HasFatalFailure()) return;
    std::set<std::string> heard;
    for (int frame = 0; !DrawingOpen(); ++frame) {
        ASSERT_LT(frame, 60 * 40) << "the drawing phase never opened";
        engine::Text* speaker = nullptr;
        for (auto* panel : rt().FindObjectsOfType<DialoguePanelController>(false))
            if (panel->speakerNameText && panel->speakerNameText->gameObject()->activeInHierarchy())
                speaker = panel->speakerNameText.Get();
        // Checked once the line has been up a moment (the cut to this shot has ended) and before it is
        // advanced.
        if (speaker && frame % 40 == 38 && (speaker->text == "Doctor" || speaker->text == "Mom")) {
            engine::Transform* head = Descendant(Find(speaker->text)->transform(), "Head");
            ASSERT_TRUE(head) << speaker->text;
            engine::Camera* camera = engine::Camera::main();
            const glm::vec3 p = camera->WorldToScreenPoint(head->position());
            EXPECT_TRUE(p.z > 0 && p.x >= 0 && p.x <= camera->pixelSize().x && p.y >= 0 &&
                        p.y <= camera->pixelSize().y)
                << speaker->text << " speaks with the head off screen, at " << p.x << ", " << p.y;
            heard.insert(speaker->text);
        }
        if (frame % 40 == 39 && DialogueManager::Instance() &&
            DialogueManager::Instance()->IsShowingDialogue() && Find("NextButton"))
            Click("NextButton");
        else
            Step();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Doctor", "Mom"}));
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, LevelOneScene,
    ::testing::Values(
        SceneCase{"1A tape",
                  0,
                  "Tape",
                  "Mom",
                  "Choice1",
                  "MouthPoint",
                  {"Angry", "Sparkle"},
                  {"Hearts"},
                  "",
                  "MouthPoint"},
        SceneCase{"1A cash", 0, "Cash", "Mom", "Choice2", "Hand", {"Hearts", "Sparkle"}, {"Angry"}, "", ""},
        SceneCase{"1B leash",
                  1,
                  "Leash",
                  "Buddy",
                  "Choice1",
                  "TautPoint",
                  {"Sparkle"},
                  {"Hearts"},
                  "",
                  "CollarPoint",
                  true,
                  true},
        SceneCase{"1B meat",
                  1,
                  "Meat",
                  "Buddy",
                  "Choice2",
                  "MouthPoint",
                  {"Hearts", "Sparkle"},
                  {},
                  "",
                  "MouthPoint",
                  true,
                  true},
        SceneCase{
            "1C hammer", 2, "Hammer", "Bully", "Choice1", "HammerEnd", {"Sparkle"}, {"Angry"}, "Laugh", ""},
        SceneCase{
            "1C rope", 2, "Rope", "Bully", "Choice2", "Waist", {"Sparkle", "Angry"}, {}, "Laugh", "", false},
        SceneCase{"1D flower",
                  3,
                  "Flower",
                  "Lily",
                  "Choice1",
                  "Hand",
                  {"Hearts", "Sparkle"},
                  {"Angry"},
                  "React",
                  "Grip"},
        SceneCase{"1D underwear",
                  3,
                  "Underwear",
                  "Lily",
                  "Choice2",
                  "Crown",
                  {"Angry", "Sparkle"},
                  {"Hearts"},
                  "React",
                  "Crown"}),
    [](const ::testing::TestParamInfo<SceneCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

} // namespace
