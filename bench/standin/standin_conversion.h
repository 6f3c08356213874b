#pragma once

// A stand-in for one file's conversion, for measuring until the real pipeline can be timed:
// it reads a source with the reader in the pipeline's order and writes a report-shaped
// workbook with the engine (information and configuration blocks on "Report" and "Raw Data",
// the Raw Data blocks, one chart per screen with a series per trace and its markers, the
// marker lists), saved once empty at the start and once complete at the end as the
// conversion does. Its cell texts and chart formatting are close to the report's, not equal.

#include "excel/application.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel::bench {

// Reads the source named `source` (from `bytes` when given, else from the file) and builds
// the report in a new workbook of app. With a non-empty `output` the workbook is saved there
// first, empty, and again when complete. Throws std::runtime_error when a reading step fails;
// the reader's and the engine's errors pass through.
excel::Workbook& BuildStandInReport(excel::Application& app, const std::string& source, const std::string* bytes,
                                    const std::filesystem::path& output);

// The whole conversion of one file into output (an .xlsx path).
void StandInConversion(const std::string& source, const std::filesystem::path& output);

} // namespace vantrel::bench
