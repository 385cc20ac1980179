#pragma once
// DialoguePanelController: the on-screen side of dialogue - one speech bubble (speaker and text labels)
// placed in one of five bands and mirrored to face left or right, a next button, and a container of
// choice buttons. Lines are typed at typewriterEffectSpeed 16-bit text units per second; a line can be
// advanced 0.5 s after it is complete (or advances by itself after waitDurationBeforeAutoProgress when
// autoProgressDialog is on). After the last line the dialogue's choices are listed, or the panel closes
// and raises OnConversationFinished. A clicked choice's line is typed under "Queen", and the next advance
// closes the panel. While the runtime's DialogueGate is closed (the level has not been started), requests
// to advance are dropped.
//
// While a line types, its speaker babbles it (the audio system's Babble, by the speaker's name): words
// as they appear, silence between them; a line cut short by a new line, the choices or the close, or a
// panel destroyed with its scene, stops its speaker.
//
// The panel calls up to no one: it raises its three events and the dialogue manager that made it listens.
//
// Where this panel is stricter than "show whatever the state says":
//   - One typing routine at a time: a new line, listing choices and closing each stop the routine still
//     typing (or pausing after) the previous line, so two routines never write into bubbleText and a
//     stale routine never reopens the advance gate. A pending auto-advance is dropped with it, so it
//     cannot skip the new line.
//   - A dialogue id the asset does not hold, or a line index past the dialogue's lines, ends the
//     dialogue with one log line instead of leaving the manager's IsShowingDialogue set forever; so does
//     a dialogue with neither lines nor choices (silently: it simply has nothing to show).
//
// The template decides readability: bubbleText must sit under the mirrored bubble graphic
// (bubbleTransform), because it gets the same local scale and the two mirrorings cancel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "dialogue/DialogueBubbleAnchor.h"
#include "dialogue/DialogueDataSO.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace engine {
class Camera;
class ParticleSystem;
class Prefab;
class Text;
} // namespace engine
class DialogueChoiceListItem;

class DialoguePanelController : public engine::Behaviour {
public:
    static inline const std::string QueenName = "Queen";

    // Keeps the asset and hands the camera to the canvas on this object.
    void InitializePanel(std::shared_ptr<const DialogueDataSO> dataSO, engine::Ref<engine::Camera> uiCamera);
    void ToggleAutoProgress(bool active);
    void StartConversation(int dialogID, bool clickToNextDialog);
    void ShowConversation();
    void ShowAfterChoiceDialogue(const DialogueChoice& dialogueChoice);
    // Bound to the next button: advances only when clickToNextDialogue is set.
    void NextConversationClicked();
    void NextConversation();
    void GenerateChoices(const DialogueData& dialogueData);

    // What the panel tells whoever drives it (the dialogue manager that made it); the panel calls no one.
    engine::Event<int> OnConversationShown; // a line or the choices are shown: the line index
    engine::Event<int> OnChoiceTaken;       // a choice was clicked: its choiceIndex
    engine::Event<> OnConversationFinished; // the dialogue is over and the panel closed

    // ---- What the panel is doing, for its driver, tests and tools ----
    // A line is being typed or is in its pause before it can be advanced.
    bool IsTypingLine() const { return typingRoutine_.IsRunning(); }
    // The line on screen is complete: an advance is taken.
    bool CanGoToNextDialogue() const { return canGoToNextDialogue; }
    // The next button advances the dialogue.
    bool ClickToNextDialogue() const { return clickToNextDialogue; }
    // The line on screen is complete and waits for the player's click on the shown next button.
    bool AwaitsNextClick() const;
    // The next button's object, or null when the template has none.
    engine::GameObject* NextButton() const { return nextButton.Get(); }
    int CurrentDialogueID() const { return currentDialogueID; }
    int CurrentConversationIndex() const { return currentConversationIndex; }
    // The line on screen is a choice's line.
    bool IsShowingChoiceDialogue() const { return isShowingChoiceDialogue; }
    // An automatic advance is pending.
    bool IsAutoProgressPending() const { return autoProgressRoutine.IsRunning(); }
    // The asset InitializePanel gave, or null.
    const std::shared_ptr<const DialogueDataSO>& Asset() const { return dialogueDataSO; }
    // The choice buttons listed, top to bottom; null before the first listing made the list.
    const std::vector<engine::Ref<DialogueChoiceListItem>>* ListItems() const {
        return listItems ? &*listItems : nullptr;
    }

    void Serialize(engine::Archive& ar) override;

protected:
    void OnDestroy() override;

public:
    // Editor values.
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> bubbleParent; // carries the bubble's RectTransform
    engine::Ref<engine::Transform> bubbleTransform;
    engine::Ref<engine::Text> speakerNameText;
    engine::Ref<engine::Text> bubbleText;
    float typewriterEffectSpeed = 50.0f;
    bool autoProgressDialog = false;
    float waitDurationBeforeAutoProgress = 2.0f;
    glm::vec2 topPosition{0.0f, 650.0f};
    glm::vec2 midTopPosition{0.0f, 350.0f};
    glm::vec2 midPosition{0.0f, 0.0f};
    glm::vec2 midBottomPosition{0.0f, -350.0f};
    glm::vec2 bottomPosition{0.0f, -650.0f};
    engine::Ref<engine::Transform> choicesContainer;
    std::shared_ptr<const engine::Prefab> listItemTemplate;
    // Emoji effects kept for content; nothing reads them.
    std::vector<engine::Ref<engine::ParticleSystem>> happyEmojis;
    std::vector<engine::Ref<engine::ParticleSystem>> heartEmojis;
    std::vector<engine::Ref<engine::ParticleSystem>> angryEmojis;

private:
    void StopConversation();
    void ClearChoices();
    void OnListItemClicked(DialogueChoiceListItem* listItem);
    engine::Routine TypeText(std::string textToType, std::string speakerName);
    engine::Routine AutoProgressDialogue();
    void ToggleNextButton(bool active);
    void SetBubbleAnchor(DialogueBubbleAnchor bubbleAnchor);
    // Starts typing a line, stopping the routines that belong to the line before it.
    void BeginTyping(const std::string& text, const std::string& speakerName);
    void StopAutoProgress();
    // The speaker of the line typing stops babbling.
    void StopBabble();
    // Stops the typing routine and the pending auto-advance of the line before.
    void StopLineRoutines();
    // Ends a dialogue that has nothing to show, with one log line saying why.
    void EndUnshowable(const std::string& why);
    std::string AssetName() const;

    engine::RoutineHandle autoProgressRoutine;
    std::optional<std::vector<engine::Ref<DialogueChoiceListItem>>> listItems; // made by the first clearing
    std::shared_ptr<const DialogueDataSO> dialogueDataSO;
    const DialogueData* currentDialogueData = nullptr; // points into dialogueDataSO
    int currentDialogueID = 0;
    int currentConversationIndex = 0;
    bool isShowingChoiceDialogue = false;
    bool canGoToNextDialogue = true;
    bool clickToNextDialogue = true;
    engine::RoutineHandle typingRoutine_;
    std::string typingSpeaker_; // babbling while a line types; empty otherwise
};
