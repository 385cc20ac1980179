#pragma once
// The name of a C++ type as its source spells it ("engine::TweenManager"), for error messages: the
// compiler's own type_info names are mangled ("N6engine12TweenManagerE").
#include <string>
#include <typeinfo>

namespace engine {

std::string ReadableTypeName(const std::type_info& type);
template <class T> std::string ReadableTypeName() {
    return ReadableTypeName(typeid(T));
}

} // namespace engine
