// trailshot: the game window by default; `sim` headless, `shot` for screenshots, `lint` for level
// files, `export` to write a built (stretched) level back as a file.

#include "app/bench_render.hpp"
#include "app/export_runner.hpp"
#include "app/options.hpp"
#include "app/play_runner.hpp"
#include "app/shot_runner.hpp"
#include "app/sim_runner.hpp"
#include "app/tools.hpp"

int main(int argc, char** argv) {
    const trailshot::CommandLine cl = trailshot::ParseCommandLine(argc, argv);
    if (cl.exitCode >= 0) return cl.exitCode;
    switch (cl.command) {
        case trailshot::Command::Sim: return trailshot::RunSim(cl.run);
        case trailshot::Command::Shot: return trailshot::RunShot(cl.run);
        case trailshot::Command::BenchRender: return trailshot::RunBenchRender(cl.run);
        case trailshot::Command::Lint: return trailshot::RunLint(cl.lintFiles);
        case trailshot::Command::Export: return trailshot::RunExport(cl.run);
        case trailshot::Command::Play: return trailshot::RunPlay(cl.run);
    }
    return 0;
}
