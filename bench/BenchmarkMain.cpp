// The entry point of the benchmark programs that have none of their own.

#include "AssetCheck.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (!AssetsArePresent(argv[0]))
        return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
