#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// What a shell command printed (standard output and error together) and its exit status.
struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs command through the shell with no standard input.
CommandResult RunCommand(const std::string& command);

// text in single quotes for the shell.
std::string ShellQuote(std::string_view text);

// The helpers in tests/tools/.
std::filesystem::path ToolPath(std::string_view name);

// Whether the ECMA-376 schemas were found beside this checkout; without them the schema
// checks are skipped.
bool SchemasAvailable();

// Every XML part of every workbook checked against the schemas (status 0 when all are valid;
// the output names each invalid part).
CommandResult ValidateWorkbooks(const std::vector<std::filesystem::path>& books);

// Where the "Report" sheet's charts and text boxes land, as read from the packages: status 0 when
// column J starts at least 6 pt right of every chart and every text box is centred within 3 pt of
// an end of the plot area above it; the output gives the distances and names each fault.
CommandResult ReportGeometry(const std::vector<std::filesystem::path>& books);

// openpyxl loads the workbook; the output is a JSON summary of what it read (sheets, cells,
// charts, series references).
CommandResult OpenpyxlSummary(const std::filesystem::path& book);

} // namespace vantrel::testing
