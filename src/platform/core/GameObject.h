#pragma once
// GameObject: a named node of a scene with a Transform and components. A scene owns its objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Runtime;

class GameObject final : public Object {
public:
    // New objects go into the active scene; use Runtime/Scene helpers to create them in code.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& GetName() const override { return name_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // The runtime of the object's scene (the current one while the object is not in a scene yet).
    Runtime& runtime() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs OnEnable/OnDisable (and a first Awake) for the components that change state, at once.
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (the scene reader); runs Awake/OnEnable if the object is active.
    Component* AttachComponent(std::unique_ptr<Component> c, bool runLifecycle = true);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentGone(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentGone(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survive single-mode scene loads (moves the root of this object into the persistent scene).
    static void DontDestroyOnLoad(GameObject* obj);

private:
    friend class SceneFile;
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    static bool IsComponentGone(const Component* c);
    // Tree access for the templates above, which cannot see Transform's definition.
    size_t ChildCount() const;
    GameObject* Child(size_t i) const;
    GameObject* ParentObject() const;
    // Lifecycle of every component after the object's activity in the hierarchy changed.
    void PropagateActivation(bool nowActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t sceneSlot_ = kNoSlot; // place in the scene's object list
    std::size_t rootSlot_ = kNoSlot;  // place in the scene's explicit root order, if it has one
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine

namespace engine {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = Child(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto& self, const GameObject* go) -> void {
        if (!includeInactive && !go->activeInHierarchy()) return;
        for (T* t : go->GetComponents<T>())
            out.push_back(t);
        for (size_t i = 0, n = go->ChildCount(); i < n; ++i)
            self(self, go->Child(i));
    };
    visit(visit, this);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
