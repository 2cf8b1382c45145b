// What the device checks cost: reachability reads /proc and /sys on every call, so it belongs in
// slow polls; a platform call should be cheap enough for any button.

#include "engine/device/device_services.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ReachabilityFromTheSystem(benchmark::State& state) {
    engine::Reachability reachability;
    for (auto _ : state) benchmark::DoNotOptimize(reachability.IsReachable());
}
BENCHMARK(BM_ReachabilityFromTheSystem)->Unit(benchmark::kMicrosecond);

void BM_InteropCallStatic(benchmark::State& state) {
    engine::Interop interop;
    int pushed = 0;
    interop.Register("com.example.NotificationController",
                     [&](std::string_view method, std::span<const engine::InteropValue> args) {
                         if (method != "Push" || args.size() != 4) return engine::InteropReply::NoSuchMethod();
                         ++pushed;
                         return engine::InteropReply::Nothing();
                     });
    const engine::InteropValue args[] = {std::int32_t{2}, std::string("title"), std::string("message"),
                                         std::int64_t{3600}};
    for (auto _ : state) interop.CallStatic("com.example.NotificationController", "Push", args);
    benchmark::DoNotOptimize(pushed);
}
BENCHMARK(BM_InteropCallStatic);

void BM_LocalClockNow(benchmark::State& state) {
    engine::LocalClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(clock.Now());
}
BENCHMARK(BM_LocalClockNow);

}  // namespace
