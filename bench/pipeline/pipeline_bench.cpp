// vantrel-convert's conversion in-process (RunConvertCommand with string streams), on files of
// the reference source in a temporary directory:
//   BM_ConvertFile   one file, XML or CSV: reading, the report, the saved workbook;
//   BM_Batch         16 XML files with -j 1, 2 and 4 (wall time: the files/s counter is the
//                    batch's throughput, so a regression of the worker threads shows beside the
//                    single file's).
// The whole process, start-up included, is measured by bench/run_perf.sh.

#include "reference_source.h"

#include "app/cli_convert.h"
#include "run/path_text.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A directory with the program's (empty) home, the sources and the output, removed at the end.
class Workspace {
public:
    Workspace() : m_root(fs::temp_directory_path() / ("vantrel-pipeline-bench-" + std::to_string(getpid()))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "program");
        fs::create_directories(m_root / "out");
        const vantrel::bench::ReferenceMeasurement measurement = vantrel::bench::MakeReferenceMeasurement({});
        Write("reference.xml", vantrel::bench::XmlText(measurement));
        Write("reference.csv", vantrel::bench::CsvText(measurement));
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace() { fs::remove_all(m_root); }

    // Copies of the XML reference, file_1.xml to file_N.xml.
    std::vector<std::string> XmlCopies(int count) const {
        std::vector<std::string> paths;
        for (int i = 1; i <= count; ++i) {
            const fs::path copy = m_root / ("file_" + std::to_string(i) + ".xml");
            if (!fs::exists(copy))
                fs::copy_file(m_root / "reference.xml", copy);
            paths.push_back(vantrel::Utf8FromPath(copy));
        }
        return paths;
    }
    std::string Source(const char* name) const { return vantrel::Utf8FromPath(m_root / name); }

    // vantrel-convert FILES -o out --overwrite -j JOBS; throws unless every file converts.
    void Convert(const std::vector<std::string>& files, int jobs) const {
        std::vector<std::string> arguments = {"-o", vantrel::Utf8FromPath(m_root / "out"), "--overwrite", "-j",
                                              std::to_string(jobs)};
        arguments.insert(arguments.end(), files.begin(), files.end());
        std::istringstream in;
        std::ostringstream out, err;
        vantrel::cli::CliStreams streams{in, out, err};
        if (vantrel::cli::RunConvertCommand(arguments, streams, {m_root / "program"}) != 0)
            throw std::runtime_error("the conversion failed: " + err.str());
    }

private:
    void Write(const char* name, const std::string& text) const {
        std::ofstream(m_root / name, std::ios::binary) << text;
    }
    fs::path m_root;
};

const Workspace& Files() {
    static const Workspace workspace;
    return workspace;
}

void BM_ConvertFile(benchmark::State& state, const char* name) {
    const std::vector<std::string> files = {Files().Source(name)};
    for (auto _ : state)
        Files().Convert(files, 1);
}
BENCHMARK_CAPTURE(BM_ConvertFile, xml, "reference.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertFile, csv, "reference.csv")->Unit(benchmark::kMillisecond);

void BM_Batch(benchmark::State& state) {
    constexpr int kFiles = 16;
    const std::vector<std::string> files = Files().XmlCopies(kFiles);
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state)
        Files().Convert(files, jobs);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch)->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
