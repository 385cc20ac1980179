// Scenarios 1F (the newborn baby) and 1G (the girl without a face): the opening, the face drawn part by
// part through presses, recognition and the face controller's completion event, the ending and the
// hand-over to the next scenario, step by step and in time.
#include "ScenarioHarness.h"

#include "faceless/FacelessCharacterController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace scenarios_test {
namespace {

class FacelessScenariosTest : public ScenarioHarness {
protected:
    // The player waits for a line to be typed out and advanceable, then taps the next button.
    void ReadAndTapNext(const std::string& line) {
        ASSERT_TRUE(RunUntilSeen(line, 1800)) << Describe(seen);
        Seconds(2.5f);
        TapNext();
    }
    // Eyes, eyebrows and mouth, two, two and one, in the order the instruction asks for them.
    void DrawTheFace() {
        ASSERT_TRUE(RunUntilDrawingOpen()) << Describe(seen);
        for (const char* part : {"Eyes", "Eyes", "Eyebrows", "Eyebrows", "Mouth"})
            DrawPartAndSubmit(part);
    }
    // The parts spawned under the head's collider.
    int PartsOnHead(const std::string& head, const std::string& part) {
        int n = 0;
        for (engine::Transform* c : Find(head)->transform()->children())
            n += c->gameObject()->GetName() == part;
        return n;
    }
};

TEST_F(FacelessScenariosTest, TheBabysFaceIsDrawnAndTheSceneComesBackUnderTheCover) {
    LaunchLevel("Test_1F");
    ReadAndTapNext("dialogue 6 line 0 (click)");
    DrawTheFace();
    ASSERT_TRUE(RunUntilSeen("dialogue 7 line 0 (click)", 1800)) << Describe(seen);
    EXPECT_EQ(PartsOnHead("BlankHead", "Eye"), 2);
    EXPECT_EQ(PartsOnHead("BlankHead", "Eyebrow"), 2);
    EXPECT_EQ(PartsOnHead("BlankHead", "Mouth"), 1);
    EXPECT_TRUE(LogContains("Done!"));
    ReadAndTapNext("dialogue 7 line 0 (click)");
    ASSERT_TRUE(RunUntilSeen("next scenario", 1800)) << Describe(seen);

    EXPECT_EQ(Compare(seen,
                      {
                          {Later(), "ScenarioCam on"},
                          {SameFrame(), "DrawCam off"},
                          {SameFrame(), "Mom at MomStart"},
                          {SameFrame(), "Baby hidden"},
                          {Later(), "loading view off"},
                          {SameFrame(), "level starts"},
                          {Later(), "cover opaque"},
                          {SameFrame(), "Mom speech 1"},
                          {SameFrame(), "Mom speed 0.01"},
                          {SameFrame(), "Doctor speech 1"},
                          {SameFrame(), "Doctor speed 0.01"},
                          {After(0.5f), "cover clear"},
                          {AfterFrames(1), "Mom speed 1"},
                          {SameFrame(), "Doctor speed 1"},
                          {Later(), "Mom released"},
                          {SameFrame(), "Doctor released"},
                          // The baby comes out on the tweener, keeping its world placement.
                          {AfterFrames(1), "Baby under BabyTweener keeping world"},
                          {SameFrame(), "Baby scale 1"},
                          {SameFrame(), "Baby shown"},
                          {SameFrame(), "BabyTweener tweener on"},
                          {SameFrame(), "BabyOutCam on"},
                          {Later(), "HoldBabyCam on"},
                          {After(0.7f), "BabyTweener tweener off"},
                          {SameFrame(), "Baby under BabyHolder at its origin"},
                          {After(1.0f), "dialogue 6 line 0 (click)"},
                          {Later(), "dialogue over"},
                          {SameFrame(), "drawing opens (face)"},
                          {SameFrame(), "DrawCam on"},
                          // The mouth completes the face.
                          {Later(), "DrawCam off"},
                          {Later(), "drawing closed"},
                          {AfterFrames(1 + 60), "transition shows"},
                          {Later(), "transition opaque"},
                          {SameFrame(), "Baby under BabyCuddle at its origin"},
                          {SameFrame(), "EndingCam on"},
                          {SameFrame(), "Mom speech 0"},
                          {SameFrame(), "Baby speech 0"},
                          {SameFrame(), "Doctor hidden"},
                          // The cover closes by itself; its closed event starts the second half.
                          {Later(), "transition gone"},
                          {SameFrame(), "dialogue 7 line 0 (click)"},
                          {Later(), "Mom released"},
                          {SameFrame(), "Baby released"},
                          {Later(), "dialogue over"},
                          {After(2.5f), "next scenario"},
                          {SameFrame(), "loading view on"},
                      }),
              "");
}

TEST_F(FacelessScenariosTest, TheGirlsFaceIsDrawnAndSheSpeaksAgain) {
    LaunchLevel("Test_1G");
    ReadAndTapNext("dialogue 6 line 0 (click)");
    DrawTheFace();
    ASSERT_TRUE(RunUntilSeen("dialogue 7 line 0 (click)", 1800)) << Describe(seen);
    EXPECT_EQ(PartsOnHead("BlankHead", "Eye"), 2);
    EXPECT_EQ(PartsOnHead("BlankHead", "Eyebrow"), 2);
    EXPECT_EQ(PartsOnHead("BlankHead", "Mouth"), 1);
    ReadAndTapNext("dialogue 7 line 0 (click)");
    ASSERT_TRUE(RunUntilSeen("next scenario", 1800)) << Describe(seen);

    EXPECT_EQ(Compare(seen,
                      {
                          {Later(), "ScenarioCam on"},
                          {SameFrame(), "DrawCam off"},
                          {SameFrame(), "Girl at GirlStart"},
                          {Later(), "loading view off"},
                          {SameFrame(), "level starts"},
                          {Later(), "cover opaque"},
                          {SameFrame(), "Girl speech 1"},
                          {SameFrame(), "Girl speed 0.01"},
                          {After(0.5f), "cover clear"},
                          {AfterFrames(1), "Girl speed 1"},
                          {Later(), "Girl released"},
                          // Placed at once, not glided.
                          {AfterFrames(1), "EndingCam on"},
                          {SameFrame(), "Girl at GirlEnd"},
                          {SameFrame(), "dialogue 6 line 0 (click)"},
                          {Later(), "dialogue over"},
                          {SameFrame(), "drawing opens (face)"},
                          {SameFrame(), "DrawCam on"},
                          {Later(), "DrawCam off"},
                          {Later(), "drawing closed"},
                          // The panel's fade, then one more second.
                          {AfterFrames(1 + 60), "Girl speech 0"},
                          {SameFrame(), "dialogue 7 line 0 (click)"},
                          {Later(), "Girl released"},
                          {Later(), "dialogue over"},
                          {After(2.5f), "next scenario"},
                          {SameFrame(), "loading view on"},
                      }),
              "");
}

// Without a face controller the completion is never heard: the face is drawn, but the drawing phase
// stays open and no ending runs.
class WithoutFaceController : public FacelessScenariosTest,
                              public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(WithoutFaceController, TheDrawingPhaseStaysOpen) {
    LoadWithoutLevel(GetParam().first, {{GetParam().second, nullptr}});
    ReadAndTapNext("dialogue 6 line 0 (click)");
    DrawTheFace();
    Seconds(5);
    EXPECT_GE(FrameOf("drawing opens (face)"), 0) << Describe(seen);
    EXPECT_EQ(FrameOf("drawing closed"), -1) << Describe(seen);
    EXPECT_EQ(FrameOf("dialogue 7 line 0 (click)"), -1) << Describe(seen);
    EXPECT_EQ(PartsOnHead("BlankHead", "Mouth"), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WithoutFaceController,
                         ::testing::Values(std::pair{"Test_1F", "facelessBaby"},
                                           std::pair{"Test_1G", "facelessGirl"}),
                         [](const auto& info) { return std::string(info.param.first).substr(5); });

} // namespace
} // namespace scenarios_test
