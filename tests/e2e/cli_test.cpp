// The command-line front end in-process: option parsing, the overwrite answers, the Save As
// substitute, what standard error shows, the settings it reads and never writes.
#include "app/cli_convert.h"
#include "app/cli_options.h"
#include "run/path_text.h"
#include "run/pipeline_sources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

using vantrel::testing::SourceBuilder;
using vantrel::testing::SpectrumScreen;
using vantrel::testing::SpectrumSource;
using vantrel::testing::TempDir;
using Args = std::vector<std::string>;

// A "Data.ini" text: the defaults with the given output directory, auto-save, overwrite warning
// and debug mode.
std::string SettingsText(const std::string& outputDir, int autoSave, int warnOverwrite = 1, int debugMode = 0) {
    return outputDir + "\r\n" + std::to_string(autoSave) + "\r\n " + std::to_string(warnOverwrite) + " \r\n " +
           std::to_string(debugMode) + " \r\n";
}

// A program directory, sources in src/, workbooks in out/, and string streams for the command.
struct CliHarness {
    CliHarness() {
        std::filesystem::create_directories(dir / "program");
        std::filesystem::create_directories(dir / "out");
    }

    int Run(const Args& arguments, const std::string& input = "", bool inIsTerminal = false,
            bool errIsTerminal = false) {
        in.str(input);
        CliStreams streams{in, out, err, inIsTerminal, errIsTerminal};
        return RunConvertCommand(arguments, streams, ConvertEnvironment{dir / "program"});
    }

    std::string Source(const std::string& name, const std::string& bytes = SpectrumSource({1}).Xml()) const {
        return Utf8FromPath(dir.Write("src/" + name, bytes));
    }
    std::string Path(const std::string& relative) const { return Utf8FromPath(dir / relative); }
    std::string Read(const std::string& relative) const { return TempDir::Read(dir / relative); }

    TempDir dir;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
};

TEST(CliOptions, ParsesEveryForm) {
    struct Case {
        Args arguments;
        std::string error; // "" for none
        CliAction action = CliAction::Convert;
        Args files = {};
        std::string outputDir = {};
        std::string settingsFile = {};
        OverwriteAnswer overwrite = OverwriteAnswer::Ask;
        Verbosity verbosity = Verbosity::Quiet;
    };
    const Case cases[] = {
        {{"a.xml", "b.csv"}, "", CliAction::Convert, {"a.xml", "b.csv"}},
        {{"-o", "out", "a.xml"}, "", CliAction::Convert, {"a.xml"}, "out"},
        {{"-oout", "a.xml"}, "", CliAction::Convert, {"a.xml"}, "out"},
        {{"a.xml", "--output-dir=out"}, "", CliAction::Convert, {"a.xml"}, "out"},
        {{"--output-dir", "out", "--settings", "s.ini", "a.xml"}, "", CliAction::Convert, {"a.xml"}, "out", "s.ini"},
        {{"-vy", "a.xml"}, "", CliAction::Convert, {"a.xml"}, "", "", OverwriteAnswer::Yes, Verbosity::StatusTexts},
        {{"--no-overwrite", "--verbose", "a.xml"},
         "",
         CliAction::Convert,
         {"a.xml"},
         "",
         "",
         OverwriteAnswer::No,
         Verbosity::StatusTexts},
        {{"-n", "--", "-v.xml"}, "", CliAction::Convert, {"-v.xml"}, "", "", OverwriteAnswer::No},
        {{"--bogus", "--help"}, "", CliAction::Help},
        {{"-h"}, "", CliAction::Help},
        {{"--version"}, "", CliAction::Version},
        {{}, "no source file given"},
        {{"-v"}, "no source file given"},
        {{"--bogus", "a.xml"}, "unknown option --bogus"},
        {{"-q", "a.xml"}, "unknown option -q"},
        {{"-y", "-n", "a.xml"}, "-y/--overwrite and -n/--no-overwrite exclude each other"},
        {{"a.xml", "-o"}, "option -o needs a value"},
        {{"--output-dir=", "a.xml"}, "option --output-dir needs a value"},
        {{"--settings"}, "option --settings needs a value"},
        {{"--verbose=yes", "a.xml"}, "option --verbose takes no value"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        const ParsedArguments parsed = ParseConvertArguments(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
        if (!c.error.empty()) {
            continue;
        }
        const ConvertOptions& o = parsed.options;
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(o.files, c.files);
        EXPECT_EQ(o.outputDir.value_or(""), c.outputDir);
        EXPECT_EQ(o.settingsFile.value_or(""), c.settingsFile);
        EXPECT_EQ(o.overwrite, c.overwrite);
        EXPECT_EQ(o.verbosity, c.verbosity);
    }
}

TEST(CliConvert, OverwriteIsAnsweredByFlagTerminalOrNo) {
    struct Case {
        const char* what;
        Args flags;
        int warnOverwrite;
        bool inIsTerminal;
        std::string typed;
        int status;
        bool replaced;
        bool asked; // the question appeared on the terminal
    };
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
        h.dir.Write("out/run.xlsx", "old");
        Args arguments = c.flags;
        arguments.insert(arguments.end(), {"-o", h.Path("out"), h.Source("run.xml")});

        EXPECT_EQ(h.Run(arguments, c.typed, c.inIsTerminal), c.status) << h.err.str();

        EXPECT_EQ(h.Read("out/run.xlsx") != "old", c.replaced);
        const std::string question =
            h.Path("out/run.xlsx") + " already exists: Do you want to overwrite this file? [y/N] ";
        EXPECT_EQ(h.err.str().find(question) != std::string::npos, c.asked) << h.err.str();
        if (c.status == kExitCancelled) {
            EXPECT_NE(h.err.str().find("vantrel-convert: stopped at " + h.Path("src/run.xml") + ": " +
                                       h.Path("out/run.xlsx") + " already exists, not replaced\n"),
                      std::string::npos)
                << h.err.str();
        }
    }
}

TEST(CliConvert, WithoutAnOutputDirectoryTheWorkbookGoesBesideTheSource) {
    // Auto-save off, or on without a directory: the Save As dialog's place is taken by the
    // source's own folder.
    for (const std::string& settings : {SettingsText("/elsewhere", 0), SettingsText("", 1)}) {
        CliHarness h;
        h.dir.Write("settings.ini", settings);
        EXPECT_EQ(h.Run({"--settings", h.Path("settings.ini"), h.Source("meas.run.csv", SpectrumSource({1}).Csv())}),
                  kExitConverted)
            << h.err.str();
        EXPECT_TRUE(std::filesystem::exists(h.dir / "src" / "meas.xlsx"));
        EXPECT_EQ(h.err.str(), "");
        EXPECT_EQ(h.Read("settings.ini"), settings);
        EXPECT_FALSE(std::filesystem::exists(h.dir / "program" / "Data.ini"));
    }
    // A name without a period has no default workbook name.
    CliHarness h;
    EXPECT_EQ(h.Run({h.Source("noperiodxml")}), kExitCancelled);
    EXPECT_EQ(h.err.str(),
              "vantrel-convert: stopped at " + h.Path("src/noperiodxml") + ": no output file for its workbook\n");
}

TEST(CliConvert, TheSettingsBesideTheProgramChooseTheDirectory) {
    CliHarness h;
    const std::string settings = SettingsText(h.Path("out"), 1);
    h.dir.Write("program/Data.ini", settings);
    EXPECT_EQ(h.Run({h.Source("a.xml"), h.Source("b.xml")}), kExitConverted) << h.err.str();
    EXPECT_TRUE(std::filesystem::exists(h.dir / "out" / "a.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(h.dir / "out" / "b.xlsx"));
    EXPECT_EQ(h.Read("program/Data.ini"), settings);
}

TEST(CliConvert, StandardErrorShowsStatusLinesABarOrNothing) {
    {
        CliHarness h;
        ASSERT_EQ(h.Run({"-v", "-o", h.Path("out"), h.Source("run.xml", SpectrumSource({}).Xml())}), kExitConverted);
        EXPECT_EQ(h.err.str(), "Analyzing the source file\nReading general file information\nCheck excel version\n"
                               "Get output Data address\nCreating the output workbook\n"
                               "Saving general information to the workbook\nAnalyzing screen data\nSaving All\n"
                               "Finish\n");
    }
    {
        CliHarness h;
        ASSERT_EQ(h.Run({"-o", h.Path("out"), h.Source("first.xml"), h.Source("second.xml")}, "", false, true),
                  kExitConverted);
        const std::string shown = h.err.str();
        EXPECT_NE(shown.find("\r[#"), std::string::npos) << shown;
        // The bar names the file being converted.
        EXPECT_NE(shown.find("% first.xml"), std::string::npos) << shown;
        EXPECT_NE(shown.find("% second.xml"), std::string::npos) << shown;
        EXPECT_NE(shown.find("[###############...............]  50%"), std::string::npos) << shown;
        EXPECT_NE(shown.find("[##############################] 100%"), std::string::npos) << shown;
        EXPECT_TRUE(shown.ends_with(" \r")) << "the bar is erased at the end";
        EXPECT_EQ(shown.find('\n'), std::string::npos);
    }
    {
        CliHarness h;
        ASSERT_EQ(h.Run({"-o", h.Path("out"), h.Source("run.xml")}), kExitConverted);
        EXPECT_EQ(h.err.str(), "");
    }
}

TEST(CliConvert, FailuresAndDebugMode) {
    SourceBuilder four;
    four.General("NBCTXT", "4").General("TP", "3");
    for (int s = 0; s < 4; ++s) {
        four.Screen(SpectrumScreen());
    }
    {
        CliHarness h;
        EXPECT_EQ(h.Run({"-o", h.Path("out"), h.Source("bad.xml", "<Other/>"), h.Source("next.xml")}), kExitFailed);
        EXPECT_EQ(h.err.str(), "error: Error occurred.\nExit from the application\n\nNot Orvex Data.\n");
        EXPECT_FALSE(std::filesystem::exists(h.dir / "out" / "next.xlsx"));
    }
    {
        // Debug mode: the exception is not trapped and the command reports its own description.
        CliHarness h;
        h.dir.Write("program/Data.ini", SettingsText("", 1, 1, 1));
        EXPECT_EQ(h.Run({"-o", h.Path("out"), h.Source("four.xml", four.Xml())}), kExitFailed);
        EXPECT_EQ(h.err.str(), "error: screen 3 is outside the DigitalSettings table (screens 0 to 2)\n");
    }
}

TEST(CliConvert, FileListRules) {
    {
        CliHarness h;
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
        for (int i = 0; i < 101; ++i) {
            arguments.push_back(h.Source("f" + std::to_string(i) + ".xml", source));
        }
        EXPECT_EQ(h.Run(arguments), kExitConverted) << h.err.str();
        EXPECT_TRUE(std::filesystem::exists(h.dir / "out" / "f100.xlsx"));
        EXPECT_EQ(h.err.str(), "");
    }
}

TEST(CliConvert, UsageHelpAndVersion) {
    CliHarness h;
    EXPECT_EQ(h.Run({"--version"}), kExitConverted);
    EXPECT_EQ(h.out.str(), "Vantrel Ver 2.1\n");
    EXPECT_EQ(h.Run({"-o", h.Path("missing"), "a.xml"}), kExitUsage);
    EXPECT_EQ(h.err.str(), "vantrel-convert: no such directory: " + h.Path("missing") +
                               "\nTry 'vantrel-convert --help' for more information.\n");
    h.err.str("");
    EXPECT_EQ(h.Run({"--settings", h.Path("none.ini"), "a.xml"}), kExitUsage);
    EXPECT_TRUE(h.err.str().starts_with("vantrel-convert: cannot read the settings file " + h.Path("none.ini")));
}

} // namespace
} // namespace vantrel::cli
