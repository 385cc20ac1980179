#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (in reverse order), the Transform last, while the object is still whole.
    while (!components_.empty())
        components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return activeSelf_;
}

size_t GameObject::ChildCount() const {
    return transform_->children().size();
}
GameObject* GameObject::Child(size_t i) const {
    return transform_->children()[i]->gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

Runtime& GameObject::runtime() const {
    if (scene_ && scene_->runtime()) return *scene_->runtime();
    return Runtime::Get();
}

bool GameObject::IsComponentGone(const Component* c) {
    return !c->IsAlive();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, bool runLifecycle) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Runtime& rt = runtime();
    if (runLifecycle)
        rt.OnComponentAttached(raw);
    else
        rt.RegisterComponent(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before != after) PropagateActivation(after);
}

void GameObject::PropagateActivation(bool nowActive) {
    Runtime* rt = scene_ && scene_->runtime() ? scene_->runtime() : Runtime::Current();
    if (!rt) return;
    // The object whose state changed, then its subtree. Children are taken before the walk, so a child
    // that re-parents itself from OnEnable/OnDisable does not make its sibling be skipped.
    // Activation leaves alone children that are inactive themselves; deactivation still visits them, so a
    // child switched off from its parent's OnDisable gets its own OnDisable (Deactivate only acts on
    // components that had OnEnable).
    auto visit = [&](auto& self, GameObject* g, bool isRoot) -> void {
        if (!g->IsAlive()) return;
        if (nowActive && !isRoot && !g->activeSelf_) return;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->IsAlive()) continue;
            if (nowActive) {
                if (g->activeInHierarchy()) rt->Activate(c);
            } else {
                rt->Deactivate(c);
            }
        }
        std::vector<Ref<GameObject>> kids;
        kids.reserve(g->transform_->children().size());
        for (Transform* t : g->transform_->children())
            kids.emplace_back(t->gameObject());
        for (auto& k : kids)
            if (GameObject* child = k.Get(); child && child->transform_->parent() == g->transform_)
                self(self, child, false);
    };
    visit(visit, this, true);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->runtime().DontDestroyOnLoad(obj);
}

} // namespace engine
