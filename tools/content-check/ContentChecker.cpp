#include "ContentChecker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Boot.h"
#include "dialogue/DialogueDataSO.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "faceless/FacelessCharacterController.h"
#include "flow/LevelDataSO.h"
#include "flow/ScenarioSequencer.h"
#include "gestures/GestureDataSO.h"
#include "platform/animation/AnimationError.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/model/BlitShader.h"
#include "platform/graphics/model/Image.h"
#include "platform/graphics/null/NullDevice.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"

namespace fs = std::filesystem;

namespace {

// Data assets by the folder they live in: the folder says which type reads them.
enum class Kind { Level, Dialogue, GestureSet, Material, Pipeline };
struct Folder {
    const char* prefix;
    Kind kind;
};
const Folder kDataFolders[] = {{"LevelData/", Kind::Level},
                               {"Dialogue/", Kind::Dialogue},
                               {"GestureSet/", Kind::GestureSet},
                               {"Materials/", Kind::Material},
                               {"Rendering/", Kind::Pipeline}};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Strip(const std::string& rel, const std::string& ext) {
    return rel.substr(0, rel.size() - ext.size());
}

// A fresh runtime that reads the folder being checked; a file is checked with the build list's layer names,
// as the game's runtime has them when it reads that file.
struct CheckRuntime : engine::Runtime {
    explicit CheckRuntime(const std::string& contentRoot, const engine::LayerNames* layers = nullptr) {
        BootConfig config;
        config.contentRoot = contentRoot;
        config.contentOnly = true;
        Boot::Prepare(*this, config);
        if (layers) Get<engine::LayerNames>() = *layers;
    }
};

// Runs a program with its output (both streams) collected; returns its exit code, or -1 when it cannot run.
int RunCollecting(const std::vector<std::string>& argv, std::string& output) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return -1;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (output.size() < 65536) output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A content fragment shader compiled and linked as the game's copies run it, with the copy's own vertex
// shader, by glslang (Debian's glslang-tools) for GLSL ES 3.00, so a shader no driver would take is
// found without a GPU. Without glslangValidator the check is skipped with a note on standard error.
template <class Problem> void CheckShader(const std::string& file, Problem&& problem) {
    static const std::string vertex = [] {
        const fs::path p =
            fs::temp_directory_path() / ("quill-content-check-" + std::to_string(::getpid()) + ".vert");
        std::ofstream(p) << engine::gfx::BlitShader::VertexSource();
        return p.string();
    }();
    std::string output;
    const int rc = RunCollecting({"glslangValidator", "-l", vertex, file}, output);
    if (rc == -1 || rc == 127) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "content-check: note: glslangValidator (glslang-tools) is not installed, so "
                                 "shaders are not compiled\n");
        told = true;
        return;
    }
    if (rc == 0) return;
    // Its first error, without the tool's banner lines.
    std::string first;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ERROR: ", 0) == 0) {
            first = line.substr(7);
            if (first.rfind(file + ":", 0) == 0) first = "line " + first.substr(file.size() + 1);
            break;
        }
    problem(file + ": does not compile as a GLSL ES 3.00 copy shader: " +
            engine::Clip(first.empty() ? output : first, 200));
}

// A scenario that draws one of two symbols plays the ending of the recognised entry's index: 0 choice one,
// 1 choice two (entries of any other index are shapes the set refuses). A set without an entry for a
// choice never lets the player take it, and one with neither leaves the drawing without an end.
// Face-drawing scenarios (their template holds a FacelessCharacterController) read the class names instead.
template <class Problem>
void CheckChoiceSets(const engine::Prefab& scenario, const std::vector<engine::GameObject*>& made,
                     Problem&& problem) {
    for (engine::GameObject* go : made)
        if (go->GetComponent<FacelessCharacterController>()) return;
    const nlohmann::json& root = engine::JsonOf(scenario.root());
    std::vector<const nlohmann::json*> pending{&root};
    std::set<std::string> sets;
    while (!pending.empty()) {
        const nlohmann::json* o = pending.back();
        pending.pop_back();
        if (!o->is_object()) continue;
        if (auto cs = o->find("components"); cs != o->end() && cs->is_array())
            for (const auto& c : *cs)
                if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                    c["type"].get<std::string>().rfind("ScenarioSequence_", 0) == 0 &&
                    c.contains("gestureDataSO") && c["gestureDataSO"].is_string())
                    sets.insert(c["gestureDataSO"].get<std::string>());
        if (auto ch = o->find("children"); ch != o->end() && ch->is_array())
            for (const auto& c : *ch)
                pending.push_back(&c);
    }
    for (const std::string& path : sets) {
        auto set = engine::Resources::Load<GestureDataSO>(path);
        if (!set) continue; // the template's own load reports a set that is missing
        const std::string file = engine::Resources::FullPath(path + ".json");
        bool choice[2] = {false, false};
        for (const GestureData& e : set->GesturesData())
            if (e.Index() == 0 || e.Index() == 1) choice[e.Index()] = true;
        for (int c = 0; c < 2; ++c)
            if (!choice[c])
                problem(file + ": gestureDatas: no entry has the index " + std::to_string(c) +
                        ", so choice " + (c ? "two" : "one") + " of the two-choice drawing in " +
                        scenario.file() + " can never be drawn");
    }
}

} // namespace

ContentChecker::Result ContentChecker::CheckAll(const std::string& contentRoot) {
    Result r;
    engine::Log::Capture quiet; // loading may log; the checker reports problems itself
    const bool echo = engine::Log::Echo();
    engine::Log::SetEcho(false);
    Boot::RegisterTypes();
    // The data assets are read here; each scene and template is read again in a runtime of its own.
    CheckRuntime outer(contentRoot);

    auto problem = [&](const std::string& what) { r.problems.push_back(what); };
    auto guarded = [&](const std::string& file, auto&& check) {
        ++r.filesChecked;
        try {
            check();
        } catch (const engine::ContentError& e) {
            problem(e.what());
        } catch (const std::exception& e) {
            problem(file + ": " + e.what());
        } catch (...) {
            problem(file + ": cannot be checked (an unknown error)");
        }
    };

    // Every file under the root, by its path relative to the root. A link counts while it leads to somewhere
    // inside the root, as the game's reads do; one that leads out or in a circle is a problem, not a stop.
    std::vector<std::string> files;
    const fs::path rootPath(contentRoot);
    std::error_code ec;
    const fs::path realRoot = fs::canonical(rootPath, ec);
    if (ec) {
        problem(contentRoot + ": cannot read the content folder: " + ec.message());
    } else {
        fs::recursive_directory_iterator it(rootPath, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            const std::string rel = p.lexically_relative(rootPath).generic_string();
            std::error_code fileEc;
            const fs::file_status link = it->symlink_status(fileEc);
            if (fs::is_symlink(link)) {
                const fs::path real = fs::canonical(p, fileEc);
                if (fileEc) {
                    problem(p.string() + ": a link that cannot be followed (" + fileEc.message() + ")");
                    continue;
                }
                const fs::path inside = real.lexically_relative(realRoot);
                if (inside.empty() || *inside.begin() == "..") {
                    problem(p.string() + ": links outside the content folder (to " + real.string() +
                            "); the game refuses to read it");
                    continue;
                }
                // A linked folder is checked where it really is, inside the root.
                if (fs::is_regular_file(real, fileEc)) files.push_back(rel);
                continue;
            }
            if (fs::is_regular_file(link)) files.push_back(rel);
        }
        if (ec) problem(contentRoot + ": cannot read the content folder: " + ec.message());
    }
    std::sort(files.begin(), files.end());

    std::set<std::string> buildScenes, buildNames;
    std::string launchScene;
    bool buildListRead = false;
    // Layer names are a runtime's own: the build list's are read once and given to each fresh runtime a
    // file is checked in, as the game's runtime has them when it reads that file.
    engine::LayerNames layers;
    {
        CheckRuntime rt(contentRoot);
        guarded("build.json", [&] { rt.LoadBuildList(); });
        // What the list names, read as it stands even when the runtime refused it (a scene listed twice): the
        // other files are checked against it, so one fault in the list is one problem, not one per scene.
        try {
            const engine::SceneLoader::BuildListFile read =
                rt.Get<engine::SceneLoader>().ReadBuildList("build");
            CheckRuntime names(contentRoot);
            names.Get<engine::LayerNames>().Declare(read.layers, read.file);
            layers = names.Get<engine::LayerNames>();
            buildListRead = true;
            for (const std::string& path : read.scenes) {
                if (!buildScenes.insert(path).second) continue;
                buildNames.insert(path.substr(path.find_last_of('/') + 1));
                if (launchScene.empty()) launchScene = path;
                if (!fs::is_regular_file(fs::path(contentRoot) / (path + ".scene.json")))
                    problem(engine::Resources::FullPath("build.json") + ": scene '" + path +
                            "' has no file " + path + ".scene.json");
            }
        } catch (const std::exception&) {
            // Reported above, by the load itself.
        }
    }
    outer.Get<engine::LayerNames>() = layers;

    // What the links between files need: which scenes carry a dialogue manager, and the level assets.
    std::set<std::string> scenesWithDialogue;
    std::vector<std::pair<std::string, std::shared_ptr<const LevelDataSO>>> levels;
    // A dialogue manager's panel template must give the panel controller the manager looks for.
    auto checkDialogueManagers = [&](engine::Runtime& rt, engine::Scene& scene,
                                     const std::vector<engine::GameObject*>& created,
                                     const std::string& full) {
        bool any = false;
        for (engine::GameObject* go : created) {
            for (DialogueManager* dm : go->GetComponents<DialogueManager>()) {
                any = true;
                if (!dm->dialoguePanelTemplate) continue;
                auto made = engine::SceneFile::Instantiate(rt, *dm->dialoguePanelTemplate, scene, nullptr);
                if (made.empty() || !made.front()->GetComponent<DialoguePanelController>())
                    problem(full + ": object '" + go->name() +
                            "', component DialogueManager, field 'dialoguePanelTemplate': " +
                            dm->dialoguePanelTemplate->file() +
                            " has no DialoguePanelController on its root");
            }
        }
        return any;
    };

    for (const std::string& rel : files) {
        const std::string full = (rootPath / rel).string();
        if (EndsWith(rel, ".scene.json")) {
            guarded(full, [&] {
                CheckRuntime rt(contentRoot, &layers);
                engine::Scene* scene = rt.CreateScene(rel);
                auto created = engine::SceneFile::LoadScene(rt, *scene, Strip(rel, ".scene.json"));
                if (checkDialogueManagers(rt, *scene, created, full))
                    scenesWithDialogue.insert(Strip(rel, ".scene.json"));
            });
            if (buildListRead && !buildScenes.count(Strip(rel, ".scene.json")))
                problem(full + ": not in build.json, so the game can never load it");
        } else if (EndsWith(rel, ".prefab.json")) {
            guarded(full, [&] {
                CheckRuntime rt(contentRoot, &layers);
                engine::Scene* scene = rt.CreateScene("Check");
                auto prefab = engine::Resources::Load<engine::Prefab>(Strip(rel, ".prefab.json"));
                auto created = engine::SceneFile::Instantiate(rt, *prefab, *scene, nullptr);
                checkDialogueManagers(rt, *scene, created, full);
            });
        } else if (EndsWith(rel, ".input") || (rel.rfind("Replays/", 0) == 0 && EndsWith(rel, ".txt"))) {
            // Pointer scripts: the symbols' recorded drawings and the whole-level replays.
            guarded(full, [&] { engine::ScriptedInput::FromFile(full); });
        } else if (EndsWith(rel, ".png")) {
            // Every picture, whether something names it yet or not: it is checked as the game checks it.
            guarded(full, [&] { engine::gfx::Image::LoadPng(full); });
        } else if (EndsWith(rel, ".frag")) {
            guarded(full, [&] { CheckShader(full, problem); });
        } else if (EndsWith(rel, ".controller.json")) {
            guarded(full, [&] { engine::AnimatorController::LoadFile(full); });
        } else if (rel.rfind("Audio/", 0) == 0 && EndsWith(rel, ".json")) {
            // Sounds, instruments, songs and voices, made as the game makes them: a recipe that clips or is
            // silent is found too.
            guarded(full, [&] {
                CheckRuntime rt(contentRoot, &layers);
                engine::audio::SoundBank bank;
                const std::string name = Strip(fs::path(rel).filename().string(), ".json");
                if (rel.rfind("Audio/Sounds/", 0) == 0) {
                    bank.GetSound(name);
                } else if (rel.rfind("Audio/Music/", 0) == 0) {
                    bank.GetSong(name);
                } else if (rel.rfind("Audio/Instruments/", 0) == 0) {
                    engine::audio::MakeClip(
                        name, engine::audio::ReadSoundRecipe(engine::ReadTextFile(full), full, true), 60.0f);
                } else if (rel == "Audio/Voices.json") {
                    for (const auto& [speaker, voice] :
                         engine::audio::ReadVoiceBook(engine::ReadTextFile(full), full).voices)
                        bank.GetVoice(speaker);
                    bank.GetVoice("");
                } else {
                    problem(
                        full +
                        ": not a sound, instrument or song, nor Audio/Voices.json; the game never reads it");
                }
            });
        } else if (EndsWith(rel, ".json") && rel != "build.json") {
            const std::string path = Strip(rel, ".json");
            for (const Folder& f : kDataFolders) {
                if (rel.rfind(f.prefix, 0) != 0) continue;
                guarded(full, [&] {
                    switch (f.kind) {
                    case Kind::Level:
                        levels.emplace_back(full, engine::Resources::Load<LevelDataSO>(path));
                        break;
                    case Kind::Dialogue:
                        engine::Resources::Load<DialogueDataSO>(path)->Initialize();
                        break;
                    case Kind::Material:
                        engine::Resources::Load<engine::Material>(path);
                        break;
                    case Kind::Pipeline: {
                        // One frame through a camera, as the game draws it: a copy whose shader reads a float
                        // that neither its material nor the frame sets stops that frame.
                        engine::gfx::NullDevice device;
                        CheckRuntime rt(contentRoot, &layers);
                        engine::RenderPipeline& pipeline = engine::RenderPipeline::Install(rt, device);
                        pipeline.LoadAsset(path);
                        engine::GameObject* camera = rt.CreateGameObject("Check Camera");
                        camera->SetTag("MainCamera");
                        camera->AddComponent<engine::Camera>();
                        pipeline.Render();
                        break;
                    }
                    case Kind::GestureSet: {
                        auto set = engine::Resources::Load<GestureDataSO>(path);
                        for (size_t i = 0; i < set->GesturesData().size(); ++i) {
                            const GestureData& g = set->GesturesData()[i];
                            if (!g.GestureTextAsset()) continue;
                            auto cloud = engine::recognizer::TemplateReader::ReadData(
                                g.GestureTextAsset()->text, g.GestureTextAsset()->name + ".xml");
                            if (cloud.name != g.GestureName())
                                problem(full + ": gestureDatas[" + std::to_string(i) + "]: gestureName '" +
                                        g.GestureName() + "' but the template is named '" + cloud.name + "'");
                        }
                        break;
                    }
                    }
                });
            }
        }
    }
    // The links the level flow follows: each would stop the game mid-level, naming no level asset.
    for (const auto& [full, level] : levels) {
        if (!level) continue;
        if (level->LevelScenarios().empty())
            problem(full + ": levelScenarios is empty, so the level has nothing to play");
        for (size_t i = 0; i < level->LevelScenarios().size(); ++i) {
            const LevelData& entry = level->LevelScenarios()[i];
            const std::string where = full + ": levelScenarios[" + std::to_string(i) + "]";
            const std::string& scene = entry.SceneName();
            std::string scenePath; // the build list's path for the name
            for (const auto& p : buildScenes)
                if (p == scene || p.substr(p.find_last_of('/') + 1) == scene) scenePath = p;
            if (scenePath.empty() && !scene.empty())
                problem(where + ".sceneName: scene '" + engine::Clip(scene) + "' is not in build.json");
            if (entry.HasDialogue()) {
                if (!level->DialogueData())
                    problem(where + ".hasDialogue: set, but the level has no dialogueData");
                if (!scenePath.empty() && !scenesWithDialogue.count(scenePath) &&
                    !scenesWithDialogue.count(launchScene))
                    problem(where + ".hasDialogue: set, but scene '" + scene + "' has no DialogueManager");
            }
            if (entry.LevelTemplate()) {
                guarded(full, [&] {
                    CheckRuntime rt(contentRoot, &layers);
                    engine::Scene* s = rt.CreateScene("Check");
                    auto made = engine::SceneFile::Instantiate(rt, *entry.LevelTemplate(), *s, nullptr);
                    if (made.empty() || !made.front()->GetComponent<Quillora::Scenarios::ScenarioSequencer>())
                        problem(where + ".levelTemplate: " + entry.LevelTemplate()->file() +
                                " has no ScenarioSequencer on its root");
                    CheckChoiceSets(*entry.LevelTemplate(), made, problem);
                });
                --r.filesChecked; // the template was counted as a file of its own
            }
        }
    }
    engine::Log::SetEcho(echo);
    return r;
}
