// The shipped scenes of level one, each played through the level manager with its own room, cast and
// the level's dialogue, the player drawing through the draw panel as a person would (a little smaller or
// larger than the templates, away from the middle).
#include "ScenarioHarness.h"

#include <functional>
#include <map>

#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "faceless/FacelessCharacterController.h"
#include "gestures/GestureManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scenarios_test {
namespace {

// The rectangle, in screen pixels, that the shapes below `root` cover in the main camera's view.
struct ScreenBox {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    bool Overlaps(glm::vec2 size) const { return lo.x < size.x && hi.x > 0 && lo.y < size.y && hi.y > 0; }
    bool Inside(glm::vec2 size) const { return lo.x >= 0 && hi.x <= size.x && lo.y >= 0 && hi.y <= size.y; }
};
ScreenBox OnScreen(std::initializer_list<engine::GameObject*> roots) {
    ScreenBox box;
    const engine::Camera* camera = engine::Camera::main();
    for (engine::GameObject* root : roots)
        for (const engine::ShapeRenderer* shape : root->GetComponentsInChildren<engine::ShapeRenderer>()) {
            const engine::Bounds b = shape->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 p = camera->WorldToScreenPoint({corner & 1 ? b.max().x : b.min().x,
                                                                corner & 2 ? b.max().y : b.min().y,
                                                                corner & 4 ? b.max().z : b.min().z});
                box.lo = glm::min(box.lo, glm::vec2(p));
                box.hi = glm::max(box.hi, glm::vec2(p));
            }
        }
    return box;
}
glm::vec2 ScreenSize() {
    return glm::vec2(engine::Camera::main()->pixelSize());
}

class ShippedScene : public ScenarioHarness {
protected:
    // Plays on, tapping the dialogue on whenever a line waits for the player, until `done`.
    template <class F> bool PlayUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (i % 45 == 44 && DialogueManager::Instance() &&
                DialogueManager::Instance()->IsShowingDialogue() && Find("NextButton"))
                TapNext();
            else
                Frame();
        }
        return done();
    }
    // The opening, until the drawing phase accepts input.
    bool PlayOpening() {
        return PlayUntil(
            [] {
                return GestureManager::Instance() && GestureManager::Instance()->IsDrawing() &&
                       GestureManager::Instance()->InputHandler()->canInput;
            },
            3600);
    }
    // The steps were seen in this order (a step names a record entry or the start of one, such as a
    // dialogue line with or without "(click)"), each in the frame of the step before it or later.
    std::string InOrder(const std::vector<std::string>& steps) const {
        size_t from = 0; // first entry of the frame of the step before
        for (const std::string& s : steps) {
            size_t at = from;
            while (at < seen.size() && seen[at].what.rfind(s, 0) != 0)
                ++at;
            if (at == seen.size())
                return "never saw '" + s + "' after the steps before it\n" + Describe(seen);
            while (at > 0 && seen[at - 1].frame == seen[at].frame)
                --at;
            from = at;
        }
        return {};
    }
    std::string Errors() const {
        std::string out;
        for (const std::string& line : LogLines())
            if (line.find("rror") != std::string::npos) out += line + "\n";
        return out;
    }
};

// The speech bubble's picture has its tail at the bottom, 61 % of its width from the side it faces away from.
glm::vec2 TailTip(const DialoguePanelController& panel) {
    const auto r =
        panel.bubbleTransform->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect();
    const bool facesLeft = panel.bubbleTransform->localScale().x < 0.0f;
    return {r.x + r.width * (facesLeft ? 0.389f : 0.611f), r.y + r.height * 0.022f};
}

// Whether the way from the tail's tip straight to the head's centre passes over the prop's box before it
// reaches the head's box (a prop behind the head is hidden by it).
bool InBetween(glm::vec2 tip, const ScreenBox& head, const ScreenBox& prop) {
    const glm::vec2 centre = (head.lo + head.hi) * 0.5f;
    auto in = [](glm::vec2 p, const ScreenBox& b) {
        return p.x >= b.lo.x && p.x <= b.hi.x && p.y >= b.lo.y && p.y <= b.hi.y;
    };
    for (int i = 0; i <= 64; ++i) {
        const glm::vec2 p = tip + (centre - tip) * (static_cast<float>(i) / 64.0f);
        if (in(p, head)) return false;
        if (in(p, prop)) return true;
    }
    return false;
}

// Who says a line, by the speaker label: the object whose head the bubble's tail should hang over.
const std::map<std::string, std::string> kSpeakers = {
    {"Mom", "Mom"},          {"Buddy", "Buddy"},   {"Bully", "Bully"}, {"Lily", "Lily"},
    {"Ms. Gray", "Teacher"}, {"Doctor", "Doctor"}, {"Girl", "Girl"}};

// Watches the speech bubble frame by frame and keeps, for every line, what was wrong in the last frame it
// was shown (when the player has read it): the tail's tip not over the speaker's head, or a prop of the
// room lying between the tip and the head.
class BubbleWatch {
public:
    explicit BubbleWatch(std::function<engine::GameObject*(const std::string&)> find)
        : find_(std::move(find)) {}
    void Look(const std::vector<const char*>& props) {
        auto panels = engine::Runtime::Current()->FindObjectsOfType<DialoguePanelController>();
        if (panels.size() != 1 || !panels.front()->bubbleParent->activeInHierarchy()) return;
        const DialoguePanelController& panel = *panels.front();
        const std::string speaker = panel.speakerNameText->text;
        const std::string line = speaker + " line " + std::to_string(panel.CurrentConversationIndex());
        auto who = kSpeakers.find(speaker);
        if (who == kSpeakers.end() || !find_(who->second)) {
            lastFrame_[line] = "no speaker object for '" + speaker + "'";
            return;
        }
        const glm::vec2 tip = TailTip(panel);
        const ScreenBox head = OnScreen({find_(who->second)->transform()->Find("Rig/Head")->gameObject()});
        std::string wrong;
        const float reach = (head.hi.x - head.lo.x) * 0.5f; // a tail a little to the side still reads
        if (!head.Overlaps(ScreenSize())) {
            // Someone off screen: the tail hangs on the side where they are.
            if ((head.lo.x > ScreenSize().x) != (tip.x > ScreenSize().x * 0.5f))
                wrong =
                    "the tail's tip at " + Point(tip) + " is on the other side from the speaker off screen";
        } else if (tip.x < head.lo.x - reach || tip.x > head.hi.x + reach ||
                   tip.y < (head.lo.y + head.hi.y) * 0.5f) {
            wrong = "the tail's tip at " + Point(tip) + " is not over the head (" + Point(head.lo) + " to " +
                    Point(head.hi) + ")";
        }
        for (const char* prop : props)
            if (engine::GameObject* o = find_(prop)) {
                const ScreenBox box = OnScreen({o});
                if (InBetween(tip, head, box)) wrong += std::string(" the ") + prop + " is in between";
            }
        lastFrame_[line] = wrong;
    }
    // Every line seen, with what was wrong with it; empty when nothing was.
    std::string Wrong() const {
        std::string out;
        for (const auto& [line, wrong] : lastFrame_)
            if (!wrong.empty()) out += line + ": " + wrong + "\n";
        return out;
    }
    size_t Lines() const { return lastFrame_.size(); }

private:
    static std::string Point(glm::vec2 p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    std::function<engine::GameObject*(const std::string&)> find_;
    std::map<std::string, std::string> lastFrame_;
};

struct BoardCase {
    const char* name;
    const char* drawing;
    float scale;
    glm::vec2 center;
    const char* picture;
    int choiceIndex;
};

class Scenario1EShipped : public ShippedScene, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(Scenario1EShipped, TheDrawingGoesOnTheBoardAndTheTeacherReacts) {
    const BoardCase& c = GetParam();
    LaunchShippedScene("Scenario_1E");
    ASSERT_TRUE(PlayOpening()) << Describe(seen);
    EXPECT_EQ(InOrder({"Teacher speech 1", "dialogue 10 line 0", "Teacher released", "dialogue 10 line 1",
                       "dialogue over", "BoardCam on", "drawing opens (choices)", "DrawCam on"}),
              "");
    DrawAndSubmit(c.drawing, c.scale, c.center);
    BubbleWatch watch([&](const std::string& name) { return Find(name); });
    ASSERT_TRUE(PlayUntil(
        [&] {
            watch.Look({"Window", "Chalkboard", "Clock"});
            return FrameOf("next scenario") >= 0;
        },
        2400))
        << Describe(seen);
    EXPECT_EQ(watch.Lines(), 1u);
    EXPECT_EQ(watch.Wrong(), "") << "the bubble of her reply";
    EXPECT_EQ(InOrder({"DrawCam off", "drawing closed", std::string("Board shows ") + c.picture,
                       "Sparkle played", "EndingCam on", "Teacher choice " + std::to_string(c.choiceIndex),
                       "Angry played", "dialogue 5 line 0", "Teacher released", "next scenario"}),
              "");
    // Whichever picture it is, she is cross when she speaks: a tight mouth, not the open smile of delight.
    engine::Transform* mouth = Find("Teacher")->transform()->Find("Rig/Head/Mouth");
    ASSERT_TRUE(mouth);
    EXPECT_LT(mouth->localScale().y, 1.0f) << "the teacher's mouth after the " << c.name;
    EXPECT_EQ(Errors(), "");
}

// Both of the teacher's reactions are displeased, and each its own motion, so the two pictures read apart.
TEST_F(ShippedScene, TheTeachersTwoReactionsAreBothCrossAndUnlikeEachOther) {
    const auto controller = engine::AnimatorController::LoadFile(std::string(QUILL_CONTENT_DIR) +
                                                                 "/Animators/Cast/Teacher.controller.json");
    const engine::AnimationClip* reaction[2] = {nullptr, nullptr};
    for (const auto& state : controller->Layers().at(0).states)
        for (int i = 0; i < 2; ++i)
            if (state.name == "Choice" + std::to_string(i + 1) && state.clip >= 0)
                reaction[i] = &controller->Clips()[static_cast<size_t>(state.clip)];
    ASSERT_TRUE(reaction[0] && reaction[1]);
    EXPECT_NE(reaction[0]->Name(), reaction[1]->Name());
    for (const engine::AnimationClip* clip : reaction) {
        bool frowns = false;
        for (const auto& curve : clip->Curves())
            if (curve.path == "Rig/Head/Mouth" &&
                curve.property == engine::AnimationClip::Property::LocalScale)
                frowns =
                    curve.Sample(clip->Length()).y < 1.0f && curve.Sample(clip->Length() * 0.5f).y < 1.0f;
        EXPECT_TRUE(frowns) << clip->Name() << " ends with a tight mouth";
    }
}

struct SpeakingScene {
    const char* scene;
    size_t lines;                   // lines of the opening
    std::vector<const char*> props; // things of the room a tail could seem to point at instead
};
void PrintTo(const SpeakingScene& c, std::ostream* os) {
    *os << c.scene;
}

class SpeechBubbles : public ShippedScene, public ::testing::WithParamInterface<SpeakingScene> {};

// When each line of an opening has been read, its bubble's tail hangs over the speaker's head with nothing
// of the room between.
TEST_P(SpeechBubbles, EachTailHangsOverItsSpeaker) {
    LaunchShippedScene(GetParam().scene);
    BubbleWatch watch([&](const std::string& name) { return Find(name); });
    ASSERT_TRUE(PlayUntil(
        [&] {
            watch.Look(GetParam().props);
            return GestureManager::Instance() && GestureManager::Instance()->IsDrawing();
        },
        3600));
    EXPECT_EQ(watch.Lines(), GetParam().lines);
    EXPECT_EQ(watch.Wrong(), "");
}

INSTANTIATE_TEST_SUITE_P(Openings, SpeechBubbles,
                         ::testing::Values(SpeakingScene{"Scenario_1A", 2, {"Clock", "CoatHook", "Coat"}},
                                           SpeakingScene{"Scenario_1B", 2, {"Kennel", "KennelRoof", "Crown"}},
                                           SpeakingScene{"Scenario_1C", 2, {"KidA", "KidB", "KidC", "Bell"}},
                                           SpeakingScene{"Scenario_1D", 2, {"KidA", "KidB"}},
                                           SpeakingScene{"Scenario_1E", 2, {"Clock", "Chalkboard", "Window"}},
                                           SpeakingScene{"Scenario_1F", 3, {"Cross", "Window", "Monitor"}},
                                           SpeakingScene{"Scenario_1G", 2, {}}),
                         [](const auto& info) { return std::string(info.param.scene).substr(9); });

// From the cut to the board until the player may draw, the view holds the whole writing surface and nothing
// of the teacher: no arm or hair of hers slides along the edge.
TEST_F(ShippedScene, TheBoardViewShowsTheWholeBoardAndNoneOfTheTeacher) {
    LaunchShippedScene("Scenario_1E");
    int boardFrames = 0;
    std::string shown;
    ASSERT_TRUE(PlayUntil(
        [&] {
            engine::GameObject* boardCam = Find("BoardCam");
            if (boardCam && boardCam->activeInHierarchy()) {
                ++boardFrames;
                const ScreenBox teacher = OnScreen({Find("Teacher")}), board = OnScreen({Find("Board")});
                if (shown.empty() && teacher.Overlaps(ScreenSize()))
                    shown = "the teacher shows from x " + std::to_string(teacher.lo.x) + " to " +
                            std::to_string(teacher.hi.x);
                if (shown.empty() && FrameOf("DrawCam on") < 0 && !board.Inside(ScreenSize()) &&
                    boardFrames > 1)
                    shown = "the board is cut at x " + std::to_string(board.lo.x) + " to " +
                            std::to_string(board.hi.x);
            }
            return GestureManager::Instance() && GestureManager::Instance()->IsDrawing() &&
                   GestureManager::Instance()->InputHandler()->canInput;
        },
        3600));
    EXPECT_GT(boardFrames, 30);
    EXPECT_EQ(shown, "");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Scenario1EShipped,
    ::testing::Values(BoardCase{"Heart", "Heart", 0.8f, {470, 1150}, "Pictures/Chalkboard/Heart", 1},
                      BoardCase{
                          "Lightning", "Lightning", 1.2f, {600, 1000}, "Pictures/Chalkboard/Lightning", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The faceless scenes: the player draws the five parts in order where they go on the blank head, through
// the draw panel, each a little off the template's size; a mouth drawn while the eyes are asked for
// makes nothing and the eyes are still asked for.
class FacelessShipped : public ShippedScene {
protected:
    engine::GameObject* Head() {
        auto faces = rt().FindObjectsOfType<FacelessCharacterController>(true);
        return faces.size() == 1 ? faces.front()->facelessHead.Get() : nullptr;
    }
    // A spot on the head, in fractions of its collider's size, on screen.
    glm::vec2 Spot(float fx, float fy) {
        engine::GameObject* head = Head();
        const glm::vec3 size = head->GetComponent<engine::BoxCollider>()->size;
        const glm::vec3 world = head->transform()->TransformPoint(glm::vec3(fx * size.x, fy * size.y, 0.0f));
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    int PartsOnHead(const std::string& name) {
        int n = 0;
        for (engine::Transform* c : Head()->transform()->children())
            if (c->gameObject()->GetName().rfind(name, 0) == 0) ++n;
        return n;
    }
    void DrawTheFace() {
        ASSERT_TRUE(Head());
        ASSERT_EQ(GestureManager::Instance()->CurrentFacelessIndex(), 0);
        DrawAndSubmit("Mouth", 0.9f, Spot(0.0f, -0.22f));
        Frame();
        ASSERT_FALSE(LogLines().empty());
        EXPECT_EQ(LogLines().back().rfind("Mouth ", 0), 0u)
            << "the mouth was recognised: " << LogLines().back();
        EXPECT_EQ(PartsOnHead("Mouth"), 0) << "a mouth while the eyes are asked for";
        EXPECT_EQ(GestureManager::Instance()->CurrentFacelessIndex(), 0);
        EXPECT_TRUE(GestureManager::Instance()->IsDrawing());
        const struct {
            const char* part;
            float scale, fx, fy;
            int indexAfter;
        } steps[] = {{"Eyes", 0.8f, -0.21f, 0.07f, 0},
                     {"Eyes", 1.1f, 0.21f, 0.07f, 1},
                     {"Eyebrows", 0.9f, -0.21f, 0.27f, 1},
                     {"Eyebrows", 1.15f, 0.21f, 0.27f, 2},
                     {"Mouth", 1.0f, 0.0f, -0.22f, 2}};
        for (const auto& step : steps) {
            ASSERT_TRUE(GestureManager::Instance()->InputHandler()->canInput) << step.part;
            DrawAndSubmit(step.part, step.scale, Spot(step.fx, step.fy));
            EXPECT_EQ(GestureManager::Instance()->CurrentFacelessIndex(), step.indexAfter)
                << step.part << "\n"
                << Describe(seen);
        }
        EXPECT_EQ(PartsOnHead("Eye") - PartsOnHead("Eyebrow"), 2);
        EXPECT_EQ(PartsOnHead("Eyebrow"), 2);
        EXPECT_EQ(PartsOnHead("Mouth"), 1);
        EXPECT_TRUE(LogContains("Done!"));
    }
};

TEST_F(FacelessShipped, TheNewbornGetsItsFaceAndItsMotherCuddlesIt) {
    LaunchShippedScene("Scenario_1F");
    ASSERT_TRUE(PlayOpening()) << Describe(seen);
    EXPECT_EQ(InOrder({"Mom speech 1", "Mom released", "Carrier tweener on", "BabyOutCam on",
                       "HoldBabyCam on", "Carrier tweener off", "dialogue 6 line 0", "dialogue 6 line 2",
                       "dialogue over", "drawing opens (face)", "DrawCam on"}),
              "");
    DrawTheFace();
    // From the finished face to the hand-over the camera keeps the mother's whole head below the top edge.
    std::string cut;
    BubbleWatch watch([&](const std::string& name) { return Find(name); });
    ASSERT_TRUE(PlayUntil(
        [&] {
            watch.Look({"Cross", "Window", "Monitor"});
            engine::Transform* mom = Find("Mom")->transform();
            const ScreenBox head =
                OnScreen({mom->Find("Rig/Head")->gameObject(), mom->Find("Rig/Bun")->gameObject(),
                          mom->Find("Rig/HairBack")->gameObject()});
            if (cut.empty() && head.Overlaps(ScreenSize()) && head.hi.y > ScreenSize().y)
                cut = "frame " + std::to_string(rt().frameCount()) + ": her head reaches y " +
                      std::to_string(head.hi.y);
            return FrameOf("next scenario") >= 0;
        },
        2400))
        << Describe(seen);
    EXPECT_EQ(cut, "") << "the top edge cuts the mother's head";
    EXPECT_EQ(watch.Lines(), 1u);
    EXPECT_EQ(watch.Wrong(), "") << "the bubble of her welcome";
    EXPECT_EQ(InOrder({"DrawCam off", "drawing closed", "transition opaque", "EndingCam on",
                       "transition gone", "dialogue 7 line 0", "next scenario"}),
              "");
    EXPECT_GE(FrameOf("Mom speech 0"), FrameOf("transition opaque"));
    EXPECT_GE(FrameOf("Baby speech 0"), FrameOf("transition opaque"));
    EXPECT_FALSE(Find("Doctor")) << "the doctor has gone behind the cover";
    EXPECT_EQ(Errors(), "");
}

TEST_F(FacelessShipped, TheGirlGetsHerFaceAndThanksThePlayer) {
    LaunchShippedScene("Scenario_1G");
    ASSERT_TRUE(PlayOpening()) << Describe(seen);
    EXPECT_EQ(InOrder({"Girl speech 1", "Girl released", "CloseCam on", "dialogue 8 line 0",
                       "dialogue 8 line 1", "dialogue over", "drawing opens (face)", "DrawCam on"}),
              "");
    DrawTheFace();
    BubbleWatch watch([&](const std::string& name) { return Find(name); });
    ASSERT_TRUE(PlayUntil(
        [&] {
            watch.Look({});
            return FrameOf("next scenario") >= 0;
        },
        2400))
        << Describe(seen);
    EXPECT_EQ(watch.Lines(), 1u);
    EXPECT_EQ(watch.Wrong(), "") << "the bubble of her thanks";
    EXPECT_EQ(
        InOrder({"DrawCam off", "drawing closed", "Girl speech 0", "dialogue 9 line 0", "next scenario"}),
        "");
    EXPECT_EQ(Errors(), "");
}

} // namespace
} // namespace scenarios_test
