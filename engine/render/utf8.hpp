#pragma once
// Decoding UTF-8 one code point at a time; broken sequences read as U+FFFD and never overrun.

#include <cstddef>
#include <string_view>

namespace engine {

// Reads the code point starting at text[index] and moves index past it.
char32_t NextCodePoint(std::string_view text, std::size_t& index);

}  // namespace engine
