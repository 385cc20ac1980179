/*
 * Tests the drag source and the two components that turn objects by it. DragInput_UI holds a
 * delta, filled by pointer events through the interface or directly by SetDelta, and the rotators
 * read it through their input reference. RaycasterRotateAround adds the horizontal drag to an
 * angle, limits it and eases its target towards it; RotateObject turns its targets once per
 * physics step about an axis picked by the drag direction. A delta set by hand stays until it is
 * replaced, so a test can set it once and step several frames to build up a known angle.
 */
#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "motion/DragInput_UI.h"
#include "motion/RaycasterRotateAround.h"
#include "motion/RotateObject.h"
#include "platform/core/ContentError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Gives each test a drag source and an object to turn. The rotators are left to the tests, which
// must set the target and input references themselves.
class RotationControlsTest : public motion_test::MotionFixture {
protected:
    RotationControlsTest() {
        // One physics step per frame, so RotateObject turns exactly once per Step().
        engine::Time::fixedDeltaTime = dt;
        // This source sits outside any canvas; the tests that use it set its delta by hand.
        drag = Create("DragSource")->AddComponent<DragInput_UI>();
        thing = Create("Thing");
    }
    DragInput_UI* drag = nullptr;
    engine::GameObject* thing = nullptr;
};

TEST_F(RotationControlsTest, DragEventsFromTheInterfaceBecomeAScaledDelta) {
    Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    engine::GameObject* pad = Create("Pad", canvas->transform());
    pad->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    pad->AddComponent<engine::Image>();
    // The pad under the canvas needs its own input component to receive the events; the fixture's
    // drag plays no part in this test.
    auto* input = pad->AddComponent<DragInput_UI>();
    input->sensitivity = 0.5f;

    Press(100, 100);
    Step();
    Move(160, 100); // past the drag threshold: the first drag event
    Step();
    EXPECT_TRUE(input->dragging());
    Move(200, 120);
    Step();
    EXPECT_TRUE(input->dragging());
    // Only the last move counts, not the way from the press: (200 - 160) x 0.5 = 20 and (120 -
    // 100) x 0.5 = 10. Measured from the press at 100, x would be 50.
    EXPECT_NEAR(input->x(), 20.0f, 1e-4f);
    EXPECT_NEAR(input->y(), 10.0f, 1e-4f);
    Step(3); // resting without lifting keeps the last movement
    EXPECT_NEAR(input->delta().x, 20.0f, 1e-4f);
    // Unlike resting, lifting clears the delta as well as the flag, so a rotator reading it gets
    // no further movement.
    Release();
    Step();
    EXPECT_FALSE(input->dragging());
    EXPECT_EQ(input->delta(), glm::vec2(0.0f));
}

// One steady drag and the angle it must end at. With the clamp on, the default range stops it at
// 45 degrees either way; with the clamp off, all 75 degrees count.
struct ClampCase {
    float dragX;
    bool disableClamp;
    float expectedAngle;
};

class RotateAroundClamp : public RotationControlsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(RotateAroundClamp, ASteadyDragStopsAtTheLimit) {
    auto* rotator = Create("Rotator")->AddComponent<RaycasterRotateAround>();
    rotator->targetLook = thing->transform();
    rotator->input = drag;
    rotator->disableClamp = GetParam().disableClamp;
    // Applied anew in every frame until replaced, so the angle grows by 2.5 degrees per frame and
    // reaches 45 after 18 of the 30 frames.
    drag->SetDelta({GetParam().dragX, 0.0f});
    Step(30); // 30 x 10 x 0.25 = 75 degrees of drag
    EXPECT_FLOAT_EQ(rotator->Angle(), GetParam().expectedAngle);
    // The drag has to stop before the wait, or the unclamped cases would go on past 75 degrees.
    // The three seconds let the smoothed rotation settle on the angle, within the small tolerance
    // below.
    drag->SetDelta({0.0f, 0.0f});
    StepSeconds(3.0f);
    const glm::quat expected = Yaw(GetParam().expectedAngle);
    EXPECT_LT(AngleBetween(thing->transform()->rotation(), expected), 0.05f);
}

// A drag to the left (negative x) raises the angle.
INSTANTIATE_TEST_SUITE_P(Drags, RotateAroundClamp,
                         ::testing::Values(ClampCase{-10.0f, false, 45.0f}, ClampCase{10.0f, false, -45.0f},
                                           ClampCase{-10.0f, true, 75.0f}, ClampCase{10.0f, true, -75.0f}));

TEST_F(RotationControlsTest, RotateAroundIsSmoothedAndHonoursItsOwnRange) {
    auto* rotator = Create("Rotator")->AddComponent<RaycasterRotateAround>();
    rotator->targetLook = thing->transform();
    rotator->input = drag;
    // Replaces the default limits with an uneven range, so that mixing up the two ends would show.
    rotator->angleMinMax = {-10.0f, 20.0f};
    drag->SetDelta({-40.0f, 0.0f}); // 10 degrees per frame
    Step();
    EXPECT_FLOAT_EQ(rotator->Angle(), 10.0f);
    // The size of the turn without its direction. Angle() gives the goal at once, while the
    // object's rotation lags behind it.
    const float turned = glm::degrees(glm::angle(thing->transform()->rotation()));
    EXPECT_GT(turned, 0.0f);
    EXPECT_LT(turned, 10.0f) << "smoothed towards the angle, not set to it";
    // Five more frames would bring the angle to 60, so it is held at the upper limit of 20.
    Step(5);
    EXPECT_FLOAT_EQ(rotator->Angle(), 20.0f);
    // 400 x 0.25 is 100 degrees the other way in a single frame. From 20 that would give -80, and
    // the limit makes it -10.
    drag->SetDelta({400.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(rotator->Angle(), -10.0f);
}

TEST_F(RotationControlsTest, RotateAroundWithoutItsReferencesSaysSoOnceAndDoesNothing) {
    // The input is set and the target is not, so the message can only be about targetLook.
    Create("Rotator")->AddComponent<RaycasterRotateAround>()->input = drag;
    drag->SetDelta({-10.0f, 0.0f});
    Step(5);
    EXPECT_EQ(thing->transform()->rotation(), glm::quat(1, 0, 0, 0));
    // The component runs for five frames with the reference still unset, so a message per frame
    // would give a count above one.
    int lines = 0;
    for (const auto& l : LogLines())
        if (l.find("RaycasterRotateAround on 'Rotator': 'targetLook' is not set") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(RotationControlsTest, RotateObjectWithTheDefaultClampNeverTurns) {
    auto* rot = Create("Rotator")->AddComponent<RotateObject>();
    rot->target = thing->transform();
    rot->input = drag;
    // clampY is left at its default here, and under that range no step is accepted: neither the
    // object nor the count moves.
    rot->clampRotation = true;
    drag->SetDelta({-5.0f, 3.0f});
    Step(20);
    EXPECT_EQ(thing->transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(rot->rotationAngle, 0.0f);
    EXPECT_TRUE(rot->normalizedInput) << "clamping switches normalisation on";
}

TEST_F(RotationControlsTest, RotateObjectKeepsTurningEveryPhysicsStepWhileTheDragRests) {
    engine::GameObject* extra = Create("Extra");
    auto* rot = Create("Rotator")->AddComponent<RotateObject>();
    rot->target = thing->transform();
    // The empty entry stands after a real one; it must neither stop the turn nor keep the others
    // from turning.
    rot->targetList = {extra->transform(), nullptr};
    rot->input = drag;
    rot->sensitivity = 2.0f;
    drag->SetDelta({-3.0f, 0.0f}); // horizontal: about +Y (b = -(-3) = 3), 6 degrees per step
    // Ten physics steps of 3 x 2 = 6 degrees make 60, from a delta that was set only once.
    Step(10);
    EXPECT_LT(AngleBetween(thing->transform()->rotation(), Yaw(60)), 1e-3f);
    EXPECT_LT(AngleBetween(extra->transform()->rotation(), Yaw(60)), 1e-3f) << "unset list entries skipped";
    EXPECT_EQ(rot->rotationAngle, 0.0f) << "only the clamp keeps count";
}

// Switches, drag and expected axis for one step. The x switch and its inversion govern the
// vertical drag, which turns about the X axis; y and its inversion govern the horizontal drag,
// which turns about the Y axis.
struct AxisCase {
    const char* name;
    bool x, y, invX, invY;
    glm::vec2 delta;
    glm::vec3 axis; // expected direction of the turn; zero: no turn
};

class RotateObjectAxes : public RotationControlsTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(RotateObjectAxes, DragDirectionsPickTheAxis) {
    const AxisCase c = GetParam();
    auto* rot = Create("Rotator")->AddComponent<RotateObject>();
    rot->target = thing->transform();
    rot->input = drag;
    rot->x = c.x;
    rot->y = c.y;
    rot->_x = c.invX;
    rot->_y = c.invY;
    drag->SetDelta(c.delta);
    Step();
    // The angle is the length of the whole drag: (3, 4) turns 5 degrees about the direction (4,
    // -3, 0). This holds only while the component keeps its default sensitivity.
    const float theta = glm::length(c.delta); // sensitivity 1
    // A zero axis cannot be normalised without dividing by zero, so the switched-off cases expect
    // the identity instead.
    const glm::quat expected = glm::length(c.axis) > 0.0f
                                   ? glm::angleAxis(glm::radians(theta), glm::normalize(c.axis))
                                   : glm::quat(1, 0, 0, 0);
    EXPECT_LT(AngleBetween(thing->transform()->rotation(), expected), 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Axes, RotateObjectAxes,
    ::testing::Values(AxisCase{"up about +x", true, true, false, false, {0, 4}, {1, 0, 0}},
                      AxisCase{"up inverted", true, true, true, false, {0, 4}, {-1, 0, 0}},
                      AxisCase{"right about -y", true, true, false, false, {5, 0}, {0, -1, 0}},
                      AxisCase{"right inverted", true, true, false, true, {5, 0}, {0, 1, 0}},
                      AxisCase{"diagonal", true, true, false, false, {3, 4}, {4, -3, 0}},
                      AxisCase{"x switched off", false, true, false, false, {0, 4}, {0, 0, 0}},
                      AxisCase{"y switched off", true, false, false, false, {5, 0}, {0, 0, 0}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in parameter names, so "up about
        // +x" becomes "up_about__x". A new case using another sign needs it added here, and the
        // results must stay unique.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '+' || ch == '-') ch = '_';
        return n;
    });

TEST_F(RotationControlsTest, RotateObjectTurnsInWorldOrOwnAxes) {
    engine::GameObject* other = Create("Other");
    // A starting tilt is needed to tell the two spaces apart; from the identity both would give
    // the same rotation. After it, the object's own Y axis points along world -X.
    const glm::quat tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    thing->transform()->SetRotation(tilt);
    other->transform()->SetRotation(tilt);
    auto* world = Create("World")->AddComponent<RotateObject>();
    world->target = thing->transform();
    world->input = drag;
    auto* self = Create("Self")->AddComponent<RotateObject>();
    self->target = other->transform();
    self->input = drag;
    self->space = Space::Self;
    drag->SetDelta({-30.0f, 0.0f}); // 30 degrees about +Y
    Step();
    const glm::quat aboutY = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // In a quaternion product the right factor acts first: a world turn goes on the left of the
    // existing tilt, a turn in own axes on the right.
    EXPECT_LT(AngleBetween(thing->transform()->rotation(), aboutY * tilt), 1e-3f);
    EXPECT_LT(AngleBetween(other->transform()->rotation(), tilt * aboutY), 1e-3f);
}

TEST_F(RotationControlsTest, RotateObjectClampKeepsTheCountInsideTheOpenRange) {
    auto* rot = Create("Rotator")->AddComponent<RotateObject>();
    rot->target = thing->transform();
    rot->input = drag;
    rot->clampRotation = true;
    rot->clampY = {-30.0f, 25.0f};
    drag->SetDelta({-10.0f, 0.0f}); // about +Y, 10 degrees per step: r = 10, 20, then 30 refused
    Step(6);
    // A step that would leave the range is dropped whole, not shortened, so the count stays at 20
    // and does not creep up to 25. The object's rotation has to agree with the count.
    EXPECT_FLOAT_EQ(rot->rotationAngle, 20.0f);
    EXPECT_LT(AngleBetween(thing->transform()->rotation(), Yaw(20)), 1e-3f);
    drag->SetDelta({10.0f, 0.0f}); // back: 10, 0, -10, -20, then -30 is not strictly inside
    Step(8);
    EXPECT_FLOAT_EQ(rot->rotationAngle, -20.0f);
    EXPECT_LT(AngleBetween(thing->transform()->rotation(), Yaw(-20)), 1e-3f);
}

TEST_F(RotationControlsTest, RotateObjectNormalisedTinyAxisTurnsNothing) {
    auto* rot = Create("Rotator")->AddComponent<RotateObject>();
    rot->target = thing->transform();
    rot->input = drag;
    rot->normalizedInput = true;
    rot->x = false;                     // only the horizontal part feeds the axis
    drag->SetDelta({0.000001f, 50.0f}); // axis length 1e-6, but the drag is long
    Step();
    // Normalising so short an axis would stretch it to full length and, with a drag 50 long, give
    // a turn of about 50 degrees. It has to count as no axis at all.
    EXPECT_EQ(thing->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(RotationControlsTest, ReadFromSceneData) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"id": "pad", "name": "Pad", "components": [{"type": "DragInput_UI", "sensitivity": 0.3}]},
        {"id": "a", "name": "A"}, {"id": "b", "name": "B"},
        {"name": "Rot", "components": [{"type": "RotateObject", "target": {"ref": "a"},
          "targetList": [{"ref": "b"}, null], "input": {"ref": "pad"}, "sensitivity": 2, "normalizedInput": true,
          "clampRotation": true, "x": false, "y": true, "_x": true, "_y": true, "space": 1,
          "clampY": [-90, 90], "rotationAngle": 5}]},
        {"name": "Around", "components": [{"type": "RaycasterRotateAround", "targetLook": {"ref": "a"},
          "input": {"ref": "pad"}, "sensitivity": 0.5, "disableClamp": true, "angleMinMax": [-10, 10],
          "smoother": {"smoothTime": 0.1}}]}
    ]})"));
    auto* pad = rt().Find("Pad")->GetComponent<DragInput_UI>();
    EXPECT_FLOAT_EQ(pad->sensitivity, 0.3f);
    auto* rot = rt().Find("Rot")->GetComponent<RotateObject>();
    // References name object ids, and the field's type decides what is taken from the object: here
    // its DragInput_UI, for targets its transform.
    EXPECT_EQ(rot->input.Get(), pad);
    ASSERT_EQ(rot->targetList.size(), 2u);
    EXPECT_EQ(rot->targetList[0].Get(), rt().Find("B")->transform());
    // A null in the list stays as an empty entry and keeps its place, so the size is 2.
    EXPECT_FALSE(rot->targetList[1]);
    EXPECT_EQ(rot->space, Space::Self);
    EXPECT_TRUE(rot->_x && rot->_y && !rot->x && rot->y);
    EXPECT_EQ(rot->clampY, glm::vec2(-90, 90));
    // No frame is stepped in this test, so the value is still the one from the file.
    EXPECT_EQ(rot->rotationAngle, 5.0f);
    auto* around = rt().Find("Around")->GetComponent<RaycasterRotateAround>();
    EXPECT_EQ(around->targetLook.Get(), rt().Find("A")->transform());
    EXPECT_TRUE(around->disableClamp);
    EXPECT_EQ(around->angleMinMax, glm::vec2(-10, 10));
    EXPECT_EQ(around->smoother.SmoothTime(), 0.1f);

    // 1 is read as Space::Self above, while 2 names no space and must fail the load with a
    // ContentError.
    EXPECT_THROW(
        LoadSceneJson(
            nlohmann::json::parse(
                R"({"objects": [{"name": "Bad", "components": [{"type": "RotateObject", "space": 2}]}]})"),
            "Bad"),
        engine::ContentError);
}

} // namespace
