#pragma once
// Calls into the platform's own classes by name, the way the game reaches an Android plug-in's
// static methods ("com.example.GameNetwork", "ConnectInternet", activity). Each platform class is
// a handler registered under its class name; on desktop and in tests the handlers are stand-ins.
// A call to a class or method nobody provides is logged and otherwise ignored.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The argument and result types a platform method can take. Java's int and long stay apart, so
// a handler can insist on the exact signature it was written for.
using InteropValue = std::variant<bool, std::int32_t, std::int64_t, float, std::string>;

enum class InteropType { Bool, Int32, Int64, Float, String };

InteropType TypeOf(const InteropValue& value);
std::string_view TypeName(InteropType type);           // "bool", "int32", "int64", "float", "string"
std::string DescribeArguments(std::span<const InteropValue> args);  // "(string, int32)"
bool ArgumentsMatch(std::span<const InteropValue> args, std::initializer_list<InteropType> signature);

// What a handler answers for one call.
struct InteropReply {
    enum class Status { Done, UnknownMethod, BadArguments };
    Status status = Status::Done;
    std::optional<InteropValue> value;  // the method's result, if it has one

    static InteropReply Nothing() { return {}; }
    static InteropReply Returning(InteropValue result) { return {Status::Done, std::move(result)}; }
    static InteropReply NoSuchMethod() { return {Status::UnknownMethod, std::nullopt}; }
    static InteropReply WrongArguments() { return {Status::BadArguments, std::nullopt}; }
};

class Interop {
public:
    using Handler = std::function<InteropReply(std::string_view method, std::span<const InteropValue> args)>;
    using LogSink = std::function<void(std::string_view line)>;

    Interop();

    // Replaces any handler already registered under that class name.
    void Register(std::string className, Handler handler);
    void Unregister(std::string_view className);
    bool HasClass(std::string_view className) const;

    // The method's result; nullopt when it returns nothing or the call could not be made (then
    // a line naming the class, method and argument types goes to the log).
    std::optional<InteropValue> CallStatic(std::string_view className, std::string_view method,
                                           std::span<const InteropValue> args = {});
    std::optional<InteropValue> CallStatic(std::string_view className, std::string_view method,
                                           std::initializer_list<InteropValue> args) {
        return CallStatic(className, method, std::span<const InteropValue>(args.begin(), args.size()));
    }

    // Where failed calls are reported; the debug log by default.
    void SetLog(LogSink sink);

    // The platform's current activity, passed to plug-ins that want one.
    void SetCurrentActivity(std::string activity) { currentActivity_ = std::move(activity); }
    const std::string& CurrentActivity() const { return currentActivity_; }

private:
    void Log(const std::string& line) const;

    std::map<std::string, Handler, std::less<>> classes_;
    LogSink log_;
    std::string currentActivity_ = "activity";
};

}  // namespace engine
