#pragma once
// Scene: a loaded scene file and the objects it owns. Objects are kept in creation order; the roots are
// the objects without a parent, in that order unless moved with SetSiblingIndex. Adding, releasing and
// listing cost the same per object however many the scene holds (a scene of 200k roots loads and goes
// in well under a second): released objects leave holes that are closed once they are half the list.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    // The runtime that made the scene and owns it.
    Runtime* runtime() const { return runtime_; }
    // The file the scene was read from, as its content errors name it; empty for a scene made in code.
    const std::string& file() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }

    std::vector<GameObject*> GetRootGameObjects() const;
    // The position of a root object in GetRootGameObjects() (0 when it is not a root here),
    // without building the list: sorting by sibling index asks for it every frame.
    int RootIndex(const GameObject* root) const;
    // All objects of the scene (roots and children), in creation order. Includes objects queued for
    // destruction until the end of the frame.
    std::vector<GameObject*> GetAllGameObjects() const;

    // Takes ownership; the object becomes a root of this scene unless it has a parent here.
    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    // Moves an object and its whole subtree into another scene.
    static void MoveTree(GameObject* root, Scene* target);
    void SetRootIndex(GameObject* root, int index);

private:
    friend class Runtime;
    std::unique_ptr<GameObject> Release(GameObject* obj);

    std::string name_;
    std::string path_;
    std::string file_;
    int buildIndex_;
    int handle_;
    Runtime* runtime_ = nullptr;
    bool loaded_ = false;
    void CloseHoles();

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order; null where one was released
    std::size_t holes_ = 0;
    std::vector<GameObject*> rootOrder_; // explicit root order, null where one was released; empty means
                                         // creation order
};

} // namespace engine
