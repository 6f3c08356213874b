// Writing a large report workbook: 30 two-column blocks of 1001 numbers on "Raw Data" and
// three charts of five 1001-point series with cached values.
#include "excel/xlsx/package.h"
#include "sample_books.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace vantrel::excel;

void BM_BuildModel(benchmark::State& state) {
    for (auto _ : state) {
        Application app;
        benchmark::DoNotOptimize(&testing::BuildLargeBook(app));
    }
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);

void BM_WriteParts(benchmark::State& state) {
    Application app;
    Workbook& wb = testing::BuildLargeBook(app);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto parts = xlsx::BuildParts(wb);
        bytes = 0;
        for (const auto& p : parts)
            bytes += p.content.size();
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["xml_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteParts)->Unit(benchmark::kMillisecond);

// Argument: deflate level.
void BM_SaveToMemory(benchmark::State& state) {
    Application app;
    Workbook& wb = testing::BuildLargeBook(app);
    wb.SetCompressionLevel(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto data = wb.SaveToMemory();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveToMemory)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_SaveAsFile(benchmark::State& state) {
    Application app;
    Workbook& wb = testing::BuildLargeBook(app);
    auto path = std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()) + ".xlsx");
    for (auto _ : state)
        wb.SaveAs(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAsFile)->Unit(benchmark::kMillisecond);

// Model and file together: what one conversion pays for its workbook.
void BM_BuildAndSave(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / ("vantrel-bench-all-" + std::to_string(getpid()) + ".xlsx");
    for (auto _ : state) {
        Application app;
        testing::BuildLargeBook(app).SaveAs(path);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_BuildAndSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
