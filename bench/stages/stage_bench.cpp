// The stages of one conversion of the reference source (see bench/generator), each on its
// own, so that a regression shows where it is:
//   BM_FormatNumbers   the 36,036 numbers of "Raw Data" as text: the engine's AppendNumber
//                      (short decimals from their digits, the rest by the shortest-text
//                      search), std::to_chars alone (the floor's), printf "%.17g" (the classic
//                      way), and copying texts already written (what the chart caches do);
//   BM_WorksheetPart   the "Raw Data" part alone;
//   BM_ChartParts      the three chart parts, copying the sheet's number texts or
//                      formatting them again;
//   BM_Compression     the zip of all parts at deflate levels 1, 2 (the package's), 3 and 6;
//   BM_RawDeflate      zlib's raw deflate of the same bytes at its levels 1 and 6: the deflate
//                      the package was written with before, which the level is chosen against;
//   BM_SaveToMemory    the whole save of the report: every part written and zipped, no disk.
// Each works on the workbook the converter itself makes of the reference source, built once.
// The whole conversion (reading, building the report, both saves) is pipeline_bench's
// BM_ConvertFile; its time less BM_SaveToMemory's and the file write's is about what reading
// and building cost.
// bench/reader covers loading and reading, bench/excel the engine on a synthetic book.

#include "reference_source.h"

#include "common/byte_sink.h"
#include "excel/xlsx/chart_part.h"
#include "excel/xlsx/package.h"
#include "excel/xlsx/package_plan.h"
#include "excel/xlsx/worksheet_part.h"
#include "excel/xlsx/xml_writer.h"
#include "run/file_list.h"
#include "run/path_text.h"
#include "run/pipeline.h"
#include "run/silent_frontend.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vantrel;
using namespace vantrel::excel;
namespace fs = std::filesystem;

// The reference report as the converter makes it: one conversion run of the reference XML
// source with the default settings (the program folder has no "Data.ini"). With one listed
// file the run leaves the saved workbook open in its engine, where the benchmarks read it.
struct Reference {
    fs::path root = fs::temp_directory_path() / ("vantrel-stage-bench-" + std::to_string(getpid()));
    SilentFrontend frontend;
    std::unique_ptr<ConversionRun> run;
    const Workbook* book = nullptr;
    std::vector<xlsx::PackagePart> parts;

    Reference() {
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::create_directories(root / "out");
        const fs::path source = root / "reference.xml";
        std::ofstream(source, std::ios::binary) << bench::XmlText(bench::MakeReferenceMeasurement({}));
        run = std::make_unique<ConversionRun>(
            frontend, RunSetup{root / "program", "", kEngineMajorVersion, nullptr, std::locale::classic()});
        AddSourceFile(Utf8FromPath(source), run->State(), frontend, run->Status());
        if (run->StartConversion(OutputChoice{Utf8FromPath(root / "out"), 1}) != RunOutcome::Converted ||
            run->State().OutputWorkbook == nullptr)
            throw std::runtime_error("the reference source did not convert");
        book = run->State().OutputWorkbook;
        parts = xlsx::BuildParts(*book);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference() {
        run.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    const Worksheet& RawData() const { return static_cast<const Worksheet&>(*book->FindSheet("Raw Data")); }
    std::vector<double> RawNumbers() const {
        std::vector<double> numbers;
        for (const auto& row : RawData().Store().Rows())
            for (const Cell& cell : row.cells)
                if (cell.type == CellType::Number)
                    numbers.push_back(cell.number);
        return numbers;
    }
};

const Reference& Ref() {
    static const Reference reference;
    return reference;
}

enum class Formatter { Engine, ToChars, Printf, CopyText };

void BM_FormatNumbers(benchmark::State& state, Formatter formatter) {
    const std::vector<double> numbers = Ref().RawNumbers();
    std::string written;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> spans;
    for (double v : numbers) {
        const std::size_t at = written.size();
        xlsx::AppendNumber(written, v);
        spans.emplace_back(static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(written.size() - at));
    }
    std::string out;
    out.reserve(written.size() + 64);
    for (auto _ : state) {
        out.clear();
        switch (formatter) {
        case Formatter::Engine:
            for (double v : numbers)
                xlsx::AppendNumber(out, v);
            break;
        case Formatter::ToChars:
            for (double v : numbers) {
                char text[32];
                out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
            }
            break;
        case Formatter::Printf:
            for (double v : numbers) {
                char text[32];
                out.append(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.17g", v)));
            }
            break;
        case Formatter::CopyText:
            for (const auto& [at, length] : spans)
                out.append(written, at, length);
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * numbers.size()));
    state.counters["text_bytes"] = static_cast<double>(out.size());
}
BENCHMARK_CAPTURE(BM_FormatNumbers, engine, Formatter::Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormatNumbers, to_chars, Formatter::ToChars)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormatNumbers, printf_17g, Formatter::Printf)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormatNumbers, copy_text, Formatter::CopyText)->Unit(benchmark::kMicrosecond);

void BM_WorksheetPart(benchmark::State& state) {
    const Workbook& book = *Ref().book;
    const Worksheet& raw = Ref().RawData();
    std::string out;
    for (auto _ : state) {
        xlsx::StyleTable styles(book.Formats());
        xlsx::SharedStringTable strings(book.Strings());
        xlsx::FormattedNumbers numbers;
        xlsx::WorksheetContext context{styles, strings, false, false, &numbers};
        xlsx::WorksheetPart(raw, context, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["xml_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_WorksheetPart)->Unit(benchmark::kMillisecond);

// Argument 1: the charts copy the sheet's number texts; 0: they format every value again.
void BM_ChartParts(benchmark::State& state) {
    const Workbook& book = *Ref().book;
    const Worksheet& raw = Ref().RawData();
    xlsx::StyleTable styles(book.Formats());
    xlsx::SharedStringTable strings(book.Strings());
    xlsx::FormattedNumbers numbers;
    std::string sheetXml;
    xlsx::WorksheetContext sheetContext{styles, strings, false, false, &numbers};
    xlsx::WorksheetPart(raw, sheetContext, sheetXml);
    const bool copy = state.range(0) != 0;
    const xlsx::ChartContext context{
        book,
        [&](std::uint32_t id) -> const xlsx::FormattedNumbers* { return copy && id == raw.Id() ? &numbers : nullptr; },
        false};
    const xlsx::PackagePlan plan = xlsx::MakePlan(book);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& sheet : plan.sheets)
            for (const auto& chart : sheet.charts) {
                const std::string xml = xlsx::ChartPart(*chart.chart, context);
                bytes += xml.size();
                benchmark::DoNotOptimize(xml.data());
            }
    }
    state.counters["xml_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartParts)->ArgName("copy")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Compression(benchmark::State& state) {
    const auto& parts = Ref().parts;
    const int level = static_cast<int>(state.range(0));
    std::size_t bytes = 0, input = 0;
    for (const auto& part : parts)
        input += part.content.size();
    for (auto _ : state) {
        MemorySink sink;
        xlsx::WriteZip(parts, level, sink);
        bytes = sink.Bytes().size();
        benchmark::DoNotOptimize(sink.Bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input));
    state.counters["zip_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Compression)->ArgName("level")->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_RawDeflate(benchmark::State& state) {
    const auto& parts = Ref().parts;
    const int level = static_cast<int>(state.range(0));
    std::vector<unsigned char> buffer;
    std::size_t bytes = 0, input = 0;
    for (auto _ : state) {
        bytes = input = 0;
        for (const auto& part : parts) {
            z_stream z{};
            deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            buffer.resize(deflateBound(&z, static_cast<uLong>(part.content.size())));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.content.data()));
            z.avail_in = static_cast<uInt>(part.content.size());
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            if (deflate(&z, Z_FINISH) != Z_STREAM_END)
                throw std::runtime_error("deflate failed");
            bytes += buffer.size() - z.avail_out;
            input += part.content.size();
            deflateEnd(&z);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input));
    state.counters["deflated_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RawDeflate)->ArgName("level")->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_SaveToMemory(benchmark::State& state) {
    const Workbook& book = *Ref().book;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto data = book.SaveToMemory();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
