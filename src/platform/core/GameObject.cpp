#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (in reverse order), the Transform last, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return activeSelf_;
}

size_t GameObject::ChildCount() const { return transform_->children().size(); }
GameObject* GameObject::Child(size_t i) const { return transform_->children()[i]->gameObject(); }
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::IsComponentGone(const Component* c) { return !c->IsAlive(); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, bool runLifecycle) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Runtime& rt = Runtime::Get();
    if (runLifecycle) rt.OnComponentAttached(raw);
    else rt.RegisterComponent(raw);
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
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // The object whose state changed, then its subtree; children that are inactive themselves stay as they are.
    auto visit = [&](auto& self, GameObject* g, bool isRoot) -> void {
        if (!isRoot && !g->activeSelf_) return;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->IsAlive()) continue;
            if (nowActive) rt->Activate(c);
            else rt->Deactivate(c);
        }
        for (size_t i = 0; i < g->transform_->children().size(); ++i)
            self(self, g->transform_->children()[i]->gameObject(), false);
    };
    visit(visit, this, true);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) { Runtime::Get().DontDestroyOnLoad(obj); }

} // namespace engine
