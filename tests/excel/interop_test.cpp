// Written workbooks read by independent consumers: openpyxl loads them, and every XML part
// validates against the ECMA-376 transitional schemas.
#include "common/byte_sink.h"
#include "excel/xlsx/package.h"
#include "sample_books.h"
#include "support/interop.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vantrel::excel {
namespace {

namespace fs = std::filesystem;

using vantrel::testing::CommandResult;

// Each test works in a folder of its own: SaveBooks or WriteZip fills it, external programs read
// the files from there, and TearDown deletes it. A test that saves nothing still gets the folder.
class InteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of one run out of each other's files.
        m_dir = fs::temp_directory_path() /
                ("vantrel-interop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown can leave this folder behind. Removing it first keeps
        // old files out of the new test; remove_all accepts a path that does not exist.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // Copying has to come before the remove_all below. Both tests that call SaveBooks use the
        // same file names, so the later copy replaces the earlier one instead of throwing.
        if (const char* keep = std::getenv("VANTREL_KEEP_SAMPLES")) {
            for (const auto& e : fs::directory_iterator(m_dir))
                fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
        }
        fs::remove_all(m_dir);
    }
    // The feature book, the large book, and a minimal new workbook.
    std::vector<fs::path> SaveBooks() {
        // The order is relied on: the openpyxl test takes paths[0] as the feature book and checks
        // its contents.
        std::vector<fs::path> paths;
        {
            // Each book gets an Application that ends with its block, so the next one starts
            // without the earlier workbooks.
            Application app;
            testing::BuildFeatureBook(app).SaveAs(m_dir / "features.xlsx");
            paths.push_back(m_dir / "features.xlsx");
        }
        {
            Application app;
            testing::BuildLargeBook(app).SaveAs(m_dir / "large.xlsx");
            paths.push_back(m_dir / "large.xlsx");
        }
        {
            Application app;
            app.Workbooks().Add().SaveAs(m_dir / "empty.xlsx");
            paths.push_back(m_dir / "empty.xlsx");
        }
        return paths;
    }
    void ReadBackAtLevel(int level);
    fs::path m_dir;
};

TEST_F(InteropTest, EveryPartValidatesAgainstTheSchemas) {
    if (!vantrel::testing::SchemasAvailable())
        GTEST_SKIP() << "the ECMA-376 schemas are not beside this checkout";
    // One call covers all three books, so a single status stands for them all and r.output has to
    // tell which part failed.
    CommandResult r = vantrel::testing::ValidateWorkbooks(SaveBooks());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(InteropTest, OpenpyxlReadsCellsChartsAndReferences) {
    auto paths = SaveBooks();
    CommandResult r = vantrel::testing::OpenpyxlSummary(paths[0]);
    ASSERT_EQ(r.status, 0) << r.output;
    // The temporary stream closes at the end of this statement, so the summary is complete on disk
    // before the checks run.
    std::ofstream(m_dir / "features.json") << r.output;
    // Spot checks on what openpyxl read; the detail is covered by the writer tests.
    for (const char* expected :
         {"\"order\": [\"Report\", \"Screen1\", \"Raw Data\", \"Markers Details\"]", "\"active\": \"Report\"",
          "\"B5\": [\"2009-07-03T00:00:00\", \"dd/mmmm/yyyy\", false, false]",
          "\"A1\": [\"Measurement Report\", \"General\", true, true]",
          "\"A3\": [\"/data/meas/run1.xml\", \"General\", false, false]", "'Raw Data'!$F$12:$F$113",
          "\"symbol\": \"diamond\"", "\"symbol\": \"star\"", "\"kind\": \"twoCell\"", "\"kind\": \"absolute\"",
          "\"logBase\": 10.0", "\"name\": \"Trace 2\"", "\"yCount\": 102, \"yPoints\": 101"})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output.substr(0, 3000);
    // Starts at 1 because paths[0] was read above; for the other books it is enough that openpyxl
    // loads them.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        CommandResult other = vantrel::testing::OpenpyxlSummary(paths[i]);
        EXPECT_EQ(other.status, 0) << other.output.substr(0, 2000);
    }
}

// The archive itself, read by Python's zipfile (which checks every CRC while extracting) and by
// unzip: an empty entry, a name outside ASCII, a large compressible part and an incompressible
// one come back byte for byte, at the fastest level, the package's and the smallest.
TEST_F(InteropTest, ZipReadersGetEveryEntryBack) {
    for (const int level : {1, Workbook::kDefaultCompressionLevel, 12}) {
        SCOPED_TRACE(level);
        // A failed ASSERT in the helper returns only from the helper, so the remaining levels
        // still run.
        ReadBackAtLevel(level);
    }
}

// Returns void because ASSERT_EQ needs that. The level is part of both the archive and the folder
// name, so the three passes share no files.
void InteropTest::ReadBackAtLevel(int level) {
    std::string repetitive;
    // For example, i = 100 gives cell E112 with the value -3.25, since 100 % 97 is 3. The 40000
    // cells come to over a million bytes.
    for (int i = 0; i < 40000; ++i)
        repetitive += "<c r=\"E" + std::to_string(i + 12) + "\"><v>-" + std::to_string(i % 97) + ".25</v></c>";
    std::string noise(200000, '\0');
    // The fixed seed makes the noise the same in every run, so a failure can be repeated.
    std::mt19937 random(3);
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    const std::vector<xlsx::PackagePart> parts = {
        {"[Content_Types].xml", "<Types/>"},      {"empty.xml", ""},
        {"xl/worksheets/sheet1.xml", repetitive}, {"xl/media/noise.bin", noise},
        {"xl/über/messung.xml", "<m>測定</m>"},
    };
    const fs::path archive = m_dir / ("entries-" + std::to_string(level) + ".zip");
    {
        // The block finishes and destroys the sink before another process opens the archive.
        std::unique_ptr<ByteSink> sink = OpenNewFileSink(archive);
        xlsx::WriteZip(parts, level, *sink);
        sink->Finish();
    }
    const fs::path extracted = m_dir / ("extracted-" + std::to_string(level));
    using vantrel::testing::ShellQuote;
    // testzip returns the first damaged entry or None, so a bad CRC fails the assert and gives a
    // nonzero status. The script stands in single quotes for the shell and so uses only double
    // quotes itself.
    CommandResult r = vantrel::testing::RunCommand(
        ShellQuote(VANTREL_PYTHON) +
        " -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "assert z.testzip() is None; print(\"|\".join(z.namelist())); z.extractall(sys.argv[2])' " +
        ShellQuote(archive.string()) + " " + ShellQuote(extracted.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    std::string names;
    for (const auto& part : parts)
        names += (names.empty() ? "" : "|") + part.name;
    // The names must come back in the order of parts, joined by "|"; print adds the final newline.
    EXPECT_EQ(r.output, names + "\n");
    for (const auto& part : parts) {
        std::ifstream in(extracted / fs::path(part.name), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), {}};
        // Compared inside EXPECT_TRUE so that a mismatch reports a size rather than printing the
        // whole content.
        EXPECT_TRUE(content == part.content) << part.name << ": " << content.size() << " bytes back";
    }
    // With -t unzip checks the entries without writing them out, giving a second reader's verdict
    // on the same archive.
    r = vantrel::testing::RunCommand("unzip -tq " + vantrel::testing::ShellQuote(archive.string()));
    EXPECT_EQ(r.status, 0) << r.output;
}

} // namespace
} // namespace vantrel::excel
