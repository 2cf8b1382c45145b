#include "engine/util/json_writer.hpp"

namespace engine {

std::string DumpJson(const Json& document, int indent) {
    return document.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

std::string DumpJson(const OrderedJson& document, int indent) {
    return document.dump(indent, ' ', /*ensure_ascii=*/false, OrderedJson::error_handler_t::replace);
}

}  // namespace engine
