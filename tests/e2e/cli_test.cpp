// The command-line front end in-process: option parsing, the overwrite answers, the Save As
// substitute, what standard error shows, the settings it reads and never writes.
#include "app/cli_convert.h"
#include "app/cli_options.h"
#include "run/path_text.h"
#include "run/pipeline_sources.h"
#include "settings/settings_file.h"
#include "support/log_lines.h"
#include "support/temp_dir.h"

#include "reader/source_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::cli {
namespace {

using vantrel::testing::LogLines;
using vantrel::testing::SourceBuilder;
using vantrel::testing::SpectrumScreen;
using vantrel::testing::SpectrumSource;
using vantrel::testing::TempDir;
using Args = std::vector<std::string>;

// A "Data.ini" text: the defaults with the given output directory, auto-save, overwrite warning
// and debug mode.
std::string SettingsText(const std::string& outputDir, int autoSave, int warnOverwrite = 1, int debugMode = 0) {
    // Gives the four lines in file order: directory, auto-save, overwrite warning, debug mode.
    // SettingsText("", 1) is "\r\n1\r\n 1 \r\n 0 \r\n", where the empty first line means that no
    // directory is set. The blanks around the last two numbers are part of the text the reader
    // must accept.
    return outputDir + "\r\n" + std::to_string(autoSave) + "\r\n " + std::to_string(warnOverwrite) + " \r\n " +
           std::to_string(debugMode) + " \r\n";
}

// A source with one screen more than the reader holds: it fails after the workbook was first saved.
std::string FourScreenXml() {
    // The loop adds screens 0 to 3, and NBCTXT announces the same number, 4. Screen 3 is the one
    // that fails, since the table takes screens 0 to 2; FailuresAndDebugMode expects exactly that
    // message. Keep the announced number and the loop bound equal.
    SourceBuilder four;
    four.General("NBCTXT", "4").General("TP", "3");
    for (int s = 0; s < 4; ++s) {
        four.Screen(SpectrumScreen());
    }
    return four.Xml();
}

// A program directory, sources in src/, workbooks in out/, and string streams for the command.
struct CliHarness {
    // Both folders must be there before a run: an output directory that does not exist is a usage
    // error, as UsageHelpAndVersion shows. The folder src/ is not made here, so Source relies on
    // dir.Write to create it.
    CliHarness() {
        std::filesystem::create_directories(dir / "program");
        std::filesystem::create_directories(dir / "out");
    }

    // Runs the command inside the test process and returns its exit status. The input is replaced
    // on each call, but out and err keep growing, so a test that runs the command twice on one
    // harness and compares err must empty it in between with err.str("").
    int Run(const Args& arguments, const std::string& input = "", bool inIsTerminal = false,
            bool errIsTerminal = false) {
        in.str(input);
        CliStreams streams{in, out, err, inIsTerminal, errIsTerminal};
        // The program folder is where the command looks for Data.ini and where Log.txt appears;
        // passing it in keeps a test away from settings of a real installation.
        return RunConvertCommand(arguments, streams, ConvertEnvironment{dir / "program"});
    }

    // Writes the file at once and returns its full path as UTF-8 text, ready to be an argument and
    // to be quoted in an expected message. Without bytes the source is a small XML that converts.
    std::string Source(const std::string& name, const std::string& bytes = SpectrumSource({1}).Xml()) const {
        return Utf8FromPath(dir.Write("src/" + name, bytes));
    }
    // Only joins the names: the path need not exist, and some tests pass one that does not.
    std::string Path(const std::string& relative) const { return Utf8FromPath(dir / relative); }
    std::string Read(const std::string& relative) const { return TempDir::Read(dir / relative); }

    TempDir dir;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
};

// Each row gives the arguments and everything the parser must make of them. No file or folder is
// touched, so names such as "a.xml" need not exist.
TEST(CliOptions, ParsesEveryForm) {
    // The defaults are the values expected when an option is not given, so a row states only what
    // differs and still has each of the other fields checked. A change of a default in the parser
    // therefore fails many rows at once.
    struct Case {
        Args arguments = {};
        std::string error = {}; // "" for none
        CliAction action = CliAction::Convert;
        Args files = {};
        std::string outputDir = {};
        std::string settingsFile = {};
        OverwriteAnswer overwrite = OverwriteAnswer::Ask;
        Verbosity verbosity = Verbosity::Quiet;
        int jobs = 0; // 0: not given
        BatchContinuation continuation = BatchContinuation::StopAtUnconvertedFile;
        FolderDepth depth = FolderDepth::FilesOnly;
        std::string watchDir = {};
        // The default of two seconds between looks at the watched folder, in milliseconds; rows
        // without --interval check it.
        int intervalMs = 2000;
    };
    constexpr auto kSubfolders = FolderDepth::WithSubfolders;
    constexpr auto kKeepGoing = BatchContinuation::KeepGoing;
    constexpr auto kStatusTexts = Verbosity::StatusTexts;
    // Short options can be joined, and the one that takes a value takes the rest of the word:
    // "-kj4" is -k and 4 jobs, while "-j-1" hands "-1" to -j, which refuses it. After "--" even
    // "/?" is a file name. A request for help wins over an unknown option before it. Intervals
    // become whole milliseconds: "0.25" gives 250 and ".5" gives 500, whereas "1.2345" is within
    // the limits but refused, being 1234.5 ms.
    const Case cases[] = {
        {.arguments = {"a.xml", "b.csv"}, .files = {"a.xml", "b.csv"}},
        {.arguments = {"-o", "out", "a.xml"}, .files = {"a.xml"}, .outputDir = "out"},
        {.arguments = {"-oout", "a.xml"}, .files = {"a.xml"}, .outputDir = "out"},
        {.arguments = {"a.xml", "--output-dir=out"}, .files = {"a.xml"}, .outputDir = "out"},
        {.arguments = {"--output-dir", "out", "--settings", "s.ini", "a.xml"},
         .files = {"a.xml"},
         .outputDir = "out",
         .settingsFile = "s.ini"},
        {.arguments = {"-vy", "a.xml"},
         .files = {"a.xml"},
         .overwrite = OverwriteAnswer::Yes,
         .verbosity = kStatusTexts},
        {.arguments = {"--no-overwrite", "--verbose", "a.xml"},
         .files = {"a.xml"},
         .overwrite = OverwriteAnswer::No,
         .verbosity = kStatusTexts},
        {.arguments = {"-n", "--", "-v.xml"}, .files = {"-v.xml"}, .overwrite = OverwriteAnswer::No},
        {.arguments = {"-kv", "a.xml"}, .files = {"a.xml"}, .verbosity = kStatusTexts, .continuation = kKeepGoing},
        {.arguments = {"a.xml", "--keep-going"}, .files = {"a.xml"}, .continuation = kKeepGoing},
        {.arguments = {"-kj4", "a.xml"}, .files = {"a.xml"}, .jobs = 4, .continuation = kKeepGoing},
        {{"--keep-going=1", "a.xml"}, "option --keep-going takes no value"},
        {.arguments = {"--bogus", "--help"}, .action = CliAction::Help},
        {.arguments = {"-h"}, .action = CliAction::Help},
        {.arguments = {"a.xml", "/?"}, .action = CliAction::Help, .files = {"a.xml"}},
        {.arguments = {"--", "/?"}, .files = {"/?"}},
        {.arguments = {"--version"}, .action = CliAction::Version},
        {{}, "no source file given"},
        {{"-v"}, "no source file given"},
        {{"--bogus", "a.xml"}, "unknown option --bogus"},
        {{"-q", "a.xml"}, "unknown option -q"},
        {{"-y", "-n", "a.xml"}, "-y/--overwrite and -n/--no-overwrite exclude each other"},
        {{"a.xml", "-o"}, "option -o needs a value"},
        {{"--output-dir=", "a.xml"}, "option --output-dir needs a value"},
        {{"--settings"}, "option --settings needs a value"},
        {{"--verbose=yes", "a.xml"}, "option --verbose takes no value"},
        {.arguments = {"-j", "4", "a.xml"}, .files = {"a.xml"}, .jobs = 4},
        {.arguments = {"-vj12", "a.xml"}, .files = {"a.xml"}, .verbosity = kStatusTexts, .jobs = 12},
        {.arguments = {"--jobs=1", "a.xml"}, .files = {"a.xml"}, .jobs = 1},
        {{"--jobs", "0", "a.xml"}, "option --jobs needs a number of jobs, 1 or more: 0"},
        {{"-j", "two", "a.xml"}, "option -j needs a number of jobs, 1 or more: two"},
        {{"-j-1", "a.xml"}, "option -j needs a number of jobs, 1 or more: -1"},
        {{"a.xml", "-j"}, "option -j needs a value"},
        {.arguments = {"-rk", "day"}, .files = {"day"}, .continuation = kKeepGoing, .depth = kSubfolders},
        {.arguments = {"--recursive", "day"}, .files = {"day"}, .depth = kSubfolders},
        {.arguments = {"--watch", "share", "-r"}, .depth = kSubfolders, .watchDir = "share"},
        {.arguments = {"--watch=share", "--interval", "0.25"}, .watchDir = "share", .intervalMs = 250},
        {.arguments = {"--interval=86400", "--watch", "share"}, .watchDir = "share", .intervalMs = 86400000},
        {{"--watch", "share", "a.xml"}, "--watch takes its folder alone, no other file or folder: a.xml"},
        {{"--watch"}, "option --watch needs a value"},
        {{"--interval", "5", "a.xml"}, "option --interval needs --watch"},
        {{"--watch", "s", "--interval", "0.05"}, "option --interval needs a number of seconds from 0.1 to 86400: 0.05"},
        {{"--watch", "s", "--interval", "1.2345"},
         "option --interval needs a number of seconds from 0.1 to 86400: 1.2345"},
        {{"--watch", "s", "--interval", "2s"}, "option --interval needs a number of seconds from 0.1 to 86400: 2s"},
        {{"--watch", "s", "--interval", "."}, "option --interval needs a number of seconds from 0.1 to 86400: ."},
        {{"--watch", "s", "--interval", "1e3"}, "option --interval needs a number of seconds from 0.1 to 86400: 1e3"},
        {{"--watch", "s", "--interval", "inf"}, "option --interval needs a number of seconds from 0.1 to 86400: inf"},
        {.arguments = {"--watch", "s", "--interval", ".5"}, .watchDir = "s", .intervalMs = 500},
    };
    for (const Case& c : cases) {
        // The joined arguments label a failure, since the rows have no name of their own. The row
        // without arguments has an empty label.
        std::string joined;
        for (const std::string& a : c.arguments) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        const ParsedArguments parsed = ParseConvertArguments(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
        // After an error only the message counts; what the options hold then is not part of the
        // contract.
        if (!c.error.empty()) {
            continue;
        }
        const ConvertOptions& o = parsed.options;
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(o.files, c.files);
        // An option that was not given compares as "". An empty value cannot hide behind this,
        // because "--output-dir=" is refused with an error of its own.
        EXPECT_EQ(o.outputDir.value_or(""), c.outputDir);
        EXPECT_EQ(o.settingsFile.value_or(""), c.settingsFile);
        EXPECT_EQ(o.overwrite, c.overwrite);
        EXPECT_EQ(o.verbosity, c.verbosity);
        // 0 can stand for "not given" because the parser refuses --jobs 0.
        EXPECT_EQ(o.jobs.value_or(0), c.jobs);
        EXPECT_EQ(o.continuation, c.continuation);
        EXPECT_EQ(o.depth, c.depth);
        EXPECT_EQ(o.watchDir.value_or(""), c.watchDir);
        EXPECT_EQ(o.interval.count(), c.intervalMs);
    }
}

// Every row converts one source onto a workbook that already exists and checks three things: the
// exit status, whether the file was replaced and whether the question was shown. A flag decides
// first, then the setting, and only then is the terminal asked.
TEST(CliConvert, OverwriteIsAnsweredByFlagTerminalOrNo) {
    struct Case {
        const char* what;
        Args flags;
        // Goes into the third line of Data.ini: with 0 the workbook is replaced without a question
        // unless -n forbids it.
        int warnOverwrite;
        bool inIsTerminal;
        std::string typed;
        int status;
        bool replaced;
        bool asked; // the question appeared on the terminal
    };
    // The answer may have blanks around it and any mix of cases, as " Yes" shows; an empty line or
    // the end of input means no. A "y" on an input that is no terminal is not taken for an answer,
    // so a pipe cannot agree to an overwrite by accident.
    const Case cases[] = {
        {"-y", {"-y"}, 1, true, "", kExitConverted, true, false},
        {"-n", {"-n"}, 1, true, "y\n", kExitCancelled, false, false},
        {"-n where the settings would not ask", {"-n"}, 0, false, "", kExitCancelled, false, false},
        {"typed yes", {}, 1, true, " Yes\n", kExitConverted, true, true},
        {"typed nothing", {}, 1, true, "\n", kExitCancelled, false, true},
        {"end of input", {}, 1, true, "", kExitCancelled, false, true},
        {"no terminal", {}, 1, false, "y\n", kExitCancelled, false, false},
        {"settings that do not ask", {}, 0, false, "", kExitConverted, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliHarness h;
        h.dir.Write("program/Data.ini", SettingsText("", 1, c.warnOverwrite));
        // These bytes are no workbook, so any real save changes them; comparing with "old"
        // afterwards is enough to see a replacement.
        h.dir.Write("out/run.xlsx", "old");
        Args arguments = c.flags;
        const std::string source = h.Source("run.xml");
        arguments.insert(arguments.end(), {"-o", h.Path("out"), source});

        // Standard error is not marked as a terminal in any row, so whether the question is asked
        // depends on standard input alone.
        EXPECT_EQ(h.Run(arguments, c.typed, c.inIsTerminal), c.status) << h.err.str();

        EXPECT_EQ(h.Read("out/run.xlsx") != "old", c.replaced);
        // The workbook's path as the converter joins it: the folder given, the platform's separator.
        const std::string workbook = h.Path("out") + kPathSeparator + "run.xlsx";
        const std::string question = workbook + " already exists: Do you want to overwrite this file? [y/N] ";
        EXPECT_EQ(h.err.str().find(question) != std::string::npos, c.asked) << h.err.str();
        // However the no came about, by flag, by answer or for want of a terminal, the command
        // stops with the same message, which names both the source and the workbook that stood in
        // its way.
        if (c.status == kExitCancelled) {
            EXPECT_NE(h.err.str().find("vantrel-convert: stopped at " + source + ": " + workbook +
                                       " already exists, not replaced\n"),
                      std::string::npos)
                << h.err.str();
        }
    }
}

// -j against -j 1 in the same folders: the same standard error, character for character, the same
// exit status and the same workbooks, whether every file converts, one fails, an overwrite is
// declined, or the questions are answered on the terminal (each asked in its file's turn); and with
// --keep-going, where every file is attempted whatever becomes of the ones before it.
TEST(CliConvert, JobsShowWhatOneJobShows) {
    // The order of the sources is their order on the command line, and so the order in which
    // messages and questions must appear at any number of jobs.
    struct Case {
        const char* what;
        Args flags;
        std::vector<std::pair<std::string, std::string>> sources; // below src/
        std::vector<std::string> existing;                        // workbooks below out/
        std::string typed;                                        // on a terminal when not empty
        int status;
    };
    // Shared by the rows as the quick source that converts without trouble.
    const std::string good = SpectrumSource({1, 1}).Xml();
    // A file that takes a while: the quick files after it would ask their questions first unless
    // each waits for its turn.
    SourceBuilder large;
    // Three screens with five traces of 1000 levels each make 15,000 levels, far more work than
    // the few points of the other sources.
    large.General("NBCTXT", "3").General("TP", "1000");
    const std::vector<std::string> levels(1000, "-72.25");
    for (int s = 0; s < 3; ++s) {
        large.Screen(SpectrumScreen());
        for (int t = 0; t < 5; ++t) {
            large.Trace("dBm", levels);
        }
    }
    // In the row with questions, b.xml is the slow file and its workbook exists, as does that of
    // d.xml. The typed "y" must reach b and the "n" must reach d, although d could be ready to ask
    // long before b; if the turns were mixed up, the wrong workbook would be replaced.
    const Case cases[] = {
        {"every file, status lines",
         {"-v"},
         {{"a.xml", good}, {"b.xml", good}, {"c.csv", SpectrumSource({1}).Csv()}, {"d.xml", good}},
         {},
         "",
         kExitConverted},
        {"a failure",
         {"-v"},
         {{"a.xml", good}, {"b.xml", "<Other/>"}, {"c.xml", good}, {"d.xml", good}},
         {},
         "",
         kExitFailed},
        {"a failure after the first save",
         {},
         {{"a.xml", good}, {"four.xml", FourScreenXml()}, {"c.xml", good}},
         {},
         "",
         kExitFailed},
        {"an overwrite declined",
         {"-n"},
         {{"a.xml", good}, {"b.xml", good}, {"c.xml", good}, {"d.xml", good}},
         {"c.xlsx", "d.xlsx"},
         "",
         kExitCancelled},
        {"questions on the terminal",
         {"-v"},
         {{"a.xml", good}, {"b.xml", large.Xml()}, {"c.xml", good}, {"d.xml", good}},
         {"b.xlsx", "d.xlsx"},
         "y\nn\n",
         kExitCancelled},
        // --keep-going: every file attempted, the failures named, the same closing count.
        {"going on past two failures",
         {"-k"},
         {{"a.xml", good}, {"b.xml", "<Other/>"}, {"c.xml", good}, {"four.xml", FourScreenXml()}},
         {},
         "",
         kExitFailed},
        {"going on past a slow file, a declined overwrite and a failure, status lines",
         {"--keep-going", "-v", "-n"},
         {{"a.xml", large.Xml()}, {"b.xml", good}, {"c.xml", "<Other/>"}, {"d.csv", SpectrumSource({1}).Csv()}},
         {"b.xlsx"},
         "",
         kExitFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliHarness h;
        Args arguments = c.flags;
        arguments.insert(arguments.end(), {"-o", h.Path("out")});
        for (const auto& [name, bytes] : c.sources) {
            arguments.push_back(h.Source(name, bytes));
        }
        // Logging on, so that the log is compared too.
        AppSettings logging;
        // The settings text comes from FormatSettingsText and not from SettingsText, which has no
        // parameter for logging.
        logging.LogEnabled = -1;
        h.dir.Write("program/Data.ini", FormatSettingsText(logging));
        std::string oneJob;
        std::vector<std::string> oneJobLog;
        std::map<std::string, std::string> oneJobBooks;
        // "1" has to stay first, because its results are the reference for the others. With 3 jobs
        // the rows of four files have more files than jobs, so one must wait for a free job; with
        // 4 each file can have its own.
        for (const char* jobs : {"1", "3", "4"}) {
            SCOPED_TRACE(jobs);
            // The log, the output folder and standard error start afresh for each number of jobs,
            // so that each run is judged by what it wrote itself.
            std::filesystem::remove(h.dir / "program" / "Log.txt");
            std::filesystem::remove_all(h.dir / "out");
            std::filesystem::create_directories(h.dir / "out");
            // The old workbooks are put back each time; otherwise a later run would meet the
            // results of the earlier one and other questions would be due.
            for (const std::string& name : c.existing) {
                h.dir.Write("out/" + name, "old");
            }
            h.err.str("");
            Args withJobs = arguments;
            withJobs.insert(withJobs.begin(), {"-j", jobs});
            // A row with typed answers runs as on a terminal. Run hands in the same answers again
            // for each number of jobs.
            EXPECT_EQ(h.Run(withJobs, c.typed, !c.typed.empty()), c.status) << h.err.str();
            std::map<std::string, std::string> books;
            // Workbooks are compared as bytes by name, so the content of a workbook must not
            // depend on the job that wrote it or on the moment it was written.
            for (const auto& entry : std::filesystem::directory_iterator(h.dir / "out")) {
                books[entry.path().filename().string()] = TempDir::Read(entry.path());
            }
            const std::vector<std::string> log = LogLines(h.dir / "program" / "Log.txt");
            // The run with one job is checked only for its exit status and a log that is not
            // empty; what it shows is taken as given here and checked in other tests.
            if (std::string(jobs) == "1") {
                oneJob = h.err.str();
                EXPECT_FALSE(log.empty()) << "an empty log would compare equal whatever the jobs";
                oneJobLog = log;
                oneJobBooks = books;
            } else {
                EXPECT_EQ(log, oneJobLog);
                EXPECT_EQ(h.err.str(), oneJob);
                // EXPECT_TRUE is used so that a difference prints the two counts and not the raw
                // bytes of the workbooks.
                EXPECT_TRUE(books == oneJobBooks)
                    << books.size() << " workbooks, " << oneJobBooks.size() << " with -j 1";
            }
        }
    }
}

// The two settings cover both ways to have no directory: "/elsewhere" is set but must be ignored
// while auto-save is off, and with auto-save on the directory is empty.
TEST(CliConvert, WithoutAnOutputDirectoryTheWorkbookGoesBesideTheSource) {
    // Auto-save off, or on without a directory: the Save As dialog's place is taken by the
    // source's own folder.
    for (const std::string& settings : {SettingsText("/elsewhere", 0), SettingsText("", 1)}) {
        CliHarness h;
        h.dir.Write("settings.ini", settings);
        // The workbook's name is the source's name up to its first period, so "meas.run.csv"
        // becomes "meas.xlsx" and not "meas.run.xlsx".
        EXPECT_EQ(h.Run({"--settings", h.Path("settings.ini"), h.Source("meas.run.csv", SpectrumSource({1}).Csv())}),
                  kExitConverted)
            << h.err.str();
        EXPECT_TRUE(std::filesystem::exists(h.dir / "src" / "meas.xlsx"));
        EXPECT_EQ(h.err.str(), "");
        // The command reads settings and does not write them: the given file keeps its bytes, and
        // no Data.ini appears beside the program.
        EXPECT_EQ(h.Read("settings.ini"), settings);
        EXPECT_FALSE(std::filesystem::exists(h.dir / "program" / "Data.ini"));
    }
    // A name without a period has no default workbook name.
    CliHarness h;
    // The name ends in xml, so it passes the check of the file list and is stopped only later,
    // when a workbook name is needed. That counts as cancelled, not as failed.
    EXPECT_EQ(h.Run({h.Source("noperiodxml")}), kExitCancelled);
    EXPECT_EQ(h.err.str(),
              "vantrel-convert: stopped at " + h.Path("src/noperiodxml") + ": no output file for its workbook\n");
}

// Neither -o nor --settings is given, so the directory can come only from the Data.ini in the
// program folder. Two sources show that it holds for the whole list.
TEST(CliConvert, TheSettingsBesideTheProgramChooseTheDirectory) {
    CliHarness h;
    const std::string settings = SettingsText(h.Path("out"), 1);
    h.dir.Write("program/Data.ini", settings);
    EXPECT_EQ(h.Run({h.Source("a.xml"), h.Source("b.xml")}), kExitConverted) << h.err.str();
    EXPECT_TRUE(std::filesystem::exists(h.dir / "out" / "a.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(h.dir / "out" / "b.xlsx"));
    EXPECT_EQ(h.Read("program/Data.ini"), settings);
}

// The three blocks are the three displays: -v gives lines, a terminal without -v gives a bar, and
// neither gives silence, so that output sent to a file or pipe holds no bar.
TEST(CliConvert, StandardErrorShowsStatusLinesABarOrNothing) {
    {
        CliHarness h;
        ASSERT_EQ(h.Run({"-v", "-o", h.Path("out"), h.Source("run.xml", SpectrumSource({}).Xml())}), kExitConverted);
        // The whole text is compared, so a status text that is added, dropped or moved in the
        // conversion must be changed here too.
        EXPECT_EQ(h.err.str(), "Analyzing the source file\nReading general file information\nCheck excel version\n"
                               "Get output Data address\nCreating the output workbook\n"
                               "Saving general information to the workbook\nAnalyzing screen data\nSaving All\n"
                               "Finish\n");
    }
    {
        CliHarness h;
        // The last argument marks standard error as a terminal, which turns the bar on; standard
        // input stays an ordinary stream.
        ASSERT_EQ(h.Run({"-o", h.Path("out"), h.Source("first.xml"), h.Source("second.xml")}, "", false, true),
                  kExitConverted);
        const std::string shown = h.err.str();
        EXPECT_NE(shown.find("\r[#"), std::string::npos) << shown;
        // The bar names the file being converted.
        EXPECT_NE(shown.find("% first.xml"), std::string::npos) << shown;
        EXPECT_NE(shown.find("% second.xml"), std::string::npos) << shown;
        // The bar has 30 places, so 50% fills 15 of them and 100% fills all 30. The percentage is
        // padded to three characters, hence the two blanks before 50%.
        EXPECT_NE(shown.find("[###############...............]  50%"), std::string::npos) << shown;
        EXPECT_NE(shown.find("[##############################] 100%"), std::string::npos) << shown;
        // Erasing means writing blanks over the bar and returning to the start of the line, so
        // that the shell's prompt is not mixed with its remains.
        EXPECT_TRUE(shown.ends_with(" \r")) << "the bar is erased at the end";
        // Each state is drawn over the last one with a carriage return; a line feed would leave a
        // trail of bars on the screen.
        EXPECT_EQ(shown.find('\n'), std::string::npos);
    }
    {
        CliHarness h;
        ASSERT_EQ(h.Run({"-o", h.Path("out"), h.Source("run.xml")}), kExitConverted);
        EXPECT_EQ(h.err.str(), "");
    }
}

// Both blocks end with kExitFailed; they differ in who words the message. Normally the failure box
// is printed, with its heading and the file's name, and in debug mode only the exception's own
// text.
TEST(CliConvert, FailuresAndDebugMode) {
    {
        CliHarness h;
        EXPECT_EQ(h.Run({"-o", h.Path("out"), h.Source("bad.xml", "<Other/>"), h.Source("next.xml")}), kExitFailed);
        // Without --keep-going no prefix names the file: the last line of the box does.
        EXPECT_EQ(h.err.str(), "error: Error occurred.\nExit from the application\n\nNot Orvex Data.\n" +
                                   h.Path("src/bad.xml") + "\n");
        // The first failure ends the batch, so the good source after it gets no workbook.
        EXPECT_FALSE(std::filesystem::exists(h.dir / "out" / "next.xlsx"));
    }
    {
        // Debug mode: the exception is not trapped and the command reports its own description.
        CliHarness h;
        // The arguments are auto-save, overwrite warning and debug mode, all on.
        h.dir.Write("program/Data.ini", SettingsText("", 1, 1, 1));
        EXPECT_EQ(h.Run({"-o", h.Path("out"), h.Source("four.xml", FourScreenXml())}), kExitFailed);
        EXPECT_EQ(h.err.str(), "error: screen 3 is outside the DigitalSettings table (screens 0 to 2)\n");
    }
}

// Every source is attempted, each failure or skip is named as it happens, and a closing line
// counts the results.
TEST(CliConvert, KeepGoingConvertsEveryGoodFileAndCountsTheRest) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> sources; // name, bytes ("" for a good source)
        int status;
        std::vector<std::string> books; // the workbooks in out/ afterwards
        std::string err;                // with SRC for the source folder
    };
    const std::string heading = "Error occurred.\nExit from the application\n\n";
    // The mixed row has five sources: two convert, two fail and one is skipped. A failure outranks
    // a skip in the exit status, so it ends with kExitFailed, while a skip alone gives
    // kExitCancelled. The closing line mentions skipped files only when there are some.
    const Case cases[] = {
        {"a mixed batch",
         {{"first.xml", ""},
          {"bad.xml", "<Other/>"},
          {"noperiodxml", ""},
          {"bad.csv", "no fields\r\n"},
          {"last.csv", ""}},
         kExitFailed,
         {"first.xlsx", "last.xlsx"},
         "error: SRC/bad.xml: " + heading + "Not Orvex Data.\n" +
             "vantrel-convert: skipped SRC/noperiodxml: no output file for its workbook\n" + "error: SRC/bad.csv: " +
             heading + std::string(kInvalidCsvDetail) + "\n" + "vantrel-convert: 2 converted, 2 failed, 1 skipped\n"},
        {"every file good",
         {{"a.xml", ""}, {"b.xml", ""}},
         kExitConverted,
         {"a.xlsx", "b.xlsx"},
         "vantrel-convert: 2 converted, 0 failed\n"},
        {"skipped but none failed",
         {{"a.xml", ""}, {"noperiodxml", ""}},
         kExitCancelled,
         {"a.xlsx"},
         "vantrel-convert: skipped SRC/noperiodxml: no output file for its workbook\n"
         "vantrel-convert: 1 converted, 0 failed, 1 skipped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliHarness h;
        Args arguments = {"--keep-going", "-o", h.Path("out")};
        for (const auto& [name, bytes] : c.sources) {
            // The format follows the end of the name, so "noperiodxml" gets valid XML and is
            // skipped for its name alone, not for its content.
            const std::string good = name.ends_with("csv") ? SpectrumSource({1}).Csv() : SpectrumSource({1}).Xml();
            arguments.push_back(h.Source(name, bytes.empty() ? good : bytes));
        }

        EXPECT_EQ(h.Run(arguments), c.status);

        std::string expected = c.err;
        // Each pass replaces one SRC/ and searches again from the start. The loop ends because the
        // path put in has a lower-case src/; a temporary folder with SRC/ in its own path would
        // keep it going.
        for (std::size_t at; (at = expected.find("SRC/")) != std::string::npos;) {
            expected.replace(at, 4, h.Path("src") + "/");
        }
        EXPECT_EQ(h.err.str(), expected);
        std::vector<std::string> books;
        for (const auto& entry : std::filesystem::directory_iterator(h.dir / "out")) {
            books.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared with the sorted list of the row.
        std::sort(books.begin(), books.end());
        EXPECT_EQ(books, c.books);
    }
}

TEST(CliConvert, FileListRules) {
    {
        CliHarness h;
        // The ending is compared with its case, so "run.XML" is passed over like "notes.txt". Each
        // file named on the command line gets a warning, and with nothing left to convert the
        // command ends as a usage error.
        EXPECT_EQ(h.Run({"-o", h.Path("out"), h.Source("notes.txt"), h.Source("run.XML")}), kExitUsage);
        EXPECT_EQ(h.err.str(), "warning: " + h.Path("src/notes.txt") +
                                   ": skipped, the name does not end in xml or csv\nwarning: " + h.Path("src/run.XML") +
                                   ": skipped, the name does not end in xml or csv\nvantrel-convert: no file to "
                                   "convert\nTry 'vantrel-convert --help' for more information.\n");
    }
    {
        // More files than the list holds are converted in runs of at most 100.
        CliHarness h;
        const std::string source = SpectrumSource({}).Xml();
        Args arguments = {"-o", h.Path("out")};
        // One file more than a run takes: f0 to f99 fill the first run and f100 is alone in the
        // second, so its workbook proves that the second run took place.
        for (int i = 0; i < 101; ++i) {
            arguments.push_back(h.Source("f" + std::to_string(i) + ".xml", source));
        }
        EXPECT_EQ(h.Run(arguments), kExitConverted) << h.err.str();
        EXPECT_TRUE(std::filesystem::exists(h.dir / "out" / "f100.xlsx"));
        EXPECT_EQ(h.err.str(), "");
    }
}

// Every file and folder below root by its relative path with "/": a file's bytes, or "<dir>".
std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
    // Relative names let the trees of two different folders be compared directly, and the map puts
    // them in name order whatever the order of the listing. Folders are entries too, so an empty
    // one that should not be there is noticed.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries[std::filesystem::relative(entry.path(), root).generic_string()] =
            entry.is_directory() ? std::string("<dir>") : TempDir::Read(entry.path());
    }
    return entries;
}

// Two sources of one workbook name in one command: the later one never replaces the earlier
// one's workbook, whatever -y says, and is skipped naming both; at any -j the same messages, the
// same exit status and the same workbooks. The command's runs of 100 files are one run.
TEST(CliConvert, NoWorkbookIsReplacedByItsOwnRun) {
    struct Case {
        const char* what;
        Args flags;
        int status;
        std::string err; // SRC for the source folder
    };
    // Both sweep files are cut at their first period, after "2026", so they want the same workbook
    // although they are different measurements.
    const std::string written = "2026.xlsx was written from SRC/2026.12.18_sweep.xml in this run";
    // Of the five sources, stopping at the second leaves 3 not converted. Going on converts the
    // first sweep, a.xml and b.xml, and skips the second sweep and a.csv. Both end as cancelled,
    // since nothing failed.
    const Case cases[] = {
        {"stopping there",
         {"-y"},
         kExitCancelled,
         "vantrel-convert: stopped at SRC/2026.12.19_sweep.xml: " + written + "; 3 more file(s) not converted\n"},
        {"going on",
         {"-y", "-k"},
         kExitCancelled,
         "vantrel-convert: skipped SRC/2026.12.19_sweep.xml: " + written +
             "\nvantrel-convert: skipped SRC/a.csv: a.xlsx was written from SRC/a.xml in this run\n"
             "vantrel-convert: 3 converted, 0 failed, 2 skipped\n"},
    };
    CliHarness h;
    const std::string first = h.Source("2026.12.18_sweep.xml", SpectrumSource({1}).Xml());
    // The two sources of each pair differ in content, so the bytes of the workbook tell which of
    // them wrote it.
    const Args sources = {first, h.Source("2026.12.19_sweep.xml", SpectrumSource({1, 1}).Xml()),
                          h.Source("a.xml", SpectrumSource({1}).Xml()), h.Source("a.csv", SpectrumSource({}).Csv()),
                          h.Source("b.xml")};
    std::filesystem::create_directories(h.dir / "alone");
    // The reference: the two sources that must win, converted without their rivals. sources[2] is
    // a.xml, so alone/ holds 2026.xlsx and a.xlsx.
    ASSERT_EQ(h.Run({"-o", h.Path("alone"), first, sources[2]}), kExitConverted);
    const std::map<std::string, std::string> alone = Tree(h.dir / "alone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* jobs : {"1", "4"}) {
            SCOPED_TRACE(jobs);
            // Without a fresh folder, workbooks from the run before could stand in for ones this
            // run did not write.
            std::filesystem::remove_all(h.dir / "out");
            std::filesystem::create_directories(h.dir / "out");
            h.err.str("");
            Args arguments = c.flags;
            arguments.insert(arguments.end(), {"-j", jobs, "-o", h.Path("out")});
            arguments.insert(arguments.end(), sources.begin(), sources.end());

            EXPECT_EQ(h.Run(arguments), c.status);

            std::string expected = c.err;
            for (std::size_t at; (at = expected.find("SRC/")) != std::string::npos;) {
                expected.replace(at, 4, h.Path("src") + "/");
            }
            EXPECT_EQ(h.err.str(), expected);
            auto books = Tree(h.dir / "out");
            // Both rows have the same exit status, so it is the second flag, -k, that picks this
            // branch. Taking b.xlsx out proves that it was written and leaves just the two
            // workbooks of the reference.
            if (c.status == kExitCancelled && c.flags.size() > 1) {
                EXPECT_EQ(books.erase("b.xlsx"), 1U) << "the file after the skipped ones";
                EXPECT_EQ(books, alone);
            } else {
                // The command stopped at the second source, so only the first one's workbook may
                // be there, with the bytes it has when converted alone.
                EXPECT_EQ(books, (std::map<std::string, std::string>{{"2026.xlsx", alone.at("2026.xlsx")}}));
            }
        }
    }
    // The same source twice writes the same workbook twice: nothing is lost, nothing skipped.
    h.err.str("");
    // The rule looks at the source as well as the workbook: a second pass over the same source may
    // replace its own result.
    EXPECT_EQ(h.Run({"-y", "-o", h.Path("out"), first, first}), kExitConverted);
    EXPECT_EQ(h.err.str(), "");
    // 101 files: the second run of the list still knows what the first one wrote.
    Args many = {"-y", "-k", "-o", h.Path("out"), first};
    // With the first sweep these 99 files make 100, a full run, so the second sweep added after
    // them opens the next one. If the record of written workbooks began anew with each run, -y
    // would let it replace 2026.xlsx.
    for (int i = 0; i < 99; ++i) {
        many.push_back(h.Source("f" + std::to_string(i) + ".xml", SpectrumSource({}).Xml()));
    }
    many.push_back(sources[1]);
    h.err.str("");
    EXPECT_EQ(h.Run(many), kExitCancelled);
    EXPECT_EQ(TempDir::Read(h.dir / "out" / "2026.xlsx"), alone.at("2026.xlsx"));
}

// A folder stands for its measurement files in name order; other files in it are passed over
// without a word. -r takes the subfolders too, depth first in name order (links to folders are
// not followed); with an output directory each workbook goes into the same relative subfolder of
// it, made as needed, so that files of one name in different subfolders do not meet.
TEST(CliConvert, FoldersGiveTheirMeasurementFiles) {
    struct Case {
        const char* what;
        Args arguments; // DAY for the folder day/ below src/
        int status;
        std::string err;              // DAY for the folder's path
        std::vector<std::string> out; // below out/ afterwards
    };
    const std::string failed = ": Error occurred.\nExit from the application\n\nNot Orvex Data.\n";
    // With -r the order is a.xml, b.csv, then all of m/, then n.xml, so the error for z.xml comes
    // before the one for n.xml. The workbook of m/sub/a.xml makes the third converted file. In the
    // messages only "DAY/" is replaced as a whole; the "|" marks a further separator that the
    // platform decides.
    const Case cases[] = {
        {"the folder alone",
         {"DAY"},
         kExitFailed,
         "error: DAY/n.xml" + failed + "vantrel-convert: 2 converted, 1 failed\n",
         {"a.xlsx", "b.xlsx"}},
        {"with its subfolders",
         {"-r", "DAY"},
         kExitFailed,
         "error: DAY/m|z.xml" + failed + "error: DAY/n.xml" + failed + "vantrel-convert: 3 converted, 2 failed\n",
         {"a.xlsx", "b.xlsx", "m", "m/sub", "m/sub/a.xlsx"}},
        {"a file named beside it is warned about as ever",
         {"DAY/notes.txt", "DAY"},
         kExitFailed,
         "warning: DAY/notes.txt: skipped, the name does not end in xml or csv\nerror: DAY/n.xml" + failed +
             "vantrel-convert: 2 converted, 1 failed\n",
         {"a.xlsx", "b.xlsx"}},
        {"a folder without measurement files", {"DAY/empty"}, kExitUsage, "", {}},
    };
    CliHarness h;
    // Two sources are called a.xml, in day/ and in m/sub/, and would want one workbook if the
    // subfolders were not kept. The text file and the workbook in day/ must be passed over
    // silently when the folder is named.
    h.Source("day/a.xml");
    h.Source("day/b.csv", SpectrumSource({1}).Csv());
    h.Source("day/n.xml", "<Other/>");
    h.Source("day/notes.txt", "not a measurement");
    h.Source("day/report.xlsx", "a workbook from elsewhere");
    h.Source("day/m/z.xml", "<Other/>");
    h.Source("day/m/sub/a.xml");
    std::filesystem::create_directories(h.dir / "src" / "day" / "empty");
#if !defined(_WIN32)
    // A link back up: followed, the walk would never end.
    std::filesystem::create_directory_symlink(h.dir / "src" / "day", h.dir / "src" / "day" / "m" / "up");
#endif
    const std::string day = h.Path("src") + kPathSeparator + "day";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(h.dir / "out");
        std::filesystem::create_directories(h.dir / "out");
        h.err.str("");
        Args arguments = {"-k", "-o", h.Path("out")};
        for (std::string argument : c.arguments) {
            if (argument.starts_with("DAY")) {
                // Only the leading DAY is a placeholder; the rest of the argument keeps its name
                // and gets the platform's separator.
                argument.replace(0, 3, day);
                std::replace(argument.begin(), argument.end(), '/', kPathSeparator);
            }
            arguments.push_back(argument);
        }

        EXPECT_EQ(h.Run(arguments), c.status);

        std::string expected = c.err;
        for (std::size_t at; (at = expected.find("DAY/")) != std::string::npos;) {
            expected.replace(at, 4, day + kPathSeparator);
        }
        // This comes after the replacement of "DAY/" and turns the remaining "|" into the
        // separator the command prints.
        std::replace(expected.begin(), expected.end(), '|', kPathSeparator);
        // The usage error goes on with the hint about --help, so only its first line is compared
        // here.
        if (c.status == kExitUsage) {
            EXPECT_TRUE(h.err.str().starts_with("vantrel-convert: no file to convert\n")) << h.err.str();
        } else {
            EXPECT_EQ(h.err.str(), expected);
        }
        std::vector<std::string> out;
        // Tree gives names in sorted order, with a folder before its content, and the rows list
        // them the same way; the contents are not compared.
        for (const auto& [name, bytes] : Tree(h.dir / "out")) {
            out.push_back(name);
        }
        EXPECT_EQ(out, c.out);
    }
    // Without an output directory each workbook goes beside its source, in its own folder.
    h.err.str("");
    // This run has neither -o nor a Data.ini, so the folder of the source decides. Naming the
    // subfolder directly makes it the root of the walk.
    EXPECT_EQ(h.Run({"-r", h.Path("src/day/m/sub")}), kExitConverted);
    EXPECT_TRUE(std::filesystem::exists(h.dir / "src" / "day" / "m" / "sub" / "a.xlsx"));
}

TEST(CliConvert, UsageHelpAndVersion) {
    CliHarness h;
    // The version goes to standard output, where a script can read it, and counts as success.
    EXPECT_EQ(h.Run({"--version"}), kExitConverted);
    EXPECT_EQ(h.out.str(), "Vantrel Ver 2.1\n");
    // a.xml does not exist either, yet the message is about the directory: the output directory is
    // checked before any source is read.
    EXPECT_EQ(h.Run({"-o", h.Path("missing"), "a.xml"}), kExitUsage);
    EXPECT_EQ(h.err.str(), "vantrel-convert: no such directory: " + h.Path("missing") +
                               "\nTry 'vantrel-convert --help' for more information.\n");
    // Settings that are named but cannot be read stop the command; it does not fall back on the
    // defaults. The message says which of the two reasons it was, a file that is not there or a
    // folder in its place.
    for (const auto& [unreadable, why] : {std::pair{h.Path("none.ini"), "cannot be opened: No such file or directory"},
                                          {h.Path("out"), "is a directory, not a file"}}) {
        h.err.str("");
        EXPECT_EQ(h.Run({"--settings", unreadable, "a.xml"}), kExitUsage);
        EXPECT_EQ(h.err.str(), "vantrel-convert: cannot read the settings file " + unreadable + ": it " + why +
                                   "\nTry 'vantrel-convert --help' for more information.\n");
    }
}

} // namespace
} // namespace vantrel::cli
