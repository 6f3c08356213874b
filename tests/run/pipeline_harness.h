#pragma once

#include "pipeline_sources.h"
#include "run/file_list.h"
#include "run/path_text.h"
#include "run/pipeline.h"
#include "support/fixed_clock.h"
#include "support/scripted_frontend.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <initializer_list>
#include <locale>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

inline void PrintTo(RunOutcome outcome, std::ostream* out) {
    *out << (outcome == RunOutcome::Converted   ? "Converted"
             : outcome == RunOutcome::Cancelled ? "Cancelled"
             : outcome == RunOutcome::NotSaved  ? "NotSaved"
                                                : "Failed");
}

} // namespace vantrel

namespace vantrel::testing {

// A conversion run over a scripted front end: program directory, sources ("src/"), output
// directory ("out/") and the dialogs' home ("home/") in fresh temporary directories; the log
// clock reads 14 March 2024 09:26:53 in the classic locale.
struct PipelineHarness {
    explicit PipelineHarness(int engineVersion = kEngineMajorVersion,
                             BatchMode batchMode = BatchMode::StopAtUnconvertedFile, FileEndedHook fileEnded = {})
        : run(frontend, RunSetup{programDir.path(), Utf8FromPath(work / "home"), engineVersion, &clock,
                                 std::locale::classic(), batchMode, std::move(fileEnded)}) {
        std::filesystem::create_directories(work / "out");
        std::filesystem::create_directories(work / "home");
    }

    // Writes a source file below src/ and returns its path.
    std::string Source(std::string_view name, std::string_view bytes) const {
        return Utf8FromPath(work.Write("src/" + std::string(name), bytes));
    }
    // The path Source(name, ...) writes to.
    std::string SourcePath(std::string_view name) const { return Utf8FromPath(work / ("src/" + std::string(name))); }
    std::string OutDir() const { return Utf8FromPath(work / "out"); }
    std::string OutFile(std::string_view name) const { return Utf8FromPath(work / "out" / name); }
    std::string HomeFile(std::string_view name) const { return Utf8FromPath(work / "home" / name); }

    void List(std::initializer_list<std::string> paths) {
        for (const std::string& path : paths) {
            AddSourceFile(path, run.State(), frontend, run.Status());
        }
    }

    // Start with the window's choice "out/" and auto-save on.
    RunOutcome StartIntoOutDir() { return run.StartConversion(OutputChoice{OutDir(), 1}); }

    // The status texts the pipeline shows itself: those of the chart stages are left out.
    std::vector<std::string> PipelineStatuses() const {
        std::vector<std::string> texts;
        for (std::string& text : frontend.StatusTexts()) {
            if (!text.starts_with("Adding trace ") && text != "Formatting the graph") {
                texts.push_back(std::move(text));
            }
        }
        return texts;
    }

    // The texts of the message boxes shown, for failure reports.
    std::string Messages() const {
        std::string all;
        for (const std::string& message : frontend.Calls("message")) {
            all += message + "\n";
        }
        return all;
    }

    std::string LogText() const { return TempDir::Read(programDir / "Log.txt"); }

    ScriptedFrontend frontend;
    TempDir programDir;
    TempDir work;
    FixedClock clock = HarnessClock();
    ConversionRun run;
};

} // namespace vantrel::testing
