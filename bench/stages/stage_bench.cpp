// The stages of one conversion of the reference source (see bench/generator), each on its
// own, so that a regression shows where it is:
//   BM_FormatNumbers   the 36,036 numbers of "Raw Data" as text: the engine's AppendNumber,
//                      std::to_chars alone (the floor's), printf "%.17g" (the classic way),
//                      a candidate fast path for short decimals (the same texts, checked),
//                      and copying texts already written (what the chart caches do);
//   BM_WorksheetPart   the "Raw Data" part alone;
//   BM_ChartParts      the three chart parts, copying the sheet's number texts or
//                      formatting them again;
//   BM_Compression     the zip of all parts at deflate level 1 and 6, against zlib's raw
//                      deflate of the same bytes (what the container adds);
//   BM_BuildReport     reading the source and building the report model, nothing saved;
//   BM_Conversion      the stand-in conversion into memory: read, build, write, zip.
// bench/reader covers loading and reading, bench/excel the engine on a synthetic book.

#include "reference_source.h"
#include "standin_conversion.h"

#include "excel/byte_sink.h"
#include "excel/xlsx/chart_part.h"
#include "excel/xlsx/package.h"
#include "excel/xlsx/package_plan.h"
#include "excel/xlsx/worksheet_part.h"
#include "excel/xlsx/xml_writer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace vantrel;
using namespace vantrel::excel;

const std::string& XmlSource() {
    static const std::string text = bench::XmlText(bench::MakeReferenceMeasurement({}));
    return text;
}

const std::string& CsvSource() {
    static const std::string text = bench::CsvText(bench::MakeReferenceMeasurement({}));
    return text;
}

// The reference report, built once: its model and its written parts.
struct Reference {
    Application app;
    Workbook* book = nullptr;
    std::vector<xlsx::PackagePart> parts;

    Reference() {
        book = &bench::BuildStandInReport(app, "reference.xml", &XmlSource(), {});
        parts = xlsx::BuildParts(*book);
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

// A candidate for the engine: values that are a decimal with at most four places and below
// 1e9 in magnitude have that decimal, trailing zeros removed, as their shortest round-trip
// text (no other decimal of 15 digits or fewer reads back as the same double); integer digit
// formatting is far cheaper than the general shortest algorithm. Gives up (false) where
// to_chars would choose the exponent form or the value is not such a decimal.
bool AppendShortDecimal(std::string& out, double v) {
    if (!(v > -1e9 && v < 1e9) || v == 0)
        return false;
    const double scaled = v * 1e4;
    const long long units = std::llround(scaled);
    if (static_cast<double>(units) / 1e4 != v)
        return false;
    unsigned long long magnitude = static_cast<unsigned long long>(units < 0 ? -units : units);
    int decimals = 4;
    while (decimals > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --decimals;
    }
    char digits[24];
    const int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    // The exponent form is chosen when shorter: 100000 is "1e+05", 0.0001 is "1e-04".
    int significant = count;
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;
    const int integerDigits = count > decimals ? count - decimals : 1;
    const int fixedLength = integerDigits + (decimals > 0 ? decimals + 1 : 0);
    const int exponentLength = significant + (significant > 1 ? 1 : 0) + 4;
    if (exponentLength < fixedLength)
        return false;
    if (units < 0)
        out.push_back('-');
    if (count <= decimals) {
        out += "0.";
        out.append(static_cast<std::size_t>(decimals - count), '0');
        out.append(digits, static_cast<std::size_t>(count));
    } else {
        out.append(digits, static_cast<std::size_t>(count - decimals));
        if (decimals > 0) {
            out.push_back('.');
            out.append(digits + count - decimals, static_cast<std::size_t>(decimals));
        }
    }
    return true;
}

void AppendFast(std::string& out, double v) {
    if (!AppendShortDecimal(out, v))
        vantrel::excel::xlsx::AppendNumber(out, v);
}

// The candidate must give the engine's texts: the reference numbers and a sweep of short
// decimals, integers and awkward values.
bool FastPathAgrees(const std::vector<double>& numbers) {
    std::vector<double> values = numbers;
    for (long long i = -200000; i <= 200000; i += 7) {
        values.push_back(static_cast<double>(i) / 100);
        values.push_back(static_cast<double>(i) / 10000);
        values.push_back(static_cast<double>(i) * 1000);
    }
    for (double v : {1e5, 1e-4, 0.1 + 0.2, 123456789.0, 999999999.9999, 1e9, -0.0, 5e-5, 2.5e-3})
        values.push_back(v);
    for (double v : values) {
        std::string engine, fast;
        vantrel::excel::xlsx::AppendNumber(engine, v);
        AppendFast(fast, v);
        if (engine != fast) {
            std::fprintf(stderr, "fast path differs for %.17g: %s, engine %s\n", v, fast.c_str(), engine.c_str());
            return false;
        }
    }
    return true;
}

enum class Formatter { Engine, ToChars, Printf, FastPath, CopyText };

void BM_FormatNumbers(benchmark::State& state, Formatter formatter) {
    const std::vector<double> numbers = Ref().RawNumbers();
    std::string written;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> spans;
    for (double v : numbers) {
        const std::size_t at = written.size();
        xlsx::AppendNumber(written, v);
        spans.emplace_back(static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(written.size() - at));
    }
    if (formatter == Formatter::FastPath && !FastPathAgrees(numbers)) {
        state.SkipWithError("the fast path gives other texts than the engine");
        return;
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
        case Formatter::FastPath:
            for (double v : numbers)
                AppendFast(out, v);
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
BENCHMARK_CAPTURE(BM_FormatNumbers, fast_path, Formatter::FastPath)->Unit(benchmark::kMicrosecond);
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
BENCHMARK(BM_Compression)->ArgName("level")->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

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

void BM_BuildReport(benchmark::State& state, const char* name, const std::string& (*source)()) {
    for (auto _ : state) {
        Application app;
        benchmark::DoNotOptimize(&bench::BuildStandInReport(app, name, &source(), {}));
    }
}
BENCHMARK_CAPTURE(BM_BuildReport, xml, "reference.xml", XmlSource)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildReport, csv, "reference.csv", CsvSource)->Unit(benchmark::kMillisecond);

void BM_Conversion(benchmark::State& state, const char* name, const std::string& (*source)()) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        Application app;
        const auto data = bench::BuildStandInReport(app, name, &source(), {}).SaveToMemory();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_Conversion, xml, "reference.xml", XmlSource)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Conversion, csv, "reference.csv", CsvSource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
