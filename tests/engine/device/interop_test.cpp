/*
 * Checks calls made by class and method name to registered handlers. CallStatic passes the
 * arguments as typed values to the handler for that class, and the handler's reply becomes the
 * result; a call that fails gives an empty result and a line in the log. The fixture registers one
 * handler that records what it receives, so the tests can compare what arrived, what came back and
 * what was logged. The last test sets no log sink and looks at the debug log instead.
 */
#include "engine/device/interop.hpp"
#include "engine/util/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A stand-in notification plug-in that records what it was asked to do.
class InteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each line is copied into a string, since a string_view does not own its text.
        interop.SetLog([this](std::string_view line) { log.emplace_back(line); });
        interop.Register("com.example.NotificationController",
                         [this](std::string_view method, std::span<const InteropValue> args) {
                             using T = InteropType;
                             if (method == "Initialize") {
                                 // Types are checked before std::get, which throws if the variant
                                 // holds another type.
                                 if (!ArgumentsMatch(args, {T::String})) return InteropReply::WrongArguments();
                                 activities.push_back(std::get<std::string>(args[0]));
                                 return InteropReply::Nothing();
                             }
                             if (method == "Push") {
                                 if (!ArgumentsMatch(args, {T::Int32, T::String, T::String, T::Int64})) {
                                     return InteropReply::WrongArguments();
                                 }
                                 pushedDelays.push_back(std::get<std::int64_t>(args[3]));
                                 // The reply is the number of pushes so far, so the first call
                                 // returns 1 and the second 2.
                                 return InteropReply::Returning(static_cast<std::int32_t>(pushedDelays.size()));
                             }
                             return InteropReply::NoSuchMethod();
                         });
    }

    Interop interop;
    std::vector<std::string> log;
    std::vector<std::string> activities;
    std::vector<std::int64_t> pushedDelays;
};

TEST_F(InteropTest, CallsReachTheRegisteredHandlerWithTheirArguments) {
    interop.SetCurrentActivity("MainActivity");
    // A method that returns nothing gives nullopt, as a failed call does; the empty log at the end
    // of the test tells the two apart.
    EXPECT_EQ(interop.CallStatic("com.example.NotificationController", "Initialize",
                                 {InteropValue(interop.CurrentActivity())}),
              std::nullopt);
    const auto first = interop.CallStatic("com.example.NotificationController", "Push",
                                          {std::int32_t{0}, std::string("Title"), std::string("Come back"),
                                           std::int64_t{1800}});
    // 86400LL * 40 is 3456000, which would fit in 32 bits; the type, not the size, is what must
    // match.
    const auto second = interop.CallStatic("com.example.NotificationController", "Push",
                                           {std::int32_t{1}, std::string("T"), std::string("M"),
                                            std::int64_t{86400LL * 40}});
    EXPECT_EQ(activities, std::vector<std::string>{"MainActivity"});
    EXPECT_EQ(pushedDelays, (std::vector<std::int64_t>{1800, 86400LL * 40}));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(std::get<std::int32_t>(*first), 1);
    EXPECT_EQ(std::get<std::int32_t>(*second), 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(InteropTest, FailedCallsAreLoggedWithClassMethodAndArgumentTypes) {
    struct Case {
        const char* className;
        const char* method;
        std::vector<InteropValue> args;
        std::vector<std::string> logged;  // parts the log line must hold
    };
    const std::vector<Case> cases = {
        {"com.example.GameNetwork", "ConnectInternet", {std::string("activity")},
         {"no class com.example.GameNetwork", "ConnectInternet", "(string)"}},
        {"com.example.NotificationController", "Cancel", {},
         {"com.example.NotificationController", "no static method Cancel"}},
        {"com.example.NotificationController", "Push",
         {0, std::string("T"), std::string("M"), 1800},  // plain ints: the delay must be 64-bit
         {"NotificationController.Push", "(int32, string, string, int32)"}},
        {"com.example.NotificationController", "Initialize", {true, 2.5f}, {"Initialize", "(bool, float)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Cleared so that the size check counts the line of this case alone.
        log.clear();
        EXPECT_EQ(interop.CallStatic(c.className, c.method, std::span<const InteropValue>(c.args)), std::nullopt);
        ASSERT_EQ(log.size(), 1u);
        for (const std::string& part : c.logged) EXPECT_NE(log[0].find(part), std::string::npos) << log[0];
    }
    // Arguments are refused before anything is recorded, so neither list has grown.
    EXPECT_TRUE(pushedDelays.empty());
    EXPECT_TRUE(activities.empty());
}

TEST_F(InteropTest, RegisteringAgainReplacesAndUnregisterRemoves) {
    int calls = 0;
    // Answers any method name, so a reply to "Anything" proves that the first handler, which knows
    // only Initialize and Push, is gone.
    interop.Register("com.example.NotificationController", [&](std::string_view, std::span<const InteropValue>) {
        ++calls;
        return InteropReply::Returning(std::string("replaced"));
    });
    const auto result = interop.CallStatic("com.example.NotificationController", "Anything");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::get<std::string>(*result), "replaced");

    interop.Unregister("com.example.NotificationController");
    EXPECT_FALSE(interop.HasClass("com.example.NotificationController"));
    // With the class removed the call fails: the counter stays at 1 and the log gets its only
    // line, as the earlier successful call wrote none.
    interop.CallStatic("com.example.NotificationController", "Anything");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.size(), 1u);
}

TEST(InteropDefaultLogTest, FailedCallsGoToTheDebugLogWhenNoSinkIsSet) {
    // Must exist before the failing call, so that it is there to catch the line.
    Log::Capture log;
    Interop interop;
    interop.CallStatic("com.example.GameNetwork", "ConnectInternet", {std::string("activity")});
    EXPECT_TRUE(log.Contains("com.example.GameNetwork", LogLevel::Debug)) << log.Text();
}

}  // namespace
}  // namespace engine
