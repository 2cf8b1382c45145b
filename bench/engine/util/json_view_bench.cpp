// How long a level-sized array takes to read through JsonView, and to parse in the first place.

#include "engine/util/json_reader.hpp"
#include "engine/util/json_writer.hpp"

#include <benchmark/benchmark.h>

namespace {

// 2 000 bullet pickups shaped like a level file's "itemBullet" entries.
std::string LevelText(int entries) {
    engine::Json items = engine::Json::array();
    for (int i = 0; i < entries; ++i) {
        // Values vary by entry but repeat on every run. Entry 10 has x = 1.5, z = 15 and a y angle
        // of 370 % 360 = 10.
        items.push_back({{"pos", {{"x", (i % 7) * 0.5}, {"y", 0.25}, {"z", i * 1.5}}},
                         {"angle", {{"x", 0}, {"y", (i * 37) % 360}, {"z", 0}}}});
    }
    return engine::DumpJson(engine::Json{{"itemBullet", items}}, -1);
}

void BM_JsonViewRead2000(benchmark::State& state) {
    // Parsed once, ahead of the loop, so only the reading is timed.
    const std::optional<engine::Json> document = engine::ParseJson(LevelText(2000), nullptr);
    const engine::JsonView root(*document);
    for (auto _ : state) {
        float sum = 0;
        for (const engine::JsonView item : root.Array("itemBullet")) {
            const engine::JsonView pos = item.Object("pos");
            const engine::JsonView angle = item.Object("angle");
            sum += pos.Float("x") + pos.Float("y") + pos.Float("z");
            sum += angle.Float("x") + angle.Float("y") + angle.Float("z");
            // No entry has this key, so each item also pays for one lookup that finds nothing.
            sum += static_cast<float>(item.Int("missing"));
        }
        benchmark::DoNotOptimize(sum);
    }
    // The 2000 must match the count given to LevelText, or the items-per-second figure is wrong.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_JsonViewRead2000)->Unit(benchmark::kMicrosecond);

void BM_ParseJson2000(benchmark::State& state) {
    const std::string text = LevelText(2000);
    for (auto _ : state) {
        // Declared inside the loop, so freeing the parsed document is part of the measured time.
        std::optional<engine::Json> document = engine::ParseJson(text, nullptr);
        benchmark::DoNotOptimize(document);
    }
    // Counting the text's bytes makes the report show parsing throughput as well as time.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseJson2000)->Unit(benchmark::kMicrosecond);

}  // namespace
