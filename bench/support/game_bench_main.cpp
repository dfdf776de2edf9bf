// The main of every benchmark linked with the game: components are registered before any run.

#include <benchmark/benchmark.h>

#include "game/register_components.h"

int main(int argc, char** argv) {
    game::RegisterComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
