#include "platform/core/TypeName.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define QUILL_HAS_CXXABI 1
#endif

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
#ifdef QUILL_HAS_CXXABI
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name) return name.get();
#endif
    return type.name(); // already readable where there is no demangler (the MSVC library's names are)
}

} // namespace engine
