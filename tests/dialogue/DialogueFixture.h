#pragma once
// A runtime with the interface installed, the dialogue types registered, a DialogueManager using the
// game's panel template, an event system for clicks, and a small dialogue asset.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/DialogueChoiceListItem.h"
#include "dialogue/DialogueDataSO.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "dialogue/DialogueTypes.h"
#include "platform/core/Resources.h"
#include "platform/serialize/JsonReader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "support/RuntimeFixture.h"

namespace dialogue_test {

// Ids: 1 two lines, no choices; 2 one line then two choices (good, then alternative look);
// 3 no lines, two choices; 4 an empty line then a line; 5 a choice leading to dialogue 1;
// 6 a short line then a long one.
inline const char* kAsset = R"({"dialogues": [
  {"dialogueID": 1, "conversations": [
     {"speakerName": "Mom", "dialogue": "Hello there", "bubbleAnchor": 4},
     {"speakerName": "Kid", "dialogue": "Second", "bubbleAnchor": 1}]},
  {"dialogueID": 2, "conversations": [{"speakerName": "Mom", "dialogue": "Pick one", "bubbleAnchor": 0}],
   "dialogueChoices": [
     {"choiceTitle": "Yes", "content": "I will", "choiceIndex": 1, "bubbleAnchor": 8},
     {"choiceTitle": "No", "content": "Never", "choiceIndex": 0, "isRV": true, "bubbleAnchor": 9}]},
  {"dialogueID": 3, "dialogueChoices": [
     {"choiceTitle": "Left", "content": "Left it is", "choiceIndex": 0},
     {"choiceTitle": "Right", "content": "Right it is", "choiceIndex": 1}]},
  {"dialogueID": 4, "conversations": [
     {"speakerName": "Mom", "dialogue": "Wait", "bubbleAnchor": 5},
     {"speakerName": "Mom", "dialogue": "", "bubbleAnchor": 5}]},
  {"dialogueID": 5, "conversations": [{"speakerName": "Mom", "dialogue": "Go on?"}],
   "dialogueChoices": [{"choiceTitle": "On", "content": "Onwards", "destinationID": 1, "choiceIndex": 1}]},
  {"dialogueID": 6, "conversations": [
     {"speakerName": "Mom", "dialogue": "Hi"},
     {"speakerName": "Mom", "dialogue": "This line is much longer than the one before it."}]}
]})";

inline std::shared_ptr<const DialogueDataSO> ReadAsset(const std::string& json, const std::string& name) {
    return engine::ReadDataAsset<DialogueDataSO>(engine::ValueOf(nlohmann::json::parse(json)), name);
}

class DialogueFixture : public testing_support::RuntimeFixture {
protected:
    DialogueFixture() {
        engine::RegisterUiTypes();
        engine::InstallUi(rt());
        RegisterDialogueTypes();
        LoadSceneJson(nlohmann::json::parse(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Dialogue", "components": [
             {"type": "DialogueManager", "dialoguePanelTemplate": "Prefabs/DialoguePanel"}]}]})"));
        asset = ReadAsset(kAsset, "Dialogue/Test");
    }

    DialogueManager& Manager() { return *DialogueManager::Instance(); }
    DialoguePanelController& Panel() { return *Manager().CurrentDialoguePanel(); }
    void Init() { Manager().InitializeDialog(asset); }

    // Steps until the line on screen has been typed and can be advanced.
    bool CompleteLine() {
        return StepUntil([&] { return !Panel().IsTypingLine() && Panel().CanGoToNextDialogue(); }, 600);
    }
    std::string Shown() { return Panel().bubbleText->text; }
    std::string Speaker() { return Panel().speakerNameText->text; }
    bool BubbleShown() { return Panel().bubbleParent->activeSelf(); }
    bool NextButtonShown() { return Panel().nextButton->activeSelf(); }

    // A press and release at the centre of an interface element, through the event system.
    void Click(engine::GameObject* element) {
        auto r = element->GetComponent<engine::RectTransform>()->GetScreenRect();
        Press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Step();
        Release();
        Step();
    }
    std::vector<DialogueChoiceListItem*> Items() {
        std::vector<DialogueChoiceListItem*> out;
        if (Panel().ListItems())
            for (auto& i : *Panel().ListItems())
                out.push_back(i.Get());
        return out;
    }

    std::shared_ptr<const DialogueDataSO> asset;
};

} // namespace dialogue_test
