// Every loader refuses each kind of damage with a ContentError that names the file and the field, and
// never recurses on the input first (a million nested arrays is a 2 MB file, not a stack overflow).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "app/Boot.h"
#include "dialogue/DialogueDataSO.h"
#include "flow/LevelDataSO.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/TextFile.h"
#include "platform/host/Engine.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"
#include "support/RuntimeFixture.h"

namespace {

using testing_support::WriteFile;

// A loader: the file it reads (relative to the content root), a valid body with a slot "@" where the
// damage goes in as the value of one field, and how the game loads it.
struct Loader {
    // Used only to label the trace of a failing case.
    const char* kind;
    const char* file;
    // Only the damage test fills the slot; the folder and size tests never use the body, so a
    // loader added just for them may leave it empty.
    const char* body;
    const char* field; // how the error names the damaged field
    // Takes the runtime for loaders that create scenes in it; those that go through Resources
    // alone ignore it.
    std::function<void(engine::Runtime&)> load;
};

// One kind of damage: the text put into the slot, and a fragment of the error.
struct Damage {
    // Raw JSON text, put in without quotes, so it may be a number, an array or an object.
    std::string value;
    const char* message;
};

class DamagedFiles : public testing_support::RuntimeFixture {
protected:
    // Sets only the path. The root takes effect when a test calls UseContent on its own runtime.
    void SetUp() override {
        Boot::RegisterTypes();
        root = dataDir() / "content";
    }
    // A runtime of a test's own reads the damaged folder with the content reader.
    void UseContent(engine::Runtime& rt) {
        BootConfig config;
        config.contentRoot = root.string();
        config.contentOnly = true;
        Boot::Prepare(rt, config);
    }
    std::filesystem::path root;
};

// The table of loaders shared by the damage, folder and size tests. The lambdas capture nothing
// and are copied into the table, so they remain valid after this function returns.
std::vector<Loader> Loaders() {
    auto scene = [](engine::Runtime& rt) {
        engine::SceneFile::LoadScene(rt, *rt.CreateScene("S"), "Scenes/S");
    };
    // Loads the template and then instantiates it, so damage counts as refused whichever of the
    // two steps reports it.
    auto prefab = [](engine::Runtime& rt) {
        auto p = engine::Resources::Load<engine::Prefab>("Prefabs/P");
        engine::SceneFile::Instantiate(rt, *p, *rt.CreateScene("S"), nullptr);
    };
    return {
        {"scene", "Scenes/S.scene.json", R"({"objects": [{"name": "A", "tag": @}]})", "objects[0].tag",
         scene},
        {"template", "Prefabs/P.prefab.json", R"({"objects": [{"name": "A", "tag": @}]})", "objects[0].tag",
         prefab},
        {"level asset", "LevelData/L.json", R"({"levelScenarios": [{"sceneName": @}]})",
         "levelScenarios[0].sceneName",
         [](engine::Runtime&) { engine::Resources::Load<LevelDataSO>("LevelData/L"); }},
        {"dialogue asset", "Dialogue/D.json", R"({"dialogues": [{"dialogueID": @}]})",
         "dialogues[0].dialogueID",
         [](engine::Runtime&) { engine::Resources::Load<DialogueDataSO>("Dialogue/D"); }},
        {"animator controller", "Animators/A.controller.json", R"({"layers": @})", "layers",
         [](engine::Runtime&) {
             // This loader takes a full file path with its extension, unlike the assets loaded by
             // name above.
             engine::AnimatorController::LoadFile(engine::Resources::FullPath("Animators/A.controller.json"));
         }},
        {"build list", "build.json", R"({"scenes": @})", "scenes",
         [](engine::Runtime& rt) { rt.LoadBuildList(); }},
    };
}

TEST_F(DamagedFiles, EveryLoaderNamesTheFileAndTheField) {
    // The brackets balance, so the two million bytes are well formed and only their depth is at
    // fault.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // Each value breaks a rule of reading that holds whatever type the field has. 1e400 is past
    // the largest double, about 1.8e308, and 18446744073709551615 is 2^64 - 1, which fits an
    // unsigned 64-bit integer but not a signed one. The nested arrays must be reported for their
    // depth even where the field wants a string.
    const Damage damages[] = {
        {deep, "nested deeper than"},
        {"1e400", "out of range"},
        {"-1e400", "out of range"},
        {"18446744073709551615", "integer 18446744073709551615 is out of range"},
        {"{\"k\": 1, \"k\": 2}", "the key is given twice"},
    };
    for (const Loader& l : Loaders()) {
        for (const Damage& d : damages) {
            // Cut to 24 characters, or a failure would print the whole two-megabyte value.
            SCOPED_TRACE(std::string(l.kind) + " with " + d.value.substr(0, 24));
            std::string body = l.body;
            // Replaces the one-character slot, so the rest of the body stays valid JSON around the
            // damage.
            body.replace(body.find('@'), 1, d.value);
            const std::string full = WriteFile(root, l.file, body);
            // The same asset path is loaded again for each kind of damage, so a result kept from
            // the last round must not answer for this one.
            engine::Resources::ClearCache();
            engine::Runtime rt;
            UseContent(rt);
            try {
                l.load(rt);
                ADD_FAILURE() << "loaded without error";
            } catch (const engine::ContentError& e) {
                const std::string what = e.what();
                // The message has to start with the full path, not merely contain it.
                EXPECT_EQ(what.rfind(full, 0), 0u) << what;
                EXPECT_NE(what.find(d.message), std::string::npos) << what;
                EXPECT_NE(what.find(l.field), std::string::npos) << what;
                // Holds for the two-megabyte value as well, so an error cannot quote its input in
                // full.
                EXPECT_LT(what.size(), 400u) << "messages stay short";
            }
            // Leaves the folder without this damaged file, so the next loader meets only its own.
            std::filesystem::remove(full);
        }
    }
}

TEST_F(DamagedFiles, AFolderWhereAFileShouldBeIsNamed) {
    for (const Loader& l : Loaders()) {
        SCOPED_TRACE(l.kind);
        // Makes a folder under the very name the loader expects for its file, along with any
        // missing parents.
        std::filesystem::create_directories(root / l.file);
        engine::Resources::ClearCache();
        engine::Runtime rt;
        UseContent(rt);
        try {
            l.load(rt);
            ADD_FAILURE() << "loaded a folder";
        } catch (const engine::ContentError& e) {
            // Here the path may stand anywhere in the message, since only naming it is required.
            EXPECT_NE(std::string(e.what()).find((root / l.file).string()), std::string::npos) << e.what();
        }
        // Removes the folder itself, which is empty; its parents stay for the loaders that follow.
        std::filesystem::remove(root / l.file);
    }
}

TEST_F(DamagedFiles, NestingWithinTheLimitLoads) {
    // Depth counts every array and object: the document, the list, the record, then the nested arrays.
    const int room = engine::kMaxJsonDepth - 3;
    // Three levels are taken by the surrounding text, so these arrays bring the total exactly to
    // the limit. With a limit of 64, room would be 61 and 3 + 61 = 64 must still load.
    const std::string ok = std::string(room, '[') + std::string(room, ']');
    EXPECT_NO_THROW(engine::ParseJson("{\"a\": [{\"b\": " + ok + "}]}", "ok.json"));
    // One level more than the limit, which pins the bound from the other side.
    const std::string over = std::string(room + 1, '[') + std::string(room + 1, ']');
    EXPECT_THROW(engine::ParseJson("{\"a\": [{\"b\": " + over + "}]}", "over.json"), engine::ContentError);
}

TEST_F(DamagedFiles, LongValuesAreCutInMessages) {
    // Far longer than the 400 characters a message may have, so quoting it whole would fail the
    // test.
    const std::string junk(5000, 'x');
    WriteFile(root, "Scenes/S.scene.json",
              "{\"objects\": [{\"name\": \"A\", \"template\": \"" + junk + "\"}]}");
    engine::Runtime rt;
    UseContent(rt);
    try {
        engine::SceneFile::LoadScene(rt, *rt.CreateScene("S"), "Scenes/S");
        ADD_FAILURE() << "loaded a bad template path";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("S.scene.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("field 'template'"), std::string::npos) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 400u) << e.what();
    }
    // The file ends inside a string, with no closing quote or brackets. This takes the syntax
    // error path, whose message must be just as short.
    WriteFile(root, "Scenes/S.scene.json", "{\"objects\": [{\"name\": \"" + junk);
    try {
        engine::SceneFile::LoadScene(rt, *rt.CreateScene("S2"), "Scenes/S");
        ADD_FAILURE() << "loaded a cut file";
    } catch (const engine::ContentError& e) {
        EXPECT_LT(std::string(e.what()).size(), 400u) << e.what();
    }
}

// A list of `count` points of `n` numbers each, written out.
std::string Points(int count, int n) {
    // Any n other than 2 gives points of three numbers.
    std::string p = n == 2 ? "[0, 0]" : "[0, 0, 0]";
    // The comma goes before every point but the first: Points(2, 2) gives "[[0, 0],[0, 0]]", and a
    // count of 0 gives "[]".
    std::string s = "[";
    for (int i = 0; i < count; ++i)
        s += (i ? "," : "") + p;
    return s + "]";
}

TEST_F(DamagedFiles, ValuesOutsideTheirFieldAreRefusedByName) {
    struct Case {
        const char* file;
        std::string text;
        const char* field;
        const char* message;
    };
    // Wraps the given fields in a scene of one object, so each case spells out only the field
    // under test.
    auto object = [](const std::string& fields) {
        return "{\"objects\": [{\"name\": \"A\", " + fields + "}]}";
    };
    // Builds on object to give that object a single component of the given type.
    auto component = [&](const std::string& type, const std::string& fields) {
        return object(R"("components": [{"type": ")" + type + "\", " + fields + "}]");
    };
    auto trigger = [&](const std::string& field) {
        return object(R"("components": [{"type": "EffectAudioTrigger", )" + field + "}]");
    };
    // Many rows sit one step past a bound, such as layer 32, burstCount 10001 and 1025 points, so
    // moving a limit means changing its row. 1e39 fits a double but exceeds the largest float,
    // about 3.4e38, and 3000000000 exceeds the 32-bit maximum of 2147483647, so both parse well
    // and must be refused at the field.
    const Case cases[] = {
        {"Scenes/S.scene.json", object(R"("layer": 32)"), "field 'layer'", "outside 0..31"},
        {"Scenes/S.scene.json", object(R"("layer": -1)"), "field 'layer'", "outside 0..31"},
        {"Scenes/S.scene.json", trigger(R"("audioEffectType": 7)"), "field 'audioEffectType'",
         "7 is not a value of the enumeration (0..2)"},
        {"Scenes/S.scene.json", trigger(R"("audioEffectType": -2)"), "field 'audioEffectType'",
         "not a value"},
        {"Scenes/S.scene.json", trigger(R"("playCooldown": 1e39)"), "field 'playCooldown'", "out of range"},
        // counts and sizes past their bounds
        {"Scenes/S.scene.json", component("ParticleSystem", R"("maxParticles": 10000000)"),
         "field 'maxParticles'", "must be 0 to 10000, got 10000000"},
        {"Scenes/S.scene.json", component("ParticleSystem", R"("burstCount": 10001)"), "field 'burstCount'",
         "must be 0 to 10000"},
        {"Scenes/S.scene.json", component("ShapeRenderer", R"("segments": 2147483647)"), "field 'segments'",
         "must be 1 to 1024, got 2147483647"},
        {"Scenes/S.scene.json", component("ShapeRenderer", R"("shape": 3, "points": )" + Points(1025, 2)),
         "field 'points'", "holds 1025 points; a polygon has at most 1024"},
        {"Scenes/S.scene.json", component("LineRenderer", R"("positions": )" + Points(16385, 3)),
         "field 'positions'", "a line in a file has at most 16384"},
        {"Scenes/S.scene.json", component("Text", R"("text": ")" + std::string(16385, 'a') + "\""),
         "field 'text'", "is 16385 bytes; a label's text in a file has at most 16384"},
        {"Dialogue/D.json", R"({"dialogues": [{"dialogueID": 3000000000}]})", "dialogues[0].dialogueID",
         "integer 3000000000 is out of range"},
        {"Dialogue/D.json", R"({"dialogues": [{"dialogueID": -3000000000}]})", "dialogues[0].dialogueID",
         "out of range"},
        {"build.json", R"({"scenes": [], "layer": {"Head": 8}})", "unknown key 'layer'",
         "\"scenes\" and \"layers\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows reuse a few file names, so each write puts its text where the last row's was,
        // and the cleared cache makes it be read anew.
        const std::string full = WriteFile(root, c.file, c.text);
        engine::Resources::ClearCache();
        engine::Runtime rt;
        UseContent(rt);
        try {
            // The file name picks the loader: the build list, then anything under "Scenes/", and
            // the dialogue asset for the rest. A row for another kind of file needs its own branch
            // here.
            if (std::string(c.file) == "build.json")
                rt.LoadBuildList();
            else if (std::string(c.file).find("Scenes/") == 0)
                engine::SceneFile::LoadScene(rt, *rt.CreateScene("S"), "Scenes/S");
            else
                engine::Resources::Load<DialogueDataSO>("Dialogue/D");
            ADD_FAILURE() << "loaded without error";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // Checks that the message opens with the file, so the field and reason that follow can
            // be traced to it.
            EXPECT_EQ(what.rfind(full, 0), 0u) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(DamagedFiles, AFileLargerThanAnyContentIsRefusedUnread) {
    // A copy of the shared table, extended with two loaders of plain text files, whose size must
    // be bounded too. They have no slot or field because this test uses neither.
    auto loaders = Loaders();
    loaders.push_back({"input script", "Replays/R.txt", "", "", [](engine::Runtime&) {
                           engine::ScriptedInput::FromFile(engine::Resources::FullPath("Replays/R.txt"));
                       }});
    loaders.push_back({"text asset", "GestureSet/T.xml", "", "",
                       [](engine::Runtime&) { engine::Resources::Load<engine::TextAsset>("GestureSet/T"); }});
    for (const Loader& l : loaders) {
        SCOPED_TRACE(l.kind);
        // Sparse: a file one byte past the bound that takes no room on disk, of NUL bytes like a damaged one.
        const std::string full = WriteFile(root, l.file, "");
        // Growing the empty file by one byte past the bound makes the smallest size that must be
        // refused. If this fails the file stays empty and the case would prove nothing, so the
        // test stops.
        ASSERT_EQ(::truncate(full.c_str(), static_cast<off_t>(engine::kMaxContentFileBytes + 1)), 0);
        engine::Resources::ClearCache();
        engine::Runtime rt;
        UseContent(rt);
        try {
            l.load(rt);
            ADD_FAILURE() << "loaded without error";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(full), std::string::npos) << what;
            // The size must be the stated reason. NUL bytes are not valid JSON either, so a loader
            // that read the file first would complain of something else.
            EXPECT_NE(what.find("more than the 16 MiB"), std::string::npos) << what;
        }
        std::filesystem::remove(full);
    }
}

} // namespace
