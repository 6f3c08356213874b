// What an idle watched folder costs: one look (FolderWatch::Look) at a folder of 10,000
// measurement files that have all been dealt with, as a watch sees it between two arrivals:
//   BM_IdleLook/0     10,000 files in the folder itself;
//   BM_IdleLook/1     the same files in 100 subfolders of 100 (-r).
// The counter core_pct_at_2s is the share of one core the looks take at the default interval
// (the processor time of one look over 2 s, in per cent). bench/watch_idle.sh measures the whole
// program the same way, its sleeping between looks included.

#include "app/cli_watch.h"
#include "run/path_text.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vantrel::cli::FolderDepth;
using vantrel::cli::FolderWatch;

constexpr int kFiles = 10'000;

// share/ with kFiles small sources, directly in it or in subfolders of 100; removed at the end.
class Share {
public:
    explicit Share(FolderDepth depth)
        : m_root(fs::temp_directory_path() /
                 ("vantrel-watch-bench-" + std::to_string(getpid()) + "-" + std::to_string(static_cast<int>(depth)))) {
        fs::remove_all(m_root);
        for (int i = 0; i < kFiles; ++i) {
            const fs::path folder =
                depth == FolderDepth::WithSubfolders ? m_root / ("day" + std::to_string(i / 100)) : m_root;
            fs::create_directories(folder);
            std::ofstream(folder / ("sweep_" + std::to_string(i) + ".xml")) << "<AnalyserData/>";
        }
    }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { fs::remove_all(m_root); }
    std::string Path() const { return vantrel::Utf8FromPath(m_root); }

private:
    fs::path m_root;
};

void BM_IdleLook(benchmark::State& state) {
    const FolderDepth depth = state.range(0) == 0 ? FolderDepth::FilesOnly : FolderDepth::WithSubfolders;
    const Share share(depth);
    FolderWatch watch(share.Path(), depth);
    std::vector<FolderWatch::Ready> ready;
    std::error_code error;
    // The first look finds the files, the second finds them complete; dealt with, they are idle.
    for (int look = 0; look < 2; ++look) {
        if (!watch.Look(ready, error))
            throw std::runtime_error("cannot look at " + share.Path() + ": " + error.message());
        for (const FolderWatch::Ready& file : ready)
            watch.DealtWith(file.file);
    }
    if (watch.Count() != kFiles)
        throw std::runtime_error("the watch does not hold every file");
    const std::clock_t started = std::clock();
    for (auto _ : state) {
        watch.Look(ready, error);
        if (!ready.empty())
            throw std::runtime_error("an idle look found a file ready");
    }
    const double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    const double interval = std::chrono::duration<double>(vantrel::cli::kDefaultWatchInterval).count();
    state.counters["core_pct_at_2s"] = seconds / static_cast<double>(state.iterations()) / interval * 100.0;
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_IdleLook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
