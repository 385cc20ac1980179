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
// was followed at once by a new one does not end the new one.
//
// Optional pictures show what to draw: `choiceOneSymbol` and `choiceTwoSymbol` beside the labels get
// the templates of entries 0 and 1, and `facelessPartSymbol` the template of the face part asked for
// (the set's "Eyes"/"Eye", "Eyebrows"/"Eyebrow" or "Mouth" entry). They are filled and cleared with the
// labels, so with `hideInstructions` they are never shown.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/serialize/Archive.h"
#include "services/LiveInstance.h"

class FadingPanel;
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
    // Makes face part `index` (0 eyes, 1 eyebrows, 2 mouth) the current one and shows its instruction.
    void ToggleFaceOption(int index);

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

    int currentFacelessIndex = 0;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string Describe() const;
    void ShowInstructions(const GestureDataSO* set, bool forFaceless);
    void ShowFacePartSymbol(int index);

    std::shared_ptr<const GestureDataSO> currentSet_; // the set of the latest phase, for its pictures

    bool isDrawing = false;
    bool duplicate_ = false;
    long phase_ = 0;      // number of the latest phase begun
    bool stopped_ = true; // StopDrawing has run for the latest phase
};
