/*
 * Holds one spoken line as plain data: who speaks, the text the panel types, and where the bubble
 * goes.
 */
#pragma once
// DialogueConversation: one line of a dialogue.
#include <string>

#include "dialogue/DialogueBubbleAnchor.h"
#include "platform/serialize/Archive.h"

class DialogueConversation {
public:
    const std::string& SpeakerName() const { return speakerName; }
    const std::string& Dialogue() const { return dialogue; }
    DialogueBubbleAnchor BubbleAnchor() const { return bubbleAnchor; }

    // Keys match the field names in stored content; renaming one here means changing the content
    // too.
    void Serialize(engine::Archive& ar) {
        ar.Field("speakerName", speakerName);
        ar.Field("dialogue", dialogue);
        ar.Field("bubbleAnchor", bubbleAnchor);
    }

    std::string speakerName;
    std::string dialogue;
    DialogueBubbleAnchor bubbleAnchor = DialogueBubbleAnchor::TopLeft;
};
