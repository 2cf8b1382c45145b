// What a settings write costs, to choose the journal's synchronous level: a frame may save a few
// dozen values (castle damage on every hit, gold on every pickup).

#include "engine/settings/settings_store.hpp"

#include <benchmark/benchmark.h>

#include <array>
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

void SetLabel(benchmark::State& state) {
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
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerBatch; ++i) store->SetInt(PartKey(i), ++value);
    }
    SetLabel(state);
}
BENCHMARK(BM_SetInt)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SetString(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SettingsStore::Open(folder.Path(), nullptr, DurabilityOf(state));
    const std::string values[] = {"0", "0 2", "0 2 1", "0 2 1 3"};
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerBatch; ++i) store->SetString("IndexTower", values[i % 4]);
    }
    SetLabel(state);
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
