// The brain on the main camera follows the live virtual camera: priorities, activation, blends.
#include "platform/graphics/scene/VirtualCamera.h"
#include "SceneFixture.h"
#include "platform/graphics/scene/CameraBrain.h"

using namespace engine;
using scene_test::ExpectVec;

namespace {

// Drives a CameraBrain on the main camera with small sets of virtual cameras, then reads the
// outcome from the camera's position, direction and field of view and from the brain's own state.
// The fixture adds the brain and makes switches cut, so a change shows after a single Step; tests
// about blending set a time first. A test places cameras with Vcam, alters priority or activation,
// runs frames with Step and then compares. The last test reads blend times from scene data instead
// and runs no frames.
class VirtualCameraTest : public scene_test::SceneFixture {
protected:
    VirtualCameraTest() {
        cam = MainCamera();
        brain = cam->gameObject()->AddComponent<CameraBrain>();
        brain->defaultBlendTime = 0.0f; // cuts unless a test blends
    }
    // Priority and field of view are set after the component is added, but no frame runs in
    // between, so the brain first meets the camera with its final values. The order of Vcam calls
    // is also the order of activation, which decides between equal priorities.
    VirtualCamera* Vcam(const std::string& name, glm::vec3 pos, int priority, float fov = 60.0f,
                        Transform* parent = nullptr) {
        GameObject* go = Create(name, parent);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    glm::vec3 CamPos() const { return cam->transform()->position(); }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityWinsAndADeactivatedOneDropsOut) {
    Vcam("Low", {1, 0, 0}, 10, 50.0f);
    VirtualCamera* high = Vcam("High", {2, 0, 0}, 12, 35.0f);
    VirtualCamera* mid = Vcam("Mid", {3, 0, 0}, 11, 45.0f);
    // A yaw of 90 degrees makes forward point along +x, so the check below proves that rotation is
    // taken over along with position and field of view.
    high->transform()->SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    ExpectVec(CamPos(), {2, 0, 0});
    ExpectVec(cam->transform()->forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);

    // The live one follows its virtual camera every frame.
    high->transform()->SetPosition({2, 5, 0});
    Step();
    ExpectVec(CamPos(), {2, 5, 0});

    // Here the whole object is switched off, further down just the component; either must take the
    // camera out of the running. With High gone, Mid at 11 beats Low at 10.
    high->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), mid);
    ExpectVec(CamPos(), {3, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);

    mid->SetEnabled(false);
    Step();
    ExpectVec(CamPos(), {1, 0, 0});

    // A raised priority takes over at once.
    mid->SetEnabled(true);
    mid->priority = 20;
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), mid);
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheMostRecentlyActivated) {
    VirtualCamera* a = Vcam("A", {1, 0, 0}, 10);
    VirtualCamera* b = Vcam("B", {2, 0, 0}, 10);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    // No Step runs between off and on, so the brain never has a frame without A. Reactivation
    // alone must put A ahead of B, which was created later.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    ExpectVec(CamPos(), {1, 0, 0});
}

// Switching by index among the children of a rig: the chosen child gets 11, the others 10.
TEST_F(VirtualCameraTest, PriorityElevenAmongTensTakesOver) {
    GameObject* rig = Create("Rig");
    std::vector<VirtualCamera*> vcams;
    for (int i = 0; i < 4; ++i)
        vcams.push_back(Vcam("Cam" + std::to_string(i), {float(i), 0, 0}, 10, 60.0f, rig->transform()));
    // The order 2, 0, 3 moves both down and up the list. Cam3 was activated last and would win a
    // tie, so choosing 2 and 0 shows that 11 against 10 outweighs recency.
    for (int chosen : {2, 0, 3}) {
        SCOPED_TRACE(chosen);
        for (int i = 0; i < 4; ++i)
            vcams[static_cast<size_t>(i)]->priority = i == chosen ? 11 : 10;
        Step();
        EXPECT_EQ(brain->activeVirtualCamera(), vcams[static_cast<size_t>(chosen)]);
        ExpectVec(CamPos(), {float(chosen), 0, 0});
    }
}

TEST_F(VirtualCameraTest, ChangesBlendWithEaseInOutOverTheDefaultTime) {
    brain->defaultBlendTime = 1.0f;
    VirtualCamera* a = Vcam("A", {0, 0, 0}, 10, 40.0f);
    Step();
    ExpectVec(CamPos(), {0, 0, 0}); // the first live camera cuts
    EXPECT_FALSE(brain->isBlending());

    Vcam("B", {8, 0, 0}, 15, 80.0f);
    // Each entry steps 15 further frames, so the checks fall 15, 30 and 45 frames after the
    // change: a quarter, half and three quarters of a one-second blend at 60 frames a second.
    const struct {
        int frames; // since the change
        float u;
    } checks[] = {{15, 0.25f}, {15, 0.5f}, {15, 0.75f}};
    for (const auto& c : checks) {
        Step(c.frames);
        // Smoothstep, flat at both ends. For u = 0.25 it gives 0.0625 * 2.5 = 0.15625, so x is
        // 1.25 and the field of view 46.25; for u = 0.5 it gives 0.5, so x is 4 and the field of
        // view 60.
        const float eased = c.u * c.u * (3.0f - 2.0f * c.u);
        SCOPED_TRACE(c.u);
        EXPECT_TRUE(brain->isBlending());
        EXPECT_NEAR(CamPos().x, 8.0f * eased, 2e-2f);
        EXPECT_NEAR(cam->fieldOfView, 40.0f + 40.0f * eased, 0.1f);
    }
    // Brings the total to 61 frames, one more than the blend needs, so rounding in the summed
    // frame time cannot leave it unfinished.
    Step(16);
    EXPECT_FALSE(brain->isBlending());
    ExpectVec(CamPos(), {8, 0, 0});

    // Dropping out mid-blend turns back from wherever the camera is, without a jump.
    a->priority = 30;
    // Thirty frames is half the blend back to A, which leaves the camera well between the two
    // ends.
    Step(30);
    const float x = CamPos().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 8.0f);
    // B is the highest again. A blend starting from A's own place would put x near 0; starting
    // from the current pose, one frame of easing moves it by less than 0.01.
    a->gameObject()->SetActive(false);
    Step();
    EXPECT_NEAR(CamPos().x, x, 0.1f);
}

TEST_F(VirtualCameraTest, NoVirtualCameraLeavesTheCameraAlone) {
    cam->transform()->SetPosition({4, 4, 4});
    Step(3);
    ExpectVec(CamPos(), {4, 4, 4});
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

// Which time a switch blends over: the one given for this switch, else the new camera's, else the brain's.
TEST_F(VirtualCameraTest, BlendTimeComesFromTheSwitchTheCameraOrTheBrain) {
    struct Case {
        const char* what;
        float brainDefault;
        CameraBrain::BlendStyle style;
        float cameraTime; // the new camera's blendTime
        float switchTime; // SetNextBlendTime before the switch; negative: none
        int frames;       // frames until the camera has arrived (1: it cuts in the switch's frame)
    };
    // Expected frames are the deciding time at 60 frames a second: 0.25 gives 15, 2.0 gives 120. A
    // time of -1 passes the choice on to the next level, while 0 is a choice in itself and cuts.
    // The Cut style overrides all three times.
    const Case cases[] = {
        {"the brain's default", 1.0f, CameraBrain::BlendStyle::EaseInOut, -1.0f, -1.0f, 60},
        {"a camera that cuts in", 1.0f, CameraBrain::BlendStyle::EaseInOut, 0.0f, -1.0f, 1},
        {"a quick camera", 1.0f, CameraBrain::BlendStyle::EaseInOut, 0.25f, -1.0f, 15},
        {"a camera that blends under a cutting default", 0.0f, CameraBrain::BlendStyle::EaseInOut, 0.5f,
         -1.0f, 30},
        {"this switch over the camera's", 1.0f, CameraBrain::BlendStyle::EaseInOut, 0.25f, 2.0f, 120},
        {"this switch cuts", 1.0f, CameraBrain::BlendStyle::EaseInOut, -1.0f, 0.0f, 1},
        {"the cut style cuts always", 1.0f, CameraBrain::BlendStyle::Cut, 0.5f, 0.5f, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        brain->defaultBlendTime = c.brainDefault;
        brain->defaultBlendStyle = c.style;
        const std::string tag = std::to_string(n++);
        // n has already gone up here, so the first case gives A 102 and B 103, the next 104 and
        // 105. B always outranks A by one.
        VirtualCamera* a = Vcam("A" + tag, {0, 0, 0}, 100 + 2 * n);
        Step();
        ASSERT_EQ(brain->activeVirtualCamera(), a);
        // A's own arrival may blend; it has to finish before the frames of the switch to B are
        // counted.
        while (brain->isBlending())
            Step();
        VirtualCamera* b = Vcam("B" + tag, {8, 0, 0}, 101 + 2 * n);
        b->blendTime = c.cameraTime;
        if (c.switchTime >= 0.0f) brain->SetNextBlendTime(c.switchTime);
        int frames = 0;
        // The switch happens inside a Step, so isBlending means nothing for it until one has run;
        // a cut therefore counts as 1 frame. The limit of 500 ends the loop if a blend never
        // finishes, and the longest expected one takes 120.
        do {
            Step();
            ++frames;
        } while (brain->isBlending() && frames < 500);
        ASSERT_EQ(brain->activeVirtualCamera(), b);
        EXPECT_NEAR(frames, c.frames, 1);
        ExpectVec(CamPos(), {8, 0, 0});
        // The time given for one switch is used once: back to A goes by A's (the brain's) time again.
        a->priority = 200 + n;
        Step();
        // A's blendTime was left at -1, so the way back uses the brain's default: it cuts when
        // that is 0 or the style is Cut. After the 2.0 second switch, the time must read 1.0
        // again.
        const bool blendsBack = c.style != CameraBrain::BlendStyle::Cut && c.brainDefault > 0.0f;
        EXPECT_EQ(brain->isBlending(), blendsBack);
        if (blendsBack) {
            EXPECT_FLOAT_EQ(brain->currentBlendTime(), c.brainDefault);
        }
        a->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
        Step();
    }
}

TEST_F(VirtualCameraTest, BlendTimesReadFromSceneData) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Draw", "components": [{"type": "VirtualCamera", "priority": 5, "blendTime": 0.1}]},
        {"name": "Story", "components": [{"type": "VirtualCamera", "priority": 4}]}
    ]})"));
    // The 0.1 must arrive from the data, while Story names no blendTime and has to keep -1, the
    // value that defers to the brain.
    EXPECT_FLOAT_EQ(rt().Find("Draw")->GetComponent<VirtualCamera>()->blendTime, 0.1f);
    EXPECT_FLOAT_EQ(rt().Find("Story")->GetComponent<VirtualCamera>()->blendTime, -1.0f) << "the brain's";
}

} // namespace
