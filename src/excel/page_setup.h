#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::excel {

class Range;

enum class PageOrientation { Portrait = 1, Landscape = 2 };

// How a worksheet prints: the page orientation and the scaling, either a zoom or a fit to a
// number of pages. A new sheet prints portrait at 100 %.
class PageSetup {
public:
    PageOrientation Orientation() const { return m_orientation; }
    void SetOrientation(PageOrientation orientation) { m_orientation = orientation; }

    // The zoom in percent; 0 when the sheet is fitted to pages instead.
    int Zoom() const { return m_zoom; }
    // 10 to 400; ExcelError outside. Turns fitting to pages off.
    void SetZoom(int percent);
    // Zoom off: the sheet is scaled down to at most `wide` pages across and `tall` pages down,
    // 0 standing for as many as the content needs in that direction. ExcelError for a
    // negative count or one beyond 32767.
    void SetFitToPages(int wide, int tall);
    bool FitsToPages() const { return m_zoom == 0; }
    int FitToPagesWide() const { return m_wide; }
    int FitToPagesTall() const { return m_tall; }

private:
    PageOrientation m_orientation = PageOrientation::Portrait;
    int m_zoom = 100;
    int m_wide = 1;
    int m_tall = 1;
};

// The manual page breaks between rows of a worksheet.
class HPageBreaks {
public:
    // A break above the first row of `before`, which then begins a page. Adding a break that is
    // already there changes nothing; ExcelError for row 1, which has no row above it.
    void Add(const Range& before);
    int Count() const { return static_cast<int>(m_rows.size()); }
    // The rows (from 1) that begin a page, in order.
    const std::vector<std::int32_t>& Rows() const { return m_rows; }

private:
    std::vector<std::int32_t> m_rows;
};

} // namespace vantrel::excel
