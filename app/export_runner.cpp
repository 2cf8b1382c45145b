/*
 * Builds a level in a headless host and writes it to a file without running the game's frames. A
 * failed start, a scene without its builder parts and a failed write each print a message and
 * return 2.
 */
#include "app/export_runner.hpp"

#include "app/game_host.hpp"
#include "engine/util/json_writer.hpp"
#include "engine/util/random.hpp"
#include "engine/util/text_file.hpp"
#include "game/build/gen_data.hpp"
#include "game/build/level_exporter.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"

#include <iostream>

namespace trailshot {

int RunExport(const RunOptions& options) {
    // Seeded before the host exists, because Start already loads the scene and anything drawn from
    // the global generator there must follow the run's seed.
    engine::GlobalRandom().Seed(options.seed);
    GameHost host(options, /*headless=*/true);
    std::string error;
    if (!host.Start(error)) {
        std::cerr << "trailshot: " << error << "\n";
        return 2;
    }
    host.World().StartPending();  // the level is built in the start steps; no time passes
    const MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    // Both pointers lead into the host's world, so the host has to stay alive until the document
    // is made.
    const MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!logic || !pool) {
        std::cerr << "trailshot: export: the gameplay scene has no level builder\n";
        return 2;
    }
    const engine::OrderedJson document = ExportDocument(*pool, logic->finish.Get(), GenData::water);
    if (!engine::WriteTextFileAtomic(options.out, engine::DumpJson(document, -1) + "\n", &error)) {
        std::cerr << "trailshot: --out " << options.out.string() << ": " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace trailshot
