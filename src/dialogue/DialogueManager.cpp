/*
 * Passes the game's dialogue requests to a single panel and tracks whether a dialogue is running.
 * InitializeDialog has to come first: it builds the asset's table, makes the panel and subscribes
 * to its events, and until then the requests that need a panel are logged and dropped. The running
 * flag is set on the way down and cleared when the panel reports the end through StopDialogue.
 */
#include "dialogue/DialogueManager.h"

#include "dialogue/DialoguePanelController.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/Prefab.h"

void DialogueManager::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("dialoguePanelTemplate", dialoguePanelTemplate);
    ar.Field("uiCamera", uiCamera);
    ar.Field("initDialogOnAwake", initDialogOnAwake);
    ar.Field("testDialogueDataSO", testDialogueDataSO);
}

void DialogueManager::Awake() {
    // A manager that fails to claim the slot returns before InitializeDialog, so the duplicate
    // never creates a second panel.
    if (!LiveInstance<DialogueManager>::Claim(*this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (initDialogOnAwake) InitializeDialog(testDialogueDataSO);
}

void DialogueManager::InitializeDialog(std::shared_ptr<const DialogueDataSO> dialogueDataSO) {
    if (!dialogueDataSO) return;
    // Done before the live-panel test, so a table is rebuilt on each call with an asset, even when
    // no panel has to be made.
    dialogueDataSO->Initialize();
    if (currentDialoguePanel) return;
    if (!dialoguePanelTemplate)
        throw engine::ContentError(*this, "DialogueManager '" + gameObject()->name() +
                                              "': dialoguePanelTemplate is not set");
    engine::GameObject* root = engine::Runtime::Get().Instantiate(*dialoguePanelTemplate);
    auto* panel = root->GetComponent<DialoguePanelController>();
    if (!panel) {
        // The new object is removed before the throw, and currentDialoguePanel is still unset, so
        // a later call tries again from the start.
        engine::Object::Destroy(root);
        throw engine::ContentError(dialoguePanelTemplate->file(),
                                   "the dialogue panel template has no DialoguePanelController on its root");
    }
    currentDialoguePanel = panel;
    // The panel tells; the manager keeps IsShowingDialogue and passes the news on.
    panel->OnConversationShown.Add(this, &DialogueManager::ConversationStartedEvent);
    panel->OnChoiceTaken.Add(this, &DialogueManager::ChoiceSelectedEvent);
    panel->OnConversationFinished.Add(this, &DialogueManager::StopDialogue);
    panel->InitializePanel(std::move(dialogueDataSO), uiCamera);
}

DialoguePanelController* DialogueManager::Panel(const char* request) {
    if (currentDialoguePanel) return currentDialoguePanel.Get();
    engine::Log::Write(std::string("DialogueManager: ") + request +
                       " without a dialogue panel (no dialogue asset was given); ignored");
    return nullptr;
}

void DialogueManager::StartConversation(int dialogID, bool clickToNextDialogue) {
    auto* panel = Panel("StartConversation");
    if (!panel) return;
    // Set before the call, because the panel can end the dialogue inside it: an unknown id raises
    // OnConversationFinished, and StopDialogue clears the flag. Setting it afterwards would leave
    // it true with nothing on screen.
    isShowingDialogue_ = true;
    panel->StartConversation(dialogID, clickToNextDialogue);
}

void DialogueManager::ContinueConversationAfterEmptyChoice() {
    auto* panel = Panel("ContinueConversationAfterEmptyChoice");
    if (!panel) return;
    isShowingDialogue_ = true;
    panel->ShowConversation();
}

void DialogueManager::NextConversation() {
    auto* panel = Panel("NextConversation");
    if (!panel) return;
    // Same order as in StartConversation: advancing past the last line can close the panel within
    // this call.
    isShowingDialogue_ = true;
    panel->NextConversation();
}

void DialogueManager::StopDialogue() {
    isShowingDialogue_ = false;
}

void DialogueManager::ToggleDialogueAutoProgress(bool active) {
    if (auto* panel = Panel("ToggleDialogueAutoProgress")) panel->ToggleAutoProgress(active);
}

void DialogueManager::ChoiceSelectedEvent(int choiceIndex) {
    isShowingDialogue_ = true;
    OnChoiceSelectedEvent.Raise(choiceIndex);
}

void DialogueManager::ConversationStartedEvent(int conversationIndex) {
    OnConversationStartedEvent.Raise(conversationIndex);
}
