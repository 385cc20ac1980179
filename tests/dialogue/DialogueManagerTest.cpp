/*
 * Drives the DialogueManager through its public calls and checks when it makes a panel and what
 * its showing flag says. InitializeDialog builds the asset's id table first and then makes a panel
 * if none is alive; later requests go through the manager to that panel. The flag belongs to the
 * manager, but the panel clears it when a dialogue ends, so both sides have to agree on each path.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "platform/core/ContentError.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/ui/Canvas.h"

namespace {

using dialogue_test::DialogueFixture;
using dialogue_test::ReadAsset;

class DialogueManagerTest : public DialogueFixture {
protected:
    // Counts through the runtime, not through the manager, so a stray panel the manager does not
    // point to would still be noticed.
    size_t PanelCount() { return rt().FindObjectsOfType<DialoguePanelController>(true).size(); }
};

TEST_F(DialogueManagerTest, DuplicateIdsStopInitializeDialogAndNoPanelIsMade) {
    auto twice = ReadAsset(R"({"dialogues": [{"dialogueID": 4}, {"dialogueID": 4}]})", "Dialogue/Twice");
    // The exception leaves InitializeDialog before a panel is made, so bad content cannot leave a
    // half-prepared panel behind.
    EXPECT_THROW(Manager().InitializeDialog(twice), engine::ContentError);
    Step();
    EXPECT_FALSE(Manager().CurrentDialoguePanel());
    EXPECT_EQ(PanelCount(), 0u);
    // A good asset afterwards still gets its panel.
    Init();
    EXPECT_TRUE(Manager().CurrentDialoguePanel());
    EXPECT_EQ(PanelCount(), 1u);
}

TEST_F(DialogueManagerTest, NoAssetDoesNothing) {
    Manager().InitializeDialog(nullptr);
    EXPECT_FALSE(Manager().CurrentDialoguePanel());
    Init();
    auto* panel = &Panel();
    Manager().InitializeDialog(nullptr);
    EXPECT_EQ(Manager().CurrentDialoguePanel(), panel);
}

TEST_F(DialogueManagerTest, PanelIsCreatedOnceAndKeepsItsFirstAsset) {
    // Set before the first Init, because that call makes the panel whose canvas is compared with
    // this camera below.
    Manager().uiCamera = Create("UICamera")->AddComponent<engine::Camera>();
    Init();
    auto* panel = &Panel();
    Init();
    auto other = ReadAsset(R"({"dialogues": [{"dialogueID": 77, "conversations": [{"dialogue": "x"}]}]})",
                           "Dialogue/Other");
    Manager().InitializeDialog(other);
    Step();
    EXPECT_EQ(PanelCount(), 1u);
    EXPECT_EQ(Manager().CurrentDialoguePanel(), panel);
    EXPECT_EQ(panel->Asset(), asset);
    EXPECT_NE(other->GetDialogueData(77), nullptr) << "the new asset's table is still built";
    // The panel is a root of the scene and its canvas got the manager's camera.
    EXPECT_EQ(panel->transform()->parent(), nullptr);
    // Two null references would also compare equal, so the camera is checked first.
    EXPECT_TRUE(Manager().uiCamera);
    EXPECT_EQ(panel->GetComponent<engine::Canvas>()->worldCamera.Get(), Manager().uiCamera.Get());
}

TEST_F(DialogueManagerTest, DestroyedPanelIsMadeAgain) {
    Init();
    // After the step the manager's reference to the destroyed panel tests false, and that is what
    // allows the next Init to make a new one.
    engine::Object::Destroy(Panel().gameObject());
    Step();
    EXPECT_FALSE(Manager().CurrentDialoguePanel());
    Init();
    EXPECT_TRUE(Manager().CurrentDialoguePanel());
    EXPECT_EQ(PanelCount(), 1u);
}

TEST_F(DialogueManagerTest, SecondManagerDestroysItsOwnObject) {
    Init();
    DialogueManager* first = DialogueManager::Instance();
    auto* panel = &Panel();
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> second = Create("SecondDialogue");
    second->AddComponent<DialogueManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(DialogueManager::Instance(), first);
    EXPECT_EQ(first->CurrentDialoguePanel(), panel);
}

TEST_F(DialogueManagerTest, IsShowingDialogueFollowsTheStateTable) {
    Init();
    EXPECT_FALSE(Manager().IsShowingDialogue());
    Manager().StartConversation(1, true);
    EXPECT_TRUE(Manager().IsShowingDialogue());
    Manager().NextConversation(); // a new panel's gate starts open, so this skips to the second line
    EXPECT_EQ(Panel().CurrentConversationIndex(), 1);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation(); // past the last line: the panel ends the dialogue
    EXPECT_FALSE(Manager().IsShowingDialogue());
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(NextButtonShown());

    Manager().NextConversation(); // nothing to show, the flag still says a dialogue was asked for
    EXPECT_TRUE(Manager().IsShowingDialogue());
    Manager().StopDialogue();
    EXPECT_FALSE(Manager().IsShowingDialogue());

    int started = -1;
    Manager().OnConversationStartedEvent.Add([&](int i) { started = i; });
    // Raising the start event reaches the listeners and leaves the flag false, while raising the
    // choice event below turns it on.
    Manager().ConversationStartedEvent(3);
    EXPECT_EQ(started, 3);
    EXPECT_FALSE(Manager().IsShowingDialogue());

    int chosen = -1;
    Manager().OnChoiceSelectedEvent.Add([&](int i) { chosen = i; });
    Manager().ChoiceSelectedEvent(1);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(Manager().IsShowingDialogue());
}

TEST_F(DialogueManagerTest, RequestsWithoutAPanelAreLoggedAndDoNotHang) {
    // Init is not called here, so each of these requests meets a null panel and has to return
    // without using it.
    Manager().StartConversation(1, true);
    Manager().NextConversation();
    Manager().ToggleDialogueAutoProgress(true);
    EXPECT_FALSE(Manager().IsShowingDialogue()) << "a script waiting on the flag must not wait forever";
    EXPECT_TRUE(LogContains("DialogueManager: StartConversation without a dialogue panel"));
}

} // namespace
