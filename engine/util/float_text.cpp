#include "engine/util/float_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Fixed notation without a precision is the shortest round-trip text with no exponent. The
    // widest case (the smallest denormal) needs about 50 characters.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";  // cannot happen with this buffer size
    return std::string(buffer.data(), result.ptr);
}

float TruncateDecimals(float value, int digits) {
    if (digits < 0) digits = 0;
    if (digits > 9) digits = 9;
    float scale = 1.0f;
    for (int i = 0; i < digits; ++i) scale *= 10.0f;  // exact up to 10^9 (2^9 * 5^9 < 2^24 * 2^9)
    const float scaled = value * scale;
    if (std::isnan(scaled)) return 0.0f;
    int whole;
    if (scaled >= 2147483648.0f) {
        whole = std::numeric_limits<int>::max();
    } else if (scaled < -2147483648.0f) {
        whole = std::numeric_limits<int>::min();
    } else {
        whole = static_cast<int>(scaled);  // truncates toward zero
    }
    return static_cast<float>(whole) / scale;
}

}  // namespace engine
