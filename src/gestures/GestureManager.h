#pragma once
// GestureManager: opens and closes the drawing phase of a scene.
//
//   state    IsDrawing  input  entered by
//   Closed   false      off    scene start; the draw panel's closed event after StopDrawing
//   Opening  true       off    BeginDrawing
//   Open     true       on     the draw panel's ready event
//   Closing  true       off    StopDrawing
//
// The panel's ready and closed listeners that a phase adds act only for that phase: a phase stopped
// while its panel is still fading in never switches input on, and the closed event of a phase that
// was followed at once by a new one does not end the new one. The manager keeps their tokens: a new
// phase takes the earlier phase's listeners off the panel, and the manager takes its own off when it
// goes, so a panel that outlives its manager carries none of them.
//
// Optional pictures show what to draw: `choiceOneSymbol` and `choiceTwoSymbol` beside the labels get
// the templates of entries 0 and 1, and `facelessPartSymbol` the template of the face part asked for
// (the set's entry for that part, gestures/FacePart.h). They are filled and cleared with the
// labels, so with `hideInstructions` they are never shown.
//
// Every submission is answered (the input handler's OnAnsweredEvent; the look and sound are the optional
// `feedback`'s). A miss says what is asked - "Draw the tape or the cash" from the set's two entries, in a
// face phase the part asked for and "one at a time" - and makes the pictures of what is asked draw
// attention; from the second miss in a row, and for Done with nothing drawn, they trace themselves. An
// accepted symbol's picture lights up and the other dims while the panel closes. None of it waits or
// delays anything: the phase opens and closes exactly as above.
//
// A face phase names the one part to draw now and, when the face has told the manager how many of it
// it takes (SetFacePartCount), which one of them: "Draw an eye - 1 of 2".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/serialize/Archive.h"
#include "services/LiveInstance.h"

class DrawPanelFeedback;
class FadingPanel;
struct GestureAnswer;
class GestureDataSO;
class GestureInputHandler;
class GestureMarker;
class FacelessInstructionPanelController;
class GestureSymbolImage;
namespace engine {
class GameObject;
class Text;
} // namespace engine

class GestureManager : public engine::Behaviour {
public:
    // The live gesture manager of the current runtime (the current scene's), or null.
    static GestureManager* Instance() { return LiveInstance<GestureManager>::Current(); }

    // Opens a drawing phase with a gesture set; `forFaceless` shows the face-part instruction instead
    // of the two choice labels (which read entries 0 and 1 of the set).
    void BeginDrawing(const std::shared_ptr<const GestureDataSO>& gestureDataSO, bool forFaceless);
    void StopDrawing();
    // Makes face part `index` (FacePart: 0 eyes, 1 eyebrows, 2 mouth) the current one and shows its
    // instruction.
    void ToggleFaceOption(int index);
    // How many of face part `index` are on the face and how many it takes; the instruction counts them
    // while the part is asked for. Parts never given a count are named alone.
    void SetFacePartCount(int index, int placed, int needed);
    // The instruction for face part `index` as it shows now.
    std::string FacePartInstruction(int index) const;
    // What a miss says in the phase that is open.
    std::string MissHint(const GestureAnswer& answer) const;
    // Misses since the phase opened or the last accepted drawing.
    int MissesInARow() const { return missesInARow_; }

    bool IsDrawing() const { return isDrawing; }
    int CurrentFacelessIndex() const { return currentFacelessIndex; }
    GestureInputHandler* InputHandler() const { return inputHandler.Get(); }

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<FadingPanel> drawPanel;
    engine::Ref<GestureInputHandler> inputHandler;
    engine::Ref<GestureMarker> gestureMarker;
    engine::Ref<engine::GameObject> normalInstructionPanel;
    engine::Ref<engine::Text> choiceOneText;
    engine::Ref<engine::Text> choiceTwoText;
    engine::Ref<FacelessInstructionPanelController> facelessInstructionPanel;
    std::vector<std::string> facelessPartsNames;
    bool hideInstructions = false;
    engine::Ref<GestureSymbolImage> choiceOneSymbol;
    engine::Ref<GestureSymbolImage> choiceTwoSymbol;
    engine::Ref<GestureSymbolImage> facelessPartSymbol;
    engine::Ref<DrawPanelFeedback> feedback;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string Describe() const;
    // Takes this manager's listeners off the draw panel it added them to.
    void RemovePanelListeners();
    void ShowInstructions(const GestureDataSO* set, bool forFaceless);
    void ShowFacePartSymbol(int index);
    void OnAnswered(GestureAnswer answer);

    std::shared_ptr<const GestureDataSO> currentSet_; // the set of the latest phase, for its pictures

    int currentFacelessIndex = 0;
    bool faceless_ = false; // the phase that is open draws a face
    int missesInARow_ = 0;
    struct Count {
        int placed = 0;
        int needed = 0; // 0: not given
    };
    Count faceCounts_[3];
    engine::Ref<GestureInputHandler> answeredBy_; // the handler whose answers the manager listens to

    bool isDrawing = false;
    bool duplicate_ = false;
    long phase_ = 0;      // number of the latest phase begun
    bool stopped_ = true; // StopDrawing has run for the latest phase
    // The listeners this manager keeps on the draw panel, removed when a new phase replaces them and when
    // the manager goes.
    engine::Ref<FadingPanel> listenedPanel_;
    std::optional<engine::Event<>::Token> readyListener_;
    std::optional<engine::Event<>::Token> closedListener_;
};
