#pragma once
// DialogueManager: the one entry point through which the game drives dialogue. It owns the dialogue
// panel, created from dialoguePanelTemplate the first time it is given an asset and reused while it
// lives, forwards every request to it, and keeps IsShowingDialogue: true from the moment a dialogue is
// started, advanced or a choice is taken until the panel ends the dialogue. Scenario scripts poll it.
// Calls go down to the panel; the panel's news (a line shown, a choice taken, the dialogue over) comes
// back up as its events, which the manager turns into its own two events and the flag.
// A scene singleton: a second manager destroys its own object when created. It dies with its scene.
#include <memory>

#include "dialogue/DialogueDataSO.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/LiveInstance.h"

namespace engine {
class Camera;
class Prefab;
} // namespace engine
class DialoguePanelController;

class DialogueManager : public engine::Behaviour {
public:
    // The live dialogue manager of the current runtime (the current scene's), or null once it has been
    // destroyed.
    static DialogueManager* Instance() { return LiveInstance<DialogueManager>::Current(); }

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

    // The panel made by the first InitializeDialog with an asset, or null (none yet, or destroyed).
    DialoguePanelController* CurrentDialoguePanel() const { return currentDialoguePanel.Get(); }

    engine::Event<int> OnChoiceSelectedEvent;
    engine::Event<int> OnConversationStartedEvent;

protected:
    void Awake() override;

private:
    // The live panel, or null after one log line saying which request found none. Requests without a
    // panel leave IsShowingDialogue false, so a script waiting on it goes on instead of hanging.
    DialoguePanelController* Panel(const char* request);

    engine::Ref<DialoguePanelController> currentDialoguePanel;
    bool isShowingDialogue_ = false;
};
