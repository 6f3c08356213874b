/*
 * Checks and stores a sheet's print scaling and its manual page breaks. A zoom of 0 marks fitting
 * to pages and lies outside the range SetZoom accepts, so that one field tells the two modes
 * apart.
 */
#include "excel/page_setup.h"

#include "excel/error.h"
#include "excel/sheet.h"

#include <algorithm>
#include <string>

namespace vantrel::excel {

namespace {
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
constexpr int kMaxFitPages = 32767;
} // namespace

void PageSetup::SetZoom(int percent) {
    if (percent < kMinZoom || percent > kMaxZoom)
        throw ExcelError("the zoom must lie between 10 and 400 percent, not " + std::to_string(percent));
    m_zoom = percent;
}

void PageSetup::SetFitToPages(int wide, int tall) {
    // Both counts are checked before a field changes, so a refused call keeps the old scaling.
    for (const int pages : {wide, tall})
        if (pages < 0 || pages > kMaxFitPages)
            throw ExcelError("a page count to fit to must lie between 0 and 32767, not " + std::to_string(pages));
    m_zoom = 0;
    m_wide = wide;
    m_tall = tall;
}

void HPageBreaks::Add(const Range& before) {
    const std::int32_t row = before.Row();
    if (row < 2)
        throw ExcelError("a page break needs a row above it: row 1 begins the first page anyway");
    // The search needs m_rows sorted, and inserting at its result keeps it sorted without
    // duplicates.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    if (at == m_rows.end() || *at != row)
        m_rows.insert(at, row);
}

} // namespace vantrel::excel
