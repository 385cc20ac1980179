/*
 * Reads small JSON texts into dialogue assets and checks the values that result, then the id table
 * that Initialize builds over them. Reading alone fills the list of dialogues; lookups by id
 * return null until Initialize has run. Errors in content are expected to name the asset and the
 * offending place.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "platform/core/ContentError.h"

namespace {

using dialogue_test::ReadAsset;

TEST(DialogueData, ChoiceWithoutDestinationStaysOnItsDialogue) {
    EXPECT_EQ(DialogueChoice().DestinationID(), -1);
    // Choice A leaves out destinationID, choiceIndex, isRV and bubbleAnchor, so its checks see the
    // defaults. Choice B writes destinationID 0, which must stay distinct from the -1 that means
    // no destination.
    auto a = ReadAsset(
        R"({"dialogues": [{"dialogueID": 7, "dialogueChoices": [{"choiceTitle": "A", "content": "a"},
                          {"choiceTitle": "B", "content": "b", "destinationID": 0}]}]})",
        "Dialogue/Defaults");
    const auto& choices = a->Dialogues()[0].DialogueChoices();
    EXPECT_EQ(choices[0].DestinationID(), -1);
    EXPECT_EQ(choices[0].ChoiceIndex(), 0);
    EXPECT_FALSE(choices[0].IsRV());
    EXPECT_EQ(choices[0].BubbleAnchor(), DialogueBubbleAnchor::TopLeft);
    EXPECT_EQ(choices[1].DestinationID(), 0);
}

TEST(DialogueData, AnchorIsStoredAsItsInteger) {
    auto a = ReadAsset(R"({"dialogues": [{"dialogueID": 1, "conversations": [
                            {"speakerName": "S", "dialogue": "d", "bubbleAnchor": 7}]}]})",
                       "Dialogue/Anchor");
    EXPECT_EQ(a->Dialogues()[0].Conversations()[0].BubbleAnchor(), DialogueBubbleAnchor::MidBottomRight);
    try {
        ReadAsset(R"({"dialogues": [{"dialogueID": 1, "conversations": [{"bubbleAnchor": "MidLeft"}]}]})",
                  "Dialogue/BadAnchor");
        // Without this line a reader that accepted the name "MidLeft" would let the test pass with
        // no check made.
        FAIL() << "a named anchor is not the stored form";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Dialogue/BadAnchor"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bubbleAnchor"), std::string::npos) << e.what();
    }
}

TEST(DialogueData, InitializeRebuildsTheSameTableAndLookupsDoNotAdd) {
    auto a = ReadAsset(dialogue_test::kAsset, "Dialogue/Test");
    EXPECT_EQ(a->GetDialogueData(1), nullptr) << "no table before Initialize";
    a->Initialize();
    a->Initialize();
    // Comparing addresses shows that the table points into the asset's own list and holds no
    // copies.
    for (const DialogueData& d : a->Dialogues())
        EXPECT_EQ(a->GetDialogueData(d.ID()), &d) << d.ID();
    EXPECT_EQ(a->GetDialogueData(42), nullptr);
    // The repeat matters, because a miss that left an entry behind could change the second answer.
    EXPECT_EQ(a->GetDialogueData(42), nullptr);
    EXPECT_TRUE(a->GetDialogueData(3)->Conversations().empty());
    EXPECT_EQ(a->GetDialogueData(3)->DialogueChoices().size(), 2u);
}

TEST(DialogueData, DuplicateIdStopsInitializeThere) {
    // The repeated id sits at zero-based index 2, so ids 1 and 2 are already in the table when
    // Initialize throws, and id 3 is not reached.
    auto a = ReadAsset(
        R"({"dialogues": [{"dialogueID": 1}, {"dialogueID": 2}, {"dialogueID": 1}, {"dialogueID": 3}]})",
        "Dialogue/Twice");
    try {
        a->Initialize();
        FAIL() << "duplicate id accepted";
    } catch (const engine::ContentError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Dialogue/Twice"), std::string::npos) << m;
        EXPECT_NE(m.find("dialogues[2]"), std::string::npos) << m;
        EXPECT_NE(m.find("dialogueID 1"), std::string::npos) << m;
    }
    EXPECT_NE(a->GetDialogueData(1), nullptr);
    EXPECT_NE(a->GetDialogueData(2), nullptr);
    EXPECT_EQ(a->GetDialogueData(3), nullptr) << "the table holds only the dialogues before the duplicate";
}

} // namespace
