#pragma once
// SceneFile: reads scene files and object templates into a scene (the format is in
// docs/content-format.md). Objects are created without lifecycle calls; the runtime runs Awake/OnEnable
// once every object of the file exists and every reference is resolved. A load that fails - a content
// error, or no memory - takes back the objects it had made, and one that would make more than
// kMaxObjectsPerLoad objects (templates expanded) is refused before it makes any.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Runtime;
class Scene;
class GameObject;
class Transform;
class Prefab;

// Level one's largest load makes 134 objects; a load of this many costs tens of megabytes and a fraction
// of a second, and only runaway templates (one placing the next ten times, seven deep) come near it.
inline constexpr std::size_t kMaxObjectsPerLoad = 100000;

class SceneFile {
public:
    // Reads content/<resourcePath>.scene.json into `scene`; returns the created objects in creation order.
    static std::vector<GameObject*> LoadScene(Runtime& rt, Scene& scene, const std::string& resourcePath);
    // Reads a scene from JSON text (tests, tools); `file` names it in errors.
    static std::vector<GameObject*> LoadSceneJson(Runtime& rt, Scene& scene, const nlohmann::json& j,
                                                  const std::string& file);
    // Creates the template's objects under `parent` (or as a root of `scene`); root first.
    static std::vector<GameObject*> Instantiate(Runtime& rt, const Prefab& prefab, Scene& scene,
                                                Transform* parent);
    // Reads a template file; throws ContentError if it is not one object description.
    static nlohmann::json ReadTemplateFile(const std::string& fullPath);
    // A template of one object description (from ReadTemplateFile, a test or a tool); `file` names it.
    static std::shared_ptr<const Prefab> MakeTemplate(std::string file, nlohmann::json root);

    // For readers building objects that have had no lifecycle calls yet: no activation side effects.
    static void LinkUnchecked(Transform* child, Transform* parent);
    static void SetActiveSelfUnchecked(GameObject* go, bool active);
};

} // namespace engine
