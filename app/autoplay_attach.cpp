/*
 * Builds an autoplayer from the host's run options and hands it to the caller, who owns it.
 */
#include "app/autoplay_attach.hpp"

#include "app/script_targets.hpp"

namespace trailshot {

std::unique_ptr<autoplay::AutoPlayer> AttachAutoplay(GameHost& host) {
    const RunOptions& run = host.Options();
    autoplay::Options options;
    options.seed = run.seed;
    options.watchAds = run.autoplayAds;
    options.steer = !run.autoplayCentre;
    engine::World& world = host.World();
    auto player = std::make_unique<autoplay::AutoPlayer>(
        world, options, [&world](std::string_view path, engine::Vec2& point, std::string& why) {
            return LocateButton(world, path, point, why);
        });
    player->SetEnabled(run.autoplay);
    // The report section keeps this bare pointer, so the returned player must still exist when the
    // host builds its report.
    autoplay::AutoPlayer* ap = player.get();
    host.AddReportSection([ap](engine::World&, nlohmann::json& report) {
        if (ap->Enabled() || !ap->Levels().empty()) report["autoplay"] = ap->Report();
    });
    return player;
}

}  // namespace trailshot
