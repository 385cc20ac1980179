/*
 * Keeps a list of calls to component methods chosen by name and runs them when the event is
 * invoked, ahead of the listeners added by code. A binding comes either from AddBinding, which
 * finds the method at once on a live component, or from ReadContent, which works in two phases.
 * The first phase checks the JSON and stores the binding while the objects are still being read;
 * the second, a queued fixup, finds the component and its method. Until that fixup has run a
 * binding has no call to make, so the load must finish its fixups before Invoke.
 */
#include "platform/serialize/SceneEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

// `target` must not be null. The method is looked up before anything is stored, so an unknown name
// throws and leaves the bindings as they were.
void SceneEvent::AddBinding(Component* target, const std::string& method, MethodArg arg) {
    auto call = Registry::Instance().FindMethodWithArg(*target, method);
    if (!call) throw UsageError("AddBinding: '" + target->TypeName() + "' has no method '" + method + "'");
    Binding b;
    b.target = Ref<Component>(target);
    b.targetObject = Ref<GameObject>(target->gameObject());
    b.method = method;
    Arg a;
    // An object is kept as a Ref instead of the raw pointer, so that Arg::Get looks it up anew at
    // each call.
    if (Object* const* o = std::get_if<Object*>(&arg)) {
        a.isObject = true;
        a.object = Ref<Object>(*o);
    } else {
        a.value = std::move(arg);
    }
    b.args.push_back(std::move(a));
    b.call = std::move(call);
    bindings_.push_back(std::move(b));
}

void SceneEvent::Invoke() {
    // Copy: a binding may change this event (or destroy its owner) while it runs.
    std::vector<Binding> now = bindings_;
    for (const Binding& b : now) {
        Component* c = b.target.Get();
        if (!c) continue;
        // call2 is set only for a binding with exactly two arguments, so both indexes exist here.
        if (b.call2)
            b.call2(*c, b.args[0].Get(), b.args[1].Get());
        else
            b.call(*c, b.args.empty() ? MethodArg{} : b.args[0].Get());
    }
    listeners_.Raise();
}

void SceneEvent::ReadContent(Archive& ar, const ContentValue& j, const std::string& field) {
    if (!j.IsArray()) ar.Fail(field, "expected an array of bindings");
    bindings_.clear();
    // Each fixup below holds a reference to its element, so bindings_ must neither reallocate nor
    // be cleared until the fixups have run.
    bindings_.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string f = field + "[" + std::to_string(i) + "]";
        const ContentValue b = j[i];
        if (!b.Has("target") || !b.Has("component") || !b.Has("method"))
            ar.Fail(f, "a binding needs \"target\", \"component\" and \"method\"");
        for (const auto& [key, value] : b.Members())
            if (key != "target" && key != "component" && key != "method" && key != "arg" && key != "args")
                ar.Fail(f + "." + key, "unknown field");
        if (!b["component"].IsString() || !b["method"].IsString())
            ar.Fail(f, "component and method are strings");
        if (b.Has("arg") && b.Has("args")) ar.Fail(f, "give either \"arg\" or \"args\", not both");
        Binding binding;
        binding.method = b["method"].AsString();
        // Pairs each argument with its path, so an error in the second of "args" names, for
        // example, onClick[0].args[1].
        std::vector<std::pair<ContentValue, std::string>> written;
        if (b.Has("arg")) written.emplace_back(b["arg"], f + ".arg");
        if (b.Has("args")) {
            const ContentValue list = b["args"];
            if (!list.IsArray() || list.size() != 2)
                ar.Fail(f + ".args", "expected an array of two arguments");
            for (size_t k = 0; k < list.size(); ++k)
                written.emplace_back(list[k], f + ".args[" + std::to_string(k) + "]");
        }
        binding.args.resize(written.size());
        std::string componentName = b["component"].AsString();
        const TypeInfo* type = Registry::Instance().Find(componentName);
        if (!type) ar.Fail(f + ".component", "unknown component type '" + Clip(componentName) + "'");
        bindings_.push_back(std::move(binding));
        Binding& stored = bindings_[bindings_.size() - 1]; // stable: reserved above
        ar.Read(b["target"], stored.targetObject, f + ".target");
        for (size_t k = 0; k < written.size(); ++k) {
            const ContentValue a = written[k].first;
            Arg& arg = stored.args[k];
            // Integers are tested before numbers in general: 3 is stored as an int, 3.5 as a
            // float. A null or an array matches no branch and is refused.
            if (a.IsBool())
                arg.value = a.AsBool();
            else if (a.IsInteger()) {
                int n = 0;
                ar.Read(a, n, written[k].second);
                arg.value = n;
            } else if (a.IsNumber()) {
                float x = 0;
                ar.Read(a, x, written[k].second);
                arg.value = x;
            } else if (a.IsString())
                arg.value = a.AsString();
            else if (a.IsObject()) {
                arg.isObject = true;
                ar.Read(a, arg.object, written[k].second);
            } else
                ar.Fail(written[k].second, "expected a boolean, number, string or {\"ref\": \"<id>\"}");
        }
        // Taken as text now, because the context moves on to other objects before the fixup runs.
        std::string file = ar.context().file, entry = ar.context().Entry(f);
        // Runs after the target's own fixup, which was queued first.
        ar.context().fixups.push_back([&stored, type, componentName, file, entry]() {
            GameObject* go = stored.targetObject.Get();
            if (!go) throw ContentError(file, entry + ": binding has no target object");
            Component* found = nullptr;
            // With several matching components on the object, the first in its list is bound.
            for (auto& c : go->components())
                if (type->isInstance(*c)) {
                    found = c.get();
                    break;
                }
            if (!found)
                throw ContentError(file,
                                   entry + ": object '" + go->name() + "' has no component " + componentName);
            // The number of arguments picks the lookup; none and one share the same kind of call.
            if (stored.args.size() == 2) {
                stored.call2 = Registry::Instance().FindMethodWithTwoArgs(*found, stored.method);
                if (!stored.call2)
                    throw ContentError(file, entry + ": " + componentName + " has no two-argument method '" +
                                                 stored.method + "'");
            } else {
                stored.call = Registry::Instance().FindMethodWithArg(*found, stored.method);
                if (!stored.call)
                    throw ContentError(file, entry + ": " + componentName + " has no method '" +
                                                 stored.method + "'");
            }
            // Set last, so a binding that has a target also has its call.
            stored.target = Ref<Component>(found);
        });
    }
}

} // namespace engine
