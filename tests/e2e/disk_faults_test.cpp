// The built vantrel-convert against faults of the file system: folders that cannot be written
// or do not exist, a workbook that cannot be replaced, a log that cannot be written, and two
// processes writing into one folder at once. Each run must give its message and leave every
// file that was there before as it was, with no temporary or half-written file beside them.
#include "convert_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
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

// Every file and folder below root, by relative path: a file's bytes, "<dir>", "<link to TARGET>",
// or "<special>" for a FIFO or a device (which are never read here: a FIFO would wait).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        const fs::file_status status = entry.symlink_status();
        entries[name] = fs::is_symlink(status)        ? "<link to " + fs::read_symlink(entry.path()).string() + ">"
                        : fs::is_directory(status)    ? std::string("<dir>")
                        : fs::is_regular_file(status) ? TempDir::Read(entry.path())
                                                      : std::string("<special>");
    }
    return entries;
}

fs::perms PermissionsOf(const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::mask;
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

    static void WriteOnly(const fs::path& dir) {
        fs::permissions(dir, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                 fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
    }

    // count copies of run.xml in work/ (m0.xml, m1.xml, ...), converted once into alone/ by one
    // uninterrupted run, which the tests compare with; returns their names.
    Args CopiesConvertedAlone(int count) {
        Args sources;
        for (int i = 0; i < count; ++i) {
            const std::string name = "m" + std::to_string(i) + ".xml";
            fs::copy_file(m_dir / "work" / "run.xml", m_dir / "work" / name);
            sources.push_back(name);
        }
        fs::create_directories(m_dir / "alone");
        Args alone = {"-o", Path("alone")};
        alone.insert(alone.end(), sources.begin(), sources.end());
        EXPECT_EQ(Convert(alone).status, 0);
        return sources;
    }
};

TEST_F(DiskFaults, EachFaultGetsItsMessageAndLosesNothing) {
    struct Row {
        const char* what;
        User user;
        std::function<void(const TempDir& dir)> prepare;
        Args arguments;
        int status;
        std::string err;                                    // OUT stands for the output folder's path
        std::vector<std::string> written = {};              // new workbooks below the directory, each of which opens
        std::function<void(const TempDir& dir)> check = {}; // what else must hold afterwards
        std::string launcher = {};                          // shell words before the program
    };
    // Temporary names do not grow with the target's: a workbook name of the longest legal length
    // saves as a short one does.
    const auto named = [](std::size_t stemLength) {
        return [stemLength](const TempDir& dir) {
            fs::copy_file(dir / "work" / "run.xml", dir / "work" / (std::string(stemLength, 'n') + ".xml"));
        };
    };
    const std::string stem233 = std::string(228, 'n');
    const std::string stem255 = std::string(250, 'n');
    const std::string cannotSave = kFailureHeading + "cannot save the workbook as \"OUT/run.xlsx\": ";
    const std::string notReplaced =
        "Can't be saved.\ncannot replace the workbook \"OUT/run.xlsx\": Permission denied\n";
    const std::string stem251 = std::string(251, 'n'); // a source name of 255 bytes, its workbook's of 256
    // Logging on, the output folder out/; with a second source beside run.xml.
    const auto logging = [](const std::function<void(const TempDir&)>& log) {
        return [log](const TempDir& dir) {
            dir.Write("program/Data.ini", SettingsText((dir / "out").string(), 0, -1));
            fs::copy_file(dir / "work/run.xml", dir / "work/run2.xml");
            log(dir);
        };
    };
    const auto fifo = [](const std::string& name) {
        return [name](const TempDir& dir) {
            fs::create_directories((dir / name).parent_path());
            ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        };
    };
    const auto linkTo = [](const std::string& name, const char* target) {
        return [name, target](const TempDir& dir) { fs::create_symlink(target, dir / name); };
    };
    // A log already past the largest file the run may write, as a disk that is full for it.
    const std::string fullDisk = "ulimit -f 2048 && trap '' XFSZ && ";
    const auto fullLog = [](const TempDir& dir) { dir.Write("program/Log.txt", std::string(2500000, '-')); };
    const std::string logFailure = kFailureHeading + "Can not write the log file PROGRAM/Log.txt: it ";
    const std::string defaults = ". The default settings are used.\n";
    const auto mode = [](const char* book, fs::perms perms) {
        return [book, perms](const TempDir& dir) { EXPECT_EQ(PermissionsOf(dir / book), perms); };
    };
    const auto earlierWith = [](fs::perms perms) {
        return [perms](const TempDir& dir) {
            fs::permissions(dir.Write("out/run.xlsx", "the workbook of last week"), perms);
        };
    };
    // out/run.xlsx and out/run2.xlsx lead into archive/, where the workbooks of last week are.
    const auto archived = [](const TempDir& dir) {
        fs::copy_file(dir / "work/run.xml", dir / "work/run2.xml");
        for (const char* book : {"run.xlsx", "run2.xlsx"}) {
            dir.Write(std::string("archive/") + book, "the workbook of last week");
            fs::create_symlink(std::string("../archive/") + book, dir / "out" / book);
        }
    };
    const auto stillLinked = [](const TempDir& dir) {
        for (const char* book : {"run.xlsx", "run2.xlsx"}) {
            EXPECT_TRUE(fs::is_symlink(dir / "out" / book)) << book;
        }
    };
    const Row rows[] = {
        {"an output folder the user cannot write",
         User::Unprivileged,
         [](const TempDir& dir) { ReadOnly(dir / "out"); },
         {"-o", "OUT", "run.xml"},
         1,
         cannotSave + "Permission denied\nrun.xml\n"},
        // Not replaceable is no choice of the user: a failure with its reason, counted as one.
        {"an existing workbook in a folder the user cannot write",
         User::Unprivileged,
         [](const TempDir& dir) {
             dir.Write("out/run.xlsx", "the workbook of last week");
             ReadOnly(dir / "out");
         },
         {"-y", "-o", "OUT", "run.xml"},
         1,
         "error: " + notReplaced},
        {"the same with --keep-going",
         User::Unprivileged,
         [](const TempDir& dir) {
             dir.Write("out/run.xlsx", "the workbook of last week");
             ReadOnly(dir / "out");
         },
         {"-k", "-y", "-o", "OUT", "run.xml"},
         1,
         "error: run.xml: " + notReplaced + "vantrel-convert: 0 converted, 1 failed\n"},
        // A drop box: its users may put files into it but not list it.
        {"an output folder the user may write but not list",
         User::Unprivileged,
         [](const TempDir& dir) { WriteOnly(dir / "out"); },
         {"-o", "OUT", "run.xml"},
         0,
         "",
         {"out/run.xlsx"}},
        {"the same, replacing a workbook there, with -j 8",
         User::Unprivileged,
         [](const TempDir& dir) {
             fs::copy_file(dir / "work/run.xml", dir / "work/run2.xml");
             dir.Write("out/run.xlsx", "the workbook of last week");
             WriteOnly(dir / "out");
         },
         {"-y", "-j", "8", "-o", "OUT", "run.xml", "run2.xml"},
         0,
         "",
         {"out/run.xlsx", "out/run2.xlsx"}},
        {"a workbook name of more than 255 bytes",
         User::Any,
         named(251),
         {"-k", "-o", "OUT", stem251 + ".xml"},
         1,
         "error: " + stem251 + ".xml: Can't be saved.\ncannot examine the workbook \"OUT/" + stem251 +
             ".xlsx\": File name too long\nvantrel-convert: 0 converted, 1 failed\n"},
        // Settings and log are read and written as sources are: what is no file is refused at
        // once, with the reason; Data.ini's defaults are then used, --settings is a usage error.
        {"Data.ini a FIFO",
         User::Any,
         fifo("program/Data.ini"),
         {"-o", "OUT", "run.xml"},
         0,
         "error: Can not read the settings file PROGRAM/Data.ini: it is a FIFO (named pipe), not a file" + defaults,
         {"out/run.xlsx"}},
        {"Data.ini a link to /dev/zero",
         User::Any,
         linkTo("program/Data.ini", "/dev/zero"),
         {"-o", "OUT", "run.xml"},
         0,
         "error: Can not read the settings file PROGRAM/Data.ini: it is a character device, not a file" + defaults,
         {"out/run.xlsx"}},
        {"Data.ini of 200,000 line ends",
         User::Any,
         [](const TempDir& dir) { dir.Write("program/Data.ini", std::string(200000, '\n')); },
         {"-o", "OUT", "run.xml"},
         0,
         "error: Can not read the settings file PROGRAM/Data.ini: it is too large: 200000 bytes, the limit is "
         "131072 bytes" +
             defaults,
         {"out/run.xlsx"}},
        {"--settings a FIFO",
         User::Any,
         fifo("work/s.ini"),
         {"--settings", "s.ini", "-o", "OUT", "run.xml"},
         2,
         "vantrel-convert: cannot read the settings file s.ini: it is a FIFO (named pipe), not a file\n"
         "Try 'vantrel-convert --help' for more information.\n"},
        {"--settings /dev/zero",
         User::Any,
         [](const TempDir&) {},
         {"--settings", "/dev/zero", "-o", "OUT", "run.xml"},
         2,
         "vantrel-convert: cannot read the settings file /dev/zero: it is a character device, not a file\n"
         "Try 'vantrel-convert --help' for more information.\n"},
        {"Log.txt a FIFO",
         User::Any,
         logging(fifo("program/Log.txt")),
         {"-j", "1", "run.xml", "run2.xml"},
         1,
         logFailure + "is a FIFO (named pipe), not a file\nrun.xml\n"},
        {"Log.txt a FIFO, with -j 8",
         User::Any,
         logging(fifo("program/Log.txt")),
         {"-j", "8", "run.xml", "run2.xml"},
         1,
         logFailure + "is a FIFO (named pipe), not a file\nrun.xml\n"},
        {"Log.txt a link to /dev/full, with -j 8",
         User::Any,
         logging(linkTo("program/Log.txt", "/dev/full")),
         {"-j", "8", "run.xml", "run2.xml"},
         1,
         logFailure + "is a character device, not a file\nrun.xml\n"},
        {"a log that can take no more",
         User::Any,
         logging(fullLog),
         {"-j", "1", "run.xml", "run2.xml"},
         1,
         logFailure + "cannot be written: File too large\nrun.xml\n",
         {},
         {},
         fullDisk},
        {"a log that can take no more, with -j 8",
         User::Any,
         logging(fullLog),
         {"-j", "8", "run.xml", "run2.xml"},
         1,
         logFailure + "cannot be written: File too large\nrun.xml\n",
         {},
         {},
         fullDisk},
        {"a log that can take no more, with -j 8 and --keep-going",
         User::Any,
         logging(fullLog),
         {"-k", "-j", "8", "run.xml", "run2.xml"},
         1,
         "error: run.xml: Error occurred.\nExit from the application\n\nCan not write the log file "
         "PROGRAM/Log.txt: it cannot be written: File too large\nerror: run2.xml: Error occurred.\nExit from "
         "the application\n\nCan not write the log file PROGRAM/Log.txt: it cannot be written: File too large\n"
         "vantrel-convert: 0 converted, 2 failed\n",
         {},
         {},
         fullDisk},
        // What the user set on a workbook stays when it is replaced.
        {"a workbook only its owner may read",
         User::Any,
         earlierWith(fs::perms::owner_read | fs::perms::owner_write),
         {"-y", "-o", "OUT", "run.xml"},
         0,
         "",
         {"out/run.xlsx"},
         mode("out/run.xlsx", fs::perms::owner_read | fs::perms::owner_write)},
        {"a workbook every user may write",
         User::Any,
         earlierWith(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                     fs::perms::others_read | fs::perms::others_write),
         {"-y", "-o", "OUT", "run.xml"},
         0,
         "",
         {"out/run.xlsx"},
         mode("out/run.xlsx", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write)},
        {"workbooks that are links into an archive",
         User::Any,
         archived,
         {"-y", "-j", "1", "-o", "OUT", "run.xml", "run2.xml"},
         0,
         "",
         {"archive/run.xlsx", "archive/run2.xlsx"},
         stillLinked},
        {"workbooks that are links into an archive, with -j 8",
         User::Any,
         archived,
         {"-y", "-j", "8", "-o", "OUT", "run.xml", "run2.xml"},
         0,
         "",
         {"archive/run.xlsx", "archive/run2.xlsx"},
         stillLinked},
        {"a program folder the user cannot write, with logging on",
         User::Unprivileged,
         [](const TempDir& dir) {
             dir.Write("program/Data.ini", SettingsText((dir / "out").string(), 0, -1));
             ReadOnly(dir / "program");
         },
         {"run.xml"},
         1,
         kFailureHeading +
             "Can not write the log file PROGRAM/Log.txt: it cannot be opened: Permission denied\nrun.xml\n"},
        {"an output folder below a regular file",
         User::Any,
         [](const TempDir& dir) {
             dir.Write("work/notes.txt", "notes");
             dir.Write("program/Data.ini", SettingsText((dir / "work" / "notes.txt" / "out").string(), 0, 0));
         },
         {"run.xml"},
         1,
         kFailureHeading + "cannot save the workbook as \"WORK/notes.txt/out/run.xlsx\": Not a directory\nrun.xml\n"},
        {"an output folder that does not exist",
         User::Any,
         [](const TempDir& dir) { dir.Write("program/Data.ini", SettingsText((dir / "out" / "gone").string(), 0, 0)); },
         {"run.xml"},
         1,
         kFailureHeading + "cannot save the workbook as \"OUT/gone/run.xlsx\": No such file or directory\nrun.xml\n"},
        // A folder is no file to be asked about or deleted; the save cannot replace it.
        {"a folder where the workbook goes",
         User::Any,
         [](const TempDir& dir) { dir.Write("out/run.xlsx/keep.txt", "kept"); },
         {"-y", "-o", "OUT", "run.xml"},
         1,
         cannotSave + "Is a directory\nrun.xml\n"},
        {"a log file that cannot be opened",
         User::Any,
         [](const TempDir& dir) {
             dir.Write("program/Log.txt/keep.txt", "kept");
             dir.Write("program/Data.ini", SettingsText((dir / "out").string(), 0, -1));
         },
         {"run.xml"},
         1,
         kFailureHeading + "Can not write the log file PROGRAM/Log.txt: it is a directory, not a file\nrun.xml\n"},
        {"a workbook name of 233 characters",
         User::Any,
         named(228),
         {"-o", "OUT", stem233 + ".xml"},
         0,
         "",
         {"out/" + stem233 + ".xlsx"}},
        {"a workbook name of 255 characters",
         User::Any,
         named(250),
         {"-y", "-o", "OUT", stem255 + ".xml"},
         0,
         "",
         {"out/" + stem255 + ".xlsx"}},
        {"a workbook name of 255 characters over an earlier one",
         User::Any,
         [&](const TempDir& dir) {
             named(250)(dir);
             dir.Write("out/" + stem255 + ".xlsx", "the workbook of last week");
         },
         {"-y", "-o", "OUT", stem255 + ".xml"},
         0,
         "",
         {"out/" + stem255 + ".xlsx"}},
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
        auto before = Snapshot(m_dir.path());

        const testing::ProgramRun run = Convert(arguments, row.launcher + *launcher);

        std::string expected = row.err;
        for (const auto& [word, dir] : {std::pair{"OUT", "out"}, {"PROGRAM", "program"}, {"WORK", "work"}}) {
            for (std::size_t at; (at = expected.find(word)) != std::string::npos;) {
                expected.replace(at, std::string(word).size(), Path(dir));
            }
        }
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_EQ(run.err, expected);
        auto after = Snapshot(m_dir.path());
        for (const std::string& name : row.written) {
            ASSERT_EQ(after.count(name), 1U) << name;
            const testing::ProgramRun inspected = Inspect(m_dir / name);
            EXPECT_EQ(inspected.status, 0) << inspected.err;
            EXPECT_EQ(inspected.out, "Report|Raw Data|Markers Details\n");
            after.erase(name);
            before.erase(name);
        }
        EXPECT_EQ(after, before) << "a file was changed, lost or left behind";
        if (row.check) {
            row.check(m_dir);
        }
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
    const Args sources = CopiesConvertedAlone(kFiles);
    ASSERT_FALSE(HasFailure());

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

// The program and its arguments as execv takes them: words that stay alive as long as this.
class ExecArguments {
public:
    ExecArguments(const fs::path& program, const Args& arguments) : m_words{program.string()} {
        m_words.insert(m_words.end(), arguments.begin(), arguments.end());
        for (std::string& word : m_words)
            m_pointers.push_back(word.data());
        m_pointers.push_back(nullptr);
    }
    ExecArguments(const ExecArguments&) = delete; // the pointers point into this object's words
    ExecArguments& operator=(const ExecArguments&) = delete;
    char* const* data() const { return m_pointers.data(); }
    const char* operator[](std::size_t i) const { return m_pointers[i]; }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_pointers;
};

// How many bytes the process has read so far (Linux's /proc/PID/io); nothing where that cannot be
// told.
std::optional<std::uint64_t> BytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return std::nullopt;
}

// Runs the program in work/ with arguments, standard error into errFile, and sends it signal once
// ready(its pid) holds (count times, a few milliseconds apart); returns the exit status (-1 when
// it did not exit).
int ConvertUntilSignal(const fs::path& program, const fs::path& dir, const Args& arguments, int signal,
                       const fs::path& errFile, const std::function<bool(pid_t)>& ready, int count = 1) {
    ExecArguments argv(program, arguments);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(err, 2) < 0 || ::chdir((dir / "work").c_str()) != 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto started = std::chrono::steady_clock::now();
    while (!ready(pid) && std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int sent = 0; sent < count; ++sent) {
        if (sent > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(pid, signal);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SIGINT or SIGTERM in the middle of a batch, at one job and at several: the exit status says
// which, no further file starts, and the output folder holds only workbooks complete before or
// after the run (each byte for byte what an uninterrupted run writes, or the earlier one), with no
// temporary or set-aside file.
TEST_F(DiskFaults, ASignalLeavesOnlyCompleteWorkbooks) {
    constexpr int kFiles = 120;
    const Args sources = CopiesConvertedAlone(kFiles);
    ASSERT_FALSE(HasFailure());
    const auto complete = Snapshot(m_dir / "alone");
    const std::string earlier = TempDir::Read(m_dir / "alone" / "m0.xlsx");

    for (const auto& [signal, name] : {std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"}}) {
        for (const char* jobs : {"1", "4"}) {
            SCOPED_TRACE(std::string(name) + " at -j " + jobs);
            fs::remove_all(m_dir / "out");
            fs::create_directories(m_dir / "out");
            // Earlier workbooks among the later files, replaced with -y: at -j 4 some are set aside
            // while their files run.
            std::set<std::string> present;
            for (int i = 20; i < 40; i += 3) {
                const std::string book = "m" + std::to_string(i) + ".xlsx";
                m_dir.Write("out/" + book, earlier);
                present.insert(book);
            }
            Args arguments = {"-y", "-j", jobs, "-o", Path("out")};
            arguments.insert(arguments.end(), sources.begin(), sources.end());

            // Amid the replaced workbooks.
            const int status = ConvertUntilSignal(m_program, m_dir.path(), arguments, signal, m_dir / "err.txt",
                                                  [&](pid_t) { return fs::exists(m_dir / "out" / "m22.xlsx"); });

            EXPECT_EQ(status, 128 + signal);
            const std::string err = TempDir::Read(m_dir / "err.txt");
            EXPECT_TRUE(err.ends_with("vantrel-convert: stopped by " + std::string(name) + "\n")) << err;
            const auto left = Snapshot(m_dir / "out");
            int converted = 0;
            for (const auto& [book, bytes] : left) {
                EXPECT_FALSE(book.starts_with("~$")) << book << " left behind";
                if (bytes == earlier && present.count(book)) {
                    continue;
                }
                ASSERT_EQ(complete.count(book), 1U) << book;
                EXPECT_EQ(bytes, complete.at(book)) << book << " is not complete";
                ++converted;
            }
            for (const std::string& book : present)
                EXPECT_EQ(left.count(book), 1U) << book << " was lost";
            EXPECT_LT(converted, kFiles) << "the signal came after the last file";
        }
    }
}

// The example padded with parameters of its own kind to 10 MB: a file whose load, in which no stage
// can look at a stop, takes well over the few milliseconds between two signals, and well under the
// second a run has to answer one even on a busy machine.
std::string SlowSource() {
    std::string text = TempDir::Read(fs::path(VANTREL_EXAMPLES_DIR) / "spectrum_three_traces.xml");
    std::string padding;
    for (int i = 0; padding.size() < std::size_t{10} * 1024 * 1024; ++i)
        padding += "<Parameter Id=\"PAD" + std::to_string(i) + "\" Value=\"" + std::to_string(i) + "\"/>\n";
    const std::size_t context = text.find("<Context");
    text.insert(text.find('>', context) + 1, "\n" + padding);
    return text;
}

// A stop while a long file is under way ends it there, whether the run gives it up at its next
// stage (one signal) or ends at once (a second): in list order the files before the first one
// that did not complete keep their complete workbooks, that file and every file after it leave the
// folder as they found it (an earlier workbook kept), and no temporary or set-aside file is left.
TEST_F(DiskFaults, ASignalStopsTheFileUnderWay) {
    const Args quick = CopiesConvertedAlone(6);
    ASSERT_FALSE(HasFailure());
    m_dir.Write("work/slow.xml", SlowSource());
    const std::uint64_t slowSize = fs::file_size(m_dir / "work/slow.xml");
    const auto complete = Snapshot(m_dir / "alone");
    struct Case {
        const char* jobs;
        Args files; // in list order
        // The signal comes once out/ holds this workbook complete and the program has read the
        // slow file in: it is being loaded then, past the step between files that looks at a
        // stop. (A workbook is first saved when its conversion begins.)
        std::string waitFor;
    };
    Args slowFirst = {"slow.xml"};
    slowFirst.insert(slowFirst.end(), quick.begin() + 1, quick.end());
    const Case cases[] = {{"1", {"m0.xml", "slow.xml", "m1.xml"}, "m0.xlsx"}, {"4", slowFirst, "m5.xlsx"}};
    for (const int signals : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(signals) + " signal(s) at -j " + c.jobs);
            fs::remove_all(m_dir / "out");
            fs::create_directories(m_dir / "out");
            m_dir.Write("out/slow.xlsx", "the workbook of last week");
            m_dir.Write("out/m3.xlsx", "the workbook of last week");
            const auto before = Snapshot(m_dir / "out");
            Args arguments = {"-y", "-j", c.jobs, "-o", Path("out")};
            arguments.insert(arguments.end(), c.files.begin(), c.files.end());

            const int status = ConvertUntilSignal(
                m_program, m_dir.path(), arguments, SIGINT, m_dir / "err.txt",
                [&](pid_t pid) {
                    const std::optional<std::uint64_t> read = BytesRead(pid);
                    return TempDir::Read(m_dir / "out" / c.waitFor) == complete.at(c.waitFor) &&
                           (!read || *read >= slowSize);
                },
                signals);

            EXPECT_EQ(status, 130);
            // The line tells the two ends apart: the run's own at its next stage, or the hard stop.
            EXPECT_EQ(TempDir::Read(m_dir / "err.txt"), signals == 1 ? "vantrel-convert: stopped by SIGINT\n"
                                                                     : "vantrel-convert: stopped at once by SIGINT\n");
            const auto left = Snapshot(m_dir / "out");
            bool given = false; // a file before has not completed: nothing of the later ones stays
            for (const std::string& file : c.files) {
                const std::string book = fs::path(file).replace_extension(".xlsx").string();
                const bool converted = left.count(book) && complete.count(book) && left.at(book) == complete.at(book);
                if (!converted || given) {
                    given = true;
                    EXPECT_EQ(left.count(book), before.count(book)) << book;
                    if (before.count(book)) {
                        EXPECT_TRUE(left.at(book) == before.at(book)) << book << " is not the earlier workbook";
                    }
                }
            }
            EXPECT_EQ(left.at("slow.xlsx"), "the workbook of last week");
            for (const auto& [name, bytes] : left) {
                EXPECT_FALSE(name.starts_with("~$")) << name << " left behind";
            }
        }
    }
}

// The output folder renamed away, and replaced by a new one, amid a batch that writes new workbooks
// or replaces earlier ones: the saves under way fail saying so, no temporary file or second name of
// an earlier workbook stays in either folder, and each earlier workbook stays whole in the folder
// that moved, or is replaced there by a complete one.
TEST_F(DiskFaults, AnOutputFolderMovedAmidTheRunKeepsNoTemporaryFile) {
    constexpr int kFiles = 40;
    const Args sources = CopiesConvertedAlone(kFiles);
    ASSERT_FALSE(HasFailure());
    const auto complete = Snapshot(m_dir / "alone");
    const std::string earlier = "the workbook of last week";
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing earlier workbooks" : "new workbooks");
        fs::remove_all(m_dir / "out");
        fs::remove_all(m_dir / "moved");
        fs::create_directories(m_dir / "out");
        if (replacing) {
            for (const auto& [book, bytes] : complete)
                m_dir.Write("out/" + book, earlier);
        }
        Args arguments = {"-y", "-k", "-j", "8", "-o", Path("out")};
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        // Once m5's workbook has been saved (its first save, or the complete one over the earlier).
        std::thread mover([&] {
            const auto started = std::chrono::steady_clock::now();
            for (;;) {
                std::error_code error;
                const std::uintmax_t size = fs::file_size(m_dir / "out/m5.xlsx", error);
                if ((!error && size != earlier.size()) ||
                    std::chrono::steady_clock::now() - started > std::chrono::seconds(30))
                    break;
                std::this_thread::yield();
            }
            fs::rename(m_dir / "out", m_dir / "moved");
            fs::create_directory(m_dir / "out");
        });
        const testing::ProgramRun run = Convert(arguments);
        mover.join();

        EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
        // Each failure ends with its cause: the folder moved under the save, or (for a save, or the
        // choice of a workbook to replace, begun in between) it was not there.
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line.starts_with("error: ") || line == "Exit from the application" ||
                line.starts_with("vantrel-convert: ") || line.starts_with("The earlier workbook was kept: ")) {
                continue;
            }
            EXPECT_TRUE(line.starts_with("cannot ") &&
                        (line.ends_with(" was moved or replaced while the file was written") ||
                         line.ends_with(": No such file or directory")))
                << line;
        }
        const auto moved = Snapshot(m_dir / "moved");
        for (const auto& [folder, files] : {std::pair{"moved", moved}, {"out", Snapshot(m_dir / "out")}}) {
            for (const auto& [name, bytes] : files) {
                EXPECT_FALSE(name.starts_with("~$")) << folder << "/" << name << " left behind";
            }
        }
        if (replacing) {
            for (const auto& [book, bytes] : complete) {
                ASSERT_EQ(moved.count(book), 1U) << book << " was lost";
                EXPECT_TRUE(moved.at(book) == earlier || moved.at(book) == bytes) << book << " is damaged";
            }
        }
    }
}

// Runs the program in work/ on a terminal of its own, sends it signal once the terminal shows a
// question, and returns the exit status: -1 when it did not exit within 30 seconds of the signal
// (it is killed then). shown: what the terminal showed.
int SignalAtQuestion(const fs::path& program, const fs::path& dir, const Args& arguments, int signal,
                     std::string& shown) {
    ExecArguments argv(program, arguments);
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (::chdir((dir / "work").c_str()) == 0)
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // What the terminal shows within the time; false once it has closed.
    const auto read = [&](int milliseconds) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds) <= 0)
            return true;
        char buffer[4096];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        shown.append(buffer, static_cast<std::size_t>(got));
        return true;
    };
    const auto waitUntil = [](std::chrono::seconds limit, const std::function<bool()>& done) {
        const auto started = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() - started < limit) {
        }
    };
    waitUntil(std::chrono::seconds(30), [&] { return !read(100) || shown.find("[y/N]") != std::string::npos; });
    ::kill(pid, signal);
    int status = 0;
    pid_t ended = 0;
    waitUntil(std::chrono::seconds(30), [&] {
        read(10);
        ended = ::waitpid(pid, &status, WNOHANG);
        return ended != 0;
    });
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        status = -1;
    }
    while (read(0)) {
    }
    ::close(terminal);
    return ended != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A signal while an overwrite question waits for its answer on the terminal ends the run at once,
// whichever thread asked (at -j 4 one beside the main thread), and leaves the earlier workbooks.
TEST_F(DiskFaults, ASignalEndsAQuestionOnTheTerminal) {
    const Args sources = CopiesConvertedAlone(4);
    ASSERT_FALSE(HasFailure());
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        fs::remove_all(m_dir / "out");
        fs::copy(m_dir / "alone", m_dir / "out");
        const auto before = Snapshot(m_dir / "out");
        Args arguments = {"-j", jobs, "-o", Path("out")};
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        std::string shown;

        const int status = SignalAtQuestion(m_program, m_dir.path(), arguments, SIGINT, shown);

        // The question cut short keeps its line: nothing is drawn over it.
        EXPECT_NE(shown.find("already exists: Do you want to overwrite this file? [y/N] \r\n"), std::string::npos)
            << shown;
        EXPECT_EQ(status, 130) << shown;
        EXPECT_NE(shown.find("vantrel-convert: stopped by SIGINT"), std::string::npos) << shown;
        EXPECT_EQ(Snapshot(m_dir / "out"), before) << "an earlier workbook was changed, or a file left behind";
    }
}

} // namespace
} // namespace vantrel
