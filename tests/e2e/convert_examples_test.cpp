// The built vantrel-convert, run as a user runs it: on the shipped examples and small fixtures,
// with its exit statuses and messages; every workbook loaded by openpyxl and checked against the
// schemas. The program is copied into a fresh directory first, so that "Data.ini" and "Log.txt"
// beside it are the test's own.
#include "run/path_text.h"
#include "support/interop.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using testing::TempDir;

std::string Quote(const std::string& text) {
    return testing::ShellQuote(text);
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line with standard input from /dev/null; standard output and error are
// collected through files in dir.
Result RunCommand(const std::string& command, const fs::path& dir) {
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    const int raw =
        std::system((command + " </dev/null >" + Quote(out.string()) + " 2>" + Quote(err.string())).c_str());
    Result r;
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = TempDir::Read(out);
    r.err = TempDir::Read(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

std::vector<fs::path> Examples(const std::string& extension) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(VANTREL_EXAMPLES_DIR)) {
        if (entry.path().extension() == extension) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class ConvertProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir / "program");
        fs::create_directories(m_dir / "out");
        fs::create_directories(m_dir / "work");
        m_program = m_dir / "program" / "vantrel-convert";
        fs::copy_file(VANTREL_CONVERT_EXE, m_program);
    }

    Result Convert(const Args& arguments) {
        std::string command = "cd " + Quote((m_dir / "work").string()) + " && " + Quote(m_program.string());
        for (const std::string& argument : arguments) {
            command += " " + Quote(argument);
        }
        return RunCommand(command, m_dir.path());
    }

    // The sheet names joined by "|", then one "SHEET!CELL=VALUE" line per requested cell.
    Result Inspect(const fs::path& book, const Args& cells = {}) {
        std::string command = Quote(VANTREL_PYTHON) + " " +
                              Quote(std::string(VANTREL_E2E_DIR) + "/inspect_workbook.py") + " " + Quote(book.string());
        for (const std::string& cell : cells) {
            command += " " + Quote(cell);
        }
        return RunCommand(command, m_dir.path());
    }

    std::string Path(const std::string& relative) const { return Utf8FromPath(m_dir / relative); }

    TempDir m_dir;
    fs::path m_program;
};

TEST_F(ConvertProgram, ExamplesBecomeWorkbooksThatLoadAndValidate) {
    // One run per kind: the XML and CSV forms of an example share their workbook name.
    fs::create_directories(m_dir / "out" / "csv");
    std::vector<fs::path> books;
    for (const auto& [extension, dir] : {std::pair{".xml", "out"}, std::pair{".csv", "out/csv"}}) {
        Args arguments = {"--output-dir", Path(dir)};
        for (const fs::path& example : Examples(extension)) {
            arguments.push_back(example.string());
            books.push_back(m_dir / dir / example.filename().replace_extension(".xlsx"));
        }
        const Result run = Convert(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << "nothing on a standard error that is no terminal";
        EXPECT_EQ(run.out, "");
    }
    ASSERT_GE(books.size(), 4U);

    for (const fs::path& book : books) {
        SCOPED_TRACE(book.string());
        const Result inspected = Inspect(book, {"Report!A1", "Report!A2", "Report!B2", "Raw Data!A1", "Raw Data!B2",
                                                "Report!A9", "Report!B9", "Markers Details!A1"});
        ASSERT_EQ(inspected.status, 0) << inspected.err;
        // The sources' file name: the XML and CSV examples of one measurement share the stem.
        const std::string source = book.parent_path().filename() == "csv"
                                       ? book.filename().replace_extension(".csv").string()
                                       : book.filename().replace_extension(".xml").string();
        const std::string expected = std::string("Report|Raw Data|Markers Details\n") +
                                     "Report!A1=Measurement Report\n" + "Report!A2=File name\n" +
                                     "Report!B2=" + source + "\n" + "Raw Data!A1=Configuration and Traces\n" +
                                     "Raw Data!B2=" + source + "\n" + "Report!A9=Screen\n" + "Report!B9=1\n" +
                                     "Markers Details!A1=Markers Detailed Report\n";
        EXPECT_EQ(inspected.out, expected);
    }

    if (!testing::SchemasAvailable()) {
        GTEST_SKIP() << "the ECMA-376 schemas are not beside this checkout";
    }
    const testing::CommandResult validated = testing::ValidateWorkbooks(books);
    EXPECT_EQ(validated.status, 0) << validated.output;
}

TEST_F(ConvertProgram, ExitStatusesAndMessages) {
    const std::string example = Examples(".xml").front().string();
    m_dir.Write("work/bad.xml", "<NotAnalyserData/>");
    m_dir.Write("out/taken.xlsx", "old");
    fs::copy_file(example, m_dir / "work" / "taken.xml");
    struct Case {
        const char* what;
        Args arguments;
        int status;
        std::string err; // the start of standard error
        std::string out; // the start of standard output
    };
    const Case cases[] = {
        {"no file", {}, 2, "vantrel-convert: no source file given\nTry 'vantrel-convert --help'", ""},
        {"unknown option", {"--frobnicate", example}, 2, "vantrel-convert: unknown option --frobnicate\n", ""},
        {"help", {"--help"}, 0, "", "Usage: vantrel-convert [options] FILE...\n"},
        {"version", {"--version"}, 0, "", "Vantrel Ver 2.1\n"},
        {"bad file",
         {"-o", Path("out"), "bad.xml"},
         1,
         "error: Error occurred.\nExit from the application\n\nNot Orvex Data.\n",
         ""},
        {"existing workbook, no terminal to ask",
         {"-o", Path("out"), "taken.xml"},
         3,
         "vantrel-convert: stopped at taken.xml: " + Path("out/taken.xlsx") + " already exists, not replaced\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result run = Convert(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
    EXPECT_EQ(TempDir::Read(m_dir / "out" / "taken.xlsx"), "old");
    EXPECT_FALSE(fs::exists(m_dir / "out" / "bad.xlsx"));
}

TEST_F(ConvertProgram, SettingsAndLogLiveBesideTheProgram) {
    fs::copy_file(Examples(".xml").front(), m_dir / "work" / "meas.xml");
    // Output directory, auto-save on, and logging (line 16) on; the other settings as their defaults.
    const std::string settings = Path("out") + "\r\n1\r\n 1 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 16711680 \r\n"
                                               " 1262987 \r\n 6053069 \r\n 13150975 \r\n 38655 \r\n 13093064 \r\n"
                                               " 13499135 \r\n 0 \r\n-1 \r\n 1000 \r\n 1 \r\n";
    m_dir.Write("program/Data.ini", settings);

    const Result run = Convert({"meas.xml"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(m_dir / "out" / "meas.xlsx"));
    const std::string log = TempDir::Read(m_dir / "program" / "Log.txt");
    EXPECT_NE(log.find(" Analyzing the source file\r\n"), std::string::npos) << log;
    const std::string ending = " Finish\r\n";
    const std::size_t finish = log.rfind(ending);
    ASSERT_NE(finish, std::string::npos) << log;
    // The separator line comes last: its own date and time, then 70 hyphens.
    const std::string last = log.substr(finish + ending.size());
    EXPECT_TRUE(last.ends_with(" " + std::string(70, '-') + "\r\n")) << log;
    EXPECT_EQ(last.find("\r\n"), last.size() - 2) << log;
    EXPECT_EQ(TempDir::Read(m_dir / "program" / "Data.ini"), settings);
}

} // namespace
} // namespace vantrel
