// Writing a large report workbook: two-column blocks of 1001 numbers on "Raw Data" (the
// argument: 6 blocks per screen, 36,036 numbers, the largest report; 10, 60,060 numbers)
// and three charts of five 1001-point series with cached values.
#include "excel/xlsx/package.h"
#include "sample_books.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace vantrel::excel;

// The Application is constructed and destroyed inside the loop, so each timed iteration pays for
// both as well as for filling the book.
void BM_BuildModel(benchmark::State& state) {
    for (auto _ : state) {
        Application app;
        // BuildLargeBook returns a reference; passing its address to DoNotOptimize gives the
        // result a use, so the build cannot be dropped as dead code.
        benchmark::DoNotOptimize(&testing::BuildLargeBook(app, static_cast<int>(state.range(0))));
    }
}
BENCHMARK(BM_BuildModel)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_WriteParts(benchmark::State& state) {
    Application app;
    // Built once before the loop, so only BuildParts is timed. app must outlive wb, which is a
    // reference obtained through it.
    Workbook& wb = testing::BuildLargeBook(app, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto parts = xlsx::BuildParts(wb);
        // Reset on each pass, so the counter reports the size of one workbook and not a sum that
        // grows with the iteration count.
        bytes = 0;
        for (const auto& p : parts)
            bytes += p.content.size();
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["xml_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteParts)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

// Arguments: blocks per screen, deflate level.
void BM_SaveToMemory(benchmark::State& state) {
    Application app;
    Workbook& wb = testing::BuildLargeBook(app, static_cast<int>(state.range(0)));
    // The level is set once, ahead of the timing: Args({6, 2}) measures 6 blocks per screen at
    // level 2.
    wb.SetCompressionLevel(static_cast<int>(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto data = wb.SaveToMemory();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveToMemory)
    ->Args({6, 1})
    ->Args({6, 2})
    ->Args({6, 6})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Args({10, 6})
    ->Unit(benchmark::kMillisecond);

void BM_SaveAsFile(benchmark::State& state) {
    Application app;
    Workbook& wb = testing::BuildLargeBook(app, static_cast<int>(state.range(0)));
    // The process id keeps benchmark runs going on at the same time from saving over each other's
    // file.
    auto path = std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()) + ".xlsx");
    for (auto _ : state)
        wb.SaveAs(path);
    // Removal comes after the loop and is not timed; within a run, every save after the first
    // finds the file already there.
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAsFile)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

// Model and file together: what one conversion pays for its workbook.
void BM_BuildAndSave(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / ("vantrel-bench-all-" + std::to_string(getpid()) + ".xlsx");
    for (auto _ : state) {
        Application app;
        testing::BuildLargeBook(app, static_cast<int>(state.range(0))).SaveAs(path);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_BuildAndSave)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
