#pragma once
// Decimal text of floats: the default text the game shows, and the fixed-decimal truncation the
// level exporter writes.

#include <string>

namespace engine {

// The shortest text that reads back to the same single-precision value, never with an exponent:
// 1.23, 999.99, 2.5, 3, 0.001. Negative zero prints "-0"; "nan", "inf" and "-inf" for the rest.
std::string FormatFloat(float value);

// Cuts `value` to `digits` decimals toward zero in single precision: multiply by 10^digits,
// truncate to a 32-bit integer, divide back. 1.23456 (3 digits) -> the float nearest 1.234,
// -0.0019 -> the float nearest -0.001. Products beyond the 32-bit range clamp; NaN gives 0.
// `digits` is clamped to [0, 9].
float TruncateDecimals(float value, int digits);

}  // namespace engine
