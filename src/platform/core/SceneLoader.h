#pragma once
// SceneLoader: what the runtime asks of whoever reads content files. The runtime owns scenes, their order
// and their lifecycle; how a build list, a scene or a template is written down is the reader's business,
// so core never includes it. The content reader installs one in a runtime (InstallContentReader); a
// runtime without one refuses to load scenes with a UsageError.
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class Runtime;
class Scene;
class Transform;

class SceneLoader {
public:
    virtual ~SceneLoader() = default;

    // A build list as its file writes it; the runtime checks the names and declares the layers.
    struct BuildListFile {
        std::string file;                  // the file read, for errors about the list
        std::vector<std::string> scenes;   // resource paths of the scene files, in build order
        std::map<std::string, int> layers; // the game's layer names
    };
    virtual BuildListFile ReadBuildList(const std::string& resourcePath) = 0;

    // Creates the objects of the scene file at `resourcePath` in `scene`, or of `prefab` under `parent`
    // (or as a root of `scene`), without lifecycle calls; returns them in creation order, root first. The
    // runtime runs Awake and OnEnable once every object exists.
    virtual std::vector<GameObject*> LoadScene(Runtime& rt, Scene& scene,
                                               const std::string& resourcePath) = 0;
    virtual std::vector<GameObject*> Instantiate(Runtime& rt, const Prefab& prefab, Scene& scene,
                                                 Transform* parent) = 0;
};

} // namespace engine
