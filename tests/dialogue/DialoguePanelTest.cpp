/*
 * Plays dialogues on a live panel frame by frame and checks typing speed, the order of lines and
 * choices, button clicks, automatic progress and bubble placement. A request enters at the manager
 * and reaches the panel, which types the line, opens its own gate about half a second after the
 * text is complete, and accepts the next advance. Past the last line it lists the choices or, with
 * none, closes and clears the manager's flag. Tests that need other content give the panel a new
 * asset directly, and must call Initialize on that asset before starting a conversation.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "dialogue/DialogueGate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Utf16.h"

namespace {

using dialogue_test::DialogueFixture;
using dialogue_test::ReadAsset;

// Starts each test with a panel already made from the shared asset, and records the events the
// manager raises so that tests can compare whole sequences.
class DialoguePanelTest : public DialogueFixture {
protected:
    DialoguePanelTest() {
        Init();
        Manager().OnConversationStartedEvent.Add([this](int i) { started.push_back(i); });
        Manager().OnChoiceSelectedEvent.Add([this](int i) { chosen.push_back(i); });
    }
    // Holds the line indices announced so far. When choices are listed the number of lines is
    // announced, so dialogue 2, with one line, gives 0 and then 1.
    std::vector<int> started;
    // Holds the choiceIndex of each chosen entry, not its place in the list: clicking the first
    // entry of dialogue 2 records 1.
    std::vector<int> chosen;
};

TEST_F(DialoguePanelTest, TypesFiftyUnitsASecondFromTheFirstFrame) {
    auto a = ReadAsset(R"({"dialogues": [{"dialogueID": 1, "conversations": [
        {"speakerName": "Mom", "dialogue": "abcdefghijklmnopqrstuvwxyz"}]}]})",
                       "Dialogue/Abc");
    // Goes to the panel itself because the manager keeps an existing panel on its first asset.
    // That path does not build the id table here, hence the Initialize call that follows.
    Panel().InitializePanel(a, nullptr);
    a->Initialize();
    Manager().StartConversation(1, true);
    EXPECT_EQ(Speaker(), "Mom");
    // Frame k (0 = the starting frame) shows floor((k + 1) * 50 / 60) units.
    for (int k = 0; k < 30; ++k) {
        // Integer division gives the floor. Frame 0 shows 50 / 60 = 0 letters, frame 1 shows 100 /
        // 60 = 1, and frames 5 and 6 both show 5. The last frame, 29, shows 25, so the line is
        // still being typed when the loop ends.
        const size_t expected = std::min<size_t>(26, static_cast<size_t>((k + 1) * 50 / 60));
        EXPECT_EQ(Shown(), std::string("abcdefghijklmnopqrstuvwxyz").substr(0, expected)) << "frame " << k;
        Step();
    }
}

TEST_F(DialoguePanelTest, CountsSixteenBitUnits) {
    // Five characters outside the basic plane are ten units, so they type as long as ten letters.
    auto frames = [&](const char* text) {
        auto a =
            ReadAsset(std::string(R"({"dialogues": [{"dialogueID": 1, "conversations": [{"dialogue": ")") +
                          text + "\"}]}]}",
                      "Dialogue/Units");
        a->Initialize();
        Panel().InitializePanel(a, nullptr);
        Manager().StartConversation(1, true);
        int n = 0;
        // The limit of 100 frames turns a line that is never completed into a failed count instead
        // of an endless loop.
        while (Shown() != text && n < 100) {
            Step();
            ++n;
        }
        return n;
    };
    // Frame 10 shows 550 / 60 = 9 units and frame 11 shows 600 / 60 = 10, so eleven steps are
    // needed.
    const int letters = frames("abcdefghij");
    // Each character is four UTF-8 bytes but two 16-bit units. Counting characters would finish
    // after 5 steps and counting bytes after 23, so equal results can come from neither.
    const int emoji =
        frames("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(letters, 11) << "ten units at 50 a second: shown whole 11 frames after the starting one";
    EXPECT_EQ(emoji, letters);
}

TEST_F(DialoguePanelTest, EmptyLineCompletesAtOnceAndCanBeAdvancedHalfASecondLater) {
    Manager().StartConversation(4, true);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation();
    EXPECT_EQ(Panel().CurrentConversationIndex(), 1);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Panel().CanGoToNextDialogue());
    // The two waits, 0.45 s and then 0.55 s in total, bracket the half second with a margin of
    // several frames on each side.
    StepSeconds(0.45f);
    EXPECT_FALSE(Panel().CanGoToNextDialogue());
    StepSeconds(0.1f);
    EXPECT_TRUE(Panel().CanGoToNextDialogue());
}

TEST_F(DialoguePanelTest, LinesWithoutChoicesCloseAfterTheLast) {
    Manager().StartConversation(1, true);
    EXPECT_TRUE(BubbleShown());
    EXPECT_TRUE(NextButtonShown());
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Shown(), "Hello there");
    Manager().NextConversation();
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Shown(), "Second");
    EXPECT_EQ(Speaker(), "Kid");
    Manager().NextConversation();
    EXPECT_FALSE(Manager().IsShowingDialogue());
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(NextButtonShown());
    // Closing puts the line index back to 0, and the list below shows that it raises no third
    // start event.
    EXPECT_EQ(Panel().CurrentConversationIndex(), 0);
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
}

TEST_F(DialoguePanelTest, LinesThenChoicesListedTopToBottomWithTheirLooks) {
    Manager().StartConversation(2, true);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation();
    EXPECT_EQ(started, (std::vector<int>{0, 1})) << "the choices are announced with the number of lines";
    EXPECT_FALSE(BubbleShown());
    EXPECT_TRUE(Panel().choicesContainer->gameObject()->activeSelf());
    EXPECT_FALSE(Panel().CanGoToNextDialogue());
    EXPECT_TRUE(Manager().IsShowingDialogue());
    Step();
    auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->transform()->parent(), Panel().choicesContainer.Get());
    EXPECT_EQ(items[0]->DialogueChoice().ChoiceTitle(), "Yes");
    EXPECT_EQ(items[1]->DialogueChoice().ChoiceTitle(), "No");
    auto top = [](DialogueChoiceListItem* i) {
        return i->GetComponent<engine::RectTransform>()->GetScreenRect().Top();
    };
    // Screen y grows upwards, so the higher entry has the larger top. The margin of 100 rejects
    // entries that lie almost on the same spot.
    EXPECT_GT(top(items[0]), top(items[1]) + 100.0f) << "the first choice is listed above the second";

    // Normal look with the good-choice picture for choiceIndex 1.
    EXPECT_TRUE(items[0]->normalContent->gameObject()->activeSelf());
    EXPECT_FALSE(items[0]->rvContent->gameObject()->activeSelf());
    EXPECT_EQ(items[0]->normalContent->sprite, items[0]->goodChoiceSprite);
    EXPECT_EQ(items[0]->normalText->text, "Yes");
    EXPECT_EQ(items[0]->targetGraphic.Get(), items[0]->normalContent.Get());
    // The alternative look.
    EXPECT_FALSE(items[1]->normalContent->gameObject()->activeSelf());
    EXPECT_TRUE(items[1]->rvContent->gameObject()->activeSelf());
    EXPECT_EQ(items[1]->rvText->text, "No");
    // The target graphic has to follow the look that is active, or the button would refer to a
    // hidden picture.
    EXPECT_EQ(items[1]->targetGraphic.Get(), items[1]->rvContent.Get());

    // A click on the next button while choosing is ignored.
    Panel().NextConversationClicked();
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_TRUE(Panel().choicesContainer->gameObject()->activeSelf());
}

TEST_F(DialoguePanelTest, NormalLookShowsTheBadChoicePictureForEveryOtherIndex) {
    // These values lie on both sides of 1, the index that gets the good picture in the test above.
    for (int index : {0, 2, -1}) {
        auto a = ReadAsset(
            R"({"dialogues": [{"dialogueID": 9, "dialogueChoices": [{"choiceTitle": "t", "content": "c",
            "choiceIndex": )" +
                std::to_string(index) + "}]}]}",
            "Dialogue/Bad");
        a->Initialize();
        Panel().InitializePanel(a, nullptr);
        Manager().StartConversation(9, true);
        ASSERT_EQ(Items().size(), 1u);
        EXPECT_EQ(Items()[0]->normalContent->sprite, Items()[0]->badChoiceSprite) << index;
    }
}

TEST_F(DialoguePanelTest, DialogueWithoutLinesListsItsChoicesAtOnce) {
    // The pointer to the list is null until then, which is why Items() checks it before looping.
    EXPECT_FALSE(Panel().ListItems()) << "the list is made by the first clearing";
    Manager().StartConversation(3, true);
    // With no lines, the number announced for the choices is 0, the same value a first line would
    // give.
    EXPECT_EQ(started, (std::vector<int>{0}));
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(DialoguePanelTest, ChoiceWithoutDestinationTypesItsLineUnderQueenThenCloses) {
    Manager().StartConversation(2, true);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation();
    Step();
    Click(Items()[0]->gameObject());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_FALSE(Panel().choicesContainer->gameObject()->activeSelf());
    EXPECT_TRUE(BubbleShown());
    EXPECT_TRUE(Panel().IsShowingChoiceDialogue());
    EXPECT_EQ(Speaker(), "Queen");
    // The choice has no destination, so the panel stays on dialogue 2 while its line is shown.
    EXPECT_EQ(Panel().CurrentDialogueID(), 2);
    // At the choice's anchor (BottomLeft): bottom band, mirrored.
    auto* rect = Panel().bubbleParent->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(rect->anchoredPosition, Panel().bottomPosition);
    EXPECT_EQ(Panel().bubbleTransform->localScale(), glm::vec3(-1, 1, 1));
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Shown(), "I will");
    EXPECT_EQ(started, (std::vector<int>{0, 1})) << "a choice's line raises no conversation event";
    Click(Panel().nextButton.Get());
    EXPECT_FALSE(Manager().IsShowingDialogue());
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(Panel().IsShowingChoiceDialogue());
}

TEST_F(DialoguePanelTest, ChoiceWithDestinationContinuesThereWhenAsked) {
    Manager().StartConversation(5, true);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation();
    Step();
    Click(Items()[0]->gameObject());
    // The destination becomes the current dialogue as soon as the choice is clicked, although the
    // screen is still typing the choice's own line.
    EXPECT_EQ(Panel().CurrentDialogueID(), 1);
    EXPECT_EQ(Panel().CurrentConversationIndex(), 0);
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Shown(), "Onwards");
    Manager().ContinueConversationAfterEmptyChoice();
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Shown(), "Hello there");
    EXPECT_EQ(Speaker(), "Mom");
}

TEST_F(DialoguePanelTest, AutoProgressAdvancesOnceAfterItsWait) {
    Manager().ToggleDialogueAutoProgress(true);
    Manager().StartConversation(1, true);
    ASSERT_TRUE(CompleteLine());
    // Checks just before and just after a wait of about two seconds, counted from the moment the
    // line can be advanced.
    StepSeconds(1.9f);
    EXPECT_EQ(Panel().CurrentConversationIndex(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Panel().CurrentConversationIndex(), 1);
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
}

TEST_F(DialoguePanelTest, ManualAdvanceCancelsThePendingAutoAdvance) {
    Manager().StartConversation(1, true);
    Manager().ToggleDialogueAutoProgress(true); // while the line is typed: counts for this line
    ASSERT_TRUE(CompleteLine());
    ASSERT_TRUE(Panel().IsAutoProgressPending());
    StepSeconds(1.0f);
    Manager().NextConversation();
    EXPECT_EQ(Panel().CurrentConversationIndex(), 1);
    EXPECT_FALSE(Panel().IsAutoProgressPending());
    ASSERT_TRUE(CompleteLine());
    Manager().ToggleDialogueAutoProgress(false); // after the wait started: does not cancel it
    // The first line's wait had about one second left when it was cancelled. Had it survived, it
    // would have run out within this stretch and closed the dialogue, since the second line is the
    // last.
    StepSeconds(1.5f);
    EXPECT_TRUE(Manager().IsShowingDialogue()) << "the cancelled auto advance did not fire";
    // Now 2.1 s have passed since the second line was complete, which is beyond its own wait. The
    // closing also shows that switching automatic progress off came too late to stop it.
    StepSeconds(0.6f);
    EXPECT_FALSE(Manager().IsShowingDialogue()) << "the second line's own auto advance closed the dialogue";
    EXPECT_EQ(started, (std::vector<int>{0, 1})) << "no line was shown twice";
}

TEST_F(DialoguePanelTest, NextButtonWaitsForTheFirstScriptedAdvance) {
    Manager().StartConversation(1, false);
    ASSERT_TRUE(CompleteLine());
    // The line is complete and could be advanced, so the click is ignored because of the false
    // passed to StartConversation.
    Click(Panel().nextButton.Get());
    EXPECT_EQ(Panel().CurrentConversationIndex(), 0) << "clicks do nothing before the first NextConversation";
    Manager().NextConversation();
    EXPECT_EQ(Panel().CurrentConversationIndex(), 1);
    ASSERT_TRUE(CompleteLine());
    Click(Panel().nextButton.Get());
    EXPECT_FALSE(Manager().IsShowingDialogue()) << "from then on clicks advance";
}

// The level's gate (installed by the level manager in the game) decides; the panel only asks it.
TEST_F(DialoguePanelTest, AdvanceRequestsWaitWhileTheGateIsClosed) {
    bool open = false;
    // The lambda refers to the local flag, so changing the flag later changes the gate's answer
    // without installing it again.
    rt().Ensure<DialogueGate>().allowsAdvance = [&open] { return open; };
    Manager().StartConversation(1, false);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation();
    EXPECT_EQ(Panel().CurrentConversationIndex(), 0);
    EXPECT_TRUE(Panel().ClickToNextDialogue()) << "the dropped request still enables the button";
    open = true;
    // The dropped request was not kept for later: after this one the index is 1, not 2.
    Manager().NextConversation();
    EXPECT_EQ(Panel().CurrentConversationIndex(), 1);
}

TEST_F(DialoguePanelTest, ANewLineStopsTheRoutineStillTypingTheOldOne) {
    Manager().StartConversation(6, true);
    Manager().NextConversation(); // the new panel's open gate lets this through mid-line
    const std::string longLine = "This line is much longer than the one before it.";
    // The long line has 48 units and needs 58 frames, so it cannot be complete within 50. The old
    // line "Hi" would be typed by the third frame and open the gate half a second later, around
    // frame 33, well inside the loop.
    for (int i = 0; i < 50; ++i) {
        Step();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. An empty text passes, while any remnant of "Hi" fails.
        ASSERT_EQ(longLine.rfind(Shown(), 0), 0u) << "frame " << i << ": '" << Shown() << "'";
        ASSERT_FALSE(Panel().CanGoToNextDialogue()) << "frame " << i << ": the old line opened the gate";
    }
    ASSERT_TRUE(CompleteLine());
    EXPECT_EQ(Shown(), longLine);
}

TEST_F(DialoguePanelTest, UnknownDialogueEndsWithOneLogLine) {
    Manager().StartConversation(99, true);
    EXPECT_FALSE(Manager().IsShowingDialogue());
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(NextButtonShown());
    // Matches are counted because a plain search would not notice the same message logged twice.
    int lines = 0;
    for (const auto& l : LogLines())
        lines += l.find("no dialogue with dialogueID 99") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(LogContains("Dialogue/Test"));
}

TEST_F(DialoguePanelTest, LineIndexPastTheLinesEndsWithOneLogLine) {
    Manager().StartConversation(2, true);
    ASSERT_TRUE(CompleteLine());
    Manager().NextConversation(); // index 1: the choices
    Manager().ContinueConversationAfterEmptyChoice();
    EXPECT_FALSE(Manager().IsShowingDialogue());
    EXPECT_TRUE(LogContains("dialogue 2 has no line 1"));
}

TEST_F(DialoguePanelTest, DialogueWithNeitherLinesNorChoicesEndsAtOnce) {
    // The id is found but both lists are empty, so this takes a different path from an unknown id
    // and must still clear the flag.
    auto a = ReadAsset(R"({"dialogues": [{"dialogueID": 1}]})", "Dialogue/Empty");
    a->Initialize();
    Panel().InitializePanel(a, nullptr);
    Manager().StartConversation(1, true);
    EXPECT_FALSE(Manager().IsShowingDialogue());
    EXPECT_FALSE(Panel().choicesContainer->gameObject()->activeSelf());
}

TEST_F(DialoguePanelTest, PanelWithoutAssetIgnoresShowConversation) {
    // With a null asset the panel returns before it changes anything, so unlike an unknown id it
    // does not clear the flag the manager has set.
    Panel().InitializePanel(nullptr, nullptr);
    Manager().StartConversation(1, true);
    EXPECT_TRUE(Manager().IsShowingDialogue()) << "left as the caller set it";
    EXPECT_FALSE(BubbleShown());
}

TEST_F(DialoguePanelTest, ClearingTwiceDestroysTheOldButtonsOnly) {
    Manager().StartConversation(3, true);
    const auto listed = Items();
    // Items() returns raw pointers, which would dangle once the buttons are destroyed. The
    // references can still be tested afterwards.
    std::vector<engine::Ref<DialogueChoiceListItem>> first(listed.begin(), listed.end());
    ASSERT_EQ(first.size(), 2u);
    Step();
    Click(first[1]->gameObject());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    Manager().StartConversation(3, true);
    Step();
    EXPECT_FALSE(first[0]);
    EXPECT_FALSE(first[1]);
    EXPECT_EQ(Items().size(), 2u);
    // The list could be right while old buttons remained in the scene, so the container's children
    // are counted too.
    EXPECT_EQ(Panel().choicesContainer->childCount(), 2);
}

// Every anchor value: the band's anchor point and position, and the mirroring.
struct AnchorCase {
    // The integer form of the anchor, as it is written in the content.
    int value;
    float anchorY;
    // Names the panel field that holds the expected position. Null marks a value outside the
    // enumeration, for which the band must stay as it was and anchorY is not read.
    glm::vec2 DialoguePanelController::*position;
    // The expected horizontal scale, -1 where the bubble is mirrored.
    float scaleX;
};

// Each table entry runs as a test of its own with a new panel, so one placement cannot carry over
// into the next.
class AnchorTable : public DialoguePanelTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, PlacesAndMirrorsTheBubble) {
    const AnchorCase c = GetParam();
    auto text = [](int anchor) {
        return R"({"dialogues": [{"dialogueID": 1, "conversations": [{"dialogue": "Readable", "bubbleAnchor": )" +
               std::to_string(anchor) + "}]}]}";
    };
    std::shared_ptr<const DialogueDataSO> a;
    if (c.position) {
        a = ReadAsset(text(c.value), "Dialogue/Anchor");
    } else {
        // Content cannot hold a value outside the enumeration; code that makes one gets the bubble unchanged.
        EXPECT_THROW(ReadAsset(text(c.value), "Dialogue/Anchor"), engine::ContentError);
        // A valid anchor is read first and then overwritten in memory, because the reader rejects
        // the value itself. The cast is needed since ReadAsset returns a pointer to const.
        auto made = std::const_pointer_cast<DialogueDataSO>(ReadAsset(text(0), "Dialogue/Anchor"));
        made->dialogues[0].conversations[0].bubbleAnchor = static_cast<DialogueBubbleAnchor>(c.value);
        a = made;
    }
    a->Initialize();
    Panel().InitializePanel(a, nullptr);
    auto* rect = Panel().bubbleParent->GetComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.25f, 0.75f); // to see "unchanged"
    rect->anchoredPosition = glm::vec2(7, 7);
    Manager().StartConversation(1, true);
    if (c.position) {
        EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, c.anchorY));
        EXPECT_EQ(rect->anchorMax, glm::vec2(0.5f, c.anchorY));
        // Compared with the panel's own field, so moving a band in the template does not break the
        // test.
        EXPECT_EQ(rect->anchoredPosition, Panel().*c.position);
    } else {
        EXPECT_EQ(rect->anchorMin, glm::vec2(0.25f, 0.75f));
        EXPECT_EQ(rect->anchoredPosition, glm::vec2(7, 7));
    }
    EXPECT_EQ(Panel().bubbleTransform->localScale(), glm::vec3(c.scaleX, 1, 1));
    // The text is flipped together with the bubble above it: -1 times -1 gives a positive overall
    // scale, which keeps the letters readable. Flipping just one of them would mirror the text.
    EXPECT_EQ(Panel().bubbleText->transform()->localScale(), glm::vec3(c.scaleX, 1, 1));
    EXPECT_GT(Panel().bubbleText->transform()->lossyScale().x, 0.0f) << "the text reads left to right";
}

using P = DialoguePanelController;
// Neighbouring values share a band: 0 and 1 top, 2 and 3 upper middle, 4 and 5 middle, 6 and 7
// lower middle, 8 and 9 bottom. Of these, 0, 4 and 8 are mirrored. The last two cases lie beyond
// each end of the range and expect an unmirrored bubble.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorTable,
    ::testing::Values(AnchorCase{0, 1.0f, &P::topPosition, -1}, AnchorCase{1, 1.0f, &P::topPosition, 1},
                      AnchorCase{2, 0.5f, &P::midTopPosition, 1}, AnchorCase{3, 0.5f, &P::midTopPosition, 1},
                      AnchorCase{4, 0.5f, &P::midPosition, -1}, AnchorCase{5, 0.5f, &P::midPosition, 1},
                      AnchorCase{6, 0.5f, &P::midBottomPosition, 1},
                      AnchorCase{7, 0.5f, &P::midBottomPosition, 1},
                      AnchorCase{8, 0.0f, &P::bottomPosition, -1}, AnchorCase{9, 0.0f, &P::bottomPosition, 1},
                      AnchorCase{42, 0.0f, nullptr, 1}, AnchorCase{-1, 0.0f, nullptr, 1}));

} // namespace
