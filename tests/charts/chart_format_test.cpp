/*
 * Checks what FormatScreenChart does to a screen's chart: titles, scales, colours, placement, text
 * labels and error messages. The tests build a ChartBench and a ScreenConfig, have PrepareChart
 * make the chart, add series with AddTraceSeries and only then format, reading the result back
 * from the workbook model. The configuration is split in two: ScreenConfig holds the measured
 * values, while display units and factors sit in the bench's screen records. Both must be filled
 * before formatting.
 */
#include "chart_bench.h"

#include "charts/chart_format.h"
#include "charts/trace_series.h"
#include "reader/reader_errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vantrel {
namespace {

using testing::ChartBench;
using testing::DigitalScreen;
using testing::SourceXml;

// A spectrum screen in dBm with a logarithmic level axis: reference 0 dBm, 10 dB per division,
// 0 to 1 GHz shown in MHz.
ScreenConfig SpectrumConfig(ChartBench& bench) {
    ScreenConfig config;
    config.span = 1e9;
    config.startFrequency = 0;
    config.stopFrequency = 1e9;
    config.referenceLevel = 0;
    config.referenceLevelDisplay = 0;
    config.unitCode = 0;
    config.unitText = "dBm";
    config.logScale = AxisScale::Logarithmic;
    config.divisionScale = 10;
    // The display unit and factor go into screen 0's record, not into config. A test that checks
    // the X scale of another screen has to copy them there.
    bench.screens[0].scales.frequencyUnit = "MHz";
    bench.screens[0].scales.frequencyFactor = 1e6;
    return config;
}

// A digital screen read from a generated source (its vertical range comes from the source).
ScreenConfig DigitalConfig(ChartBench& bench, testing::SourceScreen screen, bool logScale) {
    screen.Set("VS", logScale ? "LOG" : "LIN");
    // Loading comes first because ReadScreenConfig reads from the loaded source. EXPECT is used
    // since gtest's ASSERT macros cannot stand in a function that returns a value.
    EXPECT_EQ(bench.Load("digital.xml", SourceXml(11, {screen})), 0);
    ScreenConfig config;
    EXPECT_EQ(bench.reader.ReadScreenConfig(0, config), 0);
    return config;
}

// Screen 0's chart with one series, ready to be formatted.
void PrepareOneTrace(ChartBench& bench, const ScreenConfig& config) {
    // PrepareChart also records the chart's number, by which ChartOf finds it later; the X range
    // it returns is what the series is plotted against.
    excel::Range xRange = bench.PrepareChart(0);
    AddTraceSeries(bench.context, config, 0, xRange, bench.FirstRow(0), bench.LastRow(0), 0);
}

// Values as the axis shows them, after the display factor: 1e9 Hz with a factor of 1e6 is 1000.
struct AxisExpectation {
    double minimum, maximum, minorUnit, majorUnit;
};

struct FormatCase {
    const char* name;
    // Takes the bench as well as returning a config, because a case may also change screen 0's
    // record or load a source.
    std::function<ScreenConfig(ChartBench&)> setup;
    std::string xTitle;
    std::string yTitle;
    AxisExpectation x;
    AxisExpectation y; // minorUnit unchecked: it is automatic
    std::string yFormat;
    excel::TickLabelPosition yLabels = excel::TickLabelPosition::NextToAxis;
    std::string tableUnit = "dBm";
};

// In the first case 0 to 1e9 Hz becomes 0 to 1000 MHz, with a minor step of a tenth (100) and a
// major step of half the range (500). The Y axis reaches ten divisions of 10 dB down from the
// reference level: -100 to 0.
const FormatCase kFormatCases[] = {
    {"swept in MHz",
     [](ChartBench& b) { return SpectrumConfig(b); },
     "Frequency (MHz)",
     "Level (dBm)",
     {0, 1000, 100, 500},
     {-100, 0, 0, 10},
     "0"},
    {"zero span in msec",
     [](ChartBench& b) {
         ScreenConfig c = SpectrumConfig(b);
         // The expected X scale comes from xAxis and not from the frequencies: 0 to 0.02 times
         // 1000 is 0 to 20 msec. The minor step is again a tenth, but the major step is the whole
         // range, 20, not half of it.
         c.span = 0;
         b.screens[0].xAxis = {0, 0.02, "msec", 1000, XAxisKind::Time};
         return c;
     },
     "Time (msec)",
     "Level (dBm)",
     {0, 20, 2, 20},
     {-100, 0, 0, 10},
     "0"},
    {"log dB, 0.5 per division",
     [](ChartBench& b) {
         ScreenConfig c = SpectrumConfig(b);
         // Ten divisions of 0.5 reach from 0 down to -5, and the labels need one decimal. The
         // title takes its unit from the table unit, "dBuV", although unitText is still "dBm".
         c.divisionScale = 0.5;
         return c;
     },
     "Frequency (MHz)",
     "Level (dBuV)",
     {0, 1000, 100, 500},
     {-5, 0, 0, 0.5},
     "0.0",
     excel::TickLabelPosition::NextToAxis,
     "dBuV"},
    {"log dB, 0.05 per division",
     [](ChartBench& b) {
         ScreenConfig c = SpectrumConfig(b);
         // The axis ends ten divisions below the reference level: -20 - 10 * 0.05 = -20.5. Steps
         // of 0.05 need two decimals.
         c.divisionScale = 0.05;
         c.referenceLevel = -20;
         return c;
     },
     "Frequency (MHz)",
     "Level (dBm)",
     {0, 1000, 100, 500},
     {-20.5, -20, 0, 0.05},
     "0.00"},
    {"linear dBm",
     [](ChartBench& b) {
         ScreenConfig c = SpectrumConfig(b);
         c.logScale = AxisScale::Linear;
         // A linear level axis runs from 0 to the display reference level in ten steps, 0.25 / 10
         // = 0.025; divisionScale plays no part. In this unit the tick labels are switched off and
         // the number format stays empty.
         c.referenceLevelDisplay = 0.25;
         return c;
     },
     "Frequency (MHz)",
     "Level (dBm)",
     {0, 1000, 100, 500},
     {0, 0.25, 0, 0.025},
     "",
     excel::TickLabelPosition::None},
    {"linear Volts",
     [](ChartBench& b) {
         ScreenConfig c = SpectrumConfig(b);
         c.logScale = AxisScale::Linear;
         // With this unit code the linear axis keeps its labels and uses the record's level unit
         // and factor: 0.5 * 1000 = 500 mV in steps of 50. The title says mV although the table
         // unit is still dBm.
         c.unitCode = 6;
         c.referenceLevelDisplay = 0.5;
         b.screens[0].scales.levelUnit = "mV";
         b.screens[0].scales.levelFactor = 1000;
         return c;
     },
     "Frequency (MHz)",
     "Level (mV)",
     {0, 1000, 100, 500},
     {0, 500, 0, 50},
     "0"},
    {"Phase-Time",
     [](ChartBench& b) {
         // The vertical position 0 is the middle of the axis here: five divisions of 36 each way
         // give -180 to 180. 100 usec is 1e-4 s, and times 1e6 that is 100 again.
         ScreenConfig c = DigitalConfig(b, DigitalScreen("Phase-Time", 0, 100, 36, 0), true);
         b.screens[0].scales.timeUnit = "usec";
         b.screens[0].scales.timeFactor = 1e6;
         b.screens[0].scales.verticalUnit = "deg";
         return c;
     },
     "Time (usec)",
     "Degree (deg)",
     {0, 100, 10, 50},
     {-180, 180, 0, 36},
     "0"},
    {"PartialFFT",
     [](ChartBench& b) {
         // Unlike Phase-Time, this function has its vertical position at the top, so ten divisions
         // of 10 give -100 to 0. The expected 1945 to 1955 MHz does not come from the 0 and 100
         // passed as times.
         ScreenConfig c = DigitalConfig(b, DigitalScreen("PartialFFT", 0, 100, 10, 0), true);
         b.screens[0].scales.timeUnit = "MHz";
         b.screens[0].scales.timeFactor = 1e-6;
         b.screens[0].scales.verticalUnit = "dBm";
         return c;
     },
     "Frequency (MHz)",
     "Level (dBm)",
     {1945, 1955, 1, 5},
     {-100, 0, 0, 10},
     "0"},
    // The function's vertical range holds on a linear level display too.
    {"IQ-Time with a linear level axis",
     [](ChartBench& b) {
         // -1000 to 1000 usec is shown as -1 to 1 msec, a range of 2, hence steps of 0.2 and 1.
         // Five divisions of 0.05 on either side of 0 give -0.25 to 0.25.
         ScreenConfig c = DigitalConfig(b, DigitalScreen("IQ-Time", -1000, 1000, 0.05, 0), false);
         b.screens[0].scales.timeUnit = "msec";
         b.screens[0].scales.timeFactor = 1000;
         b.screens[0].scales.verticalUnit = "V";
         return c;
     },
     "Time (msec)",
     "Volts (V)",
     {-1, 1, 0.2, 1},
     {-0.25, 0.25, 0, 0.05},
     "0.00"},
};

TEST(FormatScreenChart, TitlesAndScalesOfEachKindOfScreen) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case, since setup changes the screen record and the chart stays in
        // the workbook.
        ChartBench bench;
        const ScreenConfig config = c.setup(bench);
        PrepareOneTrace(bench, config);
        FormatScreenChart(bench.context, config, bench.counts, c.tableUnit, 0, 1);

        excel::Chart& chart = bench.ChartOf(0);
        const excel::Axis& x = chart.Axes(excel::AxisType::Category);
        const excel::Axis& y = chart.Axes(excel::AxisType::Value);
        EXPECT_EQ(x.AxisTitle().Text(), c.xTitle);
        EXPECT_EQ(y.AxisTitle().Text(), c.yTitle);
        EXPECT_DOUBLE_EQ(x.MinimumScale(), c.x.minimum);
        EXPECT_DOUBLE_EQ(x.MaximumScale(), c.x.maximum);
        EXPECT_DOUBLE_EQ(x.MinorUnit(), c.x.minorUnit);
        EXPECT_DOUBLE_EQ(x.MajorUnit(), c.x.majorUnit);
        EXPECT_EQ(x.ScaleType(), excel::ScaleType::Linear);
        EXPECT_EQ(x.Crosses(), excel::AxisCrosses::Custom);
        // The Y axis crosses at the X minimum, so it stands at the left edge even when the range
        // starts below 0, as in the IQ-Time case.
        EXPECT_DOUBLE_EQ(x.CrossesAt(), c.x.minimum);

        EXPECT_DOUBLE_EQ(y.MinimumScale(), c.y.minimum);
        EXPECT_DOUBLE_EQ(y.MaximumScale(), c.y.maximum);
        EXPECT_TRUE(y.MinorUnitIsAuto());
        // Compared with a tolerance because steps such as 0.05 and 0.025 have no exact binary form
        // and the computed one may differ in its last digits.
        EXPECT_NEAR(y.MajorUnit(), c.y.majorUnit, 1e-12);
        EXPECT_EQ(y.MajorTickMark(), excel::TickMark::Cross);
        EXPECT_EQ(y.MinorTickMark(), excel::TickMark::None);
        EXPECT_EQ(y.TickLabelPosition(), c.yLabels);
        EXPECT_EQ(y.TickLabels().NumberFormat(), c.yFormat);
        EXPECT_DOUBLE_EQ(y.CrossesAt(), c.y.minimum);
        EXPECT_FALSE(x.IsDeleted());
    }
}

TEST(FormatScreenChart, YTitleOfDigitalFunctionsAndUnknownUnits) {
    // The function chooses the word of the title and the record's vertical unit is put in
    // brackets. Using kHz for all of them, even where it makes no sense, shows that the unit is
    // not chosen by function.
    const std::pair<const char*, const char*> functions[] = {
        {"Freq-Time", "Freq (kHz)"}, {"Phase-Time", "Degree (kHz)"}, {"Power-Time", "Level (kHz)"},
        {"IQ-Time", "Volts (kHz)"},  {"PartialFFT", "Level (kHz)"},  {"Phase-Freq", "Degree (kHz)"},
    };
    for (const auto& [function, title] : functions) {
        ChartBench bench;
        ScreenConfig config = DigitalConfig(bench, DigitalScreen(function, 0, 100, 10, 0), true);
        bench.screens[0].scales.verticalUnit = "kHz";
        PrepareOneTrace(bench, config);
        FormatScreenChart(bench.context, config, bench.counts, "dBm", 0, 1);
        EXPECT_EQ(bench.ChartOf(0).Axes(excel::AxisType::Value).AxisTitle().Text(), title) << function;
    }
    ChartBench bench;
    ScreenConfig config = SpectrumConfig(bench);
    // With this code the title falls back on config's unitText, "dBm", and ignores the differing
    // table unit "dBuV" passed below.
    config.unitCode = 14;
    PrepareOneTrace(bench, config);
    FormatScreenChart(bench.context, config, bench.counts, "dBuV", 0, 1);
    EXPECT_EQ(bench.ChartOf(0).Axes(excel::AxisType::Value).AxisTitle().Text(), "Level (dBm)");
}

TEST(FormatScreenChart, LookPlacementAndSurplusSeries) {
    ChartBench bench;
    bench.settings.DivisionLineColor = Rgb(1, 2, 3);
    bench.settings.PlotAreaColor = Rgb(4, 5, 6);
    // FirstRow and LastRow compute a screen's rows from this count, so it has to be set before
    // they are called.
    bench.counts.pointsPerTrace = 3;
    const ScreenConfig config = SpectrumConfig(bench);
    // Screen 0 has no chart; screen 1's is the first, and held two series before its traces.
    excel::Range xRange = bench.PrepareChart(1);
    bench.ChartOf(1).SeriesCollection().NewSeries();
    bench.ChartOf(1).SeriesCollection().NewSeries();
    for (int t = 0; t < 2; ++t)
        AddTraceSeries(bench.context, config, t, xRange, bench.FirstRow(1), bench.LastRow(1), 1);
    // A label present before formatting; the first series that remains afterwards must have none.
    bench.ChartOf(1).SeriesCollection(1).Points(2).SetHasDataLabel(true);
    FormatScreenChart(bench.context, config, bench.counts, "dBm", 1, 2);

    excel::Chart& chart = bench.ChartOf(1);
    // ASSERT, because the lines below index series 1 and 2.
    ASSERT_EQ(chart.SeriesCollection().Count(), 2);
    EXPECT_EQ(chart.SeriesCollection(1).Name(), "Trace 1");
    EXPECT_EQ(chart.SeriesCollection(2).Name(), "Trace 2");
    EXPECT_FALSE(chart.SeriesCollection(1).HasDataLabels());
    EXPECT_EQ(chart.ChartTitle().Text(), "Screen 2 Traces");
    EXPECT_FALSE(chart.HasLegend());
    const excel::Axis& x = chart.Axes(excel::AxisType::Category);
    const excel::Axis& y = chart.Axes(excel::AxisType::Value);
    // Both visible grids divide the plot into tenths: the X axis has its tenths as minor steps,
    // the Y axis as major steps. Showing the other grid of either axis would break the ten by ten
    // pattern.
    EXPECT_FALSE(x.HasMajorGridlines());
    EXPECT_TRUE(x.HasMinorGridlines());
    EXPECT_EQ(x.MinorGridlines().Border().Color(), Rgb(1, 2, 3));
    EXPECT_TRUE(y.HasMajorGridlines());
    EXPECT_FALSE(y.HasMinorGridlines());
    EXPECT_EQ(y.MajorGridlines().Border().Color(), Rgb(1, 2, 3));
    EXPECT_EQ(chart.PlotArea().Interior().Color(), Rgb(4, 5, 6));

    excel::Worksheet& report = bench.Sheet("Report");
    const excel::ChartObject& object = bench.ChartObjectOf(1);
    // The chart's left edge lies in the middle of column D.
    EXPECT_DOUBLE_EQ(object.Left(), report.Columns(4).Left() + report.Columns(4).Width() / 2);
    EXPECT_DOUBLE_EQ(object.Top(), report.Rows(26).Top());
    EXPECT_DOUBLE_EQ(object.Width(), 280);
    EXPECT_DOUBLE_EQ(object.Height(), 200);
    // Column J, where the marker list starts, begins clear of the chart: 6 points and less than
    // one pixel more.
    const double gap = report.Columns(10).Left() - (object.Left() + object.Width());
    EXPECT_GE(gap, 6);
    // 0.75 points is one pixel at 96 dots per inch.
    EXPECT_LT(gap, 6.75);
    EXPECT_EQ(&bench.workbook.ActiveChart(), &chart);
    // Text boxes stand in for axis labels only when a logarithmic axis is plotted linearly; this
    // axis keeps its own.
    EXPECT_EQ(report.Shapes().Count(), 0);
    EXPECT_EQ(bench.frontend.StatusTexts().back(), "Formatting the graph");
}

TEST(FormatScreenChart, LogarithmicXAxisWithAndWithoutTheLinearOverride) {
    for (const std::int16_t override : {std::int16_t{0}, std::int16_t{1}}) {
        SCOPED_TRACE(override);
        ChartBench bench;
        // A narrow column B moves the charts left; the labels go with them.
        bench.Sheet("Report").Columns(2).SetColumnWidth(4);
        ScreenConfig config = SpectrumConfig(bench);
        for (int s = 0; s < 3; ++s) {
            // The first two values are the axis ends, upper end first. 3.14159 and -0.125 are the
            // stop and start texts, unrelated to the axis ends, so a label taken from the wrong
            // field would show.
            bench.screens[s].logRange = {1e7, 100, 3.14159, -0.125, kFalse, AxisScale::Logarithmic};
            bench.screens[s].xPlot = override != 0 ? XAxisPlot::LinearFromColumnG : XAxisPlot::Values;
            // SpectrumConfig filled only screen 0's scales; the other two screens need the same
            // unit and factor.
            bench.screens[s].scales = bench.screens[0].scales;
            excel::Range xRange = bench.PrepareChart(s);
            AddTraceSeries(bench.context, config, 0, xRange, bench.FirstRow(s), bench.LastRow(s), s);
            FormatScreenChart(bench.context, config, bench.counts, "dBm", s, 1);
            const excel::Axis& x = bench.ChartOf(s).Axes(excel::AxisType::Category);
            EXPECT_EQ(x.ScaleType(), excel::ScaleType::Logarithmic);
            EXPECT_DOUBLE_EQ(x.MinimumScale(), 100);
            EXPECT_DOUBLE_EQ(x.MaximumScale(), 1e7);
            // A step of 10 on a logarithmic axis is one decade.
            EXPECT_DOUBLE_EQ(x.MinorUnit(), 10);
            EXPECT_DOUBLE_EQ(x.MajorUnit(), 10);
            EXPECT_DOUBLE_EQ(x.CrossesAt(), 100);
            // With the override the points are plotted linearly from column G, so the logarithmic
            // axis is deleted and text boxes give its ends. Its scale is still set, which the
            // checks above rely on in both rounds.
            EXPECT_EQ(x.IsDeleted(), override != 0);
        }
        const excel::ShapeCollection& shapes = bench.Sheet("Report").Shapes();
        if (override == 0) {
            EXPECT_EQ(shapes.Count(), 0);
            continue;
        }
        // Start and stop of each screen, two decimals, halves to even. Every screen's pair keeps
        // the first screen's place on its own chart (165 pt below the chart's top, rows of 15 pt),
        // each label centred under its end of the plot area.
        ASSERT_EQ(shapes.Count(), 6);
        // Each entry tells whether the label is at the right end, its top and its text. The charts
        // start 17 rows of 15 points apart, at 120, 375 and 630; adding 165 gives 285, 540 and
        // 795. -0.125 lies exactly between two roundings and goes to the even one, -0.12.
        const std::tuple<bool, double, const char*> expected[] = {{false, 285, "-0.12"}, {true, 285, "3.14"},
                                                                  {false, 540, "-0.12"}, {true, 540, "3.14"},
                                                                  {false, 795, "-0.12"}, {true, 795, "3.14"}};
        for (int i = 0; i < 6; ++i) {
            const excel::Shape& box = *shapes.All()[static_cast<std::size_t>(i)];
            // Boxes come in pairs, start then stop, so boxes 2 and 3 belong to screen 1.
            const excel::ChartObject& chart = bench.ChartObjectOf(i / 2);
            const excel::PlotArea& plot = chart.Chart().PlotArea();
            // With no width both ends would coincide, and the centring check could not tell start
            // from stop.
            ASSERT_GT(plot.InsideWidth(), 0);
            // InsideLeft is measured within the chart, so the chart's own left edge is added to
            // get a position on the sheet.
            const double end = chart.Left() + plot.InsideLeft() + (std::get<0>(expected[i]) ? plot.InsideWidth() : 0);
            EXPECT_DOUBLE_EQ(box.Top() - chart.Top(), 165);
            EXPECT_EQ(box.Kind(), excel::ShapeKind::TextBox);
            EXPECT_DOUBLE_EQ(box.Left() + box.Width() / 2, end);
            EXPECT_DOUBLE_EQ(box.Top(), std::get<1>(expected[i]));
            EXPECT_DOUBLE_EQ(box.Width(), 35);
            EXPECT_DOUBLE_EQ(box.Height(), 20);
            EXPECT_EQ(box.Text(), std::get<2>(expected[i]));
            EXPECT_EQ(box.HorizontalAlignment(), excel::HorizontalAlignment::Center);
            EXPECT_FALSE(box.Fill().Visible());
            EXPECT_FALSE(box.Line().Visible());
        }
    }
}

// A zero display factor, or an axis step the source's numbers make 0 or negative, fails with a
// message naming the scale, not with the engine's own words.
TEST(FormatScreenChart, AScaleThatCannotBeDrawnIsAClearError) {
    struct Case {
        const char* name;
        std::function<ScreenConfig(ChartBench&)> setup;
        std::string message;
    };
    const Case cases[] = {
        {"frequency factor",
         [](ChartBench& b) {
             ScreenConfig c = SpectrumConfig(b);
             // Only the factor changes; the frequencies stay valid, so the message can come from
             // nothing else.
             b.screens[0].scales.frequencyFactor = 0;
             return c;
         },
         "the X scale of screen 1 (frequency factor 0): division by zero"},
        {"frequency factor on a logarithmic axis, whose scale is not written",
         [](ChartBench& b) {
             ScreenConfig c = SpectrumConfig(b);
             b.screens[0].scales.frequencyFactor = 0;
             b.screens[0].logRange = {1e7, 100, 3e6, 100, kFalse, AxisScale::Logarithmic};
             return c;
         },
         "the X scale of screen 1 (frequency factor 0): division by zero"},
        {"time factor",
         [](ChartBench& b) {
             ScreenConfig c = DigitalConfig(b, DigitalScreen("IQ-Time", -1000, 1000, 0.05, 0), true);
             b.screens[0].scales.timeFactor = 0;
             return c;
         },
         "the X scale of screen 1 (time factor 0): division by zero"},
        // Ten divisions of 10 dB below 1.79e308 dBm leave it where it is.
        {"a reference level that the divisions do not move",
         [](ChartBench& b) {
             ScreenConfig c = SpectrumConfig(b);
             // Neighbouring doubles of this size are about 2e292 apart, so subtracting 100 changes
             // nothing: both ends are equal and a tenth of their distance is 0.
             c.referenceLevel = 1.79e308;
             return c;
         },
         "the Y axis of screen 1 runs from 1.79E+308 to 1.79E+308 in steps of 0: a step must be above 0"},
        {"a negative division scale",
         [](ChartBench& b) {
             ScreenConfig c = SpectrumConfig(b);
             // Ten divisions of -10 below 0 put the minimum at 0 + 100 = 100, above the maximum of
             // 0, and (0 - 100) / 10 = -10 is the step.
             c.divisionScale = -10;
             return c;
         },
         "the Y axis of screen 1 runs from 100 to 0 in steps of -10: a step must be above 0"},
        {"a negative span",
         [](ChartBench& b) {
             ScreenConfig c = SpectrumConfig(b);
             // The start and stop frequencies are untouched, so the ends are still 0 and 1000.
             // Only the step turns negative, which shows that it comes from the span: -1e9 / 1e6 /
             // 10 = -100.
             c.span = -1e9;
             return c;
         },
         "the X axis of screen 1 runs from 0 to 1000 in steps of -100: a step must be above 0"},
    };
    for (const Case& c : cases) {
        ChartBench bench;
        const ScreenConfig config = c.setup(bench);
        // Outside the try block: the error has to come from the formatting, not from adding the
        // series.
        PrepareOneTrace(bench, config);
        try {
            FormatScreenChart(bench.context, config, bench.counts, "dBm", 0, 1);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below; it ends the test as a failure, and the remaining cases do not run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArithmeticError& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

} // namespace
} // namespace vantrel
