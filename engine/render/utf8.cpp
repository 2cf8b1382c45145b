/*
 * Decodes one code point per call: the lead byte sets the length, and each continuation byte adds
 * six bits.
 */
#include "engine/render/utf8.hpp"

namespace engine {

char32_t NextCodePoint(std::string_view text, std::size_t& index) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must ensure index < text.size(). Advancing here guarantees progress even on a bad
    // byte.
    const unsigned char lead = byte(index++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else return kReplacement;
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call can read it as a new start.
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(index++) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace engine
