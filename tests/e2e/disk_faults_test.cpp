// The built vantrel-convert against faults of the file system: folders that cannot be written
// or do not exist, a workbook that cannot be replaced, a log that cannot be written, and two
// processes writing into one folder at once. Each run must give its message and leave every
// file that was there before as it was, with no temporary or half-written file beside them.
#include "convert_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::Args;
using testing::ConvertProgram;
using testing::kFailureHeading;
using testing::SettingsText;
using testing::TempDir;
using testing::User;

// Every file and folder below root, by relative path: a file's bytes, or "<dir>".
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        entries[name] = entry.is_directory() ? std::string("<dir>") : TempDir::Read(entry.path());
    }
    return entries;
}

class DiskFaults : public ConvertProgram {
protected:
    void SetUp() override {
        ConvertProgram::SetUp();
        fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / "spectrum_three_traces.xml", m_dir / "work" / "run.xml");
        OpenToEveryUser();
    }

    static void ReadOnly(const fs::path& dir) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
};

TEST_F(DiskFaults, EachFaultGetsItsMessageAndLosesNothing) {
    struct Row {
        const char* what;
        User user;
        std::function<void(const TempDir& dir)> prepare;
        Args arguments;
        int status;
        std::string err; // OUT stands for the output folder's path
    };
    const std::string cannotSave = kFailureHeading + "\ncannot save the workbook as \"OUT/run.xlsx\": ";
    const std::string notReplaced = "error: Can't be saved.\nvantrel-convert: stopped at run.xml: no output file for "
                                    "its workbook\n";
    const Row rows[] = {
        {"an output folder the user cannot write",
         User::Unprivileged,
         [](const TempDir& dir) { ReadOnly(dir / "out"); },
         {"-o", "OUT", "run.xml"},
         1,
         cannotSave + "Permission denied\n"},
        {"an existing workbook in a folder the user cannot write",
         User::Unprivileged,
         [](const TempDir& dir) {
             dir.Write("out/run.xlsx", "the workbook of last week");
             ReadOnly(dir / "out");
         },
         {"-y", "-o", "OUT", "run.xml"},
         3,
         notReplaced},
        {"a program folder the user cannot write, with logging on",
         User::Unprivileged,
         [](const TempDir& dir) {
             dir.Write("program/Data.ini", SettingsText((dir / "out").string(), 0, -1));
             ReadOnly(dir / "program");
         },
         {"run.xml"},
         1,
         kFailureHeading + "\nCan not write the log file PROGRAM/Log.txt\n"},
        {"an output folder below a regular file",
         User::Any,
         [](const TempDir& dir) {
             dir.Write("work/notes.txt", "notes");
             dir.Write("program/Data.ini", SettingsText((dir / "work" / "notes.txt" / "out").string(), 0, 0));
         },
         {"run.xml"},
         1,
         kFailureHeading + "\ncannot save the workbook as \"WORK/notes.txt/out/run.xlsx\": Not a directory\n"},
        {"an output folder that does not exist",
         User::Any,
         [](const TempDir& dir) { dir.Write("program/Data.ini", SettingsText((dir / "out" / "gone").string(), 0, 0)); },
         {"run.xml"},
         1,
         kFailureHeading + "\ncannot save the workbook as \"OUT/gone/run.xlsx\": No such file or directory\n"},
        // A folder is no file to be asked about or deleted; the save cannot replace it.
        {"a folder where the workbook goes",
         User::Any,
         [](const TempDir& dir) { dir.Write("out/run.xlsx/keep.txt", "kept"); },
         {"-y", "-o", "OUT", "run.xml"},
         1,
         cannotSave + "Is a directory\n"},
        {"a log file that cannot be opened",
         User::Any,
         [](const TempDir& dir) {
             dir.Write("program/Log.txt/keep.txt", "kept");
             dir.Write("program/Data.ini", SettingsText((dir / "out").string(), 0, -1));
         },
         {"run.xml"},
         1,
         kFailureHeading + "\nCan not write the log file PROGRAM/Log.txt\n"},
    };
    std::vector<std::string> notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<std::string> launcher = testing::UserLauncher(row.user);
        if (!launcher) {
            notRun.push_back(row.what);
            continue;
        }
        ResetDirectory();
        row.prepare(m_dir);
        Args arguments = row.arguments;
        for (std::string& argument : arguments) {
            if (argument == "OUT") {
                argument = Path("out");
            }
        }
        const auto before = Snapshot(m_dir.path());

        const testing::ProgramRun run = Convert(arguments, *launcher);

        std::string expected = row.err;
        for (const auto& [word, dir] : {std::pair{"OUT", "out"}, {"PROGRAM", "program"}, {"WORK", "work"}}) {
            for (std::size_t at; (at = expected.find(word)) != std::string::npos;) {
                expected.replace(at, std::string(word).size(), Path(dir));
            }
        }
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(Snapshot(m_dir.path()), before) << "a file was changed, lost or left behind";
    }
    if (!notRun.empty()) {
        GTEST_SKIP() << "no unprivileged user to run " << notRun.size() << " of the rows";
    }
}

TEST_F(DiskFaults, TwoProcessesWritingIntoOneFolderBothFinishEveryWorkbook) {
    // Many files, so that the two runs save the same workbooks at the same moments; without
    // address-space randomisation both processes draw the same per-thread values, which is where
    // two writers once chose the same temporary file.
    constexpr int kFiles = 40;
    Args sources;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "m" + std::to_string(i) + ".xml";
        fs::copy_file(m_dir / "work" / "run.xml", m_dir / "work" / name);
        sources.push_back(name);
    }
    fs::create_directories(m_dir / "alone");
    Args alone = {"-o", Path("alone")};
    alone.insert(alone.end(), sources.begin(), sources.end());
    ASSERT_EQ(Convert(alone).status, 0);

    const std::string fixed = fs::exists("/usr/bin/setarch") ? "/usr/bin/setarch -R " : "";
    std::string program = testing::ShellQuote(m_program.string()) + " -y -o " + testing::ShellQuote(Path("out"));
    for (const std::string& source : sources) {
        program += " " + source;
    }
    const std::string first = testing::ShellQuote((m_dir / "first.txt").string());
    const std::string second = testing::ShellQuote((m_dir / "second.txt").string());
    const testing::ProgramRun both =
        testing::RunShell("cd " + testing::ShellQuote(Path("work")) + " && { " + fixed + program + " 2>" + first +
                              "; echo $? >>" + first + "; } & " + "cd " + testing::ShellQuote(Path("work")) + " && { " +
                              fixed + program + " 2>" + second + "; echo $? >>" + second + "; }; wait",
                          m_dir.path());

    EXPECT_EQ(TempDir::Read(m_dir / "first.txt"), "0\n");
    EXPECT_EQ(TempDir::Read(m_dir / "second.txt"), "0\n");
    // Every workbook is complete: byte for byte the one a single run writes. Nothing else is there.
    const auto written = Snapshot(m_dir / "out");
    EXPECT_EQ(written, Snapshot(m_dir / "alone"));
}

} // namespace
} // namespace vantrel
