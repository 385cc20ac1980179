/*
 * Holds one choice as plain data that the archive fills: the title labels its button, the content
 * is typed into the bubble once the button is clicked, and the index is what listeners of the
 * choice event receive.
 */
#pragma once
// DialogueChoice: one choice offered after the last line of a dialogue.
#include <string>

#include "dialogue/DialogueBubbleAnchor.h"
#include "platform/serialize/Archive.h"

class DialogueChoice {
public:
    const std::string& ChoiceTitle() const { return choiceTitle; }
    const std::string& Content() const { return content; }
    int DestinationID() const { return destinationID; }
    bool IsRV() const { return isRV; }
    int ChoiceIndex() const { return choiceIndex; }
    DialogueBubbleAnchor BubbleAnchor() const { return bubbleAnchor; }

    // The strings are the keys in the stored content, so renaming one orphans existing data.
    void Serialize(engine::Archive& ar) {
        ar.Field("choiceTitle", choiceTitle);
        ar.Field("content", content);
        ar.Field("destinationID", destinationID);
        ar.Field("isRV", isRV);
        ar.Field("choiceIndex", choiceIndex);
        ar.Field("bubbleAnchor", bubbleAnchor);
    }

    std::string choiceTitle;
    std::string content;
    int destinationID = -1; // -1: stay on the current dialogue
    bool isRV = false;
    // On a normal button, 1 selects the good-choice picture and every other value the bad-choice
    // one.
    int choiceIndex = 0;
    DialogueBubbleAnchor bubbleAnchor = DialogueBubbleAnchor::TopLeft;
};
