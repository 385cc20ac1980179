/*
 * Checks a component that fades an image between two colours and back for as long as it is
 * enabled. The fixture puts an image on a canvas and the blinker on a separate, inactive object,
 * so a test starts the blink by activating that object and then reads the image's colour after a
 * known number of frames. At 60 frames a second, one 0.3 s fade takes 18 frames.
 */
#include <gtest/gtest.h>

#include "BehavioursFixture.h"
#include "behaviours/HighlightBlinker.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// The two colours differ only in alpha, so alpha alone tells how far a fade has come.
const glm::vec4 kStart(1.0f, 0.8f, 0.2f, 1.0f);
const glm::vec4 kEnd(1.0f, 0.8f, 0.2f, 0.0f);

void ExpectColour(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

class HighlightBlinkerTest : public behaviours_test::BehavioursFixture {
protected:
    HighlightBlinkerTest() {
        engine::GameObject* canvas = Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* glow = Create("Glow", canvas->transform());
        glow->AddComponent<engine::RectTransform>();
        image = glow->AddComponent<engine::Image>();
        // Blue is neither end of the blink, so finding the start colour later proves that the
        // blinker wrote it.
        image->color = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
        host = Create("Blinker");
        host->SetActive(false);
        blinker = host->AddComponent<HighlightBlinker>();
        blinker->Setup(image, kStart, kEnd, 0.3f);
    }
    engine::Image* image = nullptr;
    engine::GameObject* host = nullptr;
    HighlightBlinker* blinker = nullptr;
};

TEST_F(HighlightBlinkerTest, BlinksThereAndBackEndlessly) {
    host->SetActive(true);
    ExpectColour(image->color, kStart, "on enabling");
    Step(18); // 0.3 s: one fade
    ExpectColour(image->color, kEnd, "after one fade");
    Step(18);
    ExpectColour(image->color, kStart, "and back");
    Step(9); // half a leg of the default out-quad ease: 0.75 of the way
    // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, so alpha has fallen from 1 to 0.25; a
    // linear fade would be at 0.5.
    EXPECT_NEAR(image->color.a, 0.25f, 1e-4f);
    EXPECT_TRUE(blinker->BlinkTween().IsActive());
}

TEST_F(HighlightBlinkerTest, EnablingAgainKillsTheBlinkAndStartsOneFresh) {
    host->SetActive(true);
    Step(10);
    // Makes sure the fade is well under way (10 of 18 frames leave alpha near 0.2), as otherwise
    // the jump back to the start colour below would prove nothing.
    ASSERT_LT(image->color.a, 0.9f);
    // A copy of the handle, kept so the old tween can still be asked about after the blinker has
    // started its next one.
    const engine::Tween first = blinker->BlinkTween();
    blinker->SetEnabled(false);
    Step(4);
    blinker->SetEnabled(true);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(first.IsComplete()) << "killed, not completed";
    ExpectColour(image->color, kStart, "jumps back to the start colour");
    EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 1);
    Step(18);
    ExpectColour(image->color, kEnd, "a full fade from the start again");
}

// The image is on another object than the blinker, so it can be destroyed while the blinker stays
// enabled; the tween must then end instead of writing to it.
TEST_F(HighlightBlinkerTest, AnImageThatGoesAwayStopsTheBlink) {
    host->SetActive(true);
    Step(3);
    engine::Object::Destroy(image->gameObject());
    Step(3);
    EXPECT_FALSE(blinker->BlinkTween().IsActive());
}

TEST_F(HighlightBlinkerTest, ReadFromSceneDataAndAMissingImageIsReportedOnce) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": "img", "name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Blink", "components": [{"type": "HighlightBlinker", "highlight": {"ref": "img"},
          "startColor": [0, 1, 0, 1], "endColor": [0, 0, 0, 1], "blinkDuration": 0.5}]},
        {"name": "Empty", "components": [{"type": "HighlightBlinker"}]}
    ]})"));
    auto* ring = rt().Find("Ring")->GetComponent<engine::Image>();
    ExpectColour(ring->color, glm::vec4(0, 1, 0, 1), "start colour from the file");
    Step(30);
    ExpectColour(ring->color, glm::vec4(0, 0, 0, 1), "end colour after 0.5 s");
    auto* empty = rt().Find("Empty")->GetComponent<HighlightBlinker>();
    // Loading the scene has already enabled this blinker once, so this is its second enabling
    // without an image. The count below must still be one, not one line per enabling.
    empty->SetEnabled(false);
    empty->SetEnabled(true);
    int lines = 0;
    for (const auto& l : LogLines())
        if (l.find("HighlightBlinker on 'Empty': 'highlight' is not set") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

} // namespace
