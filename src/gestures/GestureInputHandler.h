#pragma once
// GestureInputHandler: turns the pointer into a drawing and the drawing into a choice.
//
// While `canInput` is set, each press begins its own stroke (a line object made from
// `gestureOnScreenTemplate`) where it is first inside the draw area - at once for a press inside it, where
// it enters for one that began outside - and every frame the pointer is held inside the area adds one
// point (x, -y, stroke id) and one line vertex at depth 10 in front of the main camera. A press never
// joins an earlier stroke; a stroke that leaves the area and comes back during its press goes on. While
// the main camera's brain is blending to a new view nothing is recorded: a press made then begins no
// stroke, and a held pointer adds nothing until the view has arrived. A press made before input was on
// draws nothing. Recognize() classifies the drawing against the loaded gesture set, writes
//   "{class} {score} // center  {centre} // lines count {n}"
// to the log, raises OnRecognizedEvent for an accepted entry (GestureJudge: its minimum score reached,
// and an index that starts a choice), then OnAnsweredEvent with what became of the drawing, and clears
// it.
//
// Numbers in that line are written in their shortest round-trip form ("0.9", "1e-05", "-3"), the
// centre as "(x, y, z)"; a score pasted from the log into a set's minPassingScore is exactly it.
//
// The draw area is in screen pixels; its left and bottom edges belong to it, its right and top
// edges do not. With a draw-area element the element's anchored position is taken as an offset from
// the screen centre, in canvas units times the canvas's scale (so the area is where the element is
// shown whatever the screen size); without one it is the left two thirds of the screen. The area follows
// the screen: it is worked out again every frame, so after a resize or a rotation it is where the element
// is shown, and a drawing on screen moves with it (kept where it was on the panel, in canvas units, and
// made smaller if it would no longer fit).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gestures/GestureAnswer.h"
#include "gestures/GestureData.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureResult.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/Point.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/Prefab.h"

namespace engine {
class LineRenderer;
class RectTransform;
class Transform;
} // namespace engine

class GestureInputHandler : public engine::Behaviour {
public:
    static constexpr const char* GestureSetInResources = "GestureSet/";
    static constexpr float LineDepth = 10.0f;

    // Loads a gesture set: its templates (every drawing of each entry's file) replace the loaded ones, in
    // set order. Does nothing without a set. A template that does not read or a repeated gestureName
    // stops loading at that entry with a ContentError naming the set and entry; what was loaded before it
    // stays loaded.
    void InitalizeData(const std::shared_ptr<const GestureDataSO>& gestureData);
    void Recognize();
    void ClearLine();

    void Serialize(engine::Archive& ar) override;

    // Screen-pixel draw area, and whether a point is inside it.
    const engine::Rect& DrawArea() const { return drawArea; }
    bool IsInsideDrawArea(glm::vec2 p) const;

    // Editor values.
    std::shared_ptr<const GestureDataSO> testGestureDataSO;
    std::shared_ptr<const engine::Prefab> gestureOnScreenTemplate;
    engine::Ref<engine::RectTransform> drawAreaTransform;
    engine::Ref<engine::Transform> gestureContainer;

    bool canInput = false;
    engine::Event<GestureResult> OnRecognizedEvent;
    // After every Recognize, once the recognition's listeners have run (before the drawing is cleared).
    engine::Event<GestureAnswer> OnAnsweredEvent;

    // A listener of OnRecognizedEvent that cannot use the drawing it was given says so here, inside the
    // raise: the submission is then answered as that miss. Outside a raise it does nothing.
    void Refuse(GestureAnswer::Kind why);
    // With it set (a face phase), a drawing of more than one separate shape is answered as
    // SeveralAtOnce instead of being judged as a whole: two eyes drawn at once are no eyebrows.
    void SetOnePieceAtATime(bool on) { onePieceAtATime_ = on; }
    bool OnePieceAtATime() const { return onePieceAtATime_; }
    // How many separate shapes the drawing holds: strokes whose boxes touch (a little apart counts as
    // touching) are one shape; a dot does not count.
    int Pieces() const;
    // The drawing's lines, which the handler no longer owns: the caller fades and destroys them (the
    // draw panel's answer). The points stay until the drawing is cleared.
    std::vector<engine::Ref<engine::LineRenderer>> TakeInk();
    // A press is drawing: in this frame's update it added a point to its own stroke.
    bool IsStroking() const { return stroking_; }
    // Canvas units to screen pixels for the draw area (1 without a draw-area element on a canvas).
    float AreaScale() const { return areaScale_; }

    // ---- What the handler holds, for the gesture manager, tests and tools ----
    // The loaded set's templates, in set order, and its entries by gestureName.
    const std::vector<engine::recognizer::PointCloud>& TrainingSet() const { return trainingSet; }
    const std::map<std::string, GestureData>& DictGestures() const { return dictGestures; }
    // The drawing so far: one point (x, -y, stroke id) per held frame, and one line object per stroke.
    const std::vector<engine::recognizer::Point>& Points() const { return points; }
    const std::vector<engine::Ref<engine::LineRenderer>>& LineRenderers() const {
        return gestureLinesRenderer;
    }
    // The number of the stroke being drawn, -1 before the first.
    int StrokeId() const { return strokeId; }
    // The pointer's latest position in screen pixels (z 0).
    glm::vec3 VirtualKeyPosition() const { return virtualKeyPosition; }
    // The log line of the latest Recognize.
    const std::string& Message() const { return message; }
    // Puts a whole drawing in place of the one drawn so far (its points only, no lines): for tools and
    // benchmarks that recognise recorded drawings the way a submission does.
    void ReplaceDrawing(std::vector<engine::recognizer::Point> drawing);

    // The classification log line, as Recognize writes it.
    static std::string FormatMessage(const std::string& gestureClass, float score, glm::vec3 center,
                                     int lines);

protected:
    void Start() override;
    void Update() override;

private:
    // The draw area from the element (or the screen) as it is laid out now, and its canvas scale.
    engine::Rect CurrentDrawArea(float* scale) const;
    void ComputeDrawArea();
    // Follows a change of the draw area (a resize, a rotation, a custom area): the drawing moves with it.
    void FollowDrawArea();
    void MoveDrawing(const engine::Rect& from, float fromScale, const engine::Rect& to, float toScale);
    void PlaceLines();
    void BeginStroke();
    std::string Describe() const;

    std::vector<engine::recognizer::PointCloud> trainingSet;
    std::map<std::string, GestureData> dictGestures;
    std::vector<engine::recognizer::Point> points;
    int strokeId = -1;
    glm::vec3 virtualKeyPosition{0.0f};
    engine::Rect drawArea;
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    int vertexCount = 0;
    std::vector<engine::Ref<engine::LineRenderer>> gestureLinesRenderer;
    engine::Ref<engine::LineRenderer> currentGestureLineRenderer;
    std::string message;

    // The primary press of this frame: none, waiting to enter the area, drawing its own stroke, or spent
    // (made while the view moved, or cut by a change of the area) until it is released.
    enum class Press { None, Waiting, Drawing, Spent };
    Press press_ = Press::None;
    bool stroking_ = false;
    float areaScale_ = 1.0f;
    bool onePieceAtATime_ = false;
    // Inside OnRecognizedEvent's raise: a listener's refusal, if any.
    bool answering_ = false;
    std::optional<GestureAnswer::Kind> refusal_;

    // Built once per loaded set from trainingSet; gives the same answers as the plain recognizer.
    engine::recognizer::FastClassifier classifier_;
};
