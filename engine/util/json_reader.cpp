#include "engine/util/json_reader.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

const Json& EmptyObject() {
    static const Json empty = Json::object();
    return empty;
}

int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(truncated);
}

}  // namespace

JsonView JsonView::Get(std::string_view key) const {
    if (!IsObject()) return {};
    const auto found = node_->find(key);
    if (found == node_->end()) return {};
    return JsonView(*found);
}

JsonView JsonView::Object(std::string_view key) const {
    const JsonView member = Get(key);
    return member.IsObject() ? member : JsonView(EmptyObject());
}

JsonArray JsonView::Array(std::string_view key) const { return Get(key).AsArray(); }

float JsonView::AsFloat() const {
    if (!IsNumber()) return 0.0f;
    const double value = node_->get<double>();
    if (std::isnan(value)) return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value >= kMax) return std::numeric_limits<float>::max();
    if (value <= -kMax) return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

int JsonView::AsInt() const {
    if (node_ == nullptr) return 0;
    // Integers are read exactly; a double would round the large ones before clamping.
    if (node_->is_number_unsigned()) {
        const auto value = node_->get<std::uint64_t>();
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        return value > kMax ? std::numeric_limits<int>::max() : static_cast<int>(value);
    }
    if (node_->is_number_integer()) {
        const auto value = node_->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        return static_cast<int>(value);
    }
    if (node_->is_number_float()) return ClampToInt(node_->get<double>());
    return 0;
}

bool JsonView::AsBool() const { return IsBool() && node_->get<bool>(); }

std::string_view JsonView::AsString() const {
    if (!IsString()) return {};
    return node_->get_ref<const Json::string_t&>();
}

JsonArray JsonView::AsArray() const {
    if (!IsArray()) return {};
    const auto& elements = node_->get_ref<const Json::array_t&>();
    return JsonArray(elements.data(), elements.size());
}

std::size_t JsonView::Size() const {
    if (IsArray() || IsObject()) return node_->size();
    return 0;
}

JsonView JsonView::At(std::size_t i) const { return AsArray().At(i); }

namespace {

// A SAX handler that takes every event and stops at the first parse error; the two below listen to
// one event each.
class AcceptAll : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// Collects the parser's own message (with line and column) for text that is not JSON. Only run
// after a failed parse, so the common path parses once.
class ErrorFinder : public AcceptAll {
public:
    std::string message;

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        return false;
    }
};

std::string NotJsonReason(std::string_view text) {
    ErrorFinder finder;
    Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json,
                    /*strict=*/true, /*ignore_comments=*/false);
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." reads better without
    // the library's tag.
    std::string& message = finder.message;
    if (message.rfind("[json.exception.", 0) == 0) {
        const auto close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message.empty() ? std::string("malformed document") : message;
}

// Walks the text once, counting open containers, and stops at the first one past the limit. A
// parse callback could refuse deep containers too, but nlohmann-json rescans the parent array each
// time a callback's object closes, which makes long arrays of objects quadratic.
class DepthProbe : public AcceptAll {
public:
    bool tooDeep = false;

    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }

private:
    int depth_ = 0;

    bool Open() {
        if (++depth_ > kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, std::string_view sourceName) {
    DepthProbe probe;
    Json::sax_parse(text.begin(), text.end(), &probe, nlohmann::detail::input_format_t::json,
                    /*strict=*/true, /*ignore_comments=*/false);
    if (probe.tooDeep) {
        if (error) {
            *error = fmt::format("{}: nested deeper than {} levels", sourceName, kMaxJsonDepth);
        }
        return std::nullopt;
    }
    Json document = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        if (error) *error = fmt::format("{}: not JSON: {}", sourceName, NotJsonReason(text));
        return std::nullopt;
    }
    return document;
}

}  // namespace engine
