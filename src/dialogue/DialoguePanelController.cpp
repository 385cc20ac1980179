/*
 * Plays a dialogue line by line: ShowConversation looks up the current id and index, places the
 * bubble and starts TypeText, which sets canGoToNextDialogue once the line is done.
 * NextConversation, called by the button, the manager or the automatic timer, needs that flag; it
 * moves the index on and then shows a line, lists the choices or closes. A clicked choice may
 * switch the dialogue id, then types its own line through the same routine. InitializePanel must
 * come first, since ShowConversation does nothing without an asset.
 */
#include "dialogue/DialoguePanelController.h"

#include <algorithm>
#include <cmath>

#include "dialogue/DialogueChoiceListItem.h"
#include "dialogue/DialogueGate.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf16.h"

// [SECTION] fields and set-up

void DialoguePanelController::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("nextButton", nextButton);
    ar.Field("bubbleParent", bubbleParent);
    ar.Field("bubbleTransform", bubbleTransform);
    ar.Field("speakerNameText", speakerNameText);
    ar.Field("bubbleText", bubbleText);
    ar.Field("typewriterEffectSpeed", typewriterEffectSpeed);
    ar.Field("autoProgressDialog", autoProgressDialog);
    ar.Field("waitDurationBeforeAutoProgress", waitDurationBeforeAutoProgress);
    ar.Field("topPosition", topPosition);
    ar.Field("midTopPosition", midTopPosition);
    ar.Field("midPosition", midPosition);
    ar.Field("midBottomPosition", midBottomPosition);
    ar.Field("bottomPosition", bottomPosition);
    ar.Field("choicesContainer", choicesContainer);
    ar.Field("listItemTemplate", listItemTemplate);
    ar.Field("happyEmojis", happyEmojis);
    ar.Field("heartEmojis", heartEmojis);
    ar.Field("angryEmojis", angryEmojis);
}

void DialoguePanelController::InitializePanel(std::shared_ptr<const DialogueDataSO> dataSO,
                                              engine::Ref<engine::Camera> uiCamera) {
    dialogueDataSO = std::move(dataSO);
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->worldCamera = uiCamera;
}

void DialoguePanelController::ToggleAutoProgress(bool active) {
    // TypeText reads this when a line's closing pause ends, so a change made while the line types
    // still counts for that line, while a wait already pending runs on.
    autoProgressDialog = active;
}

std::string DialoguePanelController::AssetName() const {
    return dialogueDataSO && !dialogueDataSO->name.empty() ? dialogueDataSO->name
                                                           : std::string("dialogue asset");
}

// [SECTION] lines

void DialoguePanelController::StartConversation(int dialogID, bool clickToNextDialog) {
    currentDialogueID = dialogID;
    currentConversationIndex = 0;
    clickToNextDialogue = clickToNextDialog;
    // StopConversation hides the button at each close, so a new dialogue has to bring it back.
    ToggleNextButton(true);
    ShowConversation();
}

void DialoguePanelController::ShowConversation() {
    if (!dialogueDataSO) return;
    // Looked up on each call, because OnListItemClicked can have changed the id since the last
    // line.
    currentDialogueData = dialogueDataSO->GetDialogueData(currentDialogueID);
    if (!currentDialogueData) {
        EndUnshowable(AssetName() + " has no dialogue with dialogueID " + std::to_string(currentDialogueID));
        return;
    }
    const auto& lines = currentDialogueData->Conversations();
    if (lines.empty()) {
        if (currentDialogueData->DialogueChoices().empty()) {
            StopConversation(); // nothing to say and nothing to choose: the dialogue is over
            return;
        }
        GenerateChoices(*currentDialogueData);
        return;
    }
    // A dialogue with 3 lines accepts 0 to 2. The sign is tested first, since a negative index
    // would become a huge one in the cast to size_t below.
    if (currentConversationIndex < 0 || currentConversationIndex >= static_cast<int>(lines.size())) {
        EndUnshowable(AssetName() + ": dialogue " + std::to_string(currentDialogueID) + " has no line " +
                      std::to_string(currentConversationIndex) + " (it has " + std::to_string(lines.size()) +
                      ")");
        return;
    }
    if (bubbleParent && !bubbleParent->activeSelf()) bubbleParent->SetActive(true);
    OnConversationShown.Raise(currentConversationIndex);
    const DialogueConversation& line = lines[static_cast<size_t>(currentConversationIndex)];
    SetBubbleAnchor(line.BubbleAnchor());
    BeginTyping(line.Dialogue(), line.SpeakerName());
}

void DialoguePanelController::ShowAfterChoiceDialogue(const DialogueChoice& dialogueChoice) {
    // Tells NextConversation that the choices have been used, so passing the end of the lines
    // closes the panel instead of listing them again. StopConversation clears it.
    isShowingChoiceDialogue = true;
    if (bubbleParent && !bubbleParent->activeSelf()) bubbleParent->SetActive(true);
    SetBubbleAnchor(dialogueChoice.BubbleAnchor());
    BeginTyping(dialogueChoice.Content(), QueenName);
}

void DialoguePanelController::BeginTyping(const std::string& text, const std::string& speakerName) {
    StopLineRoutines();
    typingRoutine_ = StartRoutine(TypeText(text, speakerName));
}

void DialoguePanelController::StopBabble() {
    // The stored name doubles as the sign that someone is babbling. It is cleared below, so the
    // several paths that end a line can each call this and only the first one acts.
    if (typingSpeaker_.empty()) return;
    if (engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current())
        audio->babble().Stop(typingSpeaker_);
    typingSpeaker_.clear();
}

void DialoguePanelController::OnDestroy() {
    StopBabble(); // the scene went while a line typed
}

void DialoguePanelController::StopLineRoutines() {
    StopBabble(); // a line cut short (a new line, the choices, the close) says no more
    if (typingRoutine_) StopRoutine(typingRoutine_);
    typingRoutine_.Reset();
    StopAutoProgress();
}

void DialoguePanelController::StopAutoProgress() {
    if (autoProgressRoutine) StopRoutine(autoProgressRoutine);
    autoProgressRoutine.Reset();
}

// Both strings are taken by value because the routine lives on across frames: references could
// outlast the caller's text, for instance the choice copied in OnListItemClicked.
engine::Routine DialoguePanelController::TypeText(std::string textToType, std::string speakerName) {
    if (speakerNameText) speakerNameText->SetText(speakerName);
    typingSpeaker_ = speakerName;
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    const int length = engine::Utf16Length(textToType);
    double t = 0.0;
    int n = 0;
    while (n < length) {
        // The total keeps its fraction between frames. At speed 50 and 0.016 s a frame it grows by
        // 0.8, giving 0.8, 1.6, 2.4 and so 0, 1, 2 units shown; rounding each frame's step down
        // instead would never show anything.
        t += static_cast<double>(engine::Time::deltaTime) * typewriterEffectSpeed;
        // The clamp stops a long frame from running past the text: with 10 units in the line and t
        // at 14.3, n becomes 10 and the loop ends.
        n = static_cast<int>(std::clamp(std::floor(t), 0.0, static_cast<double>(length)));
        // Assigned into the text's own storage: a typing frame allocates nothing.
        if (bubbleText) bubbleText->text.assign(engine::Utf16PrefixView(textToType, n));
        // The speaker babbles the words as they appear, silent between them.
        if (audio) audio->babble().Typed(speakerName, textToType, n);
        co_await engine::NextFrame();
    }
    StopBabble();
    // An empty line skips the loop altogether, so this is what removes the previous line's text
    // from the bubble.
    if (bubbleText) bubbleText->SetText(textToType);
    co_await engine::WaitSeconds(0.5f);
    // Set only after the pause, so StopLineRoutines can still stop this routine before it lets an
    // advance through.
    canGoToNextDialogue = true;
    // The wait runs as a routine with its own handle, so NextConversation can cancel it after this
    // one has finished.
    if (autoProgressDialog) autoProgressRoutine = StartRoutine(AutoProgressDialogue());
}

engine::Routine DialoguePanelController::AutoProgressDialogue() {
    co_await engine::WaitSeconds(waitDurationBeforeAutoProgress);
    autoProgressRoutine.Reset(); // this routine is the one advancing; NextConversation must not stop it
    NextConversation();
}

bool DialoguePanelController::AwaitsNextClick() const {
    return clickToNextDialogue && canGoToNextDialogue && !IsTypingLine() && nextButton &&
           nextButton->activeInHierarchy();
}

void DialoguePanelController::NextConversationClicked() {
    // With StartConversation(id, false) clicks are ignored until something calls NextConversation
    // directly, which sets the flag and hands later advances to the button.
    if (clickToNextDialogue) NextConversation();
}

void DialoguePanelController::NextConversation() {
    clickToNextDialogue = true;
    if (!DialogueGate::AllowsAdvance()) return;
    if (!canGoToNextDialogue) return;
    // Without this, a click during the automatic wait would leave the timer running, and it would
    // ask for another advance later.
    StopAutoProgress();
    ++currentConversationIndex;
    const size_t lineCount = currentDialogueData ? currentDialogueData->Conversations().size() : 0;
    if (currentConversationIndex < static_cast<int>(lineCount)) {
        ShowConversation();
    } else if (!currentDialogueData || currentDialogueData->DialogueChoices().empty() ||
               isShowingChoiceDialogue) {
        StopConversation();
    } else {
        GenerateChoices(*currentDialogueData);
    }
    // Lowering the flag after the new line has started loses nothing: TypeText raises it half a
    // second after the text is complete at the earliest, never within this call.
    canGoToNextDialogue = false;
}

void DialoguePanelController::EndUnshowable(const std::string& why) {
    engine::Log::Write("DialoguePanelController: " + why + "; ending the dialogue");
    StopConversation();
}

void DialoguePanelController::StopConversation() {
    StopLineRoutines(); // a line still typing must not reopen the gate of a closed panel
    isShowingChoiceDialogue = false;
    if (bubbleParent && bubbleParent->activeSelf()) bubbleParent->SetActive(false);
    ToggleNextButton(false);
    // Only the index is reset. The dialogue id stays, so a later ShowConversation begins at the
    // first line of the dialogue a choice led to.
    currentConversationIndex = 0;
    // Raised last, so a listener that starts another dialogue at once finds the panel fully
    // closed, and no later step here undoes its work.
    OnConversationFinished.Raise();
}

void DialoguePanelController::ToggleNextButton(bool active) {
    if (nextButton) nextButton->SetActive(active);
}

// [SECTION] choices

namespace {
constexpr float kChoiceSpacing = 24.0f; // canvas units between listed choice buttons
}

void DialoguePanelController::GenerateChoices(const DialogueData& dialogueData) {
    StopLineRoutines(); // a line still typing must not reopen the gate while choices are listed
    canGoToNextDialogue = false;
    // Coming from the last line, the index is one past the end: a dialogue of 2 lines reports 2
    // here. One without lines reports the index as it stands, 0 after StartConversation.
    OnConversationShown.Raise(currentConversationIndex);
    ClearChoices();
    if (!listItemTemplate || !choicesContainer)
        throw engine::ContentError(
            *this, "DialoguePanelController '" + gameObject()->name() +
                       "': choicesContainer and listItemTemplate must be set to list choices");
    // Offsets count from the template's own position: with buttons 100 units high, rows 0, 1 and 2
    // sit 0, 124 and 248 units below it.
    int row = 0;
    for (const DialogueChoice& choice : dialogueData.DialogueChoices()) {
        engine::GameObject* go =
            engine::Runtime::Get().Instantiate(*listItemTemplate, choicesContainer.Get());
        // Top to bottom in array order: each row one button height (plus a gap) below the one before.
        if (auto* rect = go->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y -= static_cast<float>(row) * (rect->sizeDelta.y + kChoiceSpacing);
        ++row;
        auto* item = go->GetComponent<DialogueChoiceListItem>();
        if (!item) {
            // This object is not in listItems yet, so ClearChoices would never find it. The rows
            // before it are, and go at the next listing.
            engine::Object::Destroy(go);
            throw engine::ContentError(listItemTemplate->file(),
                                       "the choice template has no DialogueChoiceListItem on its root");
        }
        item->InitializeItem(choice);
        // The listener holds Refs rather than raw pointers, so a click that arrives after the
        // panel or the item was destroyed does nothing.
        engine::Ref<DialogueChoiceListItem> itemRef(item);
        engine::Ref<DialoguePanelController> self(this);
        item->onClick.AddListener([self, itemRef] {
            if (self && itemRef) self->OnListItemClicked(itemRef.Get());
        });
        listItems->push_back(itemRef);
    }
    // Reached only when the whole list was built; a throw above leaves the container and the
    // bubble as they were.
    choicesContainer->gameObject()->SetActive(true);
    if (bubbleParent) bubbleParent->SetActive(false);
}

void DialoguePanelController::ClearChoices() {
    if (!listItems) {
        // An empty list is made here rather than left unset, because GenerateChoices appends
        // through it without a test, and ListItems returns null until it exists.
        listItems.emplace();
        return;
    }
    for (auto it = listItems->rbegin(); it != listItems->rend(); ++it)
        if (*it) engine::Object::Destroy((*it)->gameObject());
    listItems->clear();
}

void DialoguePanelController::OnListItemClicked(DialogueChoiceListItem* listItem) {
    if (choicesContainer) choicesContainer->gameObject()->SetActive(false);
    // A copy, because a listener of OnChoiceTaken may list choices again, which destroys this item
    // while its choice is still needed below.
    const DialogueChoice choice = listItem->DialogueChoice();
    // A destination of -1 means the choice leads nowhere else, so the id and index stay where they
    // were.
    if (choice.DestinationID() != -1) {
        currentDialogueID = choice.DestinationID();
        currentConversationIndex = 0;
    }
    // Raised after the switch, so listeners already see the destination as CurrentDialogueID, and
    // before the choice's own line starts typing.
    OnChoiceTaken.Raise(choice.ChoiceIndex());
    ShowAfterChoiceDialogue(choice);
}

// [SECTION] bubble placement

void DialoguePanelController::SetBubbleAnchor(DialogueBubbleAnchor bubbleAnchor) {
    struct Placement {
        float anchorY;
        const glm::vec2* position;
        float scaleX;
    };
    using A = DialogueBubbleAnchor;
    // Stays empty for an anchor value outside the cases. The bubble then keeps its last position
    // and is drawn unmirrored.
    std::optional<Placement> p;
    switch (bubbleAnchor) {
    case A::TopLeft:
        p = Placement{1.0f, &topPosition, -1.0f};
        break;
    case A::TopRight:
        p = Placement{1.0f, &topPosition, 1.0f};
        break;
    case A::MidTopLeft:
        p = Placement{0.5f, &midTopPosition, 1.0f};
        break;
    case A::MidTopRight:
        p = Placement{0.5f, &midTopPosition, 1.0f};
        break;
    case A::MidLeft:
        p = Placement{0.5f, &midPosition, -1.0f};
        break;
    case A::MidRight:
        p = Placement{0.5f, &midPosition, 1.0f};
        break;
    case A::MidBottomLeft:
        p = Placement{0.5f, &midBottomPosition, 1.0f};
        break;
    case A::MidBottomRight:
        p = Placement{0.5f, &midBottomPosition, 1.0f};
        break;
    case A::BottomLeft:
        p = Placement{0.0f, &bottomPosition, -1.0f};
        break;
    case A::BottomRight:
        p = Placement{0.0f, &bottomPosition, 1.0f};
        break;
    }
    const glm::vec3 scale(p ? p->scaleX : 1.0f, 1.0f, 1.0f);
    if (p && bubbleParent) {
        if (auto* rect = bubbleParent->GetComponent<engine::RectTransform>()) {
            // Equal minimum and maximum pin the bubble to one point of its parent: half way
            // across, and at the bottom, middle or top for 0, 0.5 or 1. The position set next is
            // an offset from there, so the default midTopPosition lies 350 units above the middle.
            rect->anchorMin = rect->anchorMax = glm::vec2(0.5f, p->anchorY);
            rect->anchoredPosition = *p->position;
        }
    }
    if (bubbleTransform) bubbleTransform->SetLocalScale(scale);
    if (bubbleText) bubbleText->transform()->SetLocalScale(scale);
}
