// Loading and reading a full-size source: three screens of five 1001-point traces with ten
// markers each, as XML and as CSV, against the XML parse alone.

#include "reader/source_reader.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cmath>
#include <string>

namespace {

using namespace vantrel;

constexpr int kScreens = 3;
constexpr int kTraces = 5;
constexpr int kPoints = 1001;
constexpr int kMarkers = 10;

struct Param {
    const char* id;
    const char* value;
};

constexpr Param kScreenParams[] = {
    {"CF", "2442000000"}, {"SP", "40000000"},  {"FA", "2422000000"}, {"FB", "2462000000"}, {"FOON", "OFF"},
    {"SW", "20000"},      {"RB", "300000"},    {"VB", "300000"},     {"RL", "0"},          {"ROON", "OFF"},
    {"ATDUALCH", "10"},   {"OHMDUALCH", "50"}, {"DGT_EXE", "OFF"},   {"AUNITS", "dBm"},    {"DD", "10"},
    {"VS", "LOG"},        {"HS", "LIN"},       {"MKRNBON", "10"},    {"MKRDLT", "OFF"},    {"MKRSEL", "1"},
};

std::string Level(int screen, int trace, int point) {
    const double level =
        -80 + 60 * std::exp(-std::pow((point - 500) / 40.0, 2)) + ((point * 7919 + trace * 31 + screen) % 200) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", level);
    return text;
}

std::string XmlSource() {
    std::string x = "<?xml version=\"1.0\"?>\n<AnalyserData Model=\"TQ5620\" Year=\"2009\" Month=\"7\" Day=\"3\">\n"
                    "<Parameter Id=\"TITLE\" Value=\"bench\"/><Parameter Id=\"NBCTXT\" Value=\"3\"/>"
                    "<Parameter Id=\"TP\" Value=\"1001\"/>\n";
    for (int s = 0; s < kScreens; ++s) {
        x += "<Context Nb=\"" + std::to_string(s) + "\">\n";
        for (const Param& p : kScreenParams)
            x += std::string("<Parameter Id=\"") + p.id + "\" Value=\"" + p.value + "\"/>\n";
        for (int t = 0; t < kTraces; ++t) {
            x += "<Trace><Table Unit=\"dBm\">\n";
            for (int p = 0; p < kPoints; ++p)
                x += "<Item Point=\"" + std::to_string(p) + "\" Lvl=\"" + Level(s, t, p) + "\"/>\n";
            x += "</Table></Trace>\n";
        }
        for (int m = 1; m <= kMarkers; ++m)
            x += "<Marker Nb=\"" + std::to_string(m) +
                 "\"><Parameter Id=\"MKRON\" Value=\"ON\"/><Parameter Id=\"MKRTRACE\" Value=\"A\"/>"
                 "<Parameter Id=\"MKRINDEX\" Value=\"500\"/><Parameter Id=\"MKRPOSX\" Value=\"2442000000\"/>"
                 "<Parameter Id=\"MKRPOSY\" Value=\"-20\"/><Parameter Id=\"MKRPOSYGUI\" Value=\"-20\"/></Marker>\n";
        x += "</Context>\n";
    }
    return x + "</AnalyserData>\n";
}

std::string CsvSource() {
    std::string c = "MODEL,TQ5620\r\nDAY 03,2009,07\r\nTITLE,bench\r\nNBCTXT,3\r\nTP,1001\r\n";
    for (int s = 0; s < kScreens; ++s) {
        c += "Context Nb," + std::to_string(s) + "\r\n";
        for (const Param& p : kScreenParams)
            c += std::string(p.id) + "," + p.value + "\r\n";
        for (int t = 0; t < kTraces; ++t) {
            c += "Trace Nb," + std::to_string(t) + "\r\nPoint,Index,Frequency,dBm\r\n";
            for (int p = 0; p < kPoints; ++p)
                c += "Point," + std::to_string(p) + ",0," + Level(s, t, p) + "\r\n";
        }
        for (int m = 1; m <= kMarkers; ++m)
            c +=
                "Marker Nb," + std::to_string(m) +
                "\r\nMKRON,ON\r\nMKRTRACE,A\r\nMKRINDEX,500\r\nMKRPOSX,2442000000\r\nMKRPOSY,-20\r\nMKRPOSYGUI,-20\r\n";
    }
    return c;
}

// The reading steps of one conversion, in the pipeline's order.
void ReadEverything(const std::string& path, const std::string& bytes) {
    SourceReader reader;
    AppSettings settings;
    LogXAxisTable ranges;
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
        reader.SetupXAxisKind(config, s);
        MarkerSummary summary;
        reader.ReadMarkers(markers, s, summary);
        reader.SetupLogXAxis(config, ranges, s, settings, 16);
        const int traces = reader.CountTraces(s);
        reader.ComputeXValues(s, data);
        for (int t = 0; t < traces; ++t)
            reader.ReadTraceLevels(s, t, data);
        benchmark::DoNotOptimize(data.levels[1000]);
    }
}

void BM_ParseXmlOnly(benchmark::State& state) {
    const std::string xml = XmlSource();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseXmlOnly)->Unit(benchmark::kMillisecond);

void BM_ReadXmlSource(benchmark::State& state) {
    const std::string xml = XmlSource();
    for (auto _ : state)
        ReadEverything("bench.xml", xml);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadXmlSource)->Unit(benchmark::kMillisecond);

void BM_ReadCsvSource(benchmark::State& state) {
    const std::string csv = CsvSource();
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

} // namespace

void BM_LoadXmlOnly(benchmark::State& state) {
    const std::string xml = XmlSource();
    for (auto _ : state) {
        SourceReader reader;
        benchmark::DoNotOptimize(reader.LoadSourceText("bench.xml", xml));
    }
}
BENCHMARK(BM_LoadXmlOnly)->Unit(benchmark::kMillisecond);
