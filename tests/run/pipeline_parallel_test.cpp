// Batches on worker threads against the same batches converted in order: the run's front end, the
// workbooks, the outcome and the run record must not tell them apart, whatever file fails or gets
// no workbook; files after the one that stops the batch leave nothing behind.
#include "pipeline_harness.h"

#include "common/scratch_files.h"
#include "reader/reader_errors.h"
#include "run/parallel_batch.h"
#include "support/log_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::PipelineHarness;
using testing::ScriptedFrontend;
using testing::SpectrumSource;
using Texts = std::vector<std::string>;

// After a declined overwrite the Save As dialog comes back; it is cancelled, as on the command line.
void Decline(ScriptedFrontend& frontend, const std::deque<bool>& answers) {
    for (const bool yes : answers)
        if (!yes)
            frontend.saveAsAnswers.push_back("");
}

// Each file talks to a scripted front end of its own, which answers its questions from the test's
// answers for that file; once the file is completed its calls join the run's front end, where a
// batch in order would have recorded them.
class ScriptedFiles : public ParallelFiles {
public:
    ScriptedFiles(ScriptedFrontend& main, std::map<std::int32_t, std::deque<bool>> answers)
        : m_main(main), m_answers(std::move(answers)) {}

    Frontend& Begin(std::int32_t index, const RunState& /*state*/) override {
        std::lock_guard lock(m_mutex);
        auto& file = m_files[index];
        file = std::make_unique<ScriptedFrontend>();
        file->progressMaximum = m_main.progressMaximum;
        file->yesNoAnswers = m_answers[index];
        Decline(*file, file->yesNoAnswers);
        return *file;
    }
    void Turn(std::int32_t index) override { turns.push_back(index); }
    void Completed(std::int32_t index, RunOutcome /*outcome*/) override {
        std::lock_guard lock(m_mutex);
        const Texts& calls = m_files.at(index)->calls;
        m_main.calls.insert(m_main.calls.end(), calls.begin(), calls.end());
        completed.push_back(index);
    }
    void Discarded(std::int32_t index) override { discarded.push_back(index); }

    std::vector<std::int32_t> turns, completed, discarded;

private:
    ScriptedFrontend& m_main;
    std::map<std::int32_t, std::deque<bool>> m_answers;
    std::mutex m_mutex;
    std::map<std::int32_t, std::unique_ptr<ScriptedFrontend>> m_files;
};

// Three screens of five 1000-point traces: a file that takes a while, so that files listed after
// it that are quick would overtake it unless something holds them.
std::string LargeSource() {
    testing::SourceBuilder source;
    source.General("TITLE", "large").General("NBCTXT", "3").General("TP", "1000");
    std::vector<std::string> levels;
    for (int p = 0; p < 1000; ++p)
        levels.push_back(std::to_string(-90 + p % 37) + ".25");
    for (int s = 0; s < 3; ++s) {
        source.Screen(testing::SpectrumScreen());
        for (int t = 0; t < 5; ++t)
            source.Trace("dBm", levels);
    }
    return source.Xml();
}

struct Listed {
    std::string name;
    std::string bytes;
};

struct Batch {
    const char* what;
    std::vector<Listed> files;
    std::vector<std::string> existing;                // workbooks below out/ before the run
    std::map<std::int32_t, std::deque<bool>> answers; // per file: its overwrite answers
    RunOutcome outcome;
    std::int32_t currentIndex; // after the batch: the file that stopped it, or the number of files
};

struct Result {
    RunOutcome outcome = RunOutcome::Converted;
    RunState state;
    Texts calls;
    std::vector<std::tuple<std::int32_t, RunOutcome, std::string>> ended; // what the fileEnded hook heard
    BatchTally tally;
    std::map<std::string, std::string> files;              // below out/: name and bytes
    std::vector<std::int32_t> turns, completed, discarded; // what the files' front ends were told
    Texts log;                                             // Log.txt, each line without its date and time
};

// The batch in order (jobs 1: RunCommandLineFiles) or on worker threads, in one harness's folders,
// so that the paths the workbooks show are the same whatever the jobs. out/ starts with the
// batch's existing workbooks only.
Result Convert(PipelineHarness& h, const Batch& batch, int jobs, BatchMode mode) {
    Result r;
    fs::remove_all(h.work / "out");
    fs::create_directories(h.work / "out");
    for (const std::string& name : batch.existing)
        h.work.Write("out/" + name, "old workbook of " + name);
    ScriptedFrontend frontend;
    ConversionRun run(frontend, RunSetup{h.programDir.path(), h.HomeFile(""), kEngineMajorVersion, &h.clock,
                                         std::locale::classic(), mode,
                                         [&r](std::int32_t index, RunOutcome outcome, const std::string& workbook) {
                                             r.ended.emplace_back(index, outcome, workbook);
                                         }});
    run.State().RunOutputDir = h.OutDir();
    run.Settings().LogEnabled = -1;
    fs::remove(h.programDir / "Log.txt");
    for (const Listed& file : batch.files)
        AddSourceFile(h.Source(file.name, file.bytes), run.State(), frontend, run.Status());
    frontend.calls.clear();
    ScriptedFiles files(frontend, batch.answers);
    if (jobs == 1) {
        for (const auto& [index, answers] : batch.answers) {
            frontend.yesNoAnswers.insert(frontend.yesNoAnswers.end(), answers.begin(), answers.end());
            Decline(frontend, answers);
        }
        r.outcome = run.RunCommandLineFiles();
    } else {
        r.outcome = run.RunCommandLineFiles(jobs, files);
    }
    r.state = run.State();
    r.calls = frontend.calls;
    r.tally = run.LastBatch();
    r.files = testing::FilesIn(h.work / "out");
    r.turns = files.turns;
    r.completed = files.completed;
    r.discarded = files.discarded;
    r.log = testing::LogLines(h.programDir / "Log.txt");
    return r;
}

// Names and sizes, and whether the bytes are those of the other side, for a readable failure.
std::string Differences(const std::map<std::string, std::string>& actual,
                        const std::map<std::string, std::string>& expected) {
    std::string text;
    for (const auto& [name, bytes] : actual) {
        const auto other = expected.find(name);
        if (other == expected.end())
            text += name + " only here\n";
        else if (other->second != bytes)
            text += name + " differs (" + std::to_string(bytes.size()) + " bytes, " +
                    std::to_string(other->second.size()) + " in order)\n";
    }
    for (const auto& [name, bytes] : expected)
        if (!actual.count(name))
            text += name + " missing\n";
    return text;
}

TEST(PipelineParallel, WorkerThreadsLookLikeTheBatchInOrder) {
    const std::string good = SpectrumSource({2, 1}).Xml();
    const std::string goodCsv = SpectrumSource({1}).Csv();
    const std::string fourScreens = SpectrumSource({1, 1, 1, 1}).Xml(); // fails at its fourth screen
    const std::string large = LargeSource();
    const Batch batches[] = {
        {"every file converted",
         {{"a.xml", good}, {"b.csv", goodCsv}, {"c.xml", SpectrumSource({}).Xml()}, {"d.xml", good}, {"e.xml", good}},
         {},
         {},
         RunOutcome::Converted,
         5},
        {"a file that cannot be read",
         {{"a.xml", good}, {"b.xml", good}, {"bad.xml", "<Other/>"}, {"d.xml", good}, {"e.xml", good}, {"f.xml", good}},
         {},
         {},
         RunOutcome::Failed,
         2},
        {"a failure after the workbook was saved",
         {{"a.xml", good}, {"four.xml", fourScreens}, {"c.xml", good}, {"d.xml", good}},
         {},
         {},
         RunOutcome::Failed,
         1},
        {"an overwrite declined",
         {{"a.xml", large}, {"b.xml", good}, {"c.xml", good}, {"d.xml", good}, {"e.xml", good}},
         {"c.xlsx", "e.xlsx"},
         {{2, {false}}, {4, {true}}},
         RunOutcome::Cancelled,
         2},
        {"an overwrite accepted",
         {{"a.xml", good}, {"b.xml", good}, {"c.xml", good}},
         {"b.xlsx"},
         {{1, {true}}},
         RunOutcome::Converted,
         3},
        // The workbook the failing file was to replace stays, and so does the one a file after it
        // replaced while the batch was deciding.
        {"a failure over an earlier workbook, then a replacing file",
         {{"a.xml", good}, {"four.xml", fourScreens}, {"c.xml", good}, {"d.xml", good}},
         {"four.xlsx", "c.xlsx"},
         {{1, {true}}, {2, {true}}},
         RunOutcome::Failed,
         1},
        // A discarded file that fails over an earlier workbook leaves it, and no second name of it.
        {"a failure, then a failing file over an earlier workbook",
         {{"a.xml", good}, {"bad.xml", "<Other/>"}, {"c.xml", fourScreens}, {"d.xml", fourScreens}},
         {"c.xlsx", "d.xlsx"},
         {{2, {true}}, {3, {true}}},
         RunOutcome::Failed,
         1},
        // The later file waits for the earlier one, finds its workbook written in this run and is
        // skipped: no question, whatever an answer would have been.
        {"two files of one workbook name",
         {{"same.xml", large}, {"b.xml", good}, {"same.csv", goodCsv}, {"d.xml", good}},
         {},
         {},
         RunOutcome::Cancelled,
         2},
    };
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.what);
        PipelineHarness h;
        for (const BatchMode mode : {BatchMode::StopAtUnconvertedFile, BatchMode::ContinueWithNextFile}) {
            const bool stopping = mode == BatchMode::StopAtUnconvertedFile;
            SCOPED_TRACE(stopping ? "stopping at an unconverted file" : "going on with the next file");
            const Result inOrder = Convert(h, batch, 1, mode);
            if (stopping) {
                ASSERT_EQ(inOrder.outcome, batch.outcome);
            }
            // The last file completed: the one that stopped the batch, else the last one listed.
            const std::int32_t last = stopping && batch.outcome != RunOutcome::Converted
                                          ? batch.currentIndex
                                          : static_cast<std::int32_t>(batch.files.size()) - 1;
            ASSERT_EQ(inOrder.ended.size(), static_cast<std::size_t>(last) + 1);
            for (const int jobs : {2, 3, 8}) {
                SCOPED_TRACE(jobs);
                const Result parallel = Convert(h, batch, jobs, mode);
                EXPECT_EQ(parallel.outcome, inOrder.outcome);
                EXPECT_EQ(parallel.calls, inOrder.calls);
                EXPECT_EQ(parallel.ended, inOrder.ended);
                EXPECT_EQ(parallel.tally, inOrder.tally);
                EXPECT_EQ(parallel.state.CurrentIndex, inOrder.state.CurrentIndex);
                if (stopping) {
                    EXPECT_EQ(parallel.state.CurrentIndex, batch.currentIndex);
                }
                EXPECT_EQ(parallel.state.FileCount, inOrder.state.FileCount);
                EXPECT_EQ(parallel.state.ErrorDetail, inOrder.state.ErrorDetail);
                EXPECT_EQ(parallel.state.ProgressCount, inOrder.state.ProgressCount);
                // Each file's lines whole and in list order; none of a discarded file.
                EXPECT_EQ(parallel.log, inOrder.log);
                // The same workbooks byte for byte, old ones that a later file would replace kept, and
                // nothing else left in the folder.
                EXPECT_EQ(Differences(parallel.files, inOrder.files), "");
                // In list order, and nothing after the file that stopped the batch.
                std::vector<std::int32_t> expected;
                for (std::int32_t i = 0; i <= last; ++i)
                    expected.push_back(i);
                EXPECT_EQ(parallel.completed, expected);
                EXPECT_EQ(parallel.turns, expected);
                for (const std::int32_t index : parallel.discarded)
                    EXPECT_GT(index, last);
            }
        }
    }
}

// A stop request (a signal) starts no further file: in order the batch ends after the file it came
// during; on worker threads the files already started end and are completed in order. Either way
// the workbooks left are complete ones of the files started, a replaced workbook is the old one or
// the complete new one, and nothing else is in the folder.
TEST(PipelineParallel, AStopRequestStartsNoFurtherFile) {
    const std::string good = SpectrumSource({2, 1}).Xml();
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        PipelineHarness h;
        h.work.Write("out/c.xlsx", "old workbook");
        ScriptedFrontend frontend;
        ScriptedFiles files(frontend, {});
        RunSetup setup{h.programDir.path(), h.HomeFile(""), kEngineMajorVersion, &h.clock, std::locale::classic()};
        // Asked once before each file starts, in list order: the request comes at the third file
        // in order, at the fourth on worker threads.
        std::atomic<int> asked{0};
        setup.stopRequested = [&, jobs] { return asked++ >= (jobs == 1 ? 2 : 3); };
        ConversionRun run(frontend, std::move(setup));
        run.State().RunOutputDir = h.OutDir();
        run.Settings().WarnOverwrite = 0;
        const char* names[] = {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml", "f.xml", "g.xml", "h.xml"};
        for (const char* name : names)
            AddSourceFile(h.Source(name, good), run.State(), frontend, run.Status());
        const RunOutcome outcome = jobs == 1 ? run.RunCommandLineFiles() : run.RunCommandLineFiles(jobs, files);

        EXPECT_EQ(outcome, RunOutcome::Converted);
        EXPECT_TRUE(run.StoppedOnRequest());
        const std::size_t started = jobs == 1 ? 2 : 3;
        EXPECT_EQ(static_cast<std::size_t>(run.LastBatch().converted), started);
        const auto written = testing::FilesIn(h.work / "out");
        EXPECT_EQ(written.size(), std::max<std::size_t>(started, 3));
        for (std::size_t i = 0; i < started; ++i) {
            const std::string book = fs::path(names[i]).replace_extension(".xlsx").string();
            ASSERT_EQ(written.count(book), 1U) << book;
            EXPECT_TRUE(written.at(book).starts_with("PK")) << book;
        }
        // Replaced only by a file that started.
        EXPECT_EQ(written.at("c.xlsx") == "old workbook", started < 3);
    }
}

// How a run of a.xml, b.xml and c.xml (each the source given) into h's out/ ended: at -j 1 when
// jobs is 1, else on that many workers; workbooks replaced without a question; stop both asked
// before each file and within it; what is left to undo registered with scratch.
struct StoppedRun {
    RunOutcome outcome;
    bool stopped;
    std::int32_t converted;
};
StoppedRun ConvertThreeFiles(PipelineHarness& h, const std::string& source, int jobs, StopRequest stop,
                             ScratchFiles& scratch) {
    ScriptedFrontend frontend;
    ScriptedFiles files(frontend, {});
    RunSetup setup{h.programDir.path(), h.HomeFile(""), kEngineMajorVersion, &h.clock, std::locale::classic()};
    setup.stopWithinFile = stop;
    setup.stopRequested = std::move(stop);
    setup.scratch = &scratch;
    ConversionRun run(frontend, std::move(setup));
    run.State().RunOutputDir = h.OutDir();
    run.Settings().WarnOverwrite = 0;
    for (const char* name : {"a.xml", "b.xml", "c.xml"})
        AddSourceFile(h.Source(name, source), run.State(), frontend, run.Status());
    const RunOutcome outcome = jobs == 1 ? run.RunCommandLineFiles() : run.RunCommandLineFiles(jobs, files);
    return {outcome, run.StoppedOnRequest(), run.LastBatch().converted};
}

// A stop within the files (a signal to the command line) may come at any status text or piece of
// a save: the file under way is given up as if it had never started, in order and on worker
// threads. Whenever it comes, the folder holds only complete workbooks of files converted, the
// earlier workbook of a file given up is untouched, no temporary or set-aside file is left, and
// nothing stays registered for a hard stop to undo (which would take a kept workbook away).
TEST(PipelineParallel, AStopWithinAFileGivesItUpWhereverItComes) {
    const std::string good = SpectrumSource({1}).Xml();
    // One harness, so that the workbooks name the same source paths whatever the run.
    PipelineHarness h;
    struct Run {
        RunOutcome outcome;
        bool stopped;
        std::int32_t converted;
        int polls;
        std::map<std::string, std::string> written; // below out/
    };
    // The stop is asked for from the stopAt-th time a file looks (0: never). b.xlsx is there before.
    const auto convert = [&](int jobs, int stopAt) {
        fs::remove_all(h.work / "out");
        h.work.Write("out/b.xlsx", "old workbook");
        ScratchFiles scratch(16);
        std::atomic<int> polls{0};
        const StoppedRun run = ConvertThreeFiles(
            h, good, jobs, [&] { return ++polls >= stopAt && stopAt > 0; }, scratch);
        Run r{run.outcome, run.stopped, run.converted, polls, testing::FilesIn(h.work / "out")};
        scratch.UndoAll();
        EXPECT_EQ(testing::FilesIn(h.work / "out"), r.written) << "a registration outlived its file";
        return r;
    };
    const Run whole = convert(1, 0);
    ASSERT_EQ(whole.written.size(), 3U);
    for (const int jobs : {1, 3}) {
        for (int stopAt = 1; stopAt <= whole.polls; ++stopAt) {
            SCOPED_TRACE("-j " + std::to_string(jobs) + ", stop at poll " + std::to_string(stopAt));
            const Run r = convert(jobs, stopAt);

            EXPECT_EQ(r.outcome, RunOutcome::Converted);
            EXPECT_TRUE(r.stopped);
            int converted = 0;
            for (const auto& [book, bytes] : r.written) {
                ASSERT_EQ(whole.written.count(book), 1U) << book << " left behind";
                if (book == "b.xlsx" && bytes == "old workbook")
                    continue;
                EXPECT_TRUE(bytes == whole.written.at(book)) << book << " is not complete";
                ++converted;
            }
            EXPECT_EQ(r.written.count("b.xlsx"), 1U) << "the earlier workbook was lost";
            EXPECT_EQ(r.converted, converted);
        }
    }
}

// The output folder renamed away and a new one put in its place, holding files of the same names,
// just before a stop, wherever in the files it comes: a file given up is undone in the folder it
// wrote in, the one that moved, and nothing in the new folder is touched, by the run or by a hard
// stop afterwards. The moved folder keeps the earlier workbook and complete ones only.
TEST(PipelineParallel, AFileGivenUpAfterItsFolderMovedIsUndoneWhereItWrote) {
#ifdef _WIN32
    // There a folder held open cannot be moved (Wine moves it all the same, and then reaches it by
    // its old name only).
    GTEST_SKIP() << "a folder being written in does not move on Windows";
#endif
    const std::string good = SpectrumSource({1}).Xml();
    PipelineHarness h;
    const std::map<std::string, std::string> strangers = {
        {"a.xlsx", "a stranger's a"}, {"b.xlsx", "a stranger's b"}, {"c.xlsx", "a stranger's c"}};
    // The folder moves, then the stop is asked for, from the stopAt-th time a file looks (0: never).
    const auto convert = [&](int jobs, int stopAt, ScratchFiles& scratch) {
        fs::remove_all(h.work / "out");
        fs::remove_all(h.work / "moved");
        h.work.Write("out/b.xlsx", "old workbook");
        std::atomic<int> polls{0};
        std::once_flag moved;
        const auto moveThenStop = [&] {
            if (++polls < stopAt || stopAt == 0)
                return false;
            std::call_once(moved, [&] {
                fs::rename(h.work / "out", h.work / "moved");
                for (const auto& [name, bytes] : strangers)
                    h.work.Write("out/" + name, bytes);
            });
            return true;
        };
        static_cast<void>(ConvertThreeFiles(h, good, jobs, moveThenStop, scratch));
        return polls.load();
    };
    ScratchFiles unused(16);
    const int whole = convert(1, 0, unused);
    const auto complete = testing::FilesIn(h.work / "out");
    ASSERT_EQ(complete.size(), 3U);
    for (const int jobs : {1, 3}) {
        for (int stopAt = 1; stopAt <= whole; ++stopAt) {
            SCOPED_TRACE("-j " + std::to_string(jobs) + ", moved and stopped at poll " + std::to_string(stopAt));
            ScratchFiles scratch(16);
            convert(jobs, stopAt, scratch);
            scratch.UndoAll();

            EXPECT_EQ(testing::FilesIn(h.work / "out"), strangers);
            const auto left = testing::FilesIn(h.work / "moved");
            for (const auto& [book, bytes] : left) {
                ASSERT_EQ(complete.count(book), 1U) << book << " left behind";
                EXPECT_TRUE(bytes == complete.at(book) || (book == "b.xlsx" && bytes == "old workbook"))
                    << book << " is neither complete nor the earlier workbook";
            }
            EXPECT_EQ(left.count("b.xlsx"), 1U) << "the earlier workbook was lost";
        }
    }
}

// Going on after a file without its workbook (--keep-going): every file is attempted and completed
// in order, nothing is discarded, and the outcome says the worst that happened.
TEST(PipelineParallel, GoingOnAttemptsEveryFile) {
    PipelineHarness h;
    h.run.State().RunOutputDir = h.OutDir();
    const std::string good = SpectrumSource({1}).Xml();
    h.work.Write("out/d.xlsx", "old workbook");
    for (const Listed& file : std::vector<Listed>{{"a.xml", good},
                                                  {"bad.xml", "<Other/>"},
                                                  {"c.xml", good},
                                                  {"d.xml", good},
                                                  {"e.xml", SpectrumSource({1, 1, 1, 1}).Xml()},
                                                  {"f.xml", good}})
        h.List({h.Source(file.name, file.bytes)});
    ScriptedFiles files(h.frontend, {{3, {false}}});
    const BatchRecords records{h.run.State(),
                               h.run.Settings(),
                               h.programDir.path(),
                               h.HomeFile(""),
                               kEngineMajorVersion,
                               {},
                               h.clock,
                               std::locale::classic(),
                               {},
                               {},
                               nullptr};
    std::vector<std::tuple<std::int32_t, RunOutcome, std::string>> ended;
    int boundaries = 0;
    bool stopped = true;
    const RunOutcome outcome = RunParallelBatch(
        records, 3, files, h.run.State(), h.run.Status(), BatchMode::ContinueWithNextFile,
        [&](std::int32_t index, RunOutcome fileOutcome, const std::string& workbook) {
            ended.emplace_back(index, fileOutcome, FileNameOf(workbook));
        },
        [&] { ++boundaries; }, stopped);
    EXPECT_FALSE(stopped);

    EXPECT_EQ(outcome, RunOutcome::Failed);
    EXPECT_EQ(files.completed, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    // The workbook each file left: a partly built one included, none for a declined overwrite.
    EXPECT_EQ(ended, (std::vector<std::tuple<std::int32_t, RunOutcome, std::string>>{
                         {0, RunOutcome::Converted, "a.xlsx"},
                         {1, RunOutcome::Failed, ""},
                         {2, RunOutcome::Converted, "c.xlsx"},
                         {3, RunOutcome::Cancelled, ""},
                         {4, RunOutcome::Failed, "e.xlsx"},
                         {5, RunOutcome::Converted, "f.xlsx"},
                     }));
    EXPECT_TRUE(files.discarded.empty());
    EXPECT_EQ(boundaries, 6);
    EXPECT_EQ(h.run.State().CurrentIndex, 6);
    for (const char* name : {"a.xlsx", "c.xlsx", "e.xlsx", "f.xlsx"})
        EXPECT_TRUE(fs::exists(h.OutFile(name))) << name;
    EXPECT_FALSE(fs::exists(h.OutFile("bad.xlsx")));
    EXPECT_EQ(testing::TempDir::Read(h.work / "out" / "d.xlsx"), "old workbook") << "its overwrite was declined";
}

TEST(PipelineParallel, AFailureThatEscapesItsConversionComesOutInListOrder) {
    const Batch batch{"debug mode",
                      {{"a.xml", SpectrumSource({1}).Xml()},
                       {"four.xml", SpectrumSource({1, 1, 1, 1}).Xml()},
                       {"c.xml", SpectrumSource({1}).Xml()}},
                      {},
                      {},
                      RunOutcome::Failed,
                      1};
    PipelineHarness h;
    h.run.Settings().DebugMode = 1;
    h.run.State().RunOutputDir = h.OutDir();
    for (const Listed& file : batch.files)
        h.List({h.Source(file.name, file.bytes)});
    ScriptedFiles files(h.frontend, {});
    EXPECT_THROW(h.run.RunCommandLineFiles(3, files), ScreenOutOfRange);
    EXPECT_EQ(files.completed, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(fs::exists(h.OutFile("a.xlsx")));
    EXPECT_FALSE(fs::exists(h.OutFile("c.xlsx")));
    EXPECT_EQ(h.run.State().CurrentIndex, 1);
}

} // namespace
} // namespace vantrel
