#include "platform/serialize/SceneEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

void SceneEvent::AddBinding(Component* target, const std::string& method, MethodArg arg) {
    auto call = Registry::Instance().FindMethodWithArg(*target, method);
    if (!call) throw UsageError("AddBinding: '" + target->TypeName() + "' has no method '" + method + "'");
    Binding b;
    b.target = Ref<Component>(target);
    b.targetObject = Ref<GameObject>(target->gameObject());
    b.method = method;
    b.arg = std::move(arg);
    b.call = std::move(call);
    bindings_.push_back(std::move(b));
}

void SceneEvent::Invoke() {
    // Copy: a binding may change this event (or destroy its owner) while it runs.
    std::vector<Binding> now = bindings_;
    for (const Binding& b : now)
        if (Component* c = b.target.Get()) b.call(*c, b.arg);
    listeners_.Raise();
}

void SceneEvent::ReadContent(Archive& ar, const nlohmann::json& j, const std::string& field) {
    if (!j.is_array()) ar.Fail(field, "expected an array of bindings");
    bindings_.clear();
    bindings_.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string f = field + "[" + std::to_string(i) + "]";
        const auto& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method"))
            ar.Fail(f, "a binding needs \"target\", \"component\" and \"method\"");
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                ar.Fail(f + "." + it.key(), "unknown field");
        if (!b["component"].is_string() || !b["method"].is_string()) ar.Fail(f, "component and method are strings");
        Binding binding;
        binding.method = b["method"].get<std::string>();
        if (b.contains("arg")) {
            const auto& a = b["arg"];
            if (a.is_boolean()) binding.arg = a.get<bool>();
            else if (a.is_number_integer()) binding.arg = a.get<int>();
            else if (a.is_number()) binding.arg = a.get<float>();
            else if (a.is_string()) binding.arg = a.get<std::string>();
            else ar.Fail(f + ".arg", "expected a boolean, number or string");
        }
        std::string componentName = b["component"].get<std::string>();
        const TypeInfo* type = Registry::Instance().Find(componentName);
        if (!type) ar.Fail(f + ".component", "unknown component type '" + componentName + "'");
        bindings_.push_back(std::move(binding));
        Binding& stored = bindings_[bindings_.size() - 1]; // stable: reserved above
        ar.Read(b["target"], stored.targetObject, f + ".target");
        std::string where = ar.context().Where(f);
        // Runs after the target's own fixup, which was queued first.
        ar.context().fixups.push_back([&stored, type, componentName, where]() {
            GameObject* go = stored.targetObject.Get();
            if (!go) throw ContentError(where + ": binding has no target object");
            Component* found = nullptr;
            for (auto& c : go->components())
                if (type->isInstance(*c)) {
                    found = c.get();
                    break;
                }
            if (!found)
                throw ContentError(where + ": object '" + go->name() + "' has no component " + componentName);
            stored.call = Registry::Instance().FindMethodWithArg(*found, stored.method);
            if (!stored.call)
                throw ContentError(where + ": " + componentName + " has no method '" + stored.method + "'");
            stored.target = Ref<Component>(found);
        });
    }
}

} // namespace engine
