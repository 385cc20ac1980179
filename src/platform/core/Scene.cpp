/*
 * Owns game objects in a creation-ordered list and works out which of them are roots, and in what
 * order. Each object carries its own slots in the scene's two lists, so taking one out needs no
 * search; Adopt and Release keep the slots matching, and MoveTree chains the two to carry a
 * subtree across. The explicit root order may hold entries that are no longer roots, so readers
 * check object and slot against each other.
 */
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

namespace {
bool IsRootOf(const GameObject* g, const Scene* s) {
    return g && g->scene() == s && !g->transform()->parent();
}
} // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    // The explicitly ordered roots first, then the other roots in creation order.
    for (std::size_t i = 0; i < rootOrder_.size(); ++i)
        if (IsRootOf(rootOrder_[i], this) && rootOrder_[i]->rootSlot_ == i) roots.push_back(rootOrder_[i]);
    for (auto& o : objects_)
        if (IsRootOf(o.get(), this) && o->rootSlot_ == GameObject::kNoSlot) roots.push_back(o.get());
    return roots;
}

int Scene::RootIndex(const GameObject* root) const {
    int index = 0;
    if (root->rootSlot_ != GameObject::kNoSlot) {
        for (std::size_t i = 0; i < root->rootSlot_ && i < rootOrder_.size(); ++i)
            index += IsRootOf(rootOrder_[i], this) && rootOrder_[i]->rootSlot_ == i;
        return index;
    }
    // Explicitly ordered roots come first in the list, so a root without a slot starts counting
    // after them.
    for (const GameObject* r : rootOrder_)
        index += IsRootOf(r, this) && r->rootSlot_ != GameObject::kNoSlot && rootOrder_[r->rootSlot_] == r;
    for (const auto& o : objects_) {
        const GameObject* g = o.get();
        if (!IsRootOf(g, this) || g->rootSlot_ != GameObject::kNoSlot) continue;
        if (g == root) return index;
        ++index;
    }
    return 0;
}

std::vector<GameObject*> Scene::GetAllGameObjects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size() - holes_);
    for (auto& o : objects_)
        if (o) all.push_back(o.get());
    return all;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj) {
    // Growing may throw (no memory); nothing has changed yet when it does.
    if (objects_.size() == objects_.capacity())
        objects_.reserve(std::max<std::size_t>(16, objects_.size() * 2));
    obj->scene_ = this;
    obj->sceneSlot_ = objects_.size();
    obj->rootSlot_ = GameObject::kNoSlot;
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    const std::size_t slot = obj->sceneSlot_;
    // Scene, slot and pointer must all agree. Null tells MoveTree that this scene does not hold
    // the object, and it then only sets scene_.
    if (obj->scene_ != this || slot >= objects_.size() || objects_[slot].get() != obj) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[slot]);
    ++holes_;
    if (obj->rootSlot_ < rootOrder_.size() && rootOrder_[obj->rootSlot_] == obj)
        rootOrder_[obj->rootSlot_] = nullptr;
    obj->scene_ = nullptr;
    obj->sceneSlot_ = obj->rootSlot_ = GameObject::kNoSlot;
    // Closing waits until holes outnumber objects: in a list of 4, the second release gives 4 > 4
    // and leaves them, the third gives 6 > 4 and closes them.
    if (holes_ * 2 > objects_.size()) CloseHoles();
    return out;
}

void Scene::CloseHoles() {
    std::size_t kept = 0;
    for (auto& o : objects_) {
        if (!o) continue;
        // The slot follows the object to its new place, or Release would no longer find it there.
        o->sceneSlot_ = kept;
        objects_[kept++] = std::move(o);
    }
    objects_.resize(kept);
    holes_ = 0;
}

void Scene::MoveTree(GameObject* root, Scene* target) {
    Scene* from = root->scene();
    if (from == target) return;
    // The subtree is listed before anything moves, parents before children, and arrives in that
    // order.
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
    // Old slots are wiped first because an entry may have gained a parent since and so be absent
    // from the new list. With roots A, B, C, moving C to 0 gives C, A, B with slots 0, 1, 2; roots
    // adopted later follow them.
    for (GameObject* r : rootOrder_)
        if (r) r->rootSlot_ = GameObject::kNoSlot;
    rootOrder_ = std::move(roots);
    for (std::size_t i = 0; i < rootOrder_.size(); ++i)
        rootOrder_[i]->rootSlot_ = i;
}

} // namespace engine
