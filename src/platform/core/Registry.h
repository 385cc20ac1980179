#pragma once
// Registry: component types by the names scene files use, with a factory and the methods that scene
// data may call by name (button clicks, panel events, delayed invocations). Each type registers once,
// in its module's registration function; there is no static-initialisation magic.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;
class Object;

// An argument a bound method can take: none, a number, a flag, a text or an object.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Object*>;

// The argument as the method's parameter type wants it: numbers convert between int and float; an object
// stands for its first component of the wanted type (and a component for its object); anything else that
// does not fit gives the type's default (null, 0, false, "").
template <class P> P ArgAs(const MethodArg& arg);

// What a bound method's one parameter is, so that callers can check the argument content gives it.
enum class ParamKind { None, Bool, Number, Text, Object };
template <class P> constexpr ParamKind ParamKindOf() {
    if constexpr (std::is_same_v<P, bool>)
        return ParamKind::Bool;
    else if constexpr (std::is_arithmetic_v<P>)
        return ParamKind::Number;
    else if constexpr (std::is_same_v<P, std::string>)
        return ParamKind::Text;
    else
        return ParamKind::Object;
}
const char* ParamKindName(ParamKind kind);

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    std::function<bool(const Component&)> isInstance;
    std::map<std::string, std::function<void(Component&, const MethodArg&)>> methods;
    std::map<std::string, std::function<void(Component&, const MethodArg&, const MethodArg&)>> methods2;
    std::map<std::string, ParamKind> params; // of every entry of `methods`
    const TypeInfo* base = nullptr;
};

class Registry {
public:
    static Registry& Instance();

    template <class T> class Builder {
    public:
        explicit Builder(TypeInfo& info) : info_(info) {}
        // Methods without arguments, or with one or two arguments of bindable types (see ArgAs).
        Builder& Method(const std::string& name, void (T::*m)()) {
            info_.methods[name] = [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); };
            info_.params[name] = ParamKind::None;
            return *this;
        }
        template <class A> Builder& Method(const std::string& name, void (T::*m)(A)) {
            using Plain = std::remove_cvref_t<A>;
            info_.methods[name] = [m](Component& c, const MethodArg& arg) {
                (static_cast<T&>(c).*m)(ArgAs<Plain>(arg));
            };
            info_.params[name] = ParamKindOf<Plain>();
            return *this;
        }
        template <class A, class B> Builder& Method(const std::string& name, void (T::*m)(A, B)) {
            using PA = std::remove_cvref_t<A>;
            using PB = std::remove_cvref_t<B>;
            info_.methods2[name] = [m](Component& c, const MethodArg& a, const MethodArg& b) {
                (static_cast<T&>(c).*m)(ArgAs<PA>(a), ArgAs<PB>(b));
            };
            return *this;
        }
        template <class B> Builder& Base() {
            info_.base = Registry::Instance().Find(typeid(B));
            return *this;
        }

    private:
        TypeInfo& info_;
    };

    template <class T> Builder<T> Add(const std::string& name) {
        TypeInfo& info = Add(
            name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return Builder<T>(info);
    }
    // Components that scene files cannot create (made by code only) still get a name for messages.
    template <class T> Builder<T> AddAbstract(const std::string& name) {
        TypeInfo& info = Add(name, typeid(T), nullptr,
                             [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return Builder<T>(info);
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::string NameOf(const Component& c) const;
    // The named method of a component, searched in its type and then its registered bases; empty if none.
    std::function<void(Component*)> FindMethod(const Component& c, const std::string& method) const;
    std::function<void(Component&, const MethodArg&)> FindMethodWithArg(const Component& c,
                                                                        const std::string& method) const;
    std::function<void(Component&, const MethodArg&, const MethodArg&)>
    FindMethodWithTwoArgs(const Component& c, const std::string& method) const;
    // The parameter of the method FindMethodWithArg finds; none when there is no such method.
    std::optional<ParamKind> FindMethodParam(const Component& c, const std::string& method) const;

private:
    TypeInfo& Add(const std::string& name, std::type_index type,
                  std::function<std::unique_ptr<Component>()> f,
                  std::function<bool(const Component&)> isInstance);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

} // namespace engine

#include "platform/core/MethodArgs.h"
