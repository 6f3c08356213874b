// Loading and reading the reference source (see bench/generator), as XML and as CSV: the
// parse alone, loading (parse and index, or the CSV table), reading the traces of a loaded
// source, and every reading step of one conversion.

#include "reader/source_reader.h"
#include "reference_source.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

using namespace vantrel;

// The reference input: three screens of five 1001-point traces, ten markers on the first.
const std::string& XmlSource() {
    static const std::string text = bench::XmlText(bench::MakeReferenceMeasurement({}));
    return text;
}

const std::string& CsvSource() {
    static const std::string text = bench::CsvText(bench::MakeReferenceMeasurement({}));
    return text;
}

// The reading steps of one conversion, in the pipeline's order.
void ReadEverything(const std::string& path, const std::string& bytes) {
    SourceReader reader;
    MarkerTable markers;
    TraceData data;
    reader.InitUnitTables();
    if (reader.LoadSourceText(path, bytes) != 0)
        throw std::runtime_error("load failed");
    GeneralInfo info;
    FileCounts counts;
    if (reader.ReadGeneralInfo(info, counts) != 0)
        throw std::runtime_error("general information failed");
    ScreenConfig config;
    for (int s = 0; s < counts.screenCount; ++s) {
        reader.ReadScreenConfig(s, config);
        MarkerSummary summary;
        reader.ReadMarkers(markers, s, summary);
        const int traces = reader.CountTraces(s);
        reader.ComputeXValues(s, data);
        for (int t = 0; t < traces; ++t)
            reader.ReadTraceLevels(s, t, data);
        benchmark::DoNotOptimize(data.levels[1000]);
    }
}

void BM_ParseXmlOnly(benchmark::State& state) {
    const std::string& xml = XmlSource();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseXmlOnly)->Unit(benchmark::kMillisecond);

void BM_ReadXmlSource(benchmark::State& state) {
    const std::string& xml = XmlSource();
    for (auto _ : state)
        ReadEverything("bench.xml", xml);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadXmlSource)->Unit(benchmark::kMillisecond);

void BM_ReadCsvSource(benchmark::State& state) {
    const std::string& csv = CsvSource();
    for (auto _ : state)
        ReadEverything("bench.csv", csv);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_ReadCsvSource)->Unit(benchmark::kMillisecond);

void BM_ParseNumber(benchmark::State& state) {
    const char* texts[] = {"-80.25", "2442000000", "-1.5E-3", " 12 "};
    for (auto _ : state)
        for (const char* text : texts)
            benchmark::DoNotOptimize(ParseNumber(text));
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_ParseNumber);

// Loading: the XML parse and the reader's index, or the CSV split into the table.
void BM_LoadSource(benchmark::State& state, const char* name, const std::string& (*source)()) {
    const std::string& text = source();
    for (auto _ : state) {
        SourceReader reader;
        benchmark::DoNotOptimize(reader.LoadSourceText(name, text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_LoadSource, xml, "bench.xml", XmlSource)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSource, csv, "bench.csv", CsvSource)->Unit(benchmark::kMillisecond);

// Reading the levels of every trace of a loaded source (15 traces of 1001 points).
void BM_ReadTraces(benchmark::State& state, const char* name, const std::string& (*source)()) {
    SourceReader reader;
    reader.InitUnitTables();
    if (reader.LoadSourceText(name, source()) != 0)
        throw std::runtime_error("load failed");
    GeneralInfo info;
    FileCounts counts;
    reader.ReadGeneralInfo(info, counts);
    ScreenConfig config;
    for (int s = 0; s < counts.screenCount; ++s)
        reader.ReadScreenConfig(s, config);
    TraceData data;
    for (auto _ : state)
        for (int s = 0; s < counts.screenCount; ++s) {
            const int traces = reader.CountTraces(s);
            for (int t = 0; t < traces; ++t)
                reader.ReadTraceLevels(s, t, data);
            benchmark::DoNotOptimize(data.levels[1000]);
        }
    state.SetItemsProcessed(state.iterations() * counts.traceTableCount * counts.pointsPerTrace);
}
BENCHMARK_CAPTURE(BM_ReadTraces, xml, "bench.xml", XmlSource)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadTraces, csv, "bench.csv", CsvSource)->Unit(benchmark::kMicrosecond);

} // namespace
