/*
 * Drives one scenario in a running engine and records what visibly changes, frame by frame. The
 * constructor builds a content folder for the test; a launch method loads the level or the bare
 * cast and calls Watch, which stores the starting state. From then on Frame steps the runtime and
 * Record compares the scene with the state stored last time, noting the differences it looks for
 * in seen. Tests wait on that record or on live state, send input in between, and hand seen to
 * Compare at the end.
 */
#include "ScenarioHarness.h"

#include "support/FaceParts.h"
#include "support/MovedScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Boot.h"
#include "dialogue/CharacterAnimatorController.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "environment/NPCAnimatorController.h"
#include "flow/LevelManager.h"
#include "gestures/GestureManager.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "loading/TransitionScreen.h"
#include "motion/Tweener.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/graphics/scene/SkinnedMeshRenderer.h"
#include "platform/graphics/scene/Texture.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/serialize/JsonReader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace scenarios_test {

using Brightfen::Utility::Tweener;

namespace {

// Built from the path the compiler was given for this source, so the source tree must still be
// there when the tests run.
const std::filesystem::path kTestContent = std::filesystem::path(__FILE__).parent_path() / "content";

// %g keeps six significant digits and drops trailing zeros, so the float nearest 0.01 prints as
// 0.01 and 1.0 as 1, as the expected steps spell them.
std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}
// q and -q are the same rotation, hence the inner abs. For unit quaternions the dot is the cosine
// of half the angle, so the default eps passes up to about 5.1 degrees and 1e-6 about 0.16.
bool Near(const glm::quat& a, const glm::quat& b, float eps = 1e-3f) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

// Breadth first, with out serving as both queue and result. The outer loop uses an index because
// push_back may move the elements.
std::vector<engine::GameObject*> Subtree(engine::GameObject* root) {
    std::vector<engine::GameObject*> out{root};
    for (size_t i = 0; i < out.size(); ++i)
        for (engine::Transform* c : out[i]->transform()->children())
            out.push_back(c->gameObject());
    return out;
}

bool IsMarker(const std::string& name) {
    auto ends = [&](const std::string& s) {
        // The size test comes first: for a name shorter than the suffix the unsigned subtraction
        // would wrap and compare would throw.
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return ends("Start") || ends("End") || ends("End2");
}

} // namespace

// Frames print relative to the first entry: entries at frames 120 and 150 read +0 and +30.
std::string Describe(const std::vector<Seen>& seen) {
    std::ostringstream s;
    long first = seen.empty() ? 0 : seen.front().frame;
    for (const Seen& e : seen)
        s << "  +" << (e.frame - first) << "  " << e.what << "\n";
    return s.str();
}

// Both lists become groups of one frame each; the record is searched for the first group equal to
// want[0], and from there the two run in lock step. An unexpected step, or an extra frame with
// steps in between, therefore fails even if all expected ones are present. Groups are multisets,
// so order within a frame is free, but a step noted twice must be expected twice.
std::string Compare(const std::vector<Seen>& seen, const std::vector<Expected>& expected) {
    // Group both sides by frame.
    struct Group {
        long frame = 0;
        Gap gap;
        std::multiset<std::string> steps;
    };
    std::vector<Group> want;
    for (const Expected& e : expected) {
        if (want.empty() || e.gap.kind != Gap::Same) want.push_back({0, e.gap, {}});
        want.back().steps.insert(e.what);
    }
    std::vector<Group> got;
    for (const Seen& e : seen) {
        if (got.empty() || got.back().frame != e.frame) got.push_back({e.frame, {}, {}});
        got.back().steps.insert(e.what);
    }
    auto list = [](const std::multiset<std::string>& s) {
        std::string out;
        for (const auto& x : s)
            out += (out.empty() ? "" : ", ") + x;
        return "{" + out + "}";
    };
    // The record may begin before the first expected step; find the frame holding it.
    size_t g = 0;
    // The whole set must match here too, so one extra step in the opening frame means the start is
    // not found. If the same set occurs twice, the earlier frame is taken.
    if (!want.empty())
        while (g < got.size() && got[g].steps != want[0].steps)
            ++g;
    if (g == got.size())
        return "the first expected frame " + list(want[0].steps) + " was never seen in\n" + Describe(seen);
    for (size_t w = 0; w < want.size(); ++w, ++g) {
        if (g >= got.size())
            return "expected " + list(want[w].steps) + " but the record ends\n" + Describe(seen);
        if (got[g].steps != want[w].steps)
            return "step group " + std::to_string(w) + ": expected " + list(want[w].steps) + ", saw " +
                   list(got[g].steps) + "\n" + Describe(seen);
        // The first group has no predecessor to measure from. Of the others only gaps of kind
        // Frames are timed: groups at frames 200 and 231 give 31, as AfterFrames(1 + 30) asks. Any
        // other gap just has to be the next recorded group.
        if (w > 0 && want[w].gap.kind == Gap::Frames) {
            const long gap = got[g].frame - got[g - 1].frame;
            if (gap != want[w].gap.frames)
                return "step group " + std::to_string(w) + " " + list(want[w].steps) + ": expected " +
                       std::to_string(want[w].gap.frames) + " frames after the previous one, came after " +
                       std::to_string(gap) + "\n" + Describe(seen);
        }
    }
    return {};
}

// The gap of b's first step is measured from the last frame of a, so b should open with a marker
// that starts a new frame.
std::vector<Expected> Concat(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs a whole scenario with one drawing. Each ASSERT leaves just this method, so the calling test
// goes on after a failure here.
void ScenarioHarness::PlayChoice(const std::string& scenarioTemplate, const std::string& drawing) {
    LaunchLevel(scenarioTemplate);
    ASSERT_TRUE(RunUntilDrawingOpen()) << Describe(seen);
    DrawAndSubmit(drawing);
    ASSERT_TRUE(RunUntilSeen("next scenario", 1800)) << Describe(seen);
    // The loading view comes on with the hand-over; waiting for it to go takes the run through the
    // change of room.
    ASSERT_TRUE(RunUntil([] { return !LoadingScreen::Instance()->loadingScreen->activeSelf(); }));
}

// Order matters: the types are registered, the content folder is completed, and then Boot is given
// its root and lists the scenes. Shipped content is copied first so that test files with the same
// path replace it. Tests can rewrite files later because they work on this copy.
ScenarioHarness::ScenarioHarness() {
    Boot::RegisterTypes();
    content = dataDir() / "content";
    std::filesystem::copy(QUILL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::copy(kTestContent, content,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    testing_support::InstallFaceParts(content);
    testing_support::WriteFile(content, "build.json",
                               R"({"scenes": ["Scenes/Loading", "Scenes/ScenarioRoom", "Scenes/NextRoom"]})");
    BootConfig config;
    config.contentRoot = content.string();
    Boot::Prepare(rt(), config);
    Boot::ListScenes(rt());
}

// Writes a level of two entries: the scenario under test, then NextRoom without template or
// dialogue, which gives the first something to hand over to. roomName_ and dialogueAsset_ are read
// here, so they must be set before the launch.
void ScenarioHarness::WriteLevel(const std::string& scenarioTemplate) {
    const nlohmann::json level = {
        {"dialogueData", dialogueAsset_},
        {"levelScenarios",
         {{{"sceneName", roomName_},
           {"levelTemplate", "Scenarios/" + scenarioTemplate},
           {"hasDialogue", true}},
          {{"sceneName", "NextRoom"}, {"levelTemplate", nullptr}, {"hasDialogue", false}}}}};
    testing_support::WriteFile(content, "LevelData/LevelData_1.json", level.dump(2));
}

// Sets the values of script on the first component of the prefab's first object, adding or
// replacing keys, so the scenario script must stand there. A missing prefab is a non-fatal
// failure, since ASSERT cannot be used in a method that returns a value, and yields an empty
// object.
nlohmann::json ScenarioHarness::Template(const std::string& scenarioTemplate, const nlohmann::json& script) {
    auto cast = engine::ReadJsonIfExists("Scenarios/" + scenarioTemplate + ".prefab.json");
    EXPECT_TRUE(cast) << scenarioTemplate;
    if (!cast) return nlohmann::json::object();
    for (auto& [key, value] : script.items())
        (*cast)["objects"][0]["components"][0][key] = value;
    return *cast;
}

// Files are written before the load. Watch comes once the sequencer exists but before the wait for
// the start panel, so that the first camera and placement steps fall into the record.
void ScenarioHarness::LaunchLevel(const std::string& scenarioTemplate, const nlohmann::json& script) {
    if (!script.empty()) {
        testing_support::WriteFile(content, "Scenarios/" + scenarioTemplate + ".prefab.json",
                                   Template(scenarioTemplate, script).dump(2));
        // A prefab loaded earlier could otherwise be served from the cache without the new values.
        engine::Resources::ClearCache();
    }
    WriteLevel(scenarioTemplate);
    rt().LoadSceneNow("Loading");
    ASSERT_TRUE(
        StepUntil([] { return LevelManager::Instance() && LevelManager::Instance()->Sequencer(); }, 600))
        << "the level manager never set the scenario up";
    Watch();
    FadingPanel* start = LevelManager::Instance()->startPanel.Get();
    ASSERT_TRUE(RunUntil([&] {
        return !LoadingScreen::Instance()->loadingScreen->activeSelf() && start->gameObject()->activeSelf() &&
               start->canvasGroup->alpha >= 1.0f;
    })) << "the start panel never came up";
    // No watched state stands for this step, so it is noted by hand. No frame passes after the
    // wait, so it can share the frame of "loading view off", as the Opening lists expect.
    Note("level starts");
    Click("StartButton");
}

// Plays a shipped scene in place of the test room; sceneName is both the scene and the template
// name. script is taken by value because a key is added, and being non-empty it makes LaunchLevel
// rewrite the template and clear the cache.
void ScenarioHarness::LaunchShippedScene(const std::string& sceneName, nlohmann::json script) {
    // The shipped build list's layers, with this scene and the next room.
    nlohmann::json list = {{"scenes", {"Scenes/Loading", "Scenes/" + sceneName, "Scenes/NextRoom"}}};
    if (std::ifstream in(std::string(QUILL_CONTENT_DIR) + "/build.json"); in) {
        const nlohmann::json original = nlohmann::json::parse(in);
        if (original.contains("layers")) list["layers"] = original["layers"];
    }
    testing_support::WriteFile(content, "build.json", list.dump());
    // The constructor listed the scenes from the earlier build.json, so the new one must be read
    // in.
    rt().LoadBuildList();
    roomName_ = sceneName;
    dialogueAsset_ = "Dialogue/Level1";
    // Played first in this level, so it waits under the start panel like the level's first scene.
    script["isFirstSequence"] = true;
    LaunchLevel(sceneName, script);
}

// Builds the scene from parts, with no level data. The room, the event system and the dialogue
// data come before the cast, so they are in place when the scenario script arrives.
void ScenarioHarness::LoadWithoutLevel(const std::string& scenarioTemplate, const nlohmann::json& script) {
    auto room = engine::ReadJsonIfExists("Scenes/ScenarioRoom.scene.json");
    ASSERT_TRUE(room);
    LoadSceneJson(*room, "ScenarioRoom");
    LoadSceneJson(nlohmann::json::parse(
                      R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})"),
                  "Events");
    nlohmann::json cast = Template(scenarioTemplate, script);
    // This path clicks no start button, so the scenario must not wait under a start panel.
    cast["objects"][0]["components"][0]["isFirstSequence"] = false;
    // A scenario's dialogue comes from the level; without one the room's manager is given it here.
    if (DialogueManager::Instance())
        DialogueManager::Instance()->InitializeDialog(
            engine::Resources::Load<DialogueDataSO>("Dialogue/Scenarios"));
    LoadSceneJson(cast, "Cast");
    Watch();
}

engine::GameObject* ScenarioHarness::Find(const std::string& name) {
    return rt().Find(name);
}

Quillora::Scenarios::ScenarioSequencer* ScenarioHarness::Sequencer() const {
    return root_ ? root_->GetComponent<Quillora::Scenarios::ScenarioSequencer>() : nullptr;
}

// Gives the first frame with exactly this text, or -1. RunUntilSeen builds on it, so a step
// already in the record ends that wait at once, even if a later repeat was meant.
long ScenarioHarness::FrameOf(const std::string& what) const {
    for (const Seen& e : seen)
        if (e.what == what) return e.frame;
    return -1;
}

// Stores the starting state of the scenario script's subtree, against which Record reports
// changes. The lists are filled once, so cameras, tweeners, particles or characters added later
// are not followed; skinned meshes are searched for afresh in Record.
void ScenarioHarness::Watch() {
    Quillora::Scenarios::ScenarioSequencer* seq = nullptr;
    if (LevelManager::Instance() && LevelManager::Instance()->Sequencer())
        seq = LevelManager::Instance()->Sequencer();
    // With no level manager to ask, as after LoadWithoutLevel, take the first script found,
    // inactive ones included.
    if (!seq)
        if (auto all = rt().FindObjectsOfType<Quillora::Scenarios::ScenarioSequencer>(true); !all.empty())
            seq = all.front();
    ASSERT_TRUE(seq) << "no scenario script in the scene";
    root_ = seq->gameObject();
    for (engine::GameObject* go : Subtree(root_.Get())) {
        if (go->GetComponent<engine::VirtualCamera>()) cameras_.push_back({go, go->activeSelf()});
        for (auto& c : go->components()) {
            if (auto* t = dynamic_cast<Tweener*>(c.get())) tweeners_.push_back({t, t->enabled()});
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get()))
                particles_.push_back(p);
            else if (auto* r = dynamic_cast<engine::Renderer*>(c.get()))
                boards_.push_back(
                    {r, r->activeMaterial() ? r->activeMaterial()->mainTexture.get() : nullptr});
            if (dynamic_cast<NPCAnimatorController*>(c.get()))
                bystanders_.push_back({go, "", go->transform()->rotation(), false});
            if (auto* a = dynamic_cast<CharacterAnimatorController*>(c.get())) {
                CharacterState s;
                s.controller = a;
                s.name = go->GetName();
                characters_.push_back(s);
            }
        }
    }
    watching_ = true;
    // This first pass fills what the loops above leave at defaults, such as items, character state
    // and scenario index. The notes it makes describe the starting state, not steps, and are
    // cleared.
    Record();
    seen.clear();
}

void ScenarioHarness::Frame() {
    Step();
    if (watching_) Record();
}

void ScenarioHarness::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

bool ScenarioHarness::RunUntilSeen(const std::string& what, int maxFrames) {
    return RunUntil([&] { return FrameOf(what) >= 0; }, maxFrames);
}

// IsDrawing is what Record reports as "drawing opens"; canInput is asked for as well, so the wait
// can end later than that note.
bool ScenarioHarness::RunUntilDrawingOpen(int maxFrames) {
    return RunUntil(
        [] {
            return GestureManager::Instance() && GestureManager::Instance()->IsDrawing() &&
                   GestureManager::Instance()->InputHandler()->canInput;
        },
        maxFrames);
}

// Each block compares the current state with the stored one, notes the difference and stores the
// new value. A value that changes and returns within one frame goes unseen. Handles are tested
// first because objects may be destroyed during the run.
void ScenarioHarness::Record() {
    // Cameras and tweeners.
    for (auto& [cam, on] : cameras_) {
        if (!cam) continue;
        if (cam->activeSelf() != on) Note(cam->GetName() + (cam->activeSelf() ? " on" : " off"));
        on = cam->activeSelf();
    }
    for (auto& [tw, on] : tweeners_) {
        if (!tw) continue;
        if (tw->enabled() != on)
            Note(tw->gameObject()->GetName() + " tweener " + (tw->enabled() ? "on" : "off"));
        on = tw->enabled();
    }
    for (auto& p : particles_) {
        if (!p) continue;
        // Age 0 is taken as emitted in this frame. The break gives one note per system and frame,
        // however large the burst.
        for (const auto& particle : p->particles())
            if (particle.age == 0.0f) {
                Note(p->gameObject()->GetName() + " played");
                break;
            }
    }
    // Characters: requests, speed and releases.
    static const int kSpeech = engine::Animator::StringToHash("speechIndex");
    static const int kChoice = engine::Animator::StringToHash("choiceIndex");
    for (CharacterState& c : characters_) {
        if (!c.controller) continue;
        engine::Animator* anim = c.controller->GetComponent<engine::Animator>();
        if (!anim || !anim->HasStateMachine()) continue;
        const int speech = anim->GetInteger(kSpeech), choice = anim->GetInteger(kChoice);
        const float speed = anim->speed();
        const bool waiting = c.controller->IsWaitingForAnimation();
        // A choice change hides a speech change in the same frame. The waiting test catches the
        // same speech asked for again: speechIndex stays 1, but waiting goes from false to true
        // and "speech 1" is noted once more.
        if (choice != c.choice)
            Note(c.name + " choice " + std::to_string(choice));
        else if (speech != c.speech || (waiting && !c.waiting))
            Note(c.name + " speech " + std::to_string(speech));
        if (speed != c.speed) Note(c.name + " speed " + Num(speed));
        if (!waiting && c.waiting) Note(c.name + " released");
        c.speech = speech;
        c.choice = choice;
        c.speed = speed;
        c.waiting = waiting;
    }
    // Things carried and placed: drawn items, and the objects a test names.
    auto track = [&](engine::GameObject* go) {
        for (const ItemState& s : items_)
            if (s.object.Get() == go) return;
        ItemState s;
        s.object = go;
        s.parent = go->transform()->parent();
        s.localPosition = go->transform()->localPosition();
        s.localRotation = go->transform()->localRotation();
        s.localScale = go->transform()->localScale();
        s.position = go->transform()->position();
        s.rotation = go->transform()->rotation();
        s.active = go->activeSelf();
        items_.push_back(s);
        if (auto* a = go->GetComponent<engine::Animator>())
            if (!go->GetComponent<CharacterAnimatorController>()) itemAnimators_.push_back({a, ""});
        if (seen.size() || watching_) Note(go->GetName() + " made" + (go->activeSelf() ? "" : " hidden"));
    };
    // Searched each frame, inactive objects included, because the drawn item appears during the
    // run and starts hidden, giving "Item made hidden".
    for (auto* r : rt().FindObjectsOfType<engine::SkinnedMeshRenderer>(true))
        track(r->gameObject());
    std::vector<engine::GameObject*> carried;
    for (CharacterState& c : characters_)
        if (c.controller) {
            carried.push_back(c.controller->gameObject());
            engine::Transform* parent = c.controller->transform()->parent();
            // The parent is followed because a scenario may place the whole group, as in
            // "BullyGroup at BullyStart". The scenario root itself is left out.
            if (parent && parent->gameObject() != root_.Get()) carried.push_back(parent->gameObject());
        }
    for (engine::GameObject* go : carried) {
        {
            bool known = false;
            // Two characters can share a parent, and a character may already be in the list
            // through a skinned mesh.
            for (const ItemState& s : items_)
                known = known || s.object.Get() == go;
            if (!known) {
                ItemState s;
                s.object = go;
                s.parent = go->transform()->parent();
                s.localPosition = go->transform()->localPosition();
                s.localRotation = go->transform()->localRotation();
                s.localScale = go->transform()->localScale();
                s.position = go->transform()->position();
                s.rotation = go->transform()->rotation();
                s.active = go->activeSelf();
                items_.push_back(s);
            }
        }
    }
    std::vector<engine::GameObject*> markers;
    if (root_)
        for (engine::GameObject* go : Subtree(root_.Get()))
            if (IsMarker(go->GetName())) markers.push_back(go);
    for (ItemState& s : items_) {
        engine::GameObject* go = s.object.Get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        const glm::vec3 lp = t->localPosition(), p = t->position(), ls = t->localScale();
        const glm::quat lr = t->localRotation(), r = t->rotation();
        const std::string name = go->GetName();
        // Order decides between readings that hold at once. A local placement that was and stays
        // zero reads "at its origin", and if old and new parent coincide, local wins over world.
        // World is compared with the last recorded frame and more loosely in position, 0.02
        // instead of 0.001.
        if (t->parent() != s.parent) {
            std::string how;
            // Sitting exactly on the new parent is what a step that zeroes the local placement leaves.
            if (Near(lp, glm::vec3(0.0f)) && Near(lr, glm::quat(1, 0, 0, 0)))
                how = "at its origin";
            else if (Near(lp, s.localPosition) && Near(lr, s.localRotation))
                how = "keeping local";
            else if (Near(p, s.position, 0.02f) && Near(r, s.rotation, 1e-3f))
                how = "keeping world";
            else
                how = "moved";
            Note(name + " under " +
                 (t->parent() ? t->parent()->gameObject()->GetName() : std::string("none")) + " " + how);
        } else if (!Near(p, s.position) || !Near(r, s.rotation)) {
            // Reached when the object moved this frame under the same parent, so resting on a
            // marker gives no repeated note. Position and rotation must both match.
            for (engine::GameObject* m : markers)
                if (m != go && Near(p, m->transform()->position()) && Near(r, m->transform()->rotation()))
                    Note(name + " at " + m->GetName());
        }
        if (!Near(ls, s.localScale)) Note(name + " scale " + Num(ls.x));
        if (go->activeSelf() != s.active) Note(name + (go->activeSelf() ? " shown" : " hidden"));
        if (auto* skin = go->GetComponent<engine::SkinnedMeshRenderer>()) {
            const float w = skin->GetBlendShapeWeight(0);
            auto it = blend_.find(skin);
            const float before = it == blend_.end() ? 0.0f : it->second;
            // Only the ends are noted: weights of 0, 100, 40, 0 give "on" at 100 and "at rest" at
            // the last 0. A renderer not seen before counts as 0.
            if (before == 0.0f && w > 0.0f) Note(name + " blend shape on");
            if (before > 0.0f && w == 0.0f) Note(name + " blend shape at rest");
            blend_[skin] = w;
        }
        // Stored after the checks, because the parent test above needs the old local and world
        // placement together.
        s.parent = t->parent();
        s.localPosition = lp;
        s.localRotation = lr;
        s.localScale = ls;
        s.position = p;
        s.rotation = r;
        s.active = go->activeSelf();
    }
    for (auto& [anim, state] : itemAnimators_) {
        if (!anim || !anim->HasStateMachine()) continue;
        const std::string now(anim->GetCurrentAnimatorStateInfo(0).name);
        if (now != state && now == "Swing") Note(anim->gameObject()->GetName() + " swings");
        state = now;
    }
    // Bystanders: what they play and when they start turning.
    for (Bystander& b : bystanders_) {
        if (!b.object) continue;
        engine::Animator* anim = b.object->GetComponent<engine::Animator>();
        const std::string state =
            anim && anim->HasStateMachine() ? std::string(anim->GetCurrentAnimatorStateInfo(0).name) : "";
        if (state != b.state && state == "Laugh") Note(b.object->GetName() + " laughs");
        if (state != b.state && state == "ReactToGf") Note(b.object->GetName() + " reacts");
        b.state = state;
        const glm::quat r = b.object->transform()->rotation();
        // Neighbouring frames need the finer tolerance: 90 degrees in a second is 1.5 degrees a
        // frame at 60 frames a second, which the default of about 5.1 degrees would miss.
        const bool turning = !Near(r, b.rotation, 1e-6f);
        if (turning && !b.turning) Note(b.object->GetName() + " turns");
        b.turning = turning;
        b.rotation = r;
    }
    // Pictures on renderers of the cast.
    for (auto& [renderer, texture] : boards_) {
        if (!renderer) continue;
        const engine::Material* m = renderer->activeMaterial();
        const void* now = m ? m->mainTexture.get() : nullptr;
        if (now != texture)
            Note(renderer->gameObject()->GetName() + " shows " +
                 (m && m->mainTexture ? m->mainTexture->name : std::string("nothing")));
        texture = now;
    }
    // Dialogue, drawing, cover, transition and hand-over.
    if (DialogueManager::Instance()) {
        DialoguePanelController* panel = DialogueManager::Instance()->CurrentDialoguePanel();
        const bool showing = DialogueManager::Instance()->IsShowingDialogue();
        std::string now = showing && panel
                              ? "dialogue " + std::to_string(panel->CurrentDialogueID()) + " line " +
                                    std::to_string(panel->CurrentConversationIndex()) +
                                    (panel->ClickToNextDialogue() ? " (click)" : "")
                              : "";
        // The text itself is the state, so a new dialogue, a new line or a change of the click
        // mark each gives a note.
        if (now != dialogue_) Note(now.empty() ? "dialogue over" : now);
        dialogue_ = now;
    }
    if (GestureManager::Instance()) {
        const bool drawing = GestureManager::Instance()->IsDrawing();
        if (drawing && !drawing_) {
            auto* normal = GestureManager::Instance()->normalInstructionPanel.Get();
            Note(std::string("drawing opens") + (normal && normal->activeSelf() ? " (choices)" : " (face)"));
        }
        if (!drawing && drawing_) Note("drawing closed");
        drawing_ = drawing;
    }
    if (engine::Transform* cover = root_ ? root_->transform()->Find("Overlay") : nullptr) {
        {
            engine::GameObject* overlay = cover->gameObject();
            const float a = overlay->GetComponent<engine::CanvasGroup>()->alpha;
            // Noted when an end of the fade is reached: alpha 0, 0.5, 1 gives "cover opaque" at 1
            // and nothing in between.
            if (a <= 0.0f && cover_ > 0.0f) Note("cover clear");
            if (a >= 1.0f && cover_ < 1.0f) Note("cover opaque");
            cover_ = a;
        }
    }
    if (TransitionScreen::Instance()) {
        int& ph = transitionPhase_;
        const float a = TransitionScreen::Instance()->canvasGroup->alpha;
        const bool active = TransitionScreen::Instance()->gameObject()->activeSelf();
        // Phases: 0 hidden, 1 shown, 2 opaque. The tests follow one another without else, so a
        // screen that appears fully opaque gives both notes in one frame. "Transition gone" needs
        // phase 2, so a screen that never became opaque does not report it.
        if (ph == 0 && active) {
            Note("transition shows");
            ph = 1;
        }
        if (ph == 1 && a >= 1.0f) {
            Note("transition opaque");
            ph = 2;
        }
        if (ph == 2 && !active) {
            Note("transition gone");
            ph = 0;
        }
    }
    if (LoadingScreen::Instance()) {
        const bool view = LoadingScreen::Instance()->loadingScreen->activeSelf();
        if (view != loadingView_) Note(view ? "loading view on" : "loading view off");
        loadingView_ = view;
    }
    if (LevelManager::Instance()) {
        if (LevelManager::Instance()->CurrentScenarioIndex() != scenarioIndex_) Note("next scenario");
        scenarioIndex_ = LevelManager::Instance()->CurrentScenarioIndex();
    }
}

// Presses the centre of the object: a rect at x 100 with width 40 is pressed at 120. Press and
// release get a frame each, so a click moves the run on by two frames.
void ScenarioHarness::Click(const std::string& objectName) {
    engine::GameObject* button = Find(objectName);
    ASSERT_TRUE(button) << objectName;
    const auto r = button->GetComponent<engine::RectTransform>()->GetScreenRect();
    Press(r.x + r.width / 2, r.y + r.height / 2);
    Frame();
    Release();
    Frame();
}

void ScenarioHarness::TapNext() {
    Click("NextButton");
}

// Plays a recorded input script around center at the given scale, then submits. Drawing must
// already be open, so callers wait with RunUntilDrawingOpen first. One more frame runs between the
// end of the script and Submit.
void ScenarioHarness::DrawAndSubmit(const std::string& inputScript, float scale, glm::vec2 center) {
    const std::string path = (content / ("GestureSet/" + inputScript + ".input")).string();
    auto original = engine::ScriptedInput::FromFile(path);
    auto moved = testing_support::MovedScript(*original, center, rt().frameCount(), scale);
    engine::Input::AddSource(moved);
    ASSERT_TRUE(RunUntil([&] { return moved->Finished(); }, 600));
    Frame();
    Submit();
}

void ScenarioHarness::DrawPartAndSubmit(const std::string& part, glm::vec2 center) {
    auto script = testing_support::FacePartScript(part, center, rt().frameCount());
    engine::Input::AddSource(script);
    ASSERT_TRUE(RunUntil([&] { return script->Finished(); }, 600)) << part;
    Frame();
    Submit();
}

// Each stroke needs at least one point, as front() is read. A stroke of three points takes four
// frames: press, two moves, release. The release frame keeps it apart from the next stroke.
void ScenarioHarness::DrawStrokesAndSubmit(const std::vector<std::vector<glm::vec2>>& strokes) {
    for (const auto& stroke : strokes) {
        Press(stroke.front().x, stroke.front().y);
        Frame();
        for (size_t i = 1; i < stroke.size(); ++i) {
            Move(stroke[i].x, stroke[i].y);
            Frame();
        }
        Release();
        Frame();
    }
    Submit();
}

} // namespace scenarios_test
