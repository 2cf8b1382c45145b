#pragma once
// A read-only view of a parsed JSON document with the level file's rule for missing values: a key
// that is absent, null or of the wrong type reads as an empty value (0, false, "", an empty array,
// or an object whose members are all missing). Reading never throws and is never undefined.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

class JsonArray;

class JsonView {
public:
    JsonView() = default;  // a missing value
    explicit JsonView(const Json& node) : node_(&node) {}

    // Absent or null.
    bool IsMissing() const { return node_ == nullptr || node_->is_null(); }
    bool IsObject() const { return node_ != nullptr && node_->is_object(); }
    bool IsArray() const { return node_ != nullptr && node_->is_array(); }
    bool IsNumber() const { return node_ != nullptr && node_->is_number(); }
    bool IsBool() const { return node_ != nullptr && node_->is_boolean(); }
    bool IsString() const { return node_ != nullptr && node_->is_string(); }

    // Present as a member of this object with a non-null value.
    bool Has(std::string_view key) const { return !Get(key).IsMissing(); }
    // The member `key`, or a missing view when this is not an object or has no such member.
    JsonView Get(std::string_view key) const;

    float Float(std::string_view key) const { return Get(key).AsFloat(); }
    int Int(std::string_view key) const { return Get(key).AsInt(); }
    bool Bool(std::string_view key) const { return Get(key).AsBool(); }
    std::string_view String(std::string_view key) const { return Get(key).AsString(); }
    // The member as an object; anything else reads as an object with no members.
    JsonView Object(std::string_view key) const;
    JsonArray Array(std::string_view key) const;

    // This value converted by the same rules.
    float AsFloat() const;    // numbers to the nearest 32-bit float (clamped to the finite range)
    int AsInt() const;        // numbers truncated toward zero, clamped to the 32-bit range
    bool AsBool() const;      // only true reads as true
    std::string_view AsString() const;  // points into the document
    JsonArray AsArray() const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t Size() const;
    // Element i of an array, or a missing view.
    JsonView At(std::size_t i) const;

    // The underlying node, or nullptr when missing.
    const Json* Raw() const { return node_; }

private:
    const Json* node_ = nullptr;
};

// The elements of a JSON array as views; empty when the value is not an array.
class JsonArray {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = JsonView;

        Iterator() = default;
        explicit Iterator(const Json* at) : at_(at) {}
        JsonView operator*() const { return JsonView(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        const Json* at_ = nullptr;
    };

    JsonArray() = default;
    JsonArray(const Json* first, std::size_t size) : first_(first), size_(size) {}

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    JsonView At(std::size_t i) const { return i < size_ ? JsonView(first_[i]) : JsonView(); }
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(first_ + size_); }

private:
    const Json* first_ = nullptr;
    std::size_t size_ = 0;
};

// Containers nested deeper than this are refused: copying or printing them would recurse.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text`. On failure returns nothing and, when `error` is given, sets it to a message that
// starts with `sourceName` and says why (not JSON, and where; or nested too deep). Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error,
                              std::string_view sourceName = "JSON text");

}  // namespace engine
