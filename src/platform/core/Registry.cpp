/*
 * Stores component types under their scene names and finds them again by name or by C++ type.
 * Method lookups start at a component's dynamic type and climb the registered base links,
 * returning the first match. The wrappers they return convert arguments through ArgAs before
 * calling the component.
 */
#include "platform/core/Registry.h"

#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"

namespace engine {

Registry& Registry::Instance() {
    static Registry r;
    return r;
}

TypeInfo& Registry::Add(const std::string& name, std::type_index type,
                        std::function<std::unique_ptr<Component>()> f,
                        std::function<bool(const Component&)> isInstance) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // The same name with the same type returns the existing entry and ignores the new factory
        // and test, so a Builder can go on adding methods to it.
        if (it->second->type != type) throw UsageError("Registry: two types registered as '" + name + "'");
        return *it->second; // registering again is harmless
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->factory = std::move(f);
    info->isInstance = std::move(isInstance);
    TypeInfo& ref = *info;
    // byName_ owns the entry and byType_ only points to it. The raw pointer is taken before the
    // move, and it stays valid because the TypeInfo lives on the heap. A type registered under a
    // second name is found by type through the newer entry.
    byType_[type] = info.get();
    byName_[name] = std::move(info);
    return ref;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string Registry::NameOf(const Component& c) const {
    // typeid on the reference yields the dynamic type, so a derived class that is not registered
    // gets its readable C++ name, not its base's registered one.
    if (const TypeInfo* t = Find(std::type_index(typeid(c)))) return t->name;
    return ReadableTypeName(typeid(c));
}

std::function<void(Component&, const MethodArg&)>
Registry::FindMethodWithArg(const Component& c, const std::string& method) const {
    // The nearest type wins, so a derived entry hides a base entry of the same name. The climb
    // needs the dynamic type itself to be registered, and Builder::Base looks the base up at once,
    // so the base must be registered first.
    for (const TypeInfo* t = Find(std::type_index(typeid(c))); t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return it->second;
    }
    return {};
}

std::function<void(Component&, const MethodArg&, const MethodArg&)>
Registry::FindMethodWithTwoArgs(const Component& c, const std::string& method) const {
    for (const TypeInfo* t = Find(std::type_index(typeid(c))); t; t = t->base) {
        auto it = t->methods2.find(method);
        if (it != t->methods2.end()) return it->second;
    }
    return {};
}

// An empty optional means no such method, while ParamKind::None means one that takes no argument.
// Two-argument methods live in methods2 and are not seen here.
std::optional<ParamKind> Registry::FindMethodParam(const Component& c, const std::string& method) const {
    for (const TypeInfo* t = Find(std::type_index(typeid(c))); t; t = t->base) {
        // Stops at the first type that has the method, as FindMethodWithArg does, so the kind
        // describes the same overload that would be called.
        if (t->methods.count(method)) {
            auto it = t->params.find(method);
            return it != t->params.end() ? it->second : ParamKind::None;
        }
    }
    return std::nullopt;
}

const char* ParamKindName(ParamKind kind) {
    switch (kind) {
    case ParamKind::None:
        return "no argument";
    case ParamKind::Bool:
        return "a boolean";
    case ParamKind::Number:
        return "a number";
    case ParamKind::Text:
        return "a string";
    case ParamKind::Object:
        return "an object";
    }
    return "?";
}

std::function<void(Component*)> Registry::FindMethod(const Component& c, const std::string& method) const {
    auto m = FindMethodWithArg(c, method);
    if (!m) return {};
    // The lambda keeps its own copy of the wrapper and passes an empty argument, so a method with
    // a parameter receives its default, such as 0 for an int. The target must be non-null and of a
    // type that has the method, because the wrapper casts without checking.
    return [m](Component* target) { m(*target, MethodArg{}); };
}

} // namespace engine
