#pragma once
// Which integers name an enumerator of an enumeration, found at compile time from the compiler's own
// spelling of a template argument (a declared value prints as its name, any other as a cast), so content
// cannot hold a value outside its enumeration without each enumeration listing its values again.
// Enumerators are looked for in EnumScan<E>::low..high-1: by default -16..127; an enumeration with values
// beyond that declares its own range next to it (a value outside the scan is refused, never taken); one
// whose every integer means something declares `anyValue` instead, and is only range-checked.
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

template <class E> struct EnumScan {
    static constexpr int low = -16;
    static constexpr int high = 128;
};

namespace enum_detail {

template <class E, E V> constexpr bool Named() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr auto at = f.rfind("V = ");
    if constexpr (at == std::string_view::npos) {
        return true; // a compiler that spells it otherwise: accept every value rather than refuse good ones
    } else {
        constexpr char c = f[at + 4];
        return c != '(' && c != '-' && !(c >= '0' && c <= '9');
    }
}

template <class E, int... I>
constexpr std::array<bool, sizeof...(I)> Table(std::integer_sequence<int, I...>) {
    return {Named<E, static_cast<E>(I + EnumScan<E>::low)>()...};
}

template <class E>
inline constexpr auto
    kNamed = Table<E>(std::make_integer_sequence<int, EnumScan<E>::high - EnumScan<E>::low>{});

} // namespace enum_detail

template <class E> constexpr bool kEnumAnyValue = requires {
    EnumScan<E>::anyValue;
};

template <class E> constexpr bool IsEnumerator(long long value) {
    if (value < EnumScan<E>::low || value >= EnumScan<E>::high) return false;
    return enum_detail::kNamed<E>[static_cast<std::size_t>(value - EnumScan<E>::low)];
}

// The enumerators' values for messages: "0..9" or "0, 1, 5".
template <class E> std::string EnumeratorValues() {
    std::string out;
    constexpr int none = EnumScan<E>::high;
    int runStart = none, prev = none;
    auto flush = [&] {
        if (runStart == none) return;
        if (!out.empty()) out += ", ";
        out += std::to_string(runStart);
        if (prev > runStart + 1)
            out += ".." + std::to_string(prev);
        else if (prev == runStart + 1)
            out += ", " + std::to_string(prev);
    };
    for (int v = EnumScan<E>::low; v < EnumScan<E>::high; ++v) {
        if (!IsEnumerator<E>(v)) continue;
        if (runStart != none && v == prev + 1) {
            prev = v;
            continue;
        }
        flush();
        runStart = prev = v;
    }
    flush();
    return out;
}

} // namespace engine
