// The built vantrel-convert, run as a user runs it: on the shipped examples and small fixtures,
// with its exit statuses and messages; every workbook loaded by openpyxl, checked against the
// schemas and for where its charts stand.
#include "convert_program.h"
#include "reference_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::Args;
using testing::ConvertProgram;
using testing::TempDir;
using Result = testing::ProgramRun;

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
    // Every marker list starts clear of the chart beside it.
    const testing::CommandResult geometry = testing::ReportGeometry(books);
    EXPECT_EQ(geometry.status, 0) << geometry.output;

    if (!testing::SchemasAvailable()) {
        GTEST_SKIP() << "the ECMA-376 schemas are not beside this checkout";
    }
    ExpectValidBooks(books);
}

TEST_F(ConvertProgram, ConvertingTwiceGivesTheSameBytes) {
    // Two processes, at two moments, in two time zones and locales, from two working folders: the
    // workbook depends on the source alone. A workbook the failure path saved is included.
    fs::copy_file(fs::path(VANTREL_TEST_DATA_DIR) / "e2e" / "xml_four_screens.xml", m_dir / "work" / "four.xml");
    fs::create_directories(m_dir / "elsewhere");
    fs::copy_file(m_dir / "work" / "four.xml", m_dir / "elsewhere" / "four.xml");
    const struct {
        const char* environment;
        const char* workingDir;
    } runs[] = {{"TZ=UTC LC_ALL=C", "work"}, {"TZ=Asia/Tokyo LC_ALL=C.UTF-8", "elsewhere"}};
    for (const auto& run : runs) {
        const std::string out = std::string("out/") + run.workingDir;
        // The XML and CSV forms of an example share their workbook name.
        for (const std::string extension : {"xml", "csv"}) {
            fs::create_directories(m_dir / out / extension);
            Args arguments = {"-o", Path(out + "/" + extension)};
            for (const fs::path& example : Examples("." + extension)) {
                arguments.push_back(example.string());
            }
            EXPECT_EQ(Convert(arguments, std::string("env ") + run.environment).status, 0);
        }
        const std::string command = "cd " + testing::ShellQuote(Path(run.workingDir)) + " && env " + run.environment +
                                    " " + testing::ShellQuote(m_program.string()) + " -o " +
                                    testing::ShellQuote(Path(out)) + " four.xml";
        EXPECT_EQ(testing::RunShell(command, m_dir.path()).status, 1);
    }
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir / "out" / "work")) {
        if (entry.is_directory()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), m_dir / "out" / "work");
        SCOPED_TRACE(relative.string());
        const std::string first = TempDir::Read(entry.path());
        EXPECT_EQ(first, TempDir::Read(m_dir / "out" / "elsewhere" / relative));
        EXPECT_FALSE(first.empty());
        ++compared;
    }
    EXPECT_EQ(compared, Examples(".xml").size() + Examples(".csv").size() + 1);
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
        {"help", {"--help"}, 0, "", "Usage: vantrel-convert [options] FILE|FOLDER...\n"},
        {"version", {"--version"}, 0, "", "Vantrel Ver 2.1\n"},
        {"bad file", {"-o", Path("out"), "bad.xml"}, 1, testing::kFailureHeading + "Not Orvex Data.\n", ""},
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
    // Output directory, auto-save on, and logging on; the other settings as their defaults.
    const std::string settings = testing::SettingsText(Path("out"), 1, -1);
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

// What package_digest.py reads from each workbook of the large measurement. The XML and CSV forms
// give the same entries but for the shared strings, which hold the source's file name.
constexpr std::string_view kLargeMeasurementEntries = R"(  [Content_Types].xml 1931 7044e10e449e1a5e
  xl/worksheets/sheet1.xml 7584 a9b362013072409c
  xl/worksheets/_rels/sheet1.xml.rels 298 959a2cb8f146e52e
  xl/worksheets/sheet2.xml 1140622 7a1b59c24e40a1b2
  xl/worksheets/sheet3.xml 2838 f1a815ff4e7e5310
  xl/drawings/drawing1.xml 2587 885d2d738209d9a4
  xl/drawings/_rels/drawing1.xml.rels 564 74161fac28350ca7
  xl/charts/chart1.xml 445207 3d38ea0e8ed8feee
  xl/charts/chart2.xml 404700 d3bfae380c336f9e
  xl/charts/chart3.xml 447953 40dbf542a4951f25
  xl/theme/theme1.xml 6994 75104b2164c20dab
  xl/styles.xml 2433 fef47611e4ab60d6
  xl/sharedStrings.xml 1534 {sharedStrings}
  xl/workbook.xml 530 44181dfc916bb3c0
  xl/_rels/workbook.xml.rels 979 ba2fcc557a7bfa6c
  docProps/core.xml 396 4fd8f6db0cbea4a4
  docProps/app.xml 333 42874b756055c442
  _rels/.rels 587 1285b20099c64699
)";

// The digest of one workbook: its name, then the entries with its shared strings' hash.
std::string LargeMeasurementDigest(std::string_view book, std::string_view sharedStringsHash) {
    constexpr std::string_view kPlaceholder = "{sharedStrings}";
    std::string entries(kLargeMeasurementEntries);
    entries.replace(entries.find(kPlaceholder), kPlaceholder.size(), sharedStringsHash);
    return std::string(book) + "\n" + entries;
}

// The workbooks of the large generated measurement, entry by entry: any change to what the
// converter writes shows here as the entries that changed. The compressed bytes are not pinned
// (another deflate may pack the same entries differently), but two runs must give the same file.
// The sources are named relative to the working directory, so the path the Report sheet shows
// does not depend on where the test runs.
TEST_F(ConvertProgram, TheLargeMeasurementGivesTheSameWorkbookEveryTime) {
    const bench::ReferenceMeasurement measurement = bench::MakeReferenceMeasurement({});
    m_dir.Write("work/reference-xml.xml", bench::XmlText(measurement));
    m_dir.Write("work/reference-csv.csv", bench::CsvText(measurement));
    const fs::path xmlBook = m_dir / "work" / "out" / "reference-xml.xlsx";
    const fs::path csvBook = m_dir / "work" / "out" / "reference-csv.xlsx";
    fs::create_directories(m_dir / "work" / "out");

    const Result first = Convert({"-o", "out", "reference-xml.xml", "reference-csv.csv"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string xmlBytes = TempDir::Read(xmlBook);
    const std::string csvBytes = TempDir::Read(csvBook);

    const Result digest =
        testing::RunShell(testing::ShellQuote(VANTREL_PYTHON) + " " +
                              testing::ShellQuote(std::string(VANTREL_E2E_DIR) + "/package_digest.py") + " " +
                              testing::ShellQuote(xmlBook.string()) + " " + testing::ShellQuote(csvBook.string()),
                          m_dir.path());
    ASSERT_EQ(digest.status, 0) << digest.err;
    EXPECT_EQ(digest.out, LargeMeasurementDigest("reference-xml.xlsx", "d8e7b4a1dcd46bf0") +
                              LargeMeasurementDigest("reference-csv.xlsx", "8be958c67317c428"));

    const Result unzip = testing::RunShell("unzip -tq " + testing::ShellQuote(xmlBook.string()), m_dir.path());
    EXPECT_EQ(unzip.status, 0) << unzip.out << unzip.err;

    const Result again = Convert({"-o", "out", "--overwrite", "reference-xml.xml", "reference-csv.csv"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(TempDir::Read(xmlBook) == xmlBytes) << "the XML form's workbook differs between two runs";
    EXPECT_TRUE(TempDir::Read(csvBook) == csvBytes) << "the CSV form's workbook differs between two runs";
}

} // namespace
} // namespace vantrel
