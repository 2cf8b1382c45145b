#pragma once
// Writing JSON: documents are built as nlohmann::json (engine::Json) and printed here.

#include "engine/util/float_text.hpp"
#include "engine/util/json_reader.hpp"

#include <string>

namespace engine {

// A document whose object members keep the order they were added in (files with a given key order).
using OrderedJson = nlohmann::ordered_json;

// Prints `document`; `indent` < 0 gives one line. Strings that are not valid UTF-8 have the bad
// bytes replaced rather than failing, so this never throws.
std::string DumpJson(const Json& document, int indent = 2);
std::string DumpJson(const OrderedJson& document, int indent = 2);

// A float as the JSON number the exporter stores: the single-precision value widened to double.
inline Json JsonFloat(float value) { return Json(static_cast<double>(value)); }

}  // namespace engine
