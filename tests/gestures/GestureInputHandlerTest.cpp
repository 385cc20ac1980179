/*
 * Drives a gesture handler from simulated input to its reported result and checks each stage on
 * the way. While canInput is set, a held pointer inside the draw area adds one point and one line
 * vertex per frame. InitalizeData turns a set into training templates and a name table, and
 * Recognize matches the drawing against them, logs one message, clears the strokes and raises an
 * event for an accepted match. Screen size and platform are set before MakeHandler, since the
 * handler is started there. Tests that reuse a handler clear the drawing or the collected results
 * between rounds.
 */
#include <cmath>

#include "GestureFixture.h"
#include "platform/core/ContentError.h"
#include "platform/core/Screen.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/CameraBrain.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/recognizer/Recognizer.h"
#include "platform/recognizer/TemplateWriter.h"
#include "platform/ui/RectTransform.h"

namespace gestures_test {
namespace {

using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;

// Writes the Line and Vee templates to disk before the test body runs, so a test can name them in
// a set straight away. The sets differ from test to test and are written there.
class GestureInputHandlerTest : public GestureFixture {
protected:
    GestureInputHandlerTest() {
        WriteTemplate("Line", "Line", LineShape());
        WriteTemplate("Vee", "Vee", VeeShape());
    }
    // Grows with each reported result until a test clears it, so loops empty it before drawing
    // again.
    std::vector<GestureResult> results;
    void Listen(GestureInputHandler* h) {
        h->OnRecognizedEvent.Add([this](GestureResult r) { results.push_back(r); });
    }
};

TEST_F(GestureInputHandlerTest, DrawAreaFromTheElementKeepsTheHalfPixelOnlyHorizontally) {
    engine::Screen::width = 641;
    engine::Screen::height = 961;
    GestureInputHandler* h = MakeHandler(true, {300, 200}, {0, 0});
    EXPECT_EQ(h->DrawArea(), (engine::Rect{170.5f, 380.0f, 300.0f, 200.0f}));
}

// The width is rounded up, not to the nearest pixel: two thirds of 641 is 427.33 and gives 428,
// and 666.67 gives 667. The full screen height is used.
TEST_F(GestureInputHandlerTest, DrawAreaWithoutElementIsTheLeftTwoThirds) {
    const struct {
        int width;
        float areaWidth;
    } cases[] = {{1080, 720}, {1000, 667}, {641, 428}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Screen::width = c.width;
        engine::Screen::height = 1500;
        // A new handler per case, made after the screen size changes, so its area is worked out
        // from the new size.
        GestureInputHandler* h = MakeHandler(false);
        EXPECT_EQ(h->DrawArea(), (engine::Rect{0, 0, c.areaWidth, 1500}));
    }
}

// The area spans 170.5 to 470.5 across and 380 to 580 upwards. Each tap holds the pointer for one
// frame, so a press that counts leaves exactly one point, one line and stroke id 0.
TEST_F(GestureInputHandlerTest, LeftAndBottomEdgesBelongToTheAreaRightAndTopDoNot) {
    engine::Screen::width = 641;
    engine::Screen::height = 961;
    GestureInputHandler* h = MakeHandler(true, {300, 200}, {0, 0});
    h->canInput = true;
    const struct {
        glm::vec2 press;
        bool begins;
        const char* what;
    } cases[] = {
        {{170.5f, 480}, true, "left edge"},         {{320, 380}, true, "bottom edge"},
        {{470.5f, 480}, false, "right edge"},       {{320, 580}, false, "top edge"},
        {{170.49f, 480}, false, "just left of it"}, {{470.49f, 579.99f}, true, "inside the top right corner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tap(c.press);
        EXPECT_EQ(h->StrokeId(), c.begins ? 0 : -1);
        EXPECT_EQ(h->Points().size(), c.begins ? 1u : 0u);
        EXPECT_EQ(h->LineRenderers().size(), c.begins ? 1u : 0u);
        // Clearing puts the stroke id back to -1, which the next rejected press is checked
        // against; the extra frame lets the old line go before the next tap.
        h->ClearLine();
        Step();
    }
}

// Follows one drawing through its whole life: recording, world positions of the lines, recognition
// and cleanup, then a fresh start. No set is loaded, so this also shows that Recognize logs and
// clears without templates.
TEST_F(GestureInputHandlerTest, ThreeStrokesGiveStrokeIdsLinesAndTheLineCount) {
    GestureInputHandler* h = MakeHandler();
    h->canInput = true;
    DrawStrokes({{{100, 100}, {150, 120}}, {{200, 300}, {220, 340}, {240, 380}}, {{300, 500}, {300, 520}}});

    // Two, three and two points, one per frame with the pointer down; the release frames add none.
    ASSERT_EQ(h->Points().size(), 7u);
    const int expectedIds[] = {0, 0, 1, 1, 1, 2, 2};
    for (size_t i = 0; i < h->Points().size(); ++i)
        EXPECT_EQ(h->Points()[i].strokeId, expectedIds[i]) << i;
    // Screen y is stored negated.
    EXPECT_EQ(h->Points()[2].x, 200.0f);
    EXPECT_EQ(h->Points()[2].y, -300.0f);
    ASSERT_EQ(h->LineRenderers().size(), 3u);
    const int vertices[] = {2, 3, 2};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(h->LineRenderers()[i]->positionCount(), vertices[i]) << i;
    // Vertices lie 10 units in front of the camera, under the pointer.
    const glm::vec3 expected = engine::Camera::main()->ScreenToWorldPoint({240, 380, 10});
    const glm::vec3 v = h->LineRenderers()[1]->GetPosition(2);
    EXPECT_NEAR(v.x, expected.x, 1e-5f);
    EXPECT_NEAR(v.y, expected.y, 1e-5f);
    // The camera sits at z = -10 and the lines are laid at depth 10, which puts them on the plane
    // z = 0.
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);

    // Copied because Recognize empties the handler's own list. The copied references turn false
    // once the line objects are destroyed, which is checked a frame later.
    std::vector<engine::Ref<engine::LineRenderer>> lines = h->LineRenderers();
    h->Recognize();
    ASSERT_FALSE(LogLines().empty());
    EXPECT_NE(LogLines().back().find(" // lines count 3"), std::string::npos) << LogLines().back();
    EXPECT_EQ(h->Message(), LogLines().back());
    EXPECT_TRUE(h->Points().empty());
    EXPECT_EQ(h->StrokeId(), -1);
    Step();
    for (auto& line : lines)
        EXPECT_FALSE(line);

    // Stroke ids start again from 0 after a recognition, and the old lines are no longer counted.
    DrawStrokes({{{100, 100}, {150, 120}}});
    EXPECT_EQ(h->StrokeId(), 0);
    EXPECT_EQ(h->LineRenderers().size(), 1u);
}

// Points are taken per frame, not per movement, so holding still piles up equal points. Leaving
// the area pauses a stroke without ending it; the release is what ends it.
TEST_F(GestureInputHandlerTest, HeldFramesAddPointsAndAStrokeContinuesAfterLeavingTheArea) {
    GestureInputHandler* h = MakeHandler(); // the left 720 pixels
    h->canInput = true;
    Press(100, 100);
    Step(3); // held without moving: one point per frame
    EXPECT_EQ(h->Points().size(), 3u);
    Move(900, 100); // outside: nothing
    Step(2);
    EXPECT_EQ(h->Points().size(), 3u);
    Move(300, 100); // back inside: the same stroke and line go on
    Step();
    Release();
    Step();
    ASSERT_EQ(h->Points().size(), 4u);
    EXPECT_EQ(h->Points().back().strokeId, 0);
    EXPECT_EQ(h->LineRenderers().size(), 1u);
    // Three held frames plus the one back inside make four vertices; the two frames outside left
    // no gap in the count.
    EXPECT_EQ(h->LineRenderers()[0]->positionCount(), 4);

    // A press outside that is dragged in begins its own stroke where it enters (covered with the other
    // outside presses below).
}

// Every press its own stroke, begun where it is first inside the area: a press that starts outside and
// moves in draws from where it enters, as the first stroke or after another, and never welds onto an
// earlier stroke (that once turned a two-stroke cross into one line).
TEST_F(GestureInputHandlerTest, APressFromOutsideBeginsItsOwnStrokeWhereItEnters) {
    GestureInputHandler* h = MakeHandler(); // the left 720 pixels
    h->canInput = true;
    // The area ends at x = 720, so in the first case 900 and 800 are skipped and the stroke begins
    // at 700. A press that never gets below 720 must use up no stroke id.
    const struct {
        const char* what;
        Strokes presses;  // each press, from its first point to its release
        Strokes recorded; // what each stroke of the drawing holds
    } cases[] = {
        {"the first stroke from outside",
         {{{900, 100}, {800, 100}, {700, 100}, {600, 100}}},
         {{{700, 100}, {600, 100}}}},
        {"a second stroke from outside",
         {{{100, 100}, {150, 120}}, {{900, 300}, {710, 300}, {650, 300}}},
         {{{100, 100}, {150, 120}}, {{710, 300}, {650, 300}}}},
        {"a press that never comes in",
         {{{100, 100}, {150, 120}}, {{900, 300}, {800, 300}}},
         {{{100, 100}, {150, 120}}}},
        {"out and back in one press, then a press from outside",
         {{{100, 100}, {900, 100}, {200, 100}}, {{900, 500}, {300, 500}}},
         {{{100, 100}, {200, 100}}, {{300, 500}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h->ClearLine();
        Step();
        DrawStrokes(c.presses);
        // Fatal on a mismatch, because the loop below indexes the lines by the expected strokes.
        ASSERT_EQ(h->LineRenderers().size(), c.recorded.size());
        EXPECT_EQ(h->StrokeId(), static_cast<int>(c.recorded.size()) - 1);
        // Compares stroke ids along with coordinates, so a press joined to the stroke before it
        // fails here even when its points are right.
        EXPECT_EQ(h->Points(), Recorded(c.recorded));
        for (size_t k = 0; k < c.recorded.size(); ++k) {
            const engine::LineRenderer* line = h->LineRenderers()[k].Get();
            ASSERT_EQ(line->positionCount(), static_cast<int>(c.recorded[k].size())) << "stroke " << k;
            const glm::vec3 first =
                engine::Camera::main()->ScreenToWorldPoint(glm::vec3(c.recorded[k][0], 10));
            EXPECT_LT(glm::distance(line->GetPosition(0), first), 1e-4f)
                << "stroke " << k << " begins where it entered";
        }
    }
}

// How many separate shapes a drawing holds: strokes whose boxes touch (or come within a little of each
// other) are one shape, and a dot is none. In a face phase a drawing of several is answered as such and
// never judged as a whole.
TEST_F(GestureInputHandlerTest, SeparateShapesAreCountedAndAFacePhaseTakesOneAtATime) {
    GestureInputHandler* h = MakeHandler(); // no canvas: a canvas unit is a pixel
    h->canInput = true;
    // Each vee reaches 60 pixels to either side of its offset. At 300 and 440 they span 240 to 360
    // and 380 to 500, a gap of 20; moving the second to 480 widens the gap to 60.
    const Strokes vee = Placed(VeeShape(), 0.3f, {0, 0}); // 120 pixels across
    // The vee is already scaled down, so it is moved at scale 1 here; scaling again would shrink
    // the gaps the cases rely on.
    auto at = [](const Strokes& shape, glm::vec2 offset) { return Placed(shape, 1.0f, offset); };
    auto join = [](Strokes a, const Strokes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The cases fix the joining distance between two bounds: a gap of 20 still joins two strokes
    // and a gap of 60 separates them. The dot, 5 by 3 pixels, adds no piece of its own.
    const struct {
        const char* what;
        Strokes drawing;
        int pieces;
    } cases[] = {
        {"one stroke", at(vee, {300, 300}), 1},
        {"a cross of two strokes", Placed(CrossShape(), 0.3f, {300, 300}), 1},
        {"two strokes 20 pixels apart", join(at(vee, {300, 300}), at(vee, {440, 300})), 1},
        {"two shapes 60 pixels apart", join(at(vee, {300, 300}), at(vee, {480, 300})), 2},
        {"a shape and a dot", join(at(vee, {300, 300}), {{{500, 500}, {505, 503}}}), 1},
        {"three shapes", join(join(at(vee, {150, 300}), at(vee, {350, 300})), at(vee, {550, 300})), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h->ClearLine();
        DrawStrokes(c.drawing);
        EXPECT_EQ(h->Pieces(), c.pieces);
    }

    // The template holds both shapes together, so the whole drawing can be matched as one gesture.
    // That leaves the phase setting, not a missing template, to decide between the two answers.
    WriteTemplate("Pair", "Pair", join(at(vee, {300, 300}), at(vee, {480, 300})));
    h->InitalizeData(WriteSet("Pairs", {{"Pair", "Pair", 0.5f, 0}}));
    Listen(h);
    std::vector<GestureAnswer> answers;
    h->OnAnsweredEvent.Add([&](GestureAnswer a) { answers.push_back(a); });
    // The same strokes are submitted in both rounds. With one piece at a time the handler still
    // raises an answer, but of the kind SeveralAtOnce, and reports no result.
    for (const bool face : {false, true}) {
        SCOPED_TRACE(face ? "face phase" : "two-choice phase");
        results.clear();
        answers.clear();
        h->SetOnePieceAtATime(face);
        DrawStrokes(join(at(vee, {300, 300}), at(vee, {480, 300})));
        h->Recognize();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].kind, face ? GestureAnswer::Kind::SeveralAtOnce : GestureAnswer::Kind::Accepted);
        EXPECT_EQ(results.size(), face ? 0u : 1u);
        EXPECT_NE(h->Message().find("Pair "), std::string::npos) << "the log line is written as ever";
    }
}

// The same gesture arrives as a touch on the two phone platforms and as a plain pointer on Linux,
// and has to record the same points in each case.
TEST_F(GestureInputHandlerTest, OnPhonesTheFirstTouchDraws) {
    const struct {
        engine::RuntimePlatform platform;
        bool touch;
    } cases[] = {{engine::RuntimePlatform::Android, true},
                 {engine::RuntimePlatform::IPhonePlayer, true},
                 {engine::RuntimePlatform::LinuxPlayer, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Application::PlatformName(c.platform));
        engine::Application::SetPlatform(c.platform);
        GestureInputHandler* h = MakeHandler(); // reads the platform when its scene starts
        h->canInput = true;
        Press(100, 200, c.touch);
        Step();
        Move(150, 250, c.touch);
        Step();
        Release(c.touch);
        Step();
        ASSERT_EQ(h->Points().size(), 2u);
        EXPECT_EQ(h->Points()[1].x, 150.0f);
        EXPECT_EQ(h->Points()[1].y, -250.0f);
        // The pointer position keeps screen y as it is, 250, while the recorded point stores -250;
        // the two must not be mixed.
        EXPECT_EQ(h->VirtualKeyPosition(), glm::vec3(150, 250, 0));
    }
}

// Measures the drawing's real score first, then uses that number as the passing minimum. This ties
// the comparison to the exact boundary without writing a score into the test.
TEST_F(GestureInputHandlerTest, AScoreEqualToTheMinimumIsAcceptedAndOneUlpBelowIsNot) {
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    h->canInput = true;
    // A wobbly line: near the template, not equal to it.
    const Strokes drawing = {{{100, 500}, {180, 510}, {260, 495}, {340, 505}, {420, 500}, {500, 498}}};
    // Minimums of 0 keep the probe set from influencing the measurement; just its templates matter
    // here.
    h->InitalizeData(WriteSet("Probe", {{"Line", "Line", 0.0f, 0}, {"Vee", "Vee", 0.0f, 1}}));
    DrawStrokes(drawing);
    // Has to run before a call to Recognize, which would clear the points it reads.
    const auto plain = Recognizer::Classify(PointCloud("", h->Points()), h->TrainingSet());
    ASSERT_EQ(plain.gestureClass, "Line");
    const float score = plain.score;
    ASSERT_GT(score, 0.5f);
    // A score below 1 leaves room for the next float above it, as set files with a minimum over 1
    // can be refused on loading (1.5 is, in a later test).
    ASSERT_LT(score, 1.0f);
    // The probe drawing was classified directly and not through Recognize, so it is still there
    // and would be joined to the next one.
    h->ClearLine();

    // Between 0.5 and 1 neighbouring floats lie about 6e-8 apart, so the second minimum exceeds
    // the score by the smallest step possible. The JSON writer keeps enough digits for that step
    // to survive the trip through the set file.
    const struct {
        float minimum;
        bool accepted;
    } cases[] = {{score, true}, {std::nextafter(score, 2.0f), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        results.clear();
        h->InitalizeData(WriteSet("Edge", {{"Line", "Line", c.minimum, 0}, {"Vee", "Vee", 0.9f, 1}}));
        DrawStrokes(drawing);
        h->Recognize();
        ASSERT_EQ(results.size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(results[0].GestureClass, "Line");
            EXPECT_EQ(results[0].Score, score); // the fast path gives the plain path's score to the bit
            EXPECT_EQ(results[0].Index, 0);
        }
        // Accepted or not, the line is logged and the drawing cleared.
        EXPECT_EQ(LogLines().back().rfind("Line ", 0), 0u) << LogLines().back();
        EXPECT_TRUE(h->Points().empty());
    }
}

// The first line's box is centred on (260, 900) and the second's on (460, 1020), which averages to
// (360, 960). The expected point is then taken at the lines' depth of 10.
TEST_F(GestureInputHandlerTest, TheCentreIsTheMeanOfTheLinesBoxCentres) {
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    // Line stands first in the set but carries index 1, so reporting the position in the list
    // would give 0 and fail.
    h->InitalizeData(WriteSet("Lines", {{"Line", "Line", 0.0f, 1}, {"Vee", "Vee", 0.0f, 0}}));
    h->canInput = true;
    // Two lines mirrored about the screen point (360, 960): their centres average to it.
    DrawStrokes({{{160, 900}, {260, 900}, {360, 900}}, {{360, 1020}, {460, 1020}, {560, 1020}}});
    h->Recognize();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Index, 1); // the entry's own index, not its place in the set
    const glm::vec3 expected = engine::Camera::main()->ScreenToWorldPoint({360, 960, 10});
    EXPECT_NEAR(results[0].Center.x, expected.x, 1e-5f);
    EXPECT_NEAR(results[0].Center.y, expected.y, 1e-5f);
    EXPECT_NEAR(results[0].Center.z, 0.0f, 1e-5f);
}

// A result whose index starts no ending would close the drawing and leave the scene standing still;
// an entry with such an index is a shape the set knows so as to refuse it.
TEST_F(GestureInputHandlerTest, AnEntryWhoseIndexStartsNoChoiceIsNeverReported) {
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    h->canInput = true;
    // One value below and two above the indexes 0 and 1 that the other tests see reported.
    for (const int index : {-1, 2, 7}) {
        SCOPED_TRACE(index);
        results.clear();
        h->InitalizeData(WriteSet("Refusing", {{"Line", "Line", 0.5f, 0}, {"Vee", "Vee", 0.5f, index}}));
        DrawStrokes(Placed(VeeShape(), 1.0f, {360, 800}));
        h->Recognize();
        EXPECT_TRUE(results.empty());
        // The drawing is the template itself, merely moved, so it scores a full 1 against a
        // minimum of 0.5. The empty result therefore comes from the index and not from a weak
        // match. Searching back from position 0 and getting 0 means the log line starts with this
        // text.
        EXPECT_EQ(LogLines().back().rfind("Vee 1 // center", 0), 0u) << LogLines().back();
        EXPECT_TRUE(h->Points().empty());
        // The refused shape only takes what is nearer to it: a line is still a line.
        DrawStrokes(Placed(LineShape(), 0.8f, {360, 800}));
        h->Recognize();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].GestureClass, "Line");
    }
}

// Two entries produce three templates, because the Marks file holds two drawings. Either drawing
// leads to the same name and index, which lets one gesture be drawn in different ways.
TEST_F(GestureInputHandlerTest, ATemplateFileOfSeveralDrawingsGivesATemplateEach) {
    using engine::recognizer::TemplateData;
    const std::vector<TemplateData> marks = {{"Mark~flat", Recorded(LineShape())},
                                             {"Mark~pointed", Recorded(VeeShape())}};
    testing_support::WriteFile(content, "GestureSet/Marks.xml",
                               engine::recognizer::TemplateWriter::WriteAll(marks));
    WriteTemplate("Cross", "Cross", CrossShape());
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    h->InitalizeData(WriteSet("Several", {{"Mark", "Marks", 0.9f, 0}, {"Cross", "Cross", 0.9f, 1}}));
    ASSERT_EQ(h->TrainingSet().size(), 3u);
    // Both drawings answer to plain Mark, without the part after the tilde that tells them apart
    // in the file.
    EXPECT_EQ(h->TrainingSet()[0].Name(), "Mark");
    EXPECT_EQ(h->TrainingSet()[1].Name(), "Mark");
    EXPECT_EQ(h->TrainingSet()[2].Name(), "Cross");
    h->canInput = true;
    for (const Strokes& shape : {LineShape(), VeeShape()}) {
        results.clear();
        DrawStrokes(Placed(shape, 0.7f, {360, 900}));
        h->Recognize();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].GestureClass, "Mark");
        EXPECT_EQ(results[0].Index, 0);
    }
}

// Loading a set starts the templates and names afresh instead of adding to them. If Line survived,
// the drawn line would match it better than Vee and show up in the log.
TEST_F(GestureInputHandlerTest, ASecondSetReplacesTheFirst) {
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    h->InitalizeData(WriteSet("First", {{"Line", "Line", 0.0f, 0}}));
    h->InitalizeData(WriteSet("Second", {{"Vee", "Vee", 0.0f, 1}}));
    ASSERT_EQ(h->TrainingSet().size(), 1u);
    EXPECT_EQ(h->TrainingSet()[0].Name(), "Vee");
    EXPECT_EQ(h->DictGestures().count("Line"), 0u);
    h->canInput = true;
    DrawStrokes(Placed(LineShape(), 1.0f, {360, 800}));
    h->Recognize();
    // Only the second set's template is there to match.
    EXPECT_EQ(LogLines().back().rfind("Vee ", 0), 0u) << LogLines().back();
    for (const auto& r : results)
        EXPECT_NE(r.GestureClass, "Line");
}

// Neither a new handler nor a loaded set switches input on. Switching it off later stops recording
// but keeps what was drawn, so the submission still sees the line and none of the vee drawn
// afterwards.
TEST_F(GestureInputHandlerTest, InputOffIgnoresPressesButRecognizeStillClassifies) {
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    h->InitalizeData(WriteSet("Pair", {{"Line", "Line", 0.8f, 0}, {"Vee", "Vee", 0.8f, 1}}));
    DrawStrokes(Placed(VeeShape(), 0.5f, {300, 700}));
    EXPECT_TRUE(h->Points().empty());
    EXPECT_TRUE(h->LineRenderers().empty());

    h->canInput = true;
    DrawStrokes(Placed(LineShape(), 0.8f, {300, 700}));
    const size_t recorded = h->Points().size();
    h->canInput = false;
    DrawStrokes(Placed(VeeShape(), 0.5f, {300, 700}));
    EXPECT_EQ(h->Points().size(), recorded);

    h->Recognize();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].GestureClass, "Line");
}

// The minimums are 0, so a score of 0 would pass a plain comparison; an empty drawing must be kept
// from the listeners regardless. The log still gets its line, with the placeholder name, a zero
// centre and a zero count.
TEST_F(GestureInputHandlerTest, ASubmissionWithoutStrokesReportsNothing) {
    GestureInputHandler* h = MakeHandler();
    Listen(h);
    h->InitalizeData(WriteSet("Pair", {{"Line", "Line", 0.0f, 0}, {"Vee", "Vee", 0.0f, 1}}));
    h->Recognize();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(LogLines().back(), "No match 0 // center  (0, 0, 0) // lines count 0");
}

// Numbers take the fewest digits that read back as the same float: 0.9f becomes 0.9 and not
// 0.899999976, and whole values such as 10.0f lose their decimals.
TEST_F(GestureInputHandlerTest, TheLogLineWritesShortestRoundTripNumbers) {
    EXPECT_EQ(GestureInputHandler::FormatMessage("Heart", 0.9f, {1.5f, -2.0f, 10.0f}, 3),
              "Heart 0.9 // center  (1.5, -2, 10) // lines count 3");
    EXPECT_EQ(GestureInputHandler::FormatMessage("thumbs up", 0.87654321f, {1e-5f, 0.1f, 0.0f}, 1),
              "thumbs up 0.8765432 // center  (1e-05, 0.1, 0) // lines count 1");
}

// A null set is ignored as a whole: it neither throws nor empties the two templates and two names
// already loaded.
TEST_F(GestureInputHandlerTest, WithoutASetNothingChanges) {
    GestureInputHandler* h = MakeHandler();
    h->InitalizeData(WriteSet("Pair", {{"Line", "Line", 0.0f, 0}, {"Vee", "Vee", 0.0f, 1}}));
    h->InitalizeData(nullptr);
    EXPECT_EQ(h->TrainingSet().size(), 2u);
    EXPECT_EQ(h->DictGestures().size(), 2u);
}

// Loading is not rolled back on failure. What was added before the failing step stays in the
// handler, and the error has to name both the set and the cause.
TEST_F(GestureInputHandlerTest, LoadingStopsAtTheFailingEntryAndKeepsWhatCameBefore) {
    testing_support::WriteFile(content, "GestureSet/Broken.xml",
                               "<Gesture Name=\"Broken\"><Point X=\"1,5\" Y=\"0\"/>");
    // Passed in each case so that a draw area applied too early would be noticed: it asks for 400
    // by 300 where the element has 300 by 200.
    const nlohmann::json customArea = {
        {"useCustomDrawArea", true},
        {"customRectSize", {{"x", 10}, {"y", 20}, {"width", 400}, {"height", 300}}}};
    const struct {
        const char* what;
        std::vector<Entry> entries;
        bool withElement;
        // Expected sizes of the training set and the name table. They differ for the repeated
        // name, whose template is already added when the name is refused: two templates but one
        // name, and the third entry is never reached.
        size_t templates, names;
        const char* message;
    } cases[] = {
        {"repeated name",
         {{"Line", "Line"}, {"Line", "Vee"}, {"Vee", "Vee"}},
         true,
         2,
         1,
         "entry 1 \"Line\""},
        {"unreadable template", {{"Line", "Line"}, {"Broken", "Broken"}}, true, 1, 1, "Broken.xml"},
        {"custom area without element", {{"Line", "Line"}, {"Vee", "Vee"}}, false, 2, 2, "drawAreaTransform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a fresh handler, so the counts below come from this one load.
        GestureInputHandler* h = MakeHandler(c.withElement, {300, 200});
        const engine::Rect before = h->DrawArea();
        auto set = WriteSet("Failing", c.entries, customArea);
        try {
            h->InitalizeData(set);
            ADD_FAILURE() << "loading did not fail";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("GestureSet/Failing"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(h->TrainingSet().size(), c.templates);
        EXPECT_EQ(h->DictGestures().size(), c.names);
        // The custom area is applied after the entries, so a failing entry leaves the area as it
        // was, and so does a missing element.
        EXPECT_EQ(h->DrawArea(), before);
    }
}

// The rectangle's x and y become an offset from the screen centre and not a corner. On a 1080 by
// 1920 screen the left edge is 540 + 10 - 200 = 350 and the bottom edge 960 + 20 - 150 = 830.
TEST_F(GestureInputHandlerTest, ACustomDrawAreaMovesAndResizesTheElement) {
    GestureInputHandler* h = MakeHandler(true, {300, 200});
    h->InitalizeData(WriteSet("Custom", {{"Line", "Line"}, {"Vee", "Vee"}},
                              {{"useCustomDrawArea", true},
                               {"customRectSize", {{"x", 10}, {"y", 20}, {"width", 400}, {"height", 300}}}}));
    EXPECT_EQ(h->drawAreaTransform->anchoredPosition, glm::vec2(10, 20));
    EXPECT_EQ(h->drawAreaTransform->rect().width, 400.0f);
    EXPECT_EQ(h->DrawArea(), (engine::Rect{350, 830, 400, 300}));
}

// These mistakes surface while the set file is being loaded, before a handler is involved. The
// JSON is put together by hand because WriteSet fills in each field and could not leave one out.
TEST_F(GestureInputHandlerTest, BadEntriesInASetFileNameTheFileAndEntry) {
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({"gestureName": "Line", "gestureTextAsset": "GestureSet/Line", "minPassingScore": 1.5})",
         "minPassingScore"},
        {R"({"gestureName": "Line"})", "gestureTextAsset"},
        {R"({"gestureTextAsset": "GestureSet/Line"})", "gestureName"},
        {R"({"gestureName": "Line", "gestureTextAsset": "GestureSet/Nowhere"})", "Nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // A valid entry goes first, so the message has to point at gestureDatas[1]; an error that
        // named the first entry or none would not pass.
        testing_support::WriteFile(
            content, "GestureSet/Bad.json",
            std::string(
                R"({"gestureDatas": [{"gestureName": "Vee", "gestureTextAsset": "GestureSet/Vee"}, )") +
                c.entry + "]}");
        // The same file is rewritten in each round, so a cached result must not stand in for it.
        engine::Resources::ClearCache();
        try {
            engine::Resources::Load<GestureDataSO>("GestureSet/Bad");
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find("gestureDatas[1]"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

} // namespace
// Lines are laid at a depth in front of the camera: while the view still travels to a new camera nothing
// is drawn; a camera that cuts in can be drawn on at once.
TEST_F(GestureInputHandlerTest, NoStrokesWhileTheCameraBlends) {
    GestureInputHandler* h = MakeHandler();
    h->canInput = true;
    engine::GameObject* camObject = engine::Camera::main()->gameObject();
    // Added after the handler has started, so the handler must notice the brain at drawing time
    // and not just once at its start.
    auto* brain = camObject->AddComponent<engine::CameraBrain>();
    brain->defaultBlendTime = 1.0f;
    auto vcam = [&](const std::string& name, glm::vec3 pos, float blendTime) {
        engine::GameObject* go = Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<engine::VirtualCamera>();
        v->blendTime = blendTime;
        return v;
    };
    // The negative blend time leaves the choice to the brain, so blending back to this camera
    // takes its default of 1 second. The draw camera brings its own 0.5.
    engine::VirtualCamera* story = vcam("Story", {0, 0, -10}, -1.0f);
    engine::VirtualCamera* draw = vcam("Draw", {0, 2, -8}, 0.5f);
    story->priority = 11;
    Step(); // the first live camera cuts
    ASSERT_FALSE(brain->isBlending());

    // A press made while the view moves begins nothing, even when held past the end of the blend.
    draw->priority = 12;
    Step();
    ASSERT_TRUE(brain->isBlending());
    Press(100, 100);
    Step(5);
    EXPECT_TRUE(h->Points().empty());
    EXPECT_EQ(h->StrokeId(), -1);
    EXPECT_TRUE(h->LineRenderers().empty());
    ASSERT_TRUE(StepUntil([&] { return !brain->isBlending(); }, 40)) << "the draw camera's own 0.5 s";
    // One more frame with the pointer still down and the view at rest. A press that began during
    // the blend stays without effect until it is released, unlike a stroke that was already under
    // way.
    Step();
    EXPECT_TRUE(h->Points().empty()) << "the press came while the view moved";
    Release();
    Step();

    // Once it has arrived, a press draws.
    DrawStrokes({{{100, 100}, {150, 120}}});
    // Two points also show that the earlier press left nothing behind.
    ASSERT_EQ(h->Points().size(), 2u);
    const glm::vec3 onArrivedView = engine::Camera::main()->ScreenToWorldPoint({150, 120, 10});
    EXPECT_LT(glm::distance(h->LineRenderers()[0]->GetPosition(1), onArrivedView), 1e-4f);

    // A stroke held while the camera leaves adds nothing until the view has settled, then goes on.
    Press(200, 200);
    Step(2);
    // Two points from the finished stroke plus two held frames of the new one.
    ASSERT_EQ(h->Points().size(), 4u);
    story->priority = 20; // back over the brain's default second
    Step(); // the view starts moving after this frame's input, which still lands on the old view
    ASSERT_TRUE(brain->isBlending());
    ASSERT_EQ(h->Points().size(), 5u);
    Step(30);
    EXPECT_EQ(h->Points().size(), 5u);
    ASSERT_TRUE(StepUntil([&] { return !brain->isBlending(); }, 40));
    // Two settled frames take the count from 5 to 7, so the frame in which the blend ended added
    // nothing. The id stays 1 because the pointer was never lifted.
    Step(2);
    EXPECT_EQ(h->Points().size(), 7u);
    EXPECT_EQ(h->Points().back().strokeId, 1);
    Release();
    Step();

    // A camera that cuts in is drawn on in the very next frame.
    draw->blendTime = 0.0f;
    draw->priority = 30;
    Step();
    EXPECT_FALSE(brain->isBlending());
    // Removes the earlier strokes so that the single point counted below belongs to the press
    // after the cut.
    h->ClearLine();
    Press(100, 100);
    Step();
    EXPECT_EQ(h->Points().size(), 1u);
    Release();
    Step();
}

} // namespace gestures_test
