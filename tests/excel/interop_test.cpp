// Written workbooks read by independent consumers: openpyxl loads them, and every XML part
// validates against the ECMA-376 transitional schemas.
#include "sample_books.h"
#include "support/interop.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantrel::excel {
namespace {

namespace fs = std::filesystem;

using vantrel::testing::CommandResult;

class InteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("vantrel-interop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        if (const char* keep = std::getenv("VANTREL_KEEP_SAMPLES")) {
            for (const auto& e : fs::directory_iterator(m_dir))
                fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
        }
        fs::remove_all(m_dir);
    }
    // The feature book, the large book, and a minimal new workbook.
    std::vector<fs::path> SaveBooks() {
        std::vector<fs::path> paths;
        {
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
    fs::path m_dir;
};

TEST_F(InteropTest, EveryPartValidatesAgainstTheSchemas) {
    if (!vantrel::testing::SchemasAvailable())
        GTEST_SKIP() << "the ECMA-376 schemas are not beside this checkout";
    CommandResult r = vantrel::testing::ValidateWorkbooks(SaveBooks());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(InteropTest, OpenpyxlReadsCellsChartsAndReferences) {
    auto paths = SaveBooks();
    CommandResult r = vantrel::testing::OpenpyxlSummary(paths[0]);
    ASSERT_EQ(r.status, 0) << r.output;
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
    for (std::size_t i = 1; i < paths.size(); ++i) {
        CommandResult other = vantrel::testing::OpenpyxlSummary(paths[i]);
        EXPECT_EQ(other.status, 0) << other.output.substr(0, 2000);
    }
}

} // namespace
} // namespace vantrel::excel
