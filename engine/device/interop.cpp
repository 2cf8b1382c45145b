/*
 * Routes a call made by class and method name to the handler registered for that class, and turns
 * the handler's reply into a value or a logged failure. Values carry their type with them, so the
 * failure lines can spell out what the caller passed.
 */
#include "engine/device/interop.hpp"

#include "engine/util/log.hpp"

#include <fmt/format.h>

namespace engine {

// The variant's alternatives and the enum must stay in the same order: an std::int64_t sits at
// index 2, which is InteropType::Int64.
InteropType TypeOf(const InteropValue& value) { return static_cast<InteropType>(value.index()); }

std::string_view TypeName(InteropType type) {
    switch (type) {
        case InteropType::Bool: return "bool";
        case InteropType::Int32: return "int32";
        case InteropType::Int64: return "int64";
        case InteropType::Float: return "float";
        case InteropType::String: return "string";
    }
    return "?";
}

std::string DescribeArguments(std::span<const InteropValue> args) {
    std::string text = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        text += TypeName(TypeOf(args[i]));
    }
    return text + ")";
}

// Nothing is converted: an int32 does not match Int64. The length check comes first because the
// loop indexes args by the signature's length.
bool ArgumentsMatch(std::span<const InteropValue> args, std::initializer_list<InteropType> signature) {
    if (args.size() != signature.size()) return false;
    std::size_t i = 0;
    for (InteropType type : signature) {
        if (TypeOf(args[i++]) != type) return false;
    }
    return true;
}

Interop::Interop() {
    // Log:: here names the logging facility, since lookup before :: passes over this class's own
    // Log method.
    log_ = [](std::string_view line) { Log::Write(LogLevel::Debug, line); };
}

void Interop::Register(std::string className, Handler handler) {
    classes_.insert_or_assign(std::move(className), std::move(handler));
}

void Interop::Unregister(std::string_view className) {
    if (auto it = classes_.find(className); it != classes_.end()) classes_.erase(it);
}

bool Interop::HasClass(std::string_view className) const { return classes_.find(className) != classes_.end(); }

std::optional<InteropValue> Interop::CallStatic(std::string_view className, std::string_view method,
                                                std::span<const InteropValue> args) {
    const auto it = classes_.find(className);
    // A name registered with an empty handler counts as missing here, as calling an empty
    // std::function would throw.
    if (it == classes_.end() || !it->second) {
        Log(fmt::format("interop: no class {} for the call {}{}", className, method, DescribeArguments(args)));
        return std::nullopt;
    }
    InteropReply reply = it->second(method, args);
    switch (reply.status) {
        // A method without a result gives nullopt here too, so the return value alone does not
        // tell it from a failed call.
        case InteropReply::Status::Done: return std::move(reply.value);
        case InteropReply::Status::UnknownMethod:
            Log(fmt::format("interop: class {} has no static method {}", className, method));
            break;
        case InteropReply::Status::BadArguments:
            Log(fmt::format("interop: {}.{} does not take the arguments {}", className, method,
                            DescribeArguments(args)));
            break;
    }
    return std::nullopt;
}

void Interop::SetLog(LogSink sink) { log_ = std::move(sink); }

void Interop::Log(const std::string& line) const {
    if (log_) log_(line);
}

}  // namespace engine
