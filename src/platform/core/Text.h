#pragma once
// Values as error messages quote them.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `value` for an error message: at most `max` characters, longer ones cut with "...".
std::string Clip(std::string_view value, std::size_t max = 80);

} // namespace engine
