/*
 * Hands out the numbers by which the parts of a package refer to each other. MakePlan numbers
 * sheets and charts in one walk over the tabs, then the drawings in two passes over the result.
 * StyleTable and SharedStringTable assign an index when a format or text is first asked for, and
 * an index once given does not change.
 */
#include "excel/xlsx/package_plan.h"

#include "excel/number_format.h"

namespace vantrel::excel::xlsx {

StyleTable::StyleTable(const FormatTable& formats) : m_formats(formats) {
    m_xfs.push_back(Xf{});
    // The stride is fixed here, so the format table must not grow afterwards: with a stride of 3,
    // column 0 with own format 4 would share key 4 with column 1 and own format 1.
    m_pairStride = formats.Count();
    m_pairCache.assign(m_pairStride * m_pairStride, 0xFFFFFFFF);
}

std::uint32_t StyleTable::XfFor(const CellFormat& format) {
    int numFmtId = 0;
    if (format.numberFormat >= 0) {
        const std::string& text = m_formats.NumberFormatText(format.numberFormat);
        numFmtId = BuiltinNumberFormatId(text);
        if (numFmtId < 0) {
            for (const auto& [id, t] : m_custom)
                if (t == text)
                    numFmtId = id;
            if (numFmtId < 0) {
                // The first custom text gets 164, the second 165; a text met before keeps its id
                // through the search above.
                numFmtId = 164 + static_cast<int>(m_custom.size());
                m_custom.emplace_back(numFmtId, text);
            }
        }
    }
    // Bold adds 1 and italic 2, which is the position of the font in WriteFonts.
    int fontId = (format.bold == Tristate::On ? 1 : 0) + (format.italic == Tristate::On ? 2 : 0);
    for (std::size_t i = 0; i < m_xfs.size(); ++i)
        if (m_xfs[i].numFmtId == numFmtId && m_xfs[i].fontId == fontId)
            return static_cast<std::uint32_t>(i);
    m_xfs.push_back(Xf{numFmtId, fontId});
    return static_cast<std::uint32_t>(m_xfs.size() - 1);
}

std::uint32_t StyleTable::XfFor(std::uint16_t columnFormat, std::uint16_t ownFormat) {
    std::size_t key = columnFormat * m_pairStride + ownFormat;
    if (key < m_pairCache.size() && m_pairCache[key] != 0xFFFFFFFF)
        return m_pairCache[key];
    std::uint32_t xf = XfFor(CellFormat::Merge(m_formats.Get(columnFormat), m_formats.Get(ownFormat)));
    if (key < m_pairCache.size())
        m_pairCache[key] = xf;
    return xf;
}

std::uint32_t SharedStringTable::IndexOf(std::uint32_t poolIndex) {
    // Counts repeats too: pool indexes 7, 3, 7 return 0, 1, 0 and leave 3 references but 2 entries
    // in the order.
    ++m_references;
    std::uint32_t& slot = m_map[poolIndex];
    if (slot == kUnset) {
        slot = static_cast<std::uint32_t>(m_order.size());
        m_order.push_back(poolIndex);
    }
    return slot;
}

PackagePlan MakePlan(const Workbook& workbook) {
    PackagePlan plan;
    int worksheets = 0, chartsheets = 0;
    for (const auto& s : workbook.AllSheets()) {
        SheetPlan sp;
        sp.sheet = s.get();
        if (&workbook.ActiveSheet() == s.get())
            plan.activeTab = static_cast<int>(plan.sheets.size());
        auto addChart = [&](const Chart& chart) {
            ChartPlan cp;
            cp.chart = &chart;
            cp.number = ++plan.chartCount;
            sp.charts.push_back(cp);
        };
        if (s->Type() == SheetType::Chart) {
            sp.isChartSheet = true;
            sp.number = ++chartsheets;
            addChart(static_cast<const ChartSheet&>(*s).Chart());
        } else {
            sp.number = ++worksheets;
            const auto& ws = static_cast<const Worksheet&>(*s);
            for (const auto& object : ws.AllChartObjects())
                addChart(object->Chart());
            // -1 marks a sheet that needs a drawing until the passes below number it. With two
            // such sheets, the first chart with shapes gets drawing 3.
            if (!ws.AllChartObjects().empty() || ws.Shapes().Count() > 0)
                sp.drawing = -1;
        }
        if (sp.isChartSheet)
            sp.drawing = -1;
        plan.sheets.push_back(std::move(sp));
    }
    // Sheet drawings first, then the user-shape drawings of charts.
    for (auto& sp : plan.sheets)
        if (sp.drawing < 0)
            sp.drawing = ++plan.drawingCount;
    for (auto& sp : plan.sheets)
        for (auto& cp : sp.charts)
            if (cp.chart->Shapes().Count() > 0)
                cp.userShapesDrawing = ++plan.drawingCount;
    return plan;
}

} // namespace vantrel::excel::xlsx
