#pragma once

// Runs the built vantrel-convert as a user runs it, from a copy in a fresh directory (so that
// "Data.ini" and "Log.txt" beside it are the test's own), and looks at the workbooks it wrote
// with openpyxl and the schema check.
#include "run/path_text.h"
#include "support/interop.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

using Args = std::vector<std::string>;

// What standard error shows first when a conversion fails.
inline const std::string kFailureHeading = "error: Error occurred.\nExit from the application\n\n";

// A whole "Data.ini": the output directory, auto-save on, the overwrite question (1 asks, 0 does
// not) and logging (-1 on, 0 off) as given, every other setting as its default.
inline std::string SettingsText(const std::string& outputDir, int warnOverwrite, int logEnabled) {
    return outputDir + "\r\n1\r\n " + std::to_string(warnOverwrite) +
           " \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 16711680 \r\n 1262987 \r\n 6053069 \r\n 13150975 \r\n 38655 \r\n" +
           " 13093064 \r\n 13499135 \r\n 0 \r\n" + (logEnabled != 0 ? "-1" : " 0") + " \r\n 1000 \r\n 1 \r\n";
}

// Who runs the program: file permissions do not stop root.
enum class User { Any, Unprivileged };

// The shell words before the program that run it as user: "" when this process will do;
// nullopt when it runs as root and no unprivileged user can run the program here.
inline std::optional<std::string> UserLauncher(User user) {
    if (user == User::Any || ::geteuid() != 0) {
        return "";
    }
    if (!std::filesystem::exists("/usr/sbin/runuser")) {
        return std::nullopt;
    }
    return "/usr/sbin/runuser -u nobody --";
}

// What a command printed on standard output and on standard error, apart.
struct ProgramRun {
    int status = -1; // the exit status; -1 when the command did not exit (a signal)
    std::string out;
    std::string err;
};

// Runs a shell command line with standard input from /dev/null; standard output and error are
// collected through files in dir.
inline ProgramRun RunShell(const std::string& command, const std::filesystem::path& dir) {
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    const int raw =
        std::system((command + " </dev/null >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string())).c_str());
    ProgramRun r;
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = TempDir::Read(out);
    r.err = TempDir::Read(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

// A program directory with its own copy of vantrel-convert, an output directory "out/" and a
// working directory "work/" that the program runs in.
class ConvertProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "program");
        std::filesystem::create_directories(m_dir / "out");
        std::filesystem::create_directories(m_dir / "work");
        m_program = m_dir / "program" / "vantrel-convert";
        std::filesystem::copy_file(VANTREL_CONVERT_EXE, m_program);
    }

    // Lets an unprivileged user reach the program and the sources, and write to out/.
    void OpenToEveryUser() const {
        for (const char* dir : {"", "program", "work", "out"}) {
            std::filesystem::permissions(m_dir / dir, std::filesystem::perms::all);
        }
    }

    // Empties the directory (also read-only parts of it) and sets it up again, for the next row of
    // a table.
    void ResetDirectory() {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_dir.path(), error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            std::filesystem::remove_all(entry.path());
        }
        SetUp();
    }

    // Runs the program in work/ with arguments; launcher (shell words, may be "") comes before
    // the program, for limits or another user.
    ProgramRun Convert(const Args& arguments, const std::string& launcher = "") {
        std::string command =
            "cd " + ShellQuote((m_dir / "work").string()) + " && " + launcher + " " + ShellQuote(m_program.string());
        for (const std::string& argument : arguments) {
            command += " " + ShellQuote(argument);
        }
        return RunShell(command, m_dir.path());
    }

    // The sheet names joined by "|", then one "SHEET!CELL=VALUE" line per requested cell.
    ProgramRun Inspect(const std::filesystem::path& book, const Args& cells = {}) {
        std::string command = ShellQuote(VANTREL_PYTHON) + " " +
                              ShellQuote(std::string(VANTREL_E2E_DIR) + "/inspect_workbook.py") + " " +
                              ShellQuote(book.string());
        for (const std::string& cell : cells) {
            command += " " + ShellQuote(cell);
        }
        return RunShell(command, m_dir.path());
    }

    // Every XML part of the books against the ECMA-376 schemas; a failure lists the invalid parts.
    // Call only when SchemasAvailable().
    static void ExpectValidBooks(const std::vector<std::filesystem::path>& books) {
        const CommandResult validated = ValidateWorkbooks(books);
        EXPECT_EQ(validated.status, 0) << validated.output;
    }

    std::string Path(const std::string& relative) const { return Utf8FromPath(m_dir / relative); }

    TempDir m_dir;
    std::filesystem::path m_program;
};

} // namespace vantrel::testing
