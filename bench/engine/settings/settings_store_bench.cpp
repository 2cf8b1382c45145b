// What a settings write costs, to choose the journal's synchronous level: a frame may save a few
// dozen values (castle damage on every hit, gold on every pickup). worst_write_us is the slowest
// single write seen: a write that has to wait for a checkpoint of the log shows there as a hitch
// of milliseconds (goal: none; the log is checkpointed off the writing thread).

#include "engine/settings/settings_store.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWritesPerBatch = 1000;

class BenchFolder {
public:
    BenchFolder() {
        // TRAILSHOT_BENCH_DIR puts the store on the disk being measured; /tmp by default.
        const char* base = std::getenv("TRAILSHOT_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "trailshot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

engine::SettingsDurability DurabilityOf(const benchmark::State& state) {
    return state.range(0) == 0 ? engine::SettingsDurability::Crash : engine::SettingsDurability::PowerLoss;
}

// Times every single write of a batch, keeping the slowest.
template <class Write>
void TimedBatch(double& worstSeconds, Write write) {
    for (int i = 0; i < kWritesPerBatch; ++i) {
        const auto started = std::chrono::steady_clock::now();
        write(i);
        worstSeconds = std::max(worstSeconds,
                                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}

void SetLabel(benchmark::State& state, double worstSeconds) {
    state.counters["worst_write_us"] = worstSeconds * 1e6;
    state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
    // Seconds per write of wall time (an fsync waits without using CPU), printed as 12u = 12 us.
    state.counters["per_write"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWritesPerBatch,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The keys a castle hit writes, formed as the game forms them.
const std::string& PartKey(int i) {
    static const auto keys = [] {
        std::array<std::string, 16> all;
        for (int k = 0; k < 16; ++k) all[k] = "HpLast" + std::to_string(k);
        return all;
    }();
    return keys[static_cast<std::size_t>(i) % keys.size()];
}

void BM_SetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SettingsStore::Open(folder.Path(), nullptr, DurabilityOf(state));
    int value = 0;
    double worst = 0;
    for (auto _ : state) TimedBatch(worst, [&](int i) { store->SetInt(PartKey(i), ++value); });
    SetLabel(state, worst);
}
BENCHMARK(BM_SetInt)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SetString(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SettingsStore::Open(folder.Path(), nullptr, DurabilityOf(state));
    const std::string values[] = {"0", "0 2", "0 2 1", "0 2 1 3"};
    double worst = 0;
    for (auto _ : state) TimedBatch(worst, [&](int i) { store->SetString("IndexTower", values[i % 4]); });
    SetLabel(state, worst);
}
BENCHMARK(BM_SetString)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SettingsStore::Open(folder.Path(), nullptr, DurabilityOf(state));
    for (int i = 0; i < 16; ++i) store->SetInt(PartKey(i), i);
    long long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerBatch; ++i) sum += store->GetInt(PartKey(i), 0);
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel("reads");
    state.counters["per_read"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWritesPerBatch,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetInt)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
