/*
 * Checks that a recognized drawing is turned into an object. A drawing goes through the input
 * handler, whose recognition event reaches the output handler; that one looks up the symbol's name
 * in its table and creates the item from the row's template. Load has to come before any drawing,
 * as it puts the table into the scene and gives the input handler its training set.
 */
#include "GestureFixture.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureOutputHandler.h"
#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"

namespace gestures_test {
namespace {

// ROWS stands for the item table and is filled in by Load. The input handler starts with canInput
// on, so these tests draw without opening a phase.
const char* kScene = R"({"objects": [
  {"id": "panel", "name": "DrawPanel", "active": false,
   "components": [{"type": "CanvasGroup"}, {"type": "FadingPanel", "canvasGroup": {"ref": "panel"}}]},
  {"id": "handler", "name": "Handler", "components": [
     {"type": "GestureInputHandler", "gestureOnScreenTemplate": "Prefabs/TestLine", "canInput": true}]},
  {"name": "Gestures", "components": [
     {"type": "GestureManager", "drawPanel": {"ref": "panel"}, "inputHandler": {"ref": "handler"},
      "hideInstructions": true}]},
  {"name": "Output", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}, "components": [
     {"type": "GestureOutputHandler", "outputItems": ROWS}]}
]})";

class OutputHandlerTest : public GestureFixture {
protected:
    OutputHandlerTest() {
        WriteTemplate("Line", "Line", LineShape());
        WriteTemplate("Vee", "Vee", VeeShape());
        testing_support::WriteFile(content, "Prefabs/Flower.prefab.json",
                                   R"({"objects": [{"name": "Flower"}]})");
    }
    void Load(const std::string& rows) {
        std::string scene = kScene;
        scene.replace(scene.find("ROWS"), 4, rows);
        LoadSceneJson(nlohmann::json::parse(scene));
        Step();
        handler = GestureManager::Instance()->InputHandler();
        output = rt().FindObjectOfType<GestureOutputHandler>();
        // The entry names are the names that recognition reports, so they have to match the
        // itemName values in the rows. This line is not reached when the table is refused, because
        // the exception leaves Load earlier.
        handler->InitalizeData(WriteSet("Pair", {{"Line", "Line", 0.8f, 0}, {"Vee", "Vee", 0.8f, 1}}));
    }
    // The frame after Recognize lets its effects settle before a test looks for new objects.
    void DrawAndSubmit(const Strokes& shape) {
        DrawStrokes(Placed(shape, 0.7f, {350, 900}));
        handler->Recognize();
        Step();
    }
    // Created items are inactive, so a lookup by name would miss them; this walks every object of
    // every loaded scene instead. The tests rely on the order of the result: the item created
    // later comes second.
    std::vector<engine::GameObject*> Flowers() {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < rt().sceneCount(); ++i)
            for (engine::GameObject* go : rt().GetSceneAt(i)->GetAllGameObjects())
                if (go->name() == "Flower") out.push_back(go);
        return out;
    }
    GestureInputHandler* handler = nullptr;
    GestureOutputHandler* output = nullptr;
};

TEST_F(OutputHandlerTest, EachAcceptedDrawingCreatesOneHiddenItemAtTheHandler) {
    Load(
        R"([{"itemName": "Line", "itemTemplate": "Prefabs/Flower"}, {"itemName": "Vee", "itemTemplate": null}])");
    DrawAndSubmit(LineShape());
    auto flowers = Flowers();
    ASSERT_EQ(flowers.size(), 1u);
    EXPECT_EQ(output->CurrentItem(), flowers[0]);
    EXPECT_FALSE(flowers[0]->activeSelf());
    // The item takes over the handler's position and rotation but is a root object, so it does not
    // move with the handler afterwards.
    EXPECT_EQ(flowers[0]->transform()->parent(), nullptr);
    const glm::vec3 p = flowers[0]->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_NEAR(flowers[0]->transform()->eulerAngles().y, 90.0f, 1e-3f);

    // A second drawing of the same symbol adds an item and does not replace the first; CurrentItem
    // moves on to the newer one.
    DrawAndSubmit(LineShape());
    flowers = Flowers();
    ASSERT_EQ(flowers.size(), 2u);
    EXPECT_EQ(output->CurrentItem(), flowers[1]);

    // A row without a template is found but makes nothing; the current item stays.
    DrawAndSubmit(VeeShape());
    EXPECT_EQ(Flowers().size(), 2u);
    EXPECT_EQ(output->CurrentItem(), flowers[1]);
}

// Row 0 is stored, row 1 repeats its name and raises the error, and row 2 is never reached, so the
// table keeps one entry. The message gives the row counted from zero, along with the name.
TEST_F(OutputHandlerTest, ARepeatedItemNameStopsTheTableThere) {
    try {
        Load(
            R"([{"itemName": "Line", "itemTemplate": "Prefabs/Flower"}, {"itemName": "Line", "itemTemplate": null},
                 {"itemName": "Vee", "itemTemplate": "Prefabs/Flower"}])");
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("outputItems[1] \"Line\""), std::string::npos) << e.what();
    }
    // Load threw before it could set output, so the handler is looked up again here.
    output = rt().FindObjectOfType<GestureOutputHandler>();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->DictItem().size(), 1u);
    EXPECT_EQ(output->DictItem().count("Line"), 1u);
}

// The listener is gone once the destruction has been carried out at the end of the frame. The
// drawing after that shows that the input handler can still recognize with nobody listening, and
// that no item appears.
TEST_F(OutputHandlerTest, ADestroyedHandlerStopsListening) {
    Load(R"([{"itemName": "Line", "itemTemplate": "Prefabs/Flower"}])");
    EXPECT_EQ(handler->OnRecognizedEvent.Count(), 1u);
    engine::Object::Destroy(output->gameObject());
    Step();
    EXPECT_EQ(handler->OnRecognizedEvent.Count(), 0u);
    DrawAndSubmit(LineShape());
    EXPECT_TRUE(Flowers().empty());
}

} // namespace
} // namespace gestures_test
