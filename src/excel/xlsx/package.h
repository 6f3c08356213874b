#pragma once

#include "excel/byte_sink.h"
#include "excel/workbook.h"

#include <string>
#include <vector>

namespace vantrel::excel::xlsx {

struct PackagePart {
    std::string name; // path inside the package, no leading "/"
    std::string content;
};

// Every part of the workbook's package, [Content_Types].xml first, in a fixed order: the
// same model always gives the same parts.
std::vector<PackagePart> BuildParts(const Workbook& workbook);

// The parts as a zip archive, deflated at `level` (1 to 9), every entry dated
// 1980-01-01 00:00 so that the archive depends on its content only. ExcelError when the
// archive cannot be built; the sink's own exceptions pass through.
void WriteZip(const std::vector<PackagePart>& parts, int level, ByteSink& sink);

// BuildParts then WriteZip at the workbook's compression level.
void WritePackage(const Workbook& workbook, ByteSink& sink);

} // namespace vantrel::excel::xlsx
