/*
 * Gathers the XML namespace URIs and the relationship type prefix that go into the parts; readers
 * compare them character by character, so one changed letter makes a part unreadable.
 */
#pragma once

#include <string_view>

namespace vantrel::excel::xlsx {

inline constexpr std::string_view kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Has no trailing slash, unlike kRelBase: this is a complete namespace name, while kRelBase is a
// prefix to which OfficeRelType appends the name of a type.
inline constexpr std::string_view kNsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kNsChart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
inline constexpr std::string_view kNsDrawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kNsSheetDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr std::string_view kNsChartDrawing = "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing";
inline constexpr std::string_view kNsPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kNsContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";

// Relationship types, after ".../officeDocument/2006/relationships/".
inline constexpr std::string_view kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

} // namespace vantrel::excel::xlsx
