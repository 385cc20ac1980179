/*
 * Loads scenes, data assets and the build list from JSON and checks the objects, field values and
 * messages that come out. Scenes are built around Everything, a component with fields of many
 * kinds, and Recorder, which notes the calls it gets in the shared Journal; tests clear the
 * Journal just before an Invoke and compare it just after. Refused content has to raise
 * ContentError, and tables of cases match fragments of its text. Layer names live in Layers and
 * the content root in Resources, both outside the scene, so a test that relies on them sets them
 * up first.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;
using nlohmann::json;
using testing_support::Everything;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class Serialize : public testing_support::RuntimeFixture {};

TEST_F(Serialize, EveryFieldKindReadsFromASceneFile) {
    // Object "all" points at "rec" by id from a nested record, an object field, a component field
    // and a binding. A component field also gives the id of the owning object; the loader then
    // picks the component by the type of the field.
    json scene = json::parse(R"({"objects": [
      {"id": "rec", "name": "Rec", "tag": "Hero", "layer": 5, "components": [{"type": "Recorder", "label": "r"}]},
      {"id": "all", "name": "All", "active": true, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
       "components": [{"type": "Everything", "flag": true, "number": -4, "speed": 0.25, "text": "Queen",
         "offset": [1, 2, 3], "color": [0.5, 0.5, 0.5, 1], "area": {"x": 1, "y": 2, "width": 3, "height": 4},
         "mood": 1, "numbers": [1, 2], "entries": [{"sceneName": "S", "count": 2, "who": {"ref": "rec"}}],
         "target": {"ref": "rec"}, "recorder": {"ref": "rec"}, "enabled": false,
         "onDone": [{"target": {"ref": "rec"}, "component": "Recorder", "method": "PingWith", "arg": 7}]}],
       "children": [{"name": "Kid", "active": false}]}
    ]})");
    LoadSceneJson(scene);
    GameObject* all = rt().Find("All");
    ASSERT_NE(all, nullptr);
    auto* e = all->GetComponent<Everything>();
    GameObject* rec = rt().FindWithTag("Hero");
    EXPECT_EQ(rec->layer(), 5);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->number, -4);
    EXPECT_FLOAT_EQ(e->speed, 0.25f);
    EXPECT_EQ(e->text, "Queen");
    EXPECT_EQ(e->area, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(e->mood, testing_support::Mood::Angry);
    EXPECT_EQ(e->numbers, (std::vector<int>{1, 2}));
    ASSERT_EQ(e->entries.size(), 1u);
    EXPECT_EQ(e->entries[0].who.Get(), rec);
    EXPECT_EQ(e->target.Get(), rec);
    EXPECT_EQ(e->recorder.Get(), rec->GetComponent<Recorder>());
    EXPECT_FALSE(e->enabled());
    // Angles are in degrees: [0, 90, 0] turns forward onto the x axis. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(all->transform()->forward().x, 1.0f, 1e-5f);
    EXPECT_FALSE(all->transform()->GetChild(0)->gameObject()->activeSelf());
    // The Journal is shared, so anything noted while the scene loaded must go before the call
    // under test.
    Journal().clear();
    e->onDone.Invoke();
    // Recorder notes PingWith as "Ping" with its argument; the leading "r" is the label given in
    // the scene.
    EXPECT_EQ(Journal(), std::vector<std::string>{"r.Ping(7)"});
}

TEST_F(Serialize, BindingsPassObjectsAndTwoArguments) {
    // A single argument goes under "arg", a pair under "args". Either may hold a {"ref": id},
    // which reaches the method as the object itself, next to plain numbers such as the 2 here.
    LoadSceneJson(json::parse(R"({"objects": [
      {"id": "rec", "name": "Rec", "components": [{"type": "Recorder", "label": "r"}]},
      {"id": "cams", "name": "Cams"},
      {"id": "all", "name": "All", "components": [{"type": "Everything", "onDone": [
         {"target": {"ref": "rec"}, "component": "Recorder", "method": "PingObject", "arg": {"ref": "cams"}},
         {"target": {"ref": "rec"}, "component": "Recorder", "method": "Place", "args": [{"ref": "cams"}, 2]}]}]}
    ]})"));
    auto* e = rt().Find("All")->GetComponent<Everything>();
    Journal().clear();
    e->onDone.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.PingObject(Cams)", "r.Place(Cams,2)"}));
    // Step gives the runtime a frame to carry out the destroy before the second Invoke. Both
    // bindings must still fire, in list order, with the lost object replaced by null and the 2
    // untouched.
    Object::Destroy(rt().Find("Cams"));
    Step();
    Journal().clear();
    e->onDone.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.PingObject(null)", "r.Place(null,2)"}))
        << "a destroyed argument arrives as null";
}

// One refused input. The label goes into failure messages, and the JSON text is a scene here but
// the contents of build.json in BuildListDeclaresLayerNames. The pointers refer to string
// literals, so nothing is owned or freed.
struct BadCase {
    const char* what;
    const char* scene;
    const char* expected; // fragment of the message
};

TEST_F(Serialize, ErrorsNameFileObjectAndField) {
    // Each scene holds one mistake, so its message can have only one cause. Positions in field
    // paths count from 0: a number as the sceneName of the second entry is reported at
    // 'entries[1].sceneName', and the first component of an object is 'components[0]'.
    const BadCase cases[] = {
        {"unknown type", R"({"objects": [{"name": "Door", "components": [{"type": "Nope"}]}]})",
         "object 'Door', field 'components[0]': unknown component type 'Nope'"},
        {"unknown field",
         R"({"objects": [{"name": "Door", "components": [{"type": "Everything", "sped": 1}]}]})",
         "object 'Door', component Everything, field 'sped': unknown field"},
        {"wrong type",
         R"({"objects": [{"name": "Door", "components": [{"type": "Everything", "number": "3"}]}]})",
         "component Everything, field 'number': expected an integer, got a string"},
        {"float into int",
         R"({"objects": [{"name": "D", "components": [{"type": "Everything", "number": 1.5}]}]})",
         "field 'number': expected an integer"},
        {"dangling",
         R"({"objects": [{"name": "D", "components": [{"type": "Everything", "target": {"ref": "x"}}]}]})",
         "field 'target': dangling reference: no object or component with id 'x'"},
        {"wrong component", R"({"objects": [{"id": "a", "name": "A"}, {"name": "D",
           "components": [{"type": "Everything", "recorder": {"ref": "a"}}]}]})",
         "field 'recorder': 'a' has no component of the referenced type"},
        {"nested record", R"({"objects": [{"name": "D", "components": [{"type": "Everything",
           "entries": [{"sceneName": "S"}, {"sceneName": 4}]}]}]})",
         "field 'entries[1].sceneName': expected a string"},
        {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "id 'a' is used twice"},
        {"object key", R"({"objects": [{"name": "D", "colour": 1}]})",
         "object 'D', field 'colour': unknown field"},
        {"binding method", R"({"objects": [{"id": "r", "components": [{"type": "Recorder"}]}, {"name": "D",
           "components": [{"type": "Everything", "onDone": [{"target": {"ref": "r"}, "component": "Recorder",
           "method": "Nope"}]}]}]})",
         "Recorder has no method 'Nope'"},
        {"two args for one", R"({"objects": [{"id": "r", "components": [{"type": "Recorder"}]}, {"name": "D",
           "components": [{"type": "Everything", "onDone": [{"target": {"ref": "r"}, "component": "Recorder",
           "method": "Ping", "args": [1, 2]}]}]}]})",
         "Recorder has no two-argument method 'Ping'"},
        {"dangling arg", R"({"objects": [{"id": "r", "components": [{"type": "Recorder"}]}, {"name": "D",
           "components": [{"type": "Everything", "onDone": [{"target": {"ref": "r"}, "component": "Recorder",
           "method": "PingObject", "arg": {"ref": "nobody"}}]}]}]})",
         "onDone[0].arg': dangling reference"},
        {"vector size",
         R"({"objects": [{"name": "D", "components": [{"type": "Everything", "offset": [1, 2]}]}]})",
         "field 'offset': expected an array of 3 numbers"},
        {"second transform", R"({"objects": [{"name": "D", "components": [{"type": "Transform"}]}]})",
         "object 'D', field 'components[0]': every object has its one Transform; set it under \"transform\""},
    };
    for (const BadCase& c : cases) {
        // The cases share one runtime, so a refused scene has to leave it able to take the next
        // one. ADD_FAILURE is reached only when a load returns normally, and it lets the remaining
        // cases run.
        try {
            LoadSceneJson(json::parse(c.scene), "Bad");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ContentError& e) {
            std::string msg = e.what();
            // The name "Bad" passed to the loader comes back as a file name. Searching backwards
            // from position 0 can match only at the very start, so this is a starts-with test.
            EXPECT_EQ(msg.rfind("Bad.scene.json", 0), 0u) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
        }
    }
}

// A plain struct becomes a nested record by having Serialize. Each Field call ties a JSON key to a
// member, and a key that no Field call names is an error, as 'data.titel' shows below.
struct Level {
    std::string title;
    std::vector<testing_support::Entry> scenarios;
    void Serialize(Archive& ar) {
        ar.Field("title", title);
        ar.Field("scenarios", scenarios);
    }
};

struct LevelSO : ScriptableObject {
    Level data;
    // In the JSON this is a path string; loading the asset follows it and fills in the text asset,
    // so one Load can read two files.
    std::shared_ptr<const TextAsset> notes;
    void Serialize(Archive& ar) override {
        ar.Field("data", data);
        ar.Field("notes", notes);
    }
};

TEST_F(Serialize, DataAssetsLoadByResourcePathAndMissingOnesAreNone) {
    auto dir = dataDir() / "content";
    // Paths in the JSON and in Load calls carry no extension. "LevelData/LevelData_1" finds a
    // .json file for LevelSO, while "Notes/n" finds a .txt file for TextAsset.
    testing_support::WriteFile(
        dir, "LevelData/LevelData_1.json",
        R"({"data": {"title": "One", "scenarios": [{"sceneName": "A"}]}, "notes": "Notes/n"})");
    testing_support::WriteFile(dir, "Notes/n.txt", "hello");
    // The misspelt key is deliberate: this file exists but cannot be accepted.
    testing_support::WriteFile(dir, "LevelData/LevelData_2.json", R"({"data": {"titel": "Two"}})");
    Resources::SetContentRoot(dir.string());
    auto one = Resources::Load<LevelSO>("LevelData/LevelData_1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->data.title, "One");
    EXPECT_EQ(one->data.scenarios.at(0).sceneName, "A");
    EXPECT_EQ(one->notes->text, "hello");
    EXPECT_EQ(one->name, "LevelData/LevelData_1");
    // Equality of the pointers shows that the second Load hands out the same object and not an
    // equal copy.
    EXPECT_EQ(Resources::Load<LevelSO>("LevelData/LevelData_1"), one) << "cached";
    // An absent asset gives null, whereas one that is present but malformed throws, as the next
    // block checks. Callers can therefore treat null as "not there".
    EXPECT_EQ(Resources::Load<LevelSO>("LevelData/LevelData_9"), nullptr);
    try {
        Resources::Load<LevelSO>("LevelData/LevelData_2");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("LevelData_2.json: field 'data.titel': unknown field"),
                  std::string::npos)
            << e.what();
    }
    // Paths that lead out of the content root, by ".." or by being absolute, throw instead of
    // giving the null of a missing asset.
    EXPECT_THROW(Resources::Load<LevelSO>("../outside"), ContentError);
    EXPECT_THROW(Resources::Load<LevelSO>("/etc/passwd"), ContentError);
}

// Layer names come from the build list; masks name them, number them, or give the bits.
TEST_F(Serialize, LayerMasksReadNamesNumbersAndBits) {
    Layers::Declare({{"Head", 8}, {"Props", 9}}, "build.json");
    struct Case {
        const char* value;
        int mask;          // when error is null
        const char* error; // fragment of the message
    };
    // A list sets one bit per entry: ["Head", 9, "Default"] gives 256 | 512 | 1 = 769, with
    // Default as layer 0. A bare integer is the mask itself, so 256 also means Head alone. Both -1
    // and 4294967295 are 32 set bits; 4294967296 would need a 33rd and is refused.
    const Case cases[] = {
        {R"(["Head"])", 1 << 8, nullptr},
        {R"(["Head", 9, "Default"])", (1 << 8) | (1 << 9) | 1, nullptr},
        {R"([])", 0, nullptr},
        {"256", 256, nullptr},
        {"-1", ~0, nullptr},
        {"4294967295", ~0, nullptr},
        {R"(["Hed"])", 0, "field 'layers[0]': unknown layer 'Hed'"},
        {R"([8, 32])", 0, "field 'layers[1]': layer 32 is outside 0..31"},
        {R"([-1])", 0, "field 'layers[0]': layer -1 is outside 0..31"},
        {"4294967296", 0, "field 'layers': layer mask 4294967296 does not fit in 32 bits"},
        {R"("Head")", 0, "field 'layers': expected a list of layer names or numbers, or an integer bit mask"},
        {R"([true])", 0, "field 'layers[0]': expected a layer name or number"},
    };
    for (const Case& c : cases) {
        // The value is pasted in without quotes, so each case brings its own JSON type: list,
        // number, or a string with its quotes.
        std::string scene =
            std::string(R"({"objects": [{"name": "Face", "components": [{"type": "Everything", "layers": )") +
            c.value + "}]}]}";
        try {
            Scene* s = LoadSceneJson(json::parse(scene), "Masks");
            // For an error case the mask is only a filler, so the loop moves on before comparing
            // it.
            if (c.error) {
                ADD_FAILURE() << c.value << ": no error";
                continue;
            }
            auto* e = s->GetAllGameObjects().front()->GetComponent<Everything>();
            EXPECT_EQ(e->layers.value, c.mask) << c.value;
        } catch (const ContentError& e) {
            // A case meant to load has a null error text. Moving on here keeps that null from
            // reaching find() below.
            if (!c.error) {
                ADD_FAILURE() << c.value << ": " << e.what();
                continue;
            }
            std::string msg = e.what();
            // The message has to lead to the exact place: file, then object, then component, with
            // the field checked by the fragment that follows.
            EXPECT_EQ(msg.rfind("Masks.scene.json: object 'Face', component Everything", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.error), std::string::npos) << c.value << ": " << msg;
        }
    }
}

TEST_F(Serialize, BuildListDeclaresLayerNames) {
    auto dir = dataDir() / "content";
    Resources::SetContentRoot(dir.string());
    testing_support::WriteFile(dir, "build.json",
                               R"({"scenes": ["Scenes/A"], "layers": {"Head": 8, "Props": 31}})");
    rt().LoadBuildList();
    EXPECT_EQ(Layers::NameToLayer("Head"), 8);
    // 31 is the highest layer, the last bit of a 32-bit mask.
    EXPECT_EQ(Layers::NameToLayer("Props"), 31);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5) << "the engine's names stay";
    // An object's "layer" takes a declared name as well as the plain number used in the first
    // test.
    LoadSceneJson(json::parse(R"({"objects": [{"name": "Skull", "layer": "Head"}]})"));
    EXPECT_EQ(rt().Find("Skull")->layer(), 8);

    // The rules broken here: a number must be an integer in 0..31, a number gets one name, and a
    // name is not empty. The engine's own pairs are fixed from both sides: with UI on 5, neither
    // "Head" for 5 nor 9 for "UI" passes.
    const BadCase cases[] = {
        {"out of range", R"({"scenes": [], "layers": {"Head": 32}})",
         "layers: layer 'Head': number 32 is outside 0..31"},
        {"negative", R"({"scenes": [], "layers": {"Head": -1}})", "layer 'Head': number -1 is outside 0..31"},
        {"not a number", R"({"scenes": [], "layers": {"Head": "8"}})",
         "layer 'Head': expected a layer number 0..31"},
        {"not an object", R"({"scenes": [], "layers": ["Head"]})", "layers: expected {"},
        {"number twice", R"({"scenes": [], "layers": {"Head": 8, "Face": 8}})", "layer 8 is already named"},
        {"engine layer", R"({"scenes": [], "layers": {"Head": 5}})",
         "layer 'Head': layer 5 is the engine's 'UI'"},
        {"engine name", R"({"scenes": [], "layers": {"UI": 9}})",
         "layer 'UI': the engine already names layer 5 so"},
        {"empty name", R"({"scenes": [], "layers": {"": 9}})", "a layer name is empty"},
    };
    for (const BadCase& c : cases) {
        testing_support::WriteFile(dir, "build.json", c.scene);
        try {
            rt().LoadBuildList();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ContentError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("build.json: layers"), std::string::npos) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
        }
        // Head got 8 from the good list loaded earlier. If entries were applied as they were read,
        // or the old names dropped first, a refused list would show up here.
        EXPECT_EQ(Layers::NameToLayer("Head"), 8) << c.what << ": a refused list changes nothing";
    }
    // A valid list with no "layers" at all clears the names declared before it, and an unknown
    // name is then answered with -1.
    testing_support::WriteFile(dir, "build.json", R"({"scenes": ["Scenes/A"]})");
    rt().LoadBuildList();
    EXPECT_EQ(Layers::NameToLayer("Head"), -1) << "names are the build list's, not left over";
}

TEST_F(Serialize, ObjectLayerNumbersOutsideTheRangeAreRefused) {
    // 32 and -1 are the nearest numbers on either side of the valid 0..31.
    EXPECT_THROW(LoadSceneJson(json::parse(R"({"objects": [{"name": "A", "layer": 32}]})")), ContentError);
    EXPECT_THROW(LoadSceneJson(json::parse(R"({"objects": [{"name": "A", "layer": -1}]})")), ContentError);
}

} // namespace
