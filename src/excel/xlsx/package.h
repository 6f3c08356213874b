#pragma once

#include "common/byte_sink.h"
#include "excel/workbook.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel::xlsx {

struct PackagePart {
    std::string name; // path inside the package, no leading "/"
    std::string content;
};

// Receives a part's path inside the package (no leading "/") and its content, which is valid
// during the call only.
using PartConsumer = std::function<void(std::string_view name, std::string_view content)>;

// Writes every part of the workbook's package, [Content_Types].xml first, in a fixed order (the
// same model always gives the same parts), handing each to consume as soon as it is written.
// Only the worksheet parts are kept until the charts are written (their caches copy the
// sheets' number texts), so a large package never lies in memory whole.
void WriteParts(const Workbook& workbook, const PartConsumer& consume);

// The parts of WriteParts, collected.
std::vector<PackagePart> BuildParts(const Workbook& workbook);

// The parts as a zip archive (see ZipWriter), deflated at `level` (1 to 12), every entry dated
// 1980-01-01 00:00 so that the archive depends on its content only. ExcelError when the
// archive cannot be built; the sink's own exceptions pass through.
void WriteZip(const std::vector<PackagePart>& parts, int level, ByteSink& sink);

// The package of the workbook at its compression level, each part deflated into the sink as
// it is written: the same bytes as WriteZip of BuildParts.
void WritePackage(const Workbook& workbook, ByteSink& sink);

} // namespace vantrel::excel::xlsx
