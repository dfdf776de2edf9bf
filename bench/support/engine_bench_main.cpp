// The main of every benchmark linked with the engine: components are registered before any run.

#include <benchmark/benchmark.h>

#include "engine/register_components.h"

int main(int argc, char** argv) {
    engine::RegisterComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
