// The built vantrel-convert watching a folder, as a service runs it: files copied in slowly are
// converted once they are complete, a failure is reported and the watch goes on, a changed source
// is converted again, a restart converts nothing again, and a signal ends it within the second a
// stop is given, by itself rather than by the hard stop, leaving only complete workbooks.
#include "convert_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Args;
using testing::ConvertProgram;
using testing::TempDir;

// The watch's last line when it ended at signal by itself.
std::string StoppedByItself(int signal) {
    return std::string("vantrel-convert: stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n";
}

// Returns once done() holds or limit has passed; whether done() held.
bool WaitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The lines of a text, each without its "\n".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// vantrel-convert running in work/ in the background, its standard output and error in files.
class Watch {
public:
    Watch(const fs::path& program, const fs::path& dir, const Args& arguments)
        : m_out(dir / "watch-out.txt"), m_err(dir / "watch-err.txt") {
        // Gone before the child starts: what an earlier watch printed is never read as this one's.
        fs::remove(m_out);
        fs::remove(m_err);
        std::vector<std::string> words = {program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
                ::chdir((dir / "work").c_str()) != 0)
                ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // The result lines so far, each without its date and time.
    std::vector<std::string> Results() const {
        std::vector<std::string> results;
        static const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*))");
        for (const std::string& line : Lines(TempDir::Read(m_out))) {
            std::smatch match;
            results.push_back(std::regex_match(line, match, stamped) ? match[1].str() : "unstamped: " + line);
        }
        return results;
    }
    // Waits until there are count result lines (30 seconds at most).
    std::vector<std::string> AwaitResults(std::size_t count) const {
        WaitUntil(30s, [&] { return Results().size() >= count; });
        return Results();
    }
    std::string Err() const { return TempDir::Read(m_err); }

    // Sends signal and waits for the end; the exit status (-1 when it did not exit within 30
    // seconds). The watch answered the signal itself, within the second a stop is given, when
    // standard error ends with StoppedByItself(signal): past that second the program is ended at
    // once and says so instead.
    int Stop(int signal) {
        ::kill(m_pid, signal);
        int status = 0;
        const bool ended = WaitUntil(30s, [&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; });
        if (!ended)
            return -1;
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    fs::path m_out;
    fs::path m_err;
    pid_t m_pid = 0;
};

class WatchProgram : public ConvertProgram {
protected:
    void SetUp() override {
        ConvertProgram::SetUp();
        fs::create_directories(m_dir / "work" / "share");
        // Logging on, the overwrite question as by default: -y answers it.
        m_dir.Write("program/Data.ini", testing::SettingsText(Path("out"), 1, -1));
    }

    std::string Example(const std::string& name) const { return TempDir::Read(fs::path(VANTREL_EXAMPLES_DIR) / name); }

    // The example written into share/NAME in chunks, a short while apart (much less than the
    // watch's interval), as a copy over a network share arrives.
    void CopySlowly(const std::string& example, const std::string& name) const {
        const std::string bytes = Example(example);
        std::ofstream file(m_dir / "work" / "share" / name, std::ios::binary);
        constexpr std::size_t kChunks = 20;
        for (std::size_t i = 0; i < kChunks; ++i) {
            const std::size_t from = bytes.size() * i / kChunks;
            file.write(bytes.data() + from, static_cast<std::streamsize>(bytes.size() * (i + 1) / kChunks - from));
            file.flush();
            std::this_thread::sleep_for(60ms);
        }
    }

    // The workbook a conversion of share/NAME on its own writes, for comparison.
    std::string ConvertedAlone(const std::string& source, const std::string& book) {
        fs::create_directories(m_dir / "alone");
        EXPECT_EQ(Convert({"-y", "-o", Path("alone"), source}).status, 0);
        return TempDir::Read(m_dir / "alone" / book);
    }

    // The names of the files below out/ that a run leaves only while it writes.
    std::vector<std::string> Debris() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir / "out"))
            if (entry.path().filename().string().starts_with("~$"))
                found.push_back(entry.path().string());
        return found;
    }
};

TEST_F(WatchProgram, ConvertsEachCompleteFileOnceGoesOnAfterAFailureAndSurvivesARestart) {
    const Args watching = {"--watch", "share", "-r", "-y", "-o", Path("out"), "--interval", "1"};
    const std::string out = Path("out") + "/";
    {
        Watch watch(m_program, m_dir.path(), watching);
        ASSERT_TRUE(WaitUntil(10s, [&] { return !watch.Err().empty(); }));
        EXPECT_EQ(watch.Err(), "vantrel-convert: watching share every 1 s; Ctrl-C stops\n");

        CopySlowly("spectrum_three_traces.xml", "slow.xml");
        m_dir.Write("work/share/bad.xml", "<Other/>");
        fs::create_directories(m_dir / "work" / "share" / "day2");
        fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / "spectrum_three_traces.csv",
                      m_dir / "work" / "share" / "day2" / "slow.csv");
        // In name order when they are complete at one look; they may be complete at different ones.
        std::vector<std::string> first = watch.AwaitResults(3);
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{
                             "converted share/day2/slow.csv -> " + out + "day2/slow.xlsx",
                             "converted share/slow.xml -> " + out + "slow.xlsx",
                             "failed share/bad.xml: Not Orvex Data.",
                         }));
        // Two sources of one workbook name: the later one is skipped, naming the earlier.
        fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / "digital_iq_time.xml", m_dir / "work" / "share" / "slow.1.xml");
        EXPECT_EQ(watch.AwaitResults(4).back(),
                  "skipped share/slow.1.xml: slow.xlsx was written from share/slow.xml in this run");
        // A changed source is converted again; the failed file, unchanged, is not tried again.
        m_dir.Write("work/share/slow.xml", Example("two_screens_harmonics_and_burst.xml"));
        EXPECT_EQ(watch.AwaitResults(5).back(), "converted share/slow.xml -> " + out + "slow.xlsx");
        std::this_thread::sleep_for(2500ms);
        EXPECT_EQ(watch.Results().size(), 5U) << watch.Err();

        EXPECT_EQ(watch.Stop(SIGINT), 130);
        EXPECT_TRUE(watch.Err().ends_with(StoppedByItself(SIGINT))) << watch.Err();
    }
    EXPECT_EQ(TempDir::Read(m_dir / "out" / "slow.xlsx"), ConvertedAlone("share/slow.xml", "slow.xlsx"));
    const std::string log = TempDir::Read(m_dir / "program" / "Log.txt");
    EXPECT_NE(log.find(" failed share/bad.xml: Not Orvex Data.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" converted share/day2/slow.csv -> " + out + "day2/slow.xlsx\r\n"), std::string::npos) << log;

    // A restart converts nothing again: the workbooks are newer than their sources, the skipped
    // file's too. The failed file has no workbook: it is tried once more.
    const auto books = fs::last_write_time(m_dir / "out" / "slow.xlsx");
    {
        Watch watch(m_program, m_dir.path(), watching);
        std::this_thread::sleep_for(3500ms);
        EXPECT_EQ(watch.Results(), std::vector<std::string>{"failed share/bad.xml: Not Orvex Data."});
        EXPECT_EQ(watch.Stop(SIGTERM), 143);
        EXPECT_TRUE(watch.Err().ends_with(StoppedByItself(SIGTERM))) << watch.Err();
    }
    EXPECT_EQ(fs::last_write_time(m_dir / "out" / "slow.xlsx"), books);
    EXPECT_EQ(Debris(), std::vector<std::string>{});
}

// A signal while a folder of files is being converted ends the watch by itself within the second
// a stop is given: the file under way is completed or discarded, no further one starts, and every workbook left is
// complete.
TEST_F(WatchProgram, ASignalAmidAFolderOfFilesEndsItAtOnce) {
    constexpr int kFiles = 60;
    Args sources = {"-j", "4", "-o", Path("alone")};
    for (int i = 0; i < kFiles; ++i) {
        sources.push_back("share/m" + std::to_string(100 + i) + ".xml");
        fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / "spectrum_three_traces.xml", m_dir / "work" / sources.back());
    }
    fs::create_directories(m_dir / "alone");
    ASSERT_EQ(Convert(sources).status, 0);
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(status);
        fs::remove_all(m_dir / "out");
        fs::create_directories(m_dir / "out");
        Watch watch(m_program, m_dir.path(), {"--watch", "share", "-j", "2", "-o", Path("out"), "--interval", "0.2"});
        ASSERT_TRUE(WaitUntil(30s, [&] { return !watch.Results().empty(); })) << watch.Err();

        EXPECT_EQ(watch.Stop(signal), status);

        EXPECT_TRUE(watch.Err().ends_with(StoppedByItself(signal))) << watch.Err();
        EXPECT_LT(watch.Results().size(), static_cast<std::size_t>(kFiles)) << "the signal came after the last file";
        EXPECT_EQ(Debris(), std::vector<std::string>{});
        for (const auto& entry : fs::directory_iterator(m_dir / "out"))
            EXPECT_TRUE(TempDir::Read(entry.path()) == TempDir::Read(m_dir / "alone" / entry.path().filename()))
                << entry.path() << " is not complete";
    }
}

} // namespace
} // namespace vantrel
