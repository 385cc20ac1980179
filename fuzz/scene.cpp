// A whole scene with input, as the game plays it: the input is a scene file, then optionally a line "%%" and
// a pointer script. The scene is read into a runtime with the whole platform and the game's components
// (templates, assets and the build list come from content/), then played for three seconds of frames under
// the script. Anything wrong must end as an exception the game reports in one line, never a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/SceneFile.h"
#include "platform/serialize/Settings.h"

namespace {
bool Setup() {
    engine::Log::SetEcho(false);
    Boot::RegisterTypes();
    const auto data = std::filesystem::temp_directory_path() / "quill-fuzz-data";
    std::filesystem::create_directories(data);
    engine::Settings::SetDataDirectory(data.string());
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n%%\n");
    const std::string scene = input.substr(0, split);
    const std::string script = split == std::string::npos ? "" : input.substr(split + 4);
    engine::Log::Capture quiet;
    try {
        const nlohmann::json j = engine::ParseJson(scene, "fuzz.scene.json");
        engine::Runtime rt;
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(rt, config);
        engine::Input::AddSource(engine::ScriptedInput::Parse(script, "fuzz.input"));
        Boot::ListScenes(rt);
        engine::Scene* s = rt.CreateScene("Fuzz");
        for (engine::GameObject* go : engine::SceneFile::LoadSceneJson(rt, *s, j, "fuzz.scene.json"))
            if (go->IsAlive() && go->activeInHierarchy())
                for (std::size_t i = 0; i < go->components().size(); ++i)
                    rt.Activate(go->components()[i].get());
        engine::RunHeadless(rt, 1.0f / 60.0f, 180);
    } catch (const std::exception&) {
    }
    return 0;
}
