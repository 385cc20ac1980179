#pragma once
// DialogueManager: the one entry point through which the game drives dialogue. It owns the dialogue
// panel, created from dialoguePanelTemplate the first time it is given an asset and reused while it
// lives, forwards every request to it, and keeps IsShowingDialogue: true from the moment a dialogue is
// started, advanced or a choice is taken until the panel ends the dialogue. Scenario scripts poll it.
// A scene singleton: a second manager destroys its own object when created. It dies with its scene.
#include <memory>

#include "dialogue/DialogueDataSO.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Camera;
class Prefab;
} // namespace engine
class DialoguePanelController;

class DialogueManager : public engine::Behaviour {
    static inline engine::Ref<DialogueManager> instance_;

public:
    // The live manager, read-only to everyone else; tests false once it has been destroyed.
    static inline const engine::Ref<DialogueManager>& Instance = instance_;

    bool IsShowingDialogue() const { return isShowingDialogue_; }

    // Rebuilds the asset's lookup table (a duplicate id throws ContentError and stops here), then
    // creates the panel if there is no live one. A live panel keeps the asset it was first given.
    void InitializeDialog(std::shared_ptr<const DialogueDataSO> dialogueDataSO);
    void StartConversation(int dialogID, bool clickToNextDialogue);
    void ContinueConversationAfterEmptyChoice();
    void NextConversation();
    void StopDialogue();
    void ToggleDialogueAutoProgress(bool active);
    // Sets IsShowingDialogue, then raises OnChoiceSelectedEvent.
    void ChoiceSelectedEvent(int choiceIndex);
    // Raises OnConversationStartedEvent; the flag is not touched.
    void ConversationStartedEvent(int conversationIndex);

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    std::shared_ptr<const engine::Prefab> dialoguePanelTemplate;
    engine::Ref<engine::Camera> uiCamera; // the camera that renders the panel's canvas
    bool initDialogOnAwake = false;
    std::shared_ptr<const DialogueDataSO> testDialogueDataSO;

    engine::Ref<DialoguePanelController> currentDialoguePanel;
    engine::Event<int> OnChoiceSelectedEvent;
    engine::Event<int> OnConversationStartedEvent;

protected:
    void Awake() override;

private:
    // The live panel, or null after one log line saying which request found none. Requests without a
    // panel leave IsShowingDialogue false, so a script waiting on it goes on instead of hanging.
    DialoguePanelController* Panel(const char* request);

    bool isShowingDialogue_ = false;
};
