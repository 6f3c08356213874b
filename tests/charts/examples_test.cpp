// The example sources converted through the chart stages: every screen with traces gets its
// chart with one series per trace, placed beside its block, and the markers land on their points.
#include "chart_bench.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vantrel {
namespace {

// The expected results for one example source. traces and labelled are indexed by the same
// zero-based screen number and the test loops over traces, so labelled needs an entry for each
// screen listed there.
struct Example {
    const char* file;
    std::vector<int> traces;   // per screen
    std::vector<int> labelled; // marker labels per screen chart
    int messages;
};

TEST(ExampleSources, ConvertWithTheirCharts) {
    const Example examples[] = {
        {"spectrum_three_traces.xml", {3}, {3}, 0},
        {"spectrum_three_traces.csv", {3}, {3}, 0},
        {"two_screens_harmonics_and_burst.xml", {2, 1}, {3, 1}, 0},
        {"digital_iq_time.xml", {2}, {2}, 0},
    };
    testing::TempDir dir;
    for (const Example& example : examples) {
        SCOPED_TRACE(example.file);
        testing::ChartBench bench(11);
        const std::string source = testing::TempDir::Read(std::filesystem::path(VANTREL_EXAMPLES_DIR) / example.file);
        bench.Convert(source, example.file);
        // A fatal failure inside a helper only returns from that helper. Without this check the
        // test would go on to read charts after a failed conversion.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(static_cast<int>(bench.frontend.Calls("message").size()), example.messages);
        for (std::size_t s = 0; s < example.traces.size(); ++s) {
            excel::Chart& chart = bench.ChartOf(static_cast<int>(s));
            EXPECT_EQ(chart.SeriesCollection().Count(), example.traces[s]);
            int labels = 0;
            for (const auto& series : chart.SeriesCollection().All())
                for (const auto& [index, point] : series->FormattedPoints())
                    labels += point.HasDataLabel();
            EXPECT_EQ(labels, example.labelled[s]) << "screen " << s + 1;
        }
        // The extension goes into the name because two examples share a stem: they become
        // spectrum_three_traces-xml.xlsx and spectrum_three_traces-csv.xlsx. substr(1) drops the
        // dot and throws for a file without an extension.
        const std::string name = std::filesystem::path(example.file).stem().string() + "-" +
                                 std::filesystem::path(example.file).extension().string().substr(1) + ".xlsx";
        bench.workbook.SaveAs(dir / name);
        // The variable must name an existing directory, since copy_file creates none and throws.
        // Overwriting lets the test be run again.
        if (const char* keep = std::getenv("VANTREL_KEEP_BOOKS"))
            std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace
} // namespace vantrel
