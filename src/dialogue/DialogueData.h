#pragma once
// DialogueData: one dialogue - its id, its lines and the choices offered after the last line.
#include <vector>

#include "dialogue/DialogueChoice.h"
#include "dialogue/DialogueConversation.h"

class DialogueData {
public:
    int ID() const { return dialogueID; }
    const std::vector<DialogueConversation>& Conversations() const { return conversations; }
    const std::vector<DialogueChoice>& DialogueChoices() const { return dialogueChoices; }

    void Serialize(engine::Archive& ar) {
        ar.Field("dialogueID", dialogueID);
        ar.Field("conversations", conversations);
        ar.Field("dialogueChoices", dialogueChoices);
    }

    int dialogueID = 0;
    std::vector<DialogueConversation> conversations;
    std::vector<DialogueChoice> dialogueChoices;
};
