/*
 * Indexes the asset's dialogues by id with pointers into its own array, so Initialize must run
 * before any lookup succeeds, and again after that array changes.
 */
#include "dialogue/DialogueDataSO.h"

#include "platform/core/ContentError.h"

void DialogueDataSO::Initialize() const {
    dictDialogues.clear();
    for (size_t i = 0; i < dialogues.size(); ++i) {
        const DialogueData& d = dialogues[i];
        // emplace keeps the first entry: ids 3, 5, 3 throw at index 2, naming id 3.
        if (!dictDialogues.emplace(d.ID(), &d).second)
            throw engine::ContentError(name, std::string(name.empty() ? "dialogue asset: " : "") +
                                                 "dialogues[" + std::to_string(i) + "]: dialogueID " +
                                                 std::to_string(d.ID()) + " is used twice");
    }
}

const DialogueData* DialogueDataSO::GetDialogueData(int id) const {
    auto it = dictDialogues.find(id);
    return it == dictDialogues.end() ? nullptr : it->second;
}
