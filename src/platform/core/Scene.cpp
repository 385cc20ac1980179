#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
int g_nextSceneHandle = 1;
}

Scene::Scene(std::string name, std::string path, int buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex), handle_(g_nextSceneHandle++) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* r : rootOrder_)
        if (r->scene() == this && !r->transform()->parent()) roots.push_back(r);
    for (auto& o : objects_)
        if (!o->transform()->parent() && std::find(roots.begin(), roots.end(), o.get()) == roots.end())
            roots.push_back(o.get());
    return roots;
}

int Scene::RootIndex(const GameObject* root) const {
    auto ordered = [this](const GameObject* g) { return g->scene() == this && !g->transform()->parent(); };
    int index = 0;
    for (const GameObject* r : rootOrder_) {
        if (!ordered(r)) continue;
        if (r == root) return index;
        ++index;
    }
    for (const auto& o : objects_) {
        if (o->transform()->parent()) continue;
        if (std::any_of(rootOrder_.begin(), rootOrder_.end(),
                        [&](const GameObject* r) { return r == o.get() && ordered(r); }))
            continue;
        if (o.get() == root) return index;
        ++index;
    }
    return 0;
}

std::vector<GameObject*> Scene::GetAllGameObjects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (auto& o : objects_)
        all.push_back(o.get());
    return all;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    objects_.erase(it);
    rootOrder_.erase(std::remove(rootOrder_.begin(), rootOrder_.end(), obj), rootOrder_.end());
    obj->scene_ = nullptr;
    return out;
}

void Scene::MoveTree(GameObject* root, Scene* target) {
    Scene* from = root->scene();
    if (from == target) return;
    std::vector<GameObject*> tree;
    auto collect = [&](auto& self, GameObject* g) -> void {
        tree.push_back(g);
        for (Transform* c : g->transform()->children())
            self(self, c->gameObject());
    };
    collect(collect, root);
    for (GameObject* g : tree) {
        std::unique_ptr<GameObject> owned = from ? from->Release(g) : nullptr;
        if (owned)
            target->Adopt(std::move(owned));
        else
            g->scene_ = target;
    }
}

void Scene::SetRootIndex(GameObject* root, int index) {
    std::vector<GameObject*> roots = GetRootGameObjects();
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, root);
    rootOrder_ = std::move(roots);
}

} // namespace engine
