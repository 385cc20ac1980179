/*
 * Converts a MethodArg variant to a parameter type by choosing one branch at compile time, with a
 * default value when the held alternative does not fit. Registry's method wrappers call it just
 * before invoking the bound method.
 */
#pragma once
// ArgAs: turns a bound method's argument into the parameter type the method declares.
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace engine {

template <class P> P ArgAs(const MethodArg& arg) {
    if constexpr (std::is_pointer_v<P> &&
                  std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>) {
        using T = std::remove_cv_t<std::remove_pointer_t<P>>;
        Object* const* o = std::get_if<Object*>(&arg);
        if (!o || !*o) return nullptr; // callers pass live objects (SceneEvent resolves its references first)
        // A direct match wins; only then are the object's or sibling's components searched, or a
        // component exchanged for its GameObject.
        if (auto* t = dynamic_cast<T*>(*o)) return t;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(*o)) return go->GetComponent<T>();
            if (auto* c = dynamic_cast<Component*>(*o)) return c->gameObject()->GetComponent<T>();
        } else if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* c = dynamic_cast<Component*>(*o)) return c->gameObject();
        }
        return nullptr;
    } else if constexpr (std::is_same_v<P, bool>) {
        const bool* b = std::get_if<bool>(&arg);
        return b ? *b : false;
    } else if constexpr (std::is_integral_v<P>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<P>(*i);
        // The cast drops the fraction, so 2.7f becomes 2 for an int parameter.
        if (const float* f = std::get_if<float>(&arg)) return static_cast<P>(*f);
        return P{};
    } else if constexpr (std::is_floating_point_v<P>) {
        if (const float* f = std::get_if<float>(&arg)) return static_cast<P>(*f);
        if (const int* i = std::get_if<int>(&arg)) return static_cast<P>(*i);
        return P{};
    } else if constexpr (std::is_same_v<P, std::string>) {
        const std::string* s = std::get_if<std::string>(&arg);
        return s ? *s : std::string();
    } else {
        // The condition depends on P, so it stops compilation only when an unsupported type is
        // actually instantiated.
        static_assert(sizeof(P) == 0, "this parameter type cannot be bound from scene data");
    }
}

} // namespace engine
