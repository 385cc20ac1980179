/*
 * Runs a drawing phase from opening to answer: it opens the draw panel, lets the input handler
 * record once the panel is ready, and turns each answer into feedback. BeginDrawing starts a phase
 * for two symbols or for a face, and StopDrawing ends it, though isDrawing stays true until the
 * panel reports that it has closed. Panel callbacks arrive later, so they carry the phase number
 * they were made in and do nothing once a newer phase has begun. The current set, the face flag
 * and the face part index are shared by the instruction texts, the pictures and the miss hints, so
 * they must be in place before any of those is built.
 */
#include "gestures/GestureManager.h"

#include <cctype>

#include "gestures/DrawPanelFeedback.h"
#include "gestures/FacePart.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureAnswer.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureMarker.h"
#include "gestures/GestureSymbolImage.h"
#include "loading/FadingPanel.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

// Only the editor values pass through the archive. The phase number, current set and miss count do
// not; BeginDrawing sets them afresh for each phase.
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
    ar.Field("feedback", feedback);
}

std::string GestureManager::Describe() const {
    return "GestureManager on '" + GetName() + "'";
}

void GestureManager::Awake() {
    // A manager that fails to claim the place returns before it touches the panels or subscribes
    // to the handler, so it neither hides the live manager's instructions nor counts its answers.
    // The flag makes Start skip its work as well.
    if (!LiveInstance<GestureManager>::Claim(*this)) {
        duplicate_ = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (hideInstructions) {
        if (normalInstructionPanel) normalInstructionPanel->SetActive(false);
        if (facelessInstructionPanel) facelessInstructionPanel->gameObject()->SetActive(false);
    }
    if (GestureInputHandler* handler = inputHandler.Get()) {
        handler->OnAnsweredEvent.Add(this, &GestureManager::OnAnswered);
        // The handler subscribed to is remembered separately, so that OnDestroy unsubscribes from
        // that one even if inputHandler has been changed since.
        answeredBy_ = handler;
    }
}

void GestureManager::Start() {
    if (duplicate_) return;
    // The marker in the scene wins over the editor value; it must be active when the scene starts.
    if (GestureMarker* found = engine::Runtime::Get().FindObjectOfType<GestureMarker>())
        gestureMarker = found;
}

// For a face, `set` may be null, because that branch returns before reading it. For two symbols it
// must hold at least two entries, which BeginDrawing checks before calling.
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

// Shows the drawing of the first entry in the current set that matches the face part at `index`.
// An index that stands for no part, or a missing set, leaves `found` null, the same as a set
// without the part.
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
    // Set before ShowInstructions, which for a face reaches ShowFacePartSymbol and searches
    // currentSet_ there.
    currentSet_ = gestureDataSO;
    faceless_ = forFaceless;
    missesInARow_ = 0;
    if (feedback) feedback->Reset();
    inputHandler->SetOnePieceAtATime(forFaceless);
    // The listeners below keep this number by value. One made in phase 3 that fires when phase_ is
    // 4 sees the difference and returns, so a late event cannot act on the newer drawing.
    const long phase = ++phase_;
    stopped_ = false;
    if (!hideInstructions) ShowInstructions(gestureDataSO.get(), forFaceless);

    engine::Ref<GestureManager> self(this);
    RemovePanelListeners(); // an earlier phase's no longer act
    // Input goes on only when the panel reports ready. The stopped_ test covers a StopDrawing made
    // while the panel was still opening: the phase number is unchanged then, so it alone would let
    // input come back on. The listener is added before Show so that an event raised during that
    // call is heard too.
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
    // Input goes off before the panel check, so recording ends even when the missing panel makes
    // this throw.
    if (inputHandler) inputHandler->canInput = false;
    stopped_ = true;
    if (!drawPanel) throw engine::ContentError(*this, Describe() + ": drawPanel is not set");
    const long phase = phase_;
    engine::Ref<GestureManager> self(this);
    // A second StopDrawing in the same phase replaces the earlier closed listener instead of
    // adding another.
    if (closedListener_ && listenedPanel_) listenedPanel_->OnViewClosedEvent.RemoveListener(*closedListener_);
    listenedPanel_ = drawPanel;
    closedListener_ = drawPanel->OnViewClosedEvent.AddListener([self, phase] {
        // If BeginDrawing ran again before the panel closed, the labels and isDrawing already
        // belong to the new phase, and clearing them here would blank its instructions.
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

// The listener handles belong to listenedPanel_, which may differ from drawPanel, so this must run
// before listenedPanel_ is pointed at another panel. Both handles are reset, so calling it again
// does nothing.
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
    if (GestureInputHandler* handler = answeredBy_.Get())
        handler->OnAnsweredEvent.Remove(this, &GestureManager::OnAnswered);
}

void GestureManager::ToggleFaceOption(int index) {
    // Stored even when instructions are hidden, since MissHint and SetFacePartCount go by this
    // index.
    currentFacelessIndex = index;
    if (hideInstructions) return;
    if (index < 0 || index >= static_cast<int>(facelessPartsNames.size()))
        throw engine::ContentError(*this, Describe() +
                                              ": facelessPartsNames has no instruction for face part " +
                                              std::to_string(index));
    if (!facelessInstructionPanel)
        throw engine::ContentError(*this, Describe() + ": facelessInstructionPanel is not set");
    facelessInstructionPanel->InitializeText(FacePartInstruction(index));
    ShowFacePartSymbol(index);
}

// Records the count for any index within faceCounts_, shown or not, so that a later
// ToggleFaceOption finds it. An index outside is ignored.
void GestureManager::SetFacePartCount(int index, int placed, int needed) {
    if (index < 0 || index >= static_cast<int>(std::size(faceCounts_))) return;
    Count& c = faceCounts_[index];
    const Count before = c;
    // Stored before the text is rebuilt, because FacePartInstruction reads the count from
    // faceCounts_.
    c = Count{placed, needed};
    // Shown again for the part asked for while it still takes one; a part just completed is followed
    // by the next part's instruction.
    if (index == currentFacelessIndex && faceless_ && !hideInstructions && placed < needed &&
        (before.placed != c.placed || before.needed != c.needed) && facelessInstructionPanel &&
        index < static_cast<int>(facelessPartsNames.size()))
        facelessInstructionPanel->InitializeText(FacePartInstruction(index));
}

std::string GestureManager::FacePartInstruction(int index) const {
    if (index < 0 || index >= static_cast<int>(facelessPartsNames.size())) return {};
    std::string text = facelessPartsNames[static_cast<size_t>(index)];
    if (index < static_cast<int>(std::size(faceCounts_))) {
        const Count& c = faceCounts_[index];
        // The number shown is the piece to draw next: with 2 needed and 0 placed it reads " - 1 of
        // 2", with 1 placed " - 2 of 2". A part needing one piece, or already complete, shows its
        // name alone.
        if (c.needed > 1 && c.placed < c.needed)
            text += " - " + std::to_string(c.placed + 1) + " of " + std::to_string(c.needed);
    }
    return text;
}

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}
} // namespace

std::string GestureManager::MissHint(const GestureAnswer& answer) const {
    if (faceless_) {
        const int index = currentFacelessIndex;
        if (index < 0 || index >= static_cast<int>(facelessPartsNames.size())) return {};
        const std::string part = facelessPartsNames[static_cast<size_t>(index)];
        // Tested first, so a part that needs several pieces still gets the placement hint when the
        // drawing landed off target.
        if (answer.kind == GestureAnswer::Kind::OffTarget) return part + " on the face";
        const bool several =
            index < static_cast<int>(std::size(faceCounts_)) && faceCounts_[index].needed > 1;
        // The hint depends on how many pieces the part needs in all, not on how many are left:
        // with 2 needed and 1 placed it still says one at a time.
        if (several || answer.kind == GestureAnswer::Kind::SeveralAtOnce) return part + " - one at a time";
        return part;
    }
    if (!currentSet_ || currentSet_->GesturesData().size() < 2) return {};
    const auto& entries = currentSet_->GesturesData();
    return "Draw the " + Lower(entries[0].GestureName()) + " or the " + Lower(entries[1].GestureName());
}

// Called by the handler after the listeners of OnRecognizedEvent have run. StopDrawing leaves
// currentSet_ and faceless_ alone, so an answer that ended the phase can still be matched to its
// symbol below.
void GestureManager::OnAnswered(GestureAnswer answer) {
    DrawPanelFeedback* look = feedback.Get();
    // Counted before the feedback check, so the run of misses is right even while no feedback
    // object is set. One miss gives 1 and no tracing, a second gives 2 and turns it on, and an
    // accepted drawing in between starts again from 0.
    if (answer.IsMiss())
        ++missesInARow_;
    else
        missesInARow_ = 0;
    if (!look) return;
    // What is asked, as pictures: the two symbols, or the face part.
    GestureSymbolImage* pictures[2] = {nullptr, nullptr};
    if (!hideInstructions) {
        if (faceless_) {
            pictures[0] = facelessPartSymbol.Get();
        } else {
            pictures[0] = choiceOneSymbol.Get();
            pictures[1] = choiceTwoSymbol.Get();
        }
    }
    if (answer.IsMiss()) {
        // The second miss in a row, or nothing drawn at all: show how each is drawn.
        const bool trace = missesInARow_ >= 2 || answer.kind == GestureAnswer::Kind::Nothing;
        // The large tracing in the draw area is for the two symbols; a face part is drawn where it goes.
        look->Missed(hideInstructions ? std::string() : MissHint(answer), pictures, trace, !faceless_);
        return;
    }
    GestureSymbolImage* chosen = nullptr;
    // The chosen picture is found by entry name, in the same array order ShowInstructions used for
    // the labels. A class that matches neither of the first two entries leaves `chosen` null.
    if (!faceless_ && !hideInstructions && currentSet_ && currentSet_->GesturesData().size() >= 2) {
        const auto& entries = currentSet_->GesturesData();
        if (answer.gestureClass == entries[0].GestureName())
            chosen = pictures[0];
        else if (answer.gestureClass == entries[1].GestureName())
            chosen = pictures[1];
    }
    // For a face the list of pictures is empty; for two symbols it always has two places, either
    // of which may be null.
    look->Accepted(chosen, faceless_ ? std::span<GestureSymbolImage* const>() : pictures);
}
