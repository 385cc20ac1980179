// The dialogue test scene played to its end through scripted clicks, rendered offscreen: the bubble in
// its band, mirrored where the anchor says, with text that reads the same either way.
#include <gtest/gtest.h>

#include <memory>

#include "dialogue/DialogueChoiceListItem.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "dialogue/DialogueTypes.h"
#include "environment/EnvironmentTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/serialize/JsonReader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "support/RuntimeFixture.h"

namespace {

constexpr int W = 270, H = 480; // a quarter of the reference resolution: the same layout in fewer pixels
constexpr float kScale = 0.25f; // canvas units to pixels at that size
// The bubble of the panel template, in canvas units, and its band centres (from the bottom).
constexpr float kBubbleW = 920, kBubbleH = 420;
constexpr float kTopY = 1920 - 340, kMidY = 960, kBottomY = 420; // the prefab's placements

class DialogueSceneRender : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        try {
            engine::gfx::HostOptions o;
            o.width = W;
            o.height = H;
            host = std::make_unique<engine::gfx::GlesHost>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context: " << e.what();
        }
        device = std::make_unique<engine::gfx::GlesDevice>(*host);
        ui = std::make_unique<engine::UiRenderer>(*device);
        engine::Screen::width = W;
        engine::Screen::height = H;
        engine::RegisterPlatformTypes();
        engine::RegisterGraphicsTypes(); // the scene's camera
        RegisterDialogueTypes();
        RegisterEnvironmentTypes();
        engine::InstallUi(rt());
        auto& pipeline = engine::RenderPipeline::Install(rt(), *device);
        pipeline.SetUiDrawer(
            [this](engine::gfx::DrawList& list, glm::ivec2 size) { ui->Append(rt(), list, size); });
        auto scene = engine::ReadJsonIfExists("Scenes/DialogueTest.scene.json");
        ASSERT_TRUE(scene);
        LoadSceneJson(*scene, "DialogueTest");
        Step();
    }

    DialoguePanelController& Panel() { return *DialogueManager::Instance()->CurrentDialoguePanel(); }
    bool CompleteLine() {
        return StepUntil([&] { return !Panel().IsTypingLine() && Panel().CanGoToNextDialogue(); }, 600);
    }
    void Tap(glm::vec2 pixel) {
        Press(pixel.x, pixel.y);
        Step();
        Release();
        Step();
    }
    void TapNext() { Tap({W * 0.5f, H * 0.04f}); } // the full-screen next button, below every bubble band

    engine::gfx::Image Shot(const std::string& name) {
        Step(); // the frame drawn after the last change
        engine::gfx::Image img = device->ReadPixels();
        img.SavePng(std::string(QUILL_BINARY_DIR) + "/dialogue-" + name + ".png");
        return img;
    }
    // Pixel at canvas units (x, y from the bottom left).
    static engine::gfx::Color32 At(const engine::gfx::Image& img, float cx, float cy) {
        int x = static_cast<int>(cx * kScale), y = H - 1 - static_cast<int>(cy * kScale);
        return img.At(x, y);
    }
    static bool White(engine::gfx::Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    // The tail of the bubble picture hangs below its body, a little off the middle towards the side it faces.
    static bool TailOnRight(const engine::gfx::Image& img, float bandY) {
        const float y = bandY - kBubbleH * 0.5f + kBubbleH * 0.1f;
        const bool right = White(At(img, 540 + kBubbleW * 0.088f, y));
        const bool left = White(At(img, 540 - kBubbleW * 0.088f, y));
        EXPECT_NE(right, left) << "exactly one side has the tail";
        return right;
    }
    static bool BubbleIn(const engine::gfx::Image& img, float bandY) {
        return White(At(img, 540, bandY + kBubbleH * 0.38f));
    }

    std::unique_ptr<engine::gfx::GlesHost> host;
    std::unique_ptr<engine::gfx::GlesDevice> device;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(DialogueSceneRender, PlaysLinesAndAChoiceToTheEnd) {
    DialogueManager& manager = *DialogueManager::Instance();
    std::vector<int> chosen;
    manager.OnChoiceSelectedEvent.Add([&](int i) { chosen.push_back(i); });
    manager.StartConversation(1, false);
    ASSERT_TRUE(CompleteLine());
    TapNext();
    EXPECT_EQ(Panel().CurrentConversationIndex(), 0) << "the button waits for the first scripted advance";

    // Line 0, TopRight: top band, facing right.
    auto top = Shot("0-top-right");
    EXPECT_TRUE(BubbleIn(top, kTopY));
    EXPECT_FALSE(BubbleIn(top, kMidY));
    EXPECT_TRUE(TailOnRight(top, kTopY));

    manager.NextConversation(); // as a scenario script does once in its opening
    ASSERT_TRUE(CompleteLine());
    auto midLeft = Shot("1-mid-left");
    EXPECT_TRUE(BubbleIn(midLeft, kMidY));
    EXPECT_FALSE(BubbleIn(midLeft, kTopY));
    EXPECT_FALSE(TailOnRight(midLeft, kMidY)) << "MidLeft mirrors the bubble";

    TapNext();
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Panel().CurrentConversationIndex(), 2);
    auto midRight = Shot("2-mid-right");
    EXPECT_TRUE(TailOnRight(midRight, kMidY));

    // Same line both ways: the text area is the same picture, so the mirrored one reads left to right too.
    int differing = 0, dark = 0, total = 0;
    for (float cy = kMidY - 90; cy < kMidY + 130; cy += 4)
        for (float cx = 540 - 380; cx < 540 + 380; cx += 4) {
            auto a = At(midLeft, cx, cy), b = At(midRight, cx, cy);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            dark += a.r < 100;
            ++total;
        }
    EXPECT_GT(dark, total / 100) << "the line is drawn";
    EXPECT_LT(differing, total / 100) << "the text is not mirrored with the bubble";

    TapNext(); // past the last line: the choices
    Step();
    ASSERT_TRUE(Panel().ListItems());
    ASSERT_EQ(Panel().ListItems()->size(), 3u);
    Shot("3-choices");
    auto r = (*Panel().ListItems())[0]->GetComponent<engine::RectTransform>()->GetScreenRect();
    Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Panel().speakerNameText->text, "Queen");
    auto choiceLine = Shot("4-choice-bottom-left");
    EXPECT_TRUE(BubbleIn(choiceLine, kBottomY));
    EXPECT_FALSE(TailOnRight(choiceLine, kBottomY)) << "BottomLeft mirrors the bubble";

    TapNext();
    EXPECT_FALSE(manager.IsShowingDialogue());
    auto closed = Shot("5-closed");
    EXPECT_FALSE(BubbleIn(closed, kBottomY));
}

} // namespace
