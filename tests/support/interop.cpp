/*
 * Runs outside tools for the tests and hands back their output and exit status. The wrappers build
 * a shell command from quoted paths and pass it to RunCommand. A failing tool raises no test
 * failure here, so callers must check the status.
 */
#include "support/interop.h"

#include <cstdio>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace vantrel::testing {

// A status of -1 means there is no exit code: no pipe could be opened, the command did not exit
// normally, or this is Windows.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
#ifdef _WIN32
    // The tools are Linux programs: under Windows the tests that need them are not run
    // (scripts/test-windows.sh names them), and a call that slips through fails here.
    result.output = "cannot run \"" + command + "\" under Windows";
    return result;
#else
    std::FILE* pipe = popen((command + " </dev/null 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    // Comes after reading to the end, because pclose waits for the command, which could block on a
    // full pipe.
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
#endif
}

// A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
// quote added and quoting reopened: it's becomes 'it'\''s'.
std::string ShellQuote(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::filesystem::path ToolPath(std::string_view name) {
    return std::filesystem::path(VANTREL_TOOLS_DIR) / name;
}

bool SchemasAvailable() {
    // Decided when the tests are built; the disk is not looked at.
    return !std::string_view(VANTREL_SCHEMA_DIR).empty();
}

CommandResult ValidateWorkbooks(const std::vector<std::filesystem::path>& books) {
    std::string command =
        "bash " + ShellQuote(ToolPath("validate_xlsx.sh").string()) + " " + ShellQuote(VANTREL_SCHEMA_DIR);
    for (const auto& book : books)
        command += " " + ShellQuote(book.string());
    return RunCommand(command);
}

CommandResult ReportGeometry(const std::vector<std::filesystem::path>& books) {
    std::string command = ShellQuote(VANTREL_PYTHON) + " " + ShellQuote(ToolPath("report_geometry.py").string());
    for (const auto& book : books)
        command += " " + ShellQuote(book.string());
    return RunCommand(command);
}

CommandResult OpenpyxlSummary(const std::filesystem::path& book) {
    return RunCommand(ShellQuote(VANTREL_PYTHON) + " " + ShellQuote(ToolPath("openpyxl_summary.py").string()) + " " +
                      ShellQuote(book.string()));
}

} // namespace vantrel::testing
