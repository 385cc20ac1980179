// The faceless character controller: the spawn method's steps through the gesture manager's face part,
// debugging, the toggle method, aiming at the head, and what it needs of its scene.
#include <cmath>

#include <gmock/gmock.h>

#include "FacelessFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/ContentError.h"
#include "platform/core/Layers.h"
#include "platform/core/Registry.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/physics/BoxCollider.h"

namespace faceless_test {
namespace {

using testing::ElementsAre;

class FacelessControllerTest : public FacelessFixture {};

// Expected state after one drawing. The index is the part being asked for, 0 for eyes, 1 for
// eyebrows and 2 for the mouth, and completions is a running total, not a count for that drawing.
struct Progress {
    int eyes, eyebrows, mouths;
    bool hasEyes, hasEyebrows, hasMouth;
    int index;
    int completions;
};

void ExpectProgress(const FacelessCharacterController& face, const GestureManager& manager, const Progress& p,
                    int completions) {
    EXPECT_EQ(face.CurrentEyesAmount(), p.eyes);
    EXPECT_EQ(face.CurrentEyebrowsAmount(), p.eyebrows);
    EXPECT_EQ(face.CurrentMouthAmount(), p.mouths);
    EXPECT_EQ(face.HasEyes(), p.hasEyes);
    EXPECT_EQ(face.HasEyebrows(), p.hasEyebrows);
    EXPECT_EQ(face.HasMouth(), p.hasMouth);
    EXPECT_EQ(manager.CurrentFacelessIndex(), p.index);
    EXPECT_EQ(completions, p.completions);
}

// Where a ray from the camera at (0, 0, -10) towards `target` enters the head sphere at the origin.
glm::vec3 HeadEntry(glm::vec3 target) {
    // Solves t*t + 2bt + c = 0 for a unit direction and takes the smaller root, the near side of
    // the sphere. Aiming at the origin gives b = -10 and a root of HeadRadius, so t = 10 -
    // HeadRadius and the entry is (0, 0, -HeadRadius). The ray must hit the head, or the square
    // root is taken of a negative number.
    const glm::vec3 o(0, 0, -10);
    const glm::vec3 d = glm::normalize(target - o);
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - HeadRadius * HeadRadius;
    return o + d * (-b - std::sqrt(b * b - c));
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(FacelessControllerTest, SpawnMethodFollowsTheFacePartStepsAndCompletesOnTheMouth) {
    LoadFace({{"useSpawnMethod", true}});
    // The instruction names the one part to draw now and which of how many it is.
    EXPECT_EQ(Instruction(), "Draw an eye - 1 of 2");
    // The rows build on one another, so their order matters. A count rises only for the part asked
    // for, and reaching its maximum sets the flag and moves the index: the second eye gives 2
    // eyes, hasEyes and index 1 together. The mouth is last, so the index stays at 2 and further
    // mouths raise the completion again without adding an object.
    const struct {
        const char* drawn;
        Progress after;
        const char* instruction;
        size_t eyes, eyebrows, mouths; // part objects on the head
    } steps[] = {
        {"Mouth", {0, 0, 0, false, false, false, 0, 0}, "Draw an eye - 1 of 2", 0, 0, 0}, // not the part
                                                                                          // asked for
        {"Eye", {1, 0, 0, false, false, false, 0, 0}, "Draw an eye - 2 of 2", 1, 0, 0},   // first eye: still
                                                                                          // eyes
        {"Eyebrows", {1, 0, 0, false, false, false, 0, 0}, "Draw an eye - 2 of 2", 1, 0, 0}, // not yet
        {"Eyes", {2, 0, 0, true, false, false, 1, 0}, "Draw an eyebrow - 1 of 2", 2, 0, 0},  // second eye
                                                                                             // moves on
        {"Eye", {2, 0, 0, true, false, false, 1, 0}, "Draw an eyebrow - 1 of 2", 2, 0, 0},   // no third eye
        {"Eyebrow", {2, 1, 0, true, false, false, 1, 0}, "Draw an eyebrow - 2 of 2", 2, 1, 0},
        {"Mouth", {2, 1, 0, true, false, false, 1, 0}, "Draw an eyebrow - 2 of 2", 2, 1, 0},
        {"Eyebrows", {2, 2, 0, true, true, false, 2, 0}, "Draw the mouth", 2, 2, 0},
        {"Nose", {2, 2, 0, true, true, false, 2, 0}, "Draw the mouth", 2, 2, 0},  // no such part
        {"mouth", {2, 2, 0, true, true, false, 2, 0}, "Draw the mouth", 2, 2, 0}, // names are exact
        {"Mouth", {2, 2, 1, true, true, true, 2, 1}, "Draw the mouth", 2, 2, 1},  // the face is complete
        {"Mouth", {2, 2, 1, true, true, true, 2, 2}, "Draw the mouth", 2, 2, 1}, // nothing made, raised again
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "drawing " << n++ << " " << s.drawn);
        Recognized(s.drawn);
        // Checked before any frame runs: the move to the next part happens in the call itself.
        ExpectProgress(*face, *manager, s.after, completions);
        EXPECT_EQ(Instruction(), s.instruction);
        EXPECT_EQ(Spawned("Eye").size(), s.eyes);
        EXPECT_EQ(Spawned("Eyebrow").size(), s.eyebrows);
        EXPECT_EQ(Spawned("Mouth").size(), s.mouths);
    }
    // Whole lines are compared, and the two completions in the table must have written one line
    // each.
    int done = 0;
    for (const auto& line : LogLines())
        done += line == "Done!";
    EXPECT_EQ(done, 2);
}

TEST_F(FacelessControllerTest, TheSecondEyeMovesTheInstructionOnBeforeLaterListenersHearOfIt) {
    LoadFace({{"useSpawnMethod", true}});
    std::vector<int> seen;
    // Added after the scene is loaded, so it runs behind the controller's own listener. Tens hold
    // the index and units the eye count: the first eye gives 0 * 10 + 1 = 1, the second 1 * 10 + 2
    // = 12. Had the index moved later, the second value would be 2.
    handler->OnRecognizedEvent.Add([&](GestureResult) {
        seen.push_back(manager->CurrentFacelessIndex() * 10 + face->CurrentEyesAmount());
    });
    Recognized("Eyes");
    Recognized("Eyes");
    EXPECT_THAT(seen, ElementsAre(1, 12));
}

TEST_F(FacelessControllerTest, DebuggingTakesEveryPartInAnyOrderUpToItsMaximum) {
    LoadFace({{"useSpawnMethod", true}, {"debugging", true}});
    // With debugging on, the index follows whichever part was finished last and not the first one
    // missing. The second eyebrow sends it to 2 while an eye is still owed, and the second eye
    // then sends it back to 1. Completion waits until eyes, eyebrows and mouth are all present,
    // here at the seventh drawing.
    const struct {
        const char* drawn;
        Progress after;
    } steps[] = {
        {"Mouth", {0, 0, 1, false, false, true, 0, 0}}, // the mouth first is taken at once
        {"Mouth", {0, 0, 1, false, false, true, 0, 0}}, // one mouth only
        {"Eyebrow", {0, 1, 1, false, false, true, 0, 0}}, {"Eye", {1, 1, 1, false, false, true, 0, 0}},
        {"Eyebrows", {1, 2, 1, false, true, true, 2, 0}}, // eyebrows done: on to the mouth
        {"Eyebrow", {1, 2, 1, false, true, true, 2, 0}},  // no third eyebrow
        {"Eye", {2, 2, 1, true, true, true, 1, 1}},       // eyes done: back to eyebrows, and complete
        {"Eyes", {2, 2, 1, true, true, true, 1, 2}},      // refused third eye still reports the face
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "drawing " << n++ << " " << s.drawn);
        Recognized(s.drawn);
        ExpectProgress(*face, *manager, s.after, completions);
    }
    EXPECT_EQ(Spawned("Eye").size(), 2u);
    EXPECT_EQ(Spawned("Eyebrow").size(), 2u);
    EXPECT_EQ(Spawned("Mouth").size(), 1u);
    // The "1 of 2" suffix is gone because no further eyebrow is left to number.
    EXPECT_EQ(Instruction(), "Draw an eyebrow") << "eyebrows asked for, and both are on the face";
}

TEST_F(FacelessControllerTest, ASpawnedPartSitsWhereTheRayMeetsTheHeadFacingOutAndKeepsItsWorldPlacement) {
    LoadFace({{"useSpawnMethod", true}});
    // A world point for the drawing's centre, off both axes so that a swapped or dropped
    // coordinate would show up in the placement.
    const glm::vec3 center(-1.2f, 0.9f, 0.0f);
    Recognized("Eye", center);
    const auto eyes = Spawned("Eye");
    ASSERT_EQ(eyes.size(), 1u);
    engine::Transform* eye = eyes[0]->transform();
    EXPECT_EQ(eye->parent(), head->transform());

    const glm::vec3 point = HeadEntry(center);
    // The head is a sphere around the origin, so the normalised entry point is also the outward
    // surface normal.
    const glm::vec3 normal = glm::normalize(point);
    const glm::vec3 right = face->transform()->right();
    ExpectNear(eye->position(), point);
    ExpectNear(eye->forward(), normal);
    // The up direction comes from the character's right axis, so it follows the way the face is
    // turned. For a normal of (0, 0, -1) and a right axis of (-1, 0, 0) the cross product is (0,
    // 1, 0).
    ExpectNear(eye->up(), glm::normalize(glm::cross(normal, right)));
    // The template's own scale stays the world scale under the scaled head.
    ExpectNear(eye->lossyScale(), glm::vec3(0.5f));
    // The head is scaled by 2, so the local scale has to be halved: 0.25 * 2 = 0.5. Parenting
    // without keeping the world placement would leave the eye twice its size.
    ExpectNear(eye->localScale(), glm::vec3(0.25f));
}

TEST_F(FacelessControllerTest, ARayThatMissesTheHeadMakesNothing) {
    LoadFace({{"useSpawnMethod", true}});
    // A pane on the default layer stands between the camera and the head; the aiming ray ignores it.
    engine::GameObject* pane = Create("Pane");
    pane->transform()->SetPosition({0, 0, -6});
    // Its near face is about 4 units from the camera, well inside the ray's reach of 10, so the
    // layer mask alone keeps the ray from stopping there.
    pane->AddComponent<engine::BoxCollider>()->size = {20, 20, 0.1f};
    const glm::vec3 onHead(0.0f, 0.5f, 0.0f);
    // Each case spoils one thing, the aim, the reach or the mask, and leaves the others at the
    // values that succeed at the end of the test.
    const struct {
        const char* why;
        float distance;
        int mask;
        glm::vec3 center;
    } cases[] = {
        {"beside the head", 10.0f, 1 << HeadLayer, {4.5f, 0.0f, 0.0f}},
        {"ray too short", 6.5f, 1 << HeadLayer, onHead},
        {"head not on the mask", 10.0f, 1 << (HeadLayer + 1), onHead},
        {"empty mask", 10.0f, 0, onHead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        face->maxRaycastDistance = c.distance;
        face->targetLayer = c.mask;
        Recognized("Eyes", c.center);
        // A miss must leave the count, the head and the requested part alone, so the player can
        // try the same part again.
        EXPECT_EQ(face->CurrentEyesAmount(), 0);
        EXPECT_TRUE(Spawned("Eye").empty());
        EXPECT_EQ(manager->CurrentFacelessIndex(), 0);
    }
    // The same drawing over the head is taken, through the pane.
    face->maxRaycastDistance = 10.0f;
    face->targetLayer = 1 << HeadLayer;
    Recognized("Eyes", onHead);
    EXPECT_EQ(face->CurrentEyesAmount(), 1);
    ASSERT_EQ(Spawned("Eye").size(), 1u);
    ExpectNear(Spawned("Eye")[0]->transform()->position(), HeadEntry(onHead));
}

TEST_F(FacelessControllerTest, WithBothMethodsSetOnlyTheSpawnMethodRuns) {
    LoadFace({{"useSpawnMethod", true}, {"useToggleMethod", true}});
    Recognized("Eyes");
    EXPECT_EQ(face->CurrentEyesAmount(), 1);
    EXPECT_EQ(Spawned("Eye").size(), 1u);
    // The toggle method would have shown this object on "Eyes", so its staying hidden proves that
    // method did not run as well.
    EXPECT_FALSE(face->eyes->activeSelf());
    // One eye of two is not enough for the flag.
    EXPECT_FALSE(face->HasEyes());
}

TEST_F(FacelessControllerTest, WithNeitherMethodARecognitionChangesNothing) {
    LoadFace({});
    // In this order the same five drawings would complete a face under the spawn method.
    for (const char* part : {"Eyes", "Eyes", "Eyebrows", "Eyebrows", "Mouth"})
        Recognized(part);
    EXPECT_EQ(face->CurrentEyesAmount() + face->CurrentEyebrowsAmount() + face->CurrentMouthAmount(), 0);
    EXPECT_FALSE(face->HasEyes() || face->HasEyebrows() || face->HasMouth());
    EXPECT_FALSE(face->eyes->activeSelf() || face->eyebrows->activeSelf() || face->mouth->activeSelf());
    EXPECT_EQ(completions, 0);
}

TEST_F(FacelessControllerTest, ToggleMethodShowsEachPartOnceInAnyOrder) {
    LoadFace({{"useToggleMethod", true}});
    // Completion is reported as soon as the third part is shown, at "Eyebrows", and once more when
    // "Eyes" is repeated on a finished face.
    const struct {
        const char* drawn;
        bool eyes, eyebrows, mouth; // shown
        int completions;
    } steps[] = {
        {"Eye", false, false, false, 0}, // the toggle method takes the plural names only
        {"Mouth", false, false, true, 0},  {"Eyes", true, false, true, 0}, {"Eyebrow", true, false, true, 0},
        {"Eyebrows", true, true, true, 1}, {"Eyes", true, true, true, 2},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "drawing " << n++ << " " << s.drawn);
        Recognized(s.drawn);
        EXPECT_EQ(face->eyes->activeSelf(), s.eyes);
        EXPECT_EQ(face->eyebrows->activeSelf(), s.eyebrows);
        EXPECT_EQ(face->mouth->activeSelf(), s.mouth);
        EXPECT_EQ(completions, s.completions);
    }
    // A part already shown is not shown again: hidden by hand, a second "Mouth" leaves it hidden.
    face->mouth->SetActive(false);
    Recognized("Mouth");
    EXPECT_FALSE(face->mouth->activeSelf());
    // The toggle method never moves the instruction on nor counts parts.
    EXPECT_EQ(manager->CurrentFacelessIndex(), 0);
    EXPECT_EQ(face->CurrentEyesAmount(), 0);
    EXPECT_TRUE(Spawned("Eye").empty());
}

TEST_F(FacelessControllerTest, SceneDataSwitchesTheHeadsAndShowsParts) {
    LoadFace({{"useToggleMethod", true}});
    auto& registry = engine::Registry::Instance();
    // Looked up by name, the way scene data reaches the method. The lookup can come back empty, so
    // it is asserted before being called.
    auto switchFace = registry.FindMethodWithArg(*face, "SwitchFace");
    ASSERT_TRUE(switchFace);
    switchFace(*face, engine::MethodArg(false));
    EXPECT_TRUE(face->normalHead->activeSelf());
    EXPECT_FALSE(face->facelessHead->activeSelf());
    switchFace(*face, engine::MethodArg(true));
    EXPECT_FALSE(face->normalHead->activeSelf());
    EXPECT_TRUE(face->facelessHead->activeSelf());

    auto toggle = registry.FindMethodWithTwoArgs(*face, "ToggleFacePart");
    ASSERT_TRUE(toggle);
    // The part name comes first and the visibility second. Showing a part this way also sets its
    // flag, so it counts as present just as a drawn one does.
    toggle(*face, engine::MethodArg(std::string("Eyebrows")), engine::MethodArg(true));
    EXPECT_TRUE(face->eyebrows->activeSelf());
    EXPECT_TRUE(face->HasEyebrows());
}

TEST_F(FacelessControllerTest, EditorValuesAreReadUnderTheirNames) {
    // Layer names and numbers may be mixed in one list, and a reference may point at an object
    // that another field already uses.
    LoadFace({{"useSpawnMethod", true},
              {"debugging", true},
              {"targetLayer", nlohmann::json::array({"Head", 9})},
              {"maxRaycastDistance", 12.5},
              {"noseTemplate", "Prefabs/FaceMouth"},
              {"nose", {{"ref", "mouth"}}}});
    EXPECT_TRUE(face->useSpawnMethod);
    EXPECT_FALSE(face->useToggleMethod);
    EXPECT_TRUE(face->debugging);
    // One bit for each listed layer: 9 gives 0x200 and "Head" gives 0x100, which combine to 0x300.
    EXPECT_EQ(face->targetLayer.value, 0x300);
    EXPECT_FLOAT_EQ(face->maxRaycastDistance, 12.5f);
    EXPECT_TRUE(face->eyesTemplate && face->eyebrowsTemplate && face->mouthTemplate && face->noseTemplate);
    // Both fields resolve to the same object, not to a copy.
    EXPECT_EQ(face->nose.Get(), face->mouth.Get());
    EXPECT_EQ(face->facelessHead.Get(), head);
    EXPECT_EQ(face->InputHandler(), handler);
    EXPECT_EQ(face->MaxEyesAmount, 2);
    EXPECT_EQ(face->MaxEyebrowsAmount, 2);
    EXPECT_EQ(face->MaxMouthAmount, 1);
    EXPECT_EQ(face->MaxNoseAmount, 1);
}

// The head's layer by the name the build list gives it.
TEST_F(FacelessControllerTest, TargetLayerNamesTheHeadsLayer) {
    // Has to come before the load, because layer names are turned into mask bits while the field
    // is read.
    engine::Layers::Declare({{"Head", HeadLayer}}, "build.json");
    LoadFace({{"useSpawnMethod", true}, {"debugging", true}, {"targetLayer", {"Head"}}});
    EXPECT_EQ(static_cast<int>(face->targetLayer), 1 << HeadLayer);
    Recognized("Eyes");
    EXPECT_EQ(Spawned("Eye").size(), 1u) << "the ray found the head on its named layer";
}

TEST_F(FacelessControllerTest, AnUnknownTargetLayerNameIsAContentError) {
    // Caught by hand and not with EXPECT_THROW, since the message matters: it must name the
    // component, the field, the list position and the unknown layer.
    try {
        LoadFace({{"targetLayer", {"Hed"}}});
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(
            e.what(),
            testing::HasSubstr("FacelessCharacterController, field 'targetLayer[0]': unknown layer 'Hed'"));
    }
}

// The faces are switched by the character's own animation, through an event with an argument.
TEST_F(FacelessControllerTest, AnAnimationEventSwitchesTheFace) {
    LoadFace({{"useToggleMethod", true}});
    // The Animator goes on the controller's own object so that the clip's events can find
    // SwitchFace there.
    face->gameObject()->AddComponent<engine::Animator>()->SetController(
        engine::AnimatorController::Parse(R"({
      "clips": [{"name": "Turn", "length": 1.0, "events": [
          {"time": 0.2, "function": "SwitchFace", "arg": false}, {"time": 0.6, "function": "SwitchFace", "arg": true}]}],
      "layers": [{"name": "Base", "defaultState": "Turn", "states": [{"name": "Turn", "clip": "Turn"}]}]})",
                                          "Turn.controller.json"));
    // Must land between the events at 0.2 and 0.6 seconds; at 60 frames a second, 18 frames are
    // 0.3 seconds.
    Step(18);
    EXPECT_TRUE(face->normalHead->activeSelf());
    EXPECT_FALSE(face->facelessHead->activeSelf());
    // 42 frames in total, or 0.7 seconds at that rate: past the second event and still short of
    // the clip's end at 1.0, so no repeat of the first event can interfere.
    Step(24);
    EXPECT_FALSE(face->normalHead->activeSelf());
    EXPECT_TRUE(face->facelessHead->activeSelf());
}

TEST_F(FacelessControllerTest, DefaultsOfANewController) {
    // Built on its own, without a game object or scene data, so the values seen are the ones the
    // class itself starts with.
    FacelessCharacterController c;
    EXPECT_FALSE(c.useSpawnMethod || c.useToggleMethod || c.debugging);
    // An empty mask hits nothing, so the spawn method places no part until a scene sets
    // targetLayer.
    EXPECT_EQ(c.targetLayer.value, 0);
    EXPECT_FLOAT_EQ(c.maxRaycastDistance, 10.0f);
    EXPECT_FALSE(c.HasEyes() || c.HasEyebrows() || c.HasMouth() || c.HasNose());
    EXPECT_EQ(c.CurrentEyesAmount() + c.CurrentEyebrowsAmount() + c.CurrentMouthAmount() +
                  c.CurrentNoseAmount(),
              0);
}

TEST_F(FacelessControllerTest, TheHandlerIsFoundWhateverTheOrderOfTheFileAndLetGoOnDestroy) {
    // The controller stands before the handler in the scene, so its search must not depend on the
    // handler having been loaded first.
    LoadFace({{"useSpawnMethod", true}}, /*controllerFirst=*/true);
    ASSERT_EQ(face->InputHandler(), handler);
    // Compared as a difference, so other listeners on the same event do not affect the result.
    const size_t before = handler->OnRecognizedEvent.Count();
    Recognized("Eye");
    EXPECT_EQ(face->CurrentEyesAmount(), 1);
    engine::Object::Destroy(face->gameObject());
    Step();
    EXPECT_EQ(handler->OnRecognizedEvent.Count(), before - 1);
    Recognized("Eye"); // nobody left to place it
    // The eye made earlier hangs on the head and outlives the controller, so the count stays at 1
    // and does not rise to 2.
    EXPECT_EQ(Spawned("Eye").size(), 1u);
}

TEST_F(FacelessControllerTest, DestroyedAfterItsHandlerItLetsGoOfNothing) {
    LoadFace({{"useSpawnMethod", true}});
    // The reverse order of destruction: the controller's reference must read as empty, and its own
    // teardown must then cope with having no event to unsubscribe from.
    engine::Object::Destroy(handler->gameObject());
    Step();
    EXPECT_FALSE(face->InputHandler());
    engine::Object::Destroy(face->gameObject());
    Step();
    EXPECT_FALSE(rt().FindObjectOfType<FacelessCharacterController>());
}

TEST_F(FacelessControllerTest, WithoutAnInputHandlerItNeverHearsOfARecognition) {
    // A braced list of pairs that start with a string becomes a JSON object, so the extra brace
    // level is what makes "objects" and "components" arrays of one element.
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Face"},
           {"components", {{{"type", "FacelessCharacterController"}, {"useToggleMethod", true}}}}}}}};
    LoadSceneJson(scene, "Alone");
    Step();
    // The scene is loaded without LoadFace, so the controller is looked up here instead of being
    // read from the fixture's face member.
    auto* alone = rt().FindObjectOfType<FacelessCharacterController>();
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->InputHandler());
}

TEST_F(FacelessControllerTest, WhatAMethodNeedsIsAContentErrorNamingTheField) {
    // A missing template does not stop the scene from loading; the error comes when that part is
    // first to be placed.
    LoadFace({{"useSpawnMethod", true}, {"eyebrowsTemplate", nullptr}});
    // Two eyes are needed first. Until they are on the head, eyebrows are not asked for and the
    // drawing would be ignored before the template is needed.
    Recognized("Eyes");
    Recognized("Eyes");
    try {
        Recognized("Eyebrows");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("'Face'"));
        EXPECT_THAT(e.what(), testing::HasSubstr("eyebrowsTemplate"));
    }
    EXPECT_EQ(face->CurrentEyebrowsAmount(), 0); // refused before counting

    face->useSpawnMethod = false;
    face->useToggleMethod = true;
    face->mouth = nullptr;
    EXPECT_THROW(Recognized("Mouth"), engine::ContentError);
    // The error comes before the flag is set, so a failed part is not counted as shown.
    EXPECT_FALSE(face->HasMouth());
    face->normalHead = nullptr;
    // Showing the faceless head also means hiding the normal one, so both references are needed
    // whichever way the switch goes.
    EXPECT_THROW(face->SwitchFace(true), engine::ContentError);

    // The toggle method is still on, but the spawn method takes precedence. The eyebrow template
    // is still empty too, so an error naming the camera shows that the camera is looked for before
    // the template.
    face->useSpawnMethod = true;
    engine::Object::Destroy(rt().Find("Main Camera"));
    Step();
    try {
        Recognized("Eyebrows");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("main camera"));
    }
}

} // namespace
} // namespace faceless_test
