#include "gestures/GestureManager.h"

#include "gestures/FacePart.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureMarker.h"
#include "gestures/GestureSymbolImage.h"
#include "loading/FadingPanel.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

void GestureManager::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("drawPanel", drawPanel);
    ar.Field("inputHandler", inputHandler);
    ar.Field("gestureMarker", gestureMarker);
    ar.Field("normalInstructionPanel", normalInstructionPanel);
    ar.Field("choiceOneText", choiceOneText);
    ar.Field("choiceTwoText", choiceTwoText);
    ar.Field("facelessInstructionPanel", facelessInstructionPanel);
    ar.Field("facelessPartsNames", facelessPartsNames);
    ar.Field("hideInstructions", hideInstructions);
    ar.Field("choiceOneSymbol", choiceOneSymbol);
    ar.Field("choiceTwoSymbol", choiceTwoSymbol);
    ar.Field("facelessPartSymbol", facelessPartSymbol);
}

std::string GestureManager::Describe() const {
    return "GestureManager on '" + GetName() + "'";
}

void GestureManager::Awake() {
    if (!LiveInstance<GestureManager>::Claim(*this)) {
        duplicate_ = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (hideInstructions) {
        if (normalInstructionPanel) normalInstructionPanel->SetActive(false);
        if (facelessInstructionPanel) facelessInstructionPanel->gameObject()->SetActive(false);
    }
}

void GestureManager::Start() {
    if (duplicate_) return;
    // The marker in the scene wins over the editor value; it must be active when the scene starts.
    if (GestureMarker* found = engine::Runtime::Get().FindObjectOfType<GestureMarker>())
        gestureMarker = found;
}

void GestureManager::ShowInstructions(const GestureDataSO* set, bool forFaceless) {
    if (normalInstructionPanel) normalInstructionPanel->SetActive(!forFaceless);
    if (facelessInstructionPanel) facelessInstructionPanel->gameObject()->SetActive(forFaceless);
    if (forFaceless) {
        currentFacelessIndex = 0;
        ToggleFaceOption(0);
        return;
    }
    // Labels follow array position, not the entries' choice index.
    const auto& entries = set->GesturesData();
    if (choiceOneText) choiceOneText->SetText(entries[0].GestureName());
    if (choiceTwoText) choiceTwoText->SetText(entries[1].GestureName());
    if (choiceOneSymbol) choiceOneSymbol->SetTemplate(entries[0].GestureTextAsset());
    if (choiceTwoSymbol) choiceTwoSymbol->SetTemplate(entries[1].GestureTextAsset());
}

void GestureManager::ShowFacePartSymbol(int index) {
    if (!facelessPartSymbol) return;
    std::shared_ptr<const engine::TextAsset> found;
    if (const std::optional<FacePart> part = FacePartAt(index); currentSet_ && part)
        for (const GestureData& entry : currentSet_->GesturesData())
            if (IsFacePart(entry.GestureName(), *part, true)) {
                found = entry.GestureTextAsset();
                break;
            }
    // A set without that part shows the text alone.
    facelessPartSymbol->SetTemplate(found);
}

void GestureManager::BeginDrawing(const std::shared_ptr<const GestureDataSO>& gestureDataSO,
                                  bool forFaceless) {
    if (!drawPanel) throw engine::ContentError(*this, Describe() + ": drawPanel is not set");
    if (!inputHandler) throw engine::ContentError(*this, Describe() + ": inputHandler is not set");
    if (!forFaceless && !hideInstructions) {
        // The two labels read entries 0 and 1; refuse before anything changes.
        const size_t n = gestureDataSO ? gestureDataSO->GesturesData().size() : 0;
        if (n < 2) {
            const std::string why =
                "a two-choice drawing needs at least two entries, it has " + std::to_string(n);
            if (gestureDataSO) throw engine::ContentError(gestureDataSO->name, why);
            throw engine::ContentError(*this, "no gesture set: " + why);
        }
    }
    isDrawing = true;
    currentSet_ = gestureDataSO;
    const long phase = ++phase_;
    stopped_ = false;
    if (!hideInstructions) ShowInstructions(gestureDataSO.get(), forFaceless);

    engine::Ref<GestureManager> self(this);
    RemovePanelListeners(); // an earlier phase's no longer act
    readyListener_ = drawPanel->OnViewReadyEvent.AddListener([self, phase] {
        if (!self || self->phase_ != phase || self->stopped_) return;
        if (GestureInputHandler* handler = self->inputHandler.Get()) handler->canInput = true;
    });
    listenedPanel_ = drawPanel;
    drawPanel->Show();
    if (gestureMarker) gestureMarker->Activate();
    inputHandler->InitalizeData(gestureDataSO);
}

void GestureManager::StopDrawing() {
    if (inputHandler) inputHandler->canInput = false;
    stopped_ = true;
    if (!drawPanel) throw engine::ContentError(*this, Describe() + ": drawPanel is not set");
    const long phase = phase_;
    engine::Ref<GestureManager> self(this);
    if (closedListener_ && listenedPanel_) listenedPanel_->OnViewClosedEvent.RemoveListener(*closedListener_);
    listenedPanel_ = drawPanel;
    closedListener_ = drawPanel->OnViewClosedEvent.AddListener([self, phase] {
        if (!self || self->phase_ != phase) return;
        if (!self->hideInstructions) {
            if (self->choiceOneText) self->choiceOneText->SetText("");
            if (self->choiceTwoText) self->choiceTwoText->SetText("");
            if (self->choiceOneSymbol) self->choiceOneSymbol->Clear();
            if (self->choiceTwoSymbol) self->choiceTwoSymbol->Clear();
        }
        self->isDrawing = false;
    });
    drawPanel->Close();
    if (gestureMarker) gestureMarker->Deactivate();
}

void GestureManager::RemovePanelListeners() {
    if (FadingPanel* panel = listenedPanel_.Get()) {
        if (readyListener_) panel->OnViewReadyEvent.RemoveListener(*readyListener_);
        if (closedListener_) panel->OnViewClosedEvent.RemoveListener(*closedListener_);
    }
    readyListener_.reset();
    closedListener_.reset();
}

void GestureManager::OnDestroy() {
    RemovePanelListeners();
}

void GestureManager::ToggleFaceOption(int index) {
    currentFacelessIndex = index;
    if (hideInstructions) return;
    if (index < 0 || index >= static_cast<int>(facelessPartsNames.size()))
        throw engine::ContentError(*this, Describe() +
                                              ": facelessPartsNames has no instruction for face part " +
                                              std::to_string(index));
    if (!facelessInstructionPanel)
        throw engine::ContentError(*this, Describe() + ": facelessInstructionPanel is not set");
    facelessInstructionPanel->InitializeText(facelessPartsNames[static_cast<size_t>(index)]);
    ShowFacePartSymbol(index);
}
