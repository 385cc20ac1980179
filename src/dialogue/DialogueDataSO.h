#pragma once
// DialogueDataSO: a dialogue asset - all dialogues of a level, and a lookup table by id built by
// Initialize. Stored as a data asset (content/<path>.json) whose keys are the field names.
#include <map>
#include <vector>

#include "dialogue/DialogueData.h"
#include "platform/core/Resources.h"

class DialogueDataSO : public engine::ScriptableObject {
public:
    const std::vector<DialogueData>& Dialogues() const { return dialogues; }

    // Rebuilds the lookup table from scratch, in array order. A second dialogue with an id already in
    // the table is a ContentError naming the asset and the id; the table then holds the dialogues
    // before it. Assets are shared read-only data, so the table is the one mutable part.
    void Initialize() const;
    // The dialogue with that id, or null; reads the table only.
    const DialogueData* GetDialogueData(int id) const;

    void Serialize(engine::Archive& ar) override { ar.Field("dialogues", dialogues); }

    std::vector<DialogueData> dialogues;

private:
    mutable std::map<int, const DialogueData*> dictDialogues;
};
