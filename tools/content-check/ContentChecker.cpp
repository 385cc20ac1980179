#include "ContentChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/Boot.h"
#include "dialogue/DialogueDataSO.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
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
#include "platform/core/TextFile.h"
#include "platform/graphics/null/NullDevice.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/serialize/ContentReader.h"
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
    // Layer names are a runtime's own: the build list's are read once and given to each fresh runtime a
    // file is checked in, as the game's runtime has them when it reads that file.
    engine::LayerNames layers;
    {
        CheckRuntime rt(contentRoot);
        guarded("build.json", [&] {
            rt.LoadBuildList();
            layers = rt.Get<engine::LayerNames>();
            for (const auto& e : rt.buildList()) {
                buildScenes.insert(e.path);
                buildNames.insert(e.name);
                if (launchScene.empty()) launchScene = e.path;
                if (!fs::is_regular_file(fs::path(contentRoot) / (e.path + ".scene.json")))
                    problem(engine::Resources::FullPath("build.json") + ": scene '" + e.path +
                            "' has no file " + e.path + ".scene.json");
            }
        });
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
            if (!buildScenes.count(Strip(rel, ".scene.json")))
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
                        engine::gfx::NullDevice device;
                        engine::RenderPipeline pipeline(device);
                        pipeline.LoadAsset(path);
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
                });
                --r.filesChecked; // the template was counted as a file of its own
            }
        }
    }
    engine::Log::SetEcho(echo);
    return r;
}
