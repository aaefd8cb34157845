// Building frames and reading search answers (Google Benchmark).
#include <benchmark/benchmark.h>

#include <vector>

#include "link/discovery.h"
#include "link/frame.h"

namespace {

devlink::DeviceRecord Device() {
    devlink::DeviceRecord record;
    record.devType = 0x42;
    record.devId = 0x07;
    return record;
}

void BuildControlRequest(benchmark::State& state) {
    const devlink::DeviceRecord device = Device();
    std::uint8_t source = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(devlink::BuildRequest(device, 0x80, source));
        source = static_cast<std::uint8_t>(source % 4 + 1);
    }
}
BENCHMARK(BuildControlRequest);

void BuildSearchRequest(benchmark::State& state) {
    const net::LocalDateTime now{2026, 12, 15, 2, 23, 59, 58};
    for (auto _ : state) benchmark::DoNotOptimize(devlink::BuildSearchRequest(now));
}
BENCHMARK(BuildSearchRequest);

// A search answer of the given length with a name of "-x-" patterns
// throughout: the worst case for the scan.
void ScanSearchAnswer(benchmark::State& state) {
    std::vector<std::uint8_t> answer(static_cast<std::size_t>(state.range(0)), 0x2D);
    answer.front() = 0xA5;
    answer[1] = 0x6C;
    answer.back() = 0xAE;
    for (auto _ : state) {
        benchmark::DoNotOptimize(devlink::IsSearchAnswer(answer));
        benchmark::DoNotOptimize(devlink::SearchAnswerNameLengths(answer));
    }
}
BENCHMARK(ScanSearchAnswer)->Arg(32)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
