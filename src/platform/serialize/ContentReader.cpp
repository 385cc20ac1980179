/*
 * Checks the build list entry by entry, and passes scene loading and template instantiation
 * straight on to SceneFile. The loader keeps no state of its own. InstallContentReader hands it to
 * a runtime, where it is found by the SceneLoader interface, since its concrete type is visible
 * only in this source.
 */
#include "platform/serialize/ContentReader.h"

#include <memory>

#include "platform/core/ContentError.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Text.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/SceneFile.h"

namespace engine {
namespace {

class ContentFiles final : public SceneLoader {
public:
    // {"scenes": ["Scenes/Loading", ...], "layers": {"Head": 8}}
    BuildListFile ReadBuildList(const std::string& resourcePath) override {
        BuildListFile out;
        // Set before the first check, because every error below names the file through a reference
        // into `out`.
        out.file = Resources::FullPath(resourcePath + ".json");
        const std::string& file = out.file;
        nlohmann::json j = ReadJsonFile(file);
        // The contains test has to come before the lookup: operator[] on a non-const json inserts
        // a null for a missing key. An empty array passes.
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            throw ContentError(file, "expected {\"scenes\": [\"Scenes/Name\", ...]}");
        // A misspelt key such as "layer" stops the read here instead of being silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "scenes" && it.key() != "layers")
                throw ContentError(file, "unknown key '" + Clip(it.key()) +
                                             "' (a build list has \"scenes\" and \"layers\")");
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            const auto& e = j["scenes"][i];
            if (!e.is_string()) throw ContentError(file, "scenes[" + std::to_string(i) + "] is not a string");
            out.scenes.push_back(e.get<std::string>());
        }
        // Optional: without this key, out.layers stays as BuildListFile made it.
        if (j.contains("layers")) {
            const auto& l = j["layers"];
            if (!l.is_object())
                throw ContentError(file, "layers: expected {\"<name>\": <number 0..31>, ...}");
            for (auto it = l.begin(); it != l.end(); ++it) {
                if (!it.value().is_number_integer())
                    throw ContentError(file,
                                       "layers: layer '" + it.key() + "': expected a layer number 0..31");
                // Stays a long long until the range is checked: 4294967304 narrowed to int first
                // would become 8 and pass.
                long long n = it.value().get<long long>();
                if (n < 0 || n >= Layers::Count)
                    throw ContentError(file, "layers: layer '" + it.key() + "': number " + std::to_string(n) +
                                                 " is outside 0..31");
                out.layers[it.key()] = static_cast<int>(n);
            }
        }
        return out;
    }

    std::vector<GameObject*> LoadScene(Runtime& rt, Scene& scene, const std::string& resourcePath) override {
        return SceneFile::LoadScene(rt, scene, resourcePath);
    }

    std::vector<GameObject*> Instantiate(Runtime& rt, const Prefab& prefab, Scene& scene,
                                         Transform* parent) override {
        return SceneFile::Instantiate(rt, prefab, scene, parent);
    }
};

} // namespace

void InstallContentReader(Runtime& rt) {
    if (rt.Find<SceneLoader>()) return; // installed already, as every module install allows
    // Stored under the interface type, the same one the check above looks for, so a second call
    // finds it.
    rt.Install<SceneLoader>(std::make_unique<ContentFiles>());
}

} // namespace engine
