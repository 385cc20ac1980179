/*
 * Makes the dialogue components known by name to the engine's type registry, with the methods that
 * can be bound by name, and adds one animation behaviour to a separate registry. The UI types go
 * in first, because the choice item builds on Button. The names are plain strings, so renaming a
 * C++ class or method does not change the name it is found under.
 */
#include "dialogue/DialogueTypes.h"

#include "dialogue/CharacterAnimationStateTrigger.h"
#include "dialogue/CharacterAnimatorController.h"
#include "dialogue/DialogueChoiceListItem.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "platform/animation/StateMachineBehaviourRegistry.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiModule.h"

void RegisterDialogueTypes() {
    engine::RegisterUiTypes(); // DialogueChoiceListItem inherits Button's bindable methods
    auto& r = engine::Registry::Instance();
    r.Add<DialogueManager>("DialogueManager")
        .Method("ContinueConversationAfterEmptyChoice",
                &DialogueManager::ContinueConversationAfterEmptyChoice)
        .Method("NextConversation", &DialogueManager::NextConversation)
        .Method("StopDialogue", &DialogueManager::StopDialogue)
        .Method("ToggleDialogueAutoProgress", &DialogueManager::ToggleDialogueAutoProgress)
        .Method("ChoiceSelectedEvent", &DialogueManager::ChoiceSelectedEvent)
        .Method("ConversationStartedEvent", &DialogueManager::ConversationStartedEvent);
    // Both ways to advance are listed, and they differ: NextConversationClicked obeys
    // clickToNextDialogue, while NextConversation sets it and goes on regardless.
    r.Add<DialoguePanelController>("DialoguePanelController")
        .Method("ToggleAutoProgress", &DialoguePanelController::ToggleAutoProgress)
        .Method("ShowConversation", &DialoguePanelController::ShowConversation)
        .Method("NextConversationClicked", &DialoguePanelController::NextConversationClicked)
        .Method("NextConversation", &DialoguePanelController::NextConversation);
    // The item lists no methods of its own; those it offers come from Button through Base.
    r.Add<DialogueChoiceListItem>("DialogueChoiceListItem").Base<engine::Button>();
    r.Add<CharacterAnimatorController>("CharacterAnimatorController")
        .Method("SetSpeechIndex", &CharacterAnimatorController::SetSpeechIndex)
        .Method("SetChoiceIndex", &CharacterAnimatorController::SetChoiceIndex)
        .Method("TriggerNextSpeech", &CharacterAnimatorController::TriggerNextSpeech)
        .Method("StopWaitingForAnimation", &CharacterAnimatorController::StopWaitingForAnimation)
        .Method("ResetToOriginal", &CharacterAnimatorController::ResetToOriginal)
        .Method("ToggleSlowAnimation", &CharacterAnimatorController::ToggleSlowAnimation)
        .Method("SetAnimatorSpeed", &CharacterAnimatorController::SetAnimatorSpeed);

    auto& behaviours = engine::StateMachineBehaviourRegistry::Default();
    // The default registry is shared, so the name is looked up first and a repeated call does not
    // register the behaviour twice.
    if (!behaviours.Find("CharacterAnimationStateTrigger"))
        behaviours.Register<CharacterAnimationStateTrigger>("CharacterAnimationStateTrigger");
}
