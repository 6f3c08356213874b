#pragma once

#include "excel/cells.h"
#include "excel/chart.h"
#include "excel/sheet.h"
#include "excel/workbook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::excel::xlsx {

// The cell formats (xf records) of the styles part, numbered in order of first use.
// Record 0 is the default (General, regular font).
class StyleTable {
public:
    explicit StyleTable(const FormatTable& formats);
    // The xf index of an effective cell format.
    std::uint32_t XfFor(const CellFormat& format);
    // The xf index for a cell of a column: cached per (column format, own format) pair.
    std::uint32_t XfFor(std::uint16_t columnFormat, std::uint16_t ownFormat);

    struct Xf {
        int numFmtId = 0;
        int fontId = 0; // 0 regular, 1 bold, 2 italic, 3 bold italic
    };
    const std::vector<Xf>& Xfs() const { return m_xfs; }
    // Custom number formats: (id from 164, format text), in id order.
    const std::vector<std::pair<int, std::string>>& CustomFormats() const { return m_custom; }

private:
    const FormatTable& m_formats;
    std::vector<Xf> m_xfs;
    std::vector<std::pair<int, std::string>> m_custom;
    std::vector<std::uint32_t> m_pairCache; // key: column * formats + own
    std::size_t m_pairStride = 0;
};

// Texts of the shared-strings part in order of first use, mapped from the workbook's pool.
class SharedStringTable {
public:
    explicit SharedStringTable(const StringPool& pool) : m_pool(pool), m_map(pool.Count(), kUnset) {}
    std::uint32_t IndexOf(std::uint32_t poolIndex);
    const std::vector<std::uint32_t>& Order() const { return m_order; } // pool indexes
    std::uint32_t References() const { return m_references; }
    const StringPool& Pool() const { return m_pool; }

private:
    static constexpr std::uint32_t kUnset = 0xFFFFFFFF;
    const StringPool& m_pool;
    std::vector<std::uint32_t> m_map;
    std::vector<std::uint32_t> m_order;
    std::uint32_t m_references = 0;
};

// Numbers of the parts of one package: sheetN, chartsheets/sheetN, drawingN, chartN.
struct ChartPlan {
    const Chart* chart = nullptr;
    int number = 0;
    int userShapesDrawing = 0; // 0: no shapes on the chart
};

struct SheetPlan {
    const Sheet* sheet = nullptr;
    bool isChartSheet = false;
    int number = 0;                // worksheets and chart sheets are numbered separately
    int drawing = 0;               // 0: no drawing
    std::vector<ChartPlan> charts; // chart objects in order, or the chart sheet's chart
};

struct PackagePlan {
    std::vector<SheetPlan> sheets; // in tab order
    int activeTab = 0;
    int drawingCount = 0;
    int chartCount = 0;
};

PackagePlan MakePlan(const Workbook& workbook);

} // namespace vantrel::excel::xlsx
