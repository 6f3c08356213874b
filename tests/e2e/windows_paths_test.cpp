// Paths as Windows users write them, through the command-line converter in-process: each one
// either converts or fails with a message that says why. Built for Windows only (run under Wine
// by scripts/test-windows.sh).
#include "app/cli_convert.h"
#include "common/platform_file.h"
#include "run/pipeline_sources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::cli {
namespace {

using platform::PathFromUtf8;
using platform::Utf8FromPath;
using vantrel::testing::SpectrumSource;
using vantrel::testing::TempDir;

// Where a name leads once the converter has run.
enum class Ends { Converted, Failed, Skipped };

struct PathCase {
    const char* what;
    // As typed: {dir} is the test folder with "\" separators, {unc} the same folder through the
    // network name of its drive, \\localhost\C$\..., and {share} that name without its "\\".
    std::string source;
    std::string workbook; // the workbook expected in out\ when it converts
    Ends ends;
    std::string message;               // what standard error says when it does not convert
    std::string output = "{dir}\\out"; // -o as typed
};

class WindowsPaths : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "program");
        std::filesystem::create_directories(m_dir / "out");
        m_root = Utf8FromPath(m_dir.path().lexically_normal().make_preferred());
        // The administrative share of the folder's drive: Windows has one for each drive, and the
        // Wine prefix of the tests maps \\localhost\C$ and \\localhost\Z$ (cmake/wine-run.sh).
        m_unc = "\\\\localhost\\" + m_root.substr(0, 1) + "$" + m_root.substr(2);
    }

    // {dir}, {unc} and {share} replaced by the test folder.
    std::string Expand(std::string text) const {
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, m_root);
        for (std::size_t at; (at = text.find("{unc}")) != std::string::npos;)
            text.replace(at, 5, m_unc);
        for (std::size_t at; (at = text.find("{share}")) != std::string::npos;)
            text.replace(at, 7, m_unc.substr(2));
        return text;
    }

    int Convert(const std::vector<std::string>& arguments) {
        m_err.str("");
        std::istringstream in;
        std::ostringstream out;
        CliStreams streams{in, out, m_err, false, false};
        return RunConvertCommand(arguments, streams, ConvertEnvironment{m_dir / "program"});
    }

    TempDir m_dir;
    std::string m_root;
    std::string m_unc;
    std::ostringstream m_err;
};

TEST_F(WindowsPaths, EachFormConvertsOrSaysWhy) {
    const std::string xml = SpectrumSource({1}).Xml();
    m_dir.Write("src/Messung_\u00e4\u00f6\u00fc_\u6e2c\u5b9a.xml", xml);
    m_dir.Write("src/run.xml", xml);
    m_dir.Write("lower.xml", xml);
    // A folder deep enough that the whole name passes the classic limit of 260 characters.
    std::string deep = "src";
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(40, static_cast<char>('a' + i));
    m_dir.Write(deep + "/long.xml", xml);
    std::string deepDos = deep;
    std::replace(deepDos.begin(), deepDos.end(), '/', '\\');

    const std::vector<PathCase> cases = {
        {"letters of three scripts", "{dir}\\src\\Messung_\u00e4\u00f6\u00fc_\u6e2c\u5b9a.xml",
         "Messung_\u00e4\u00f6\u00fc_\u6e2c\u5b9a.xlsx", Ends::Converted, ""},
        {"drive letter and back slashes", "{dir}\\src\\run.xml", "run.xlsx", Ends::Converted, ""},
        {"forward and back slashes mixed", "{dir}/src\\run.xml", "run.xlsx", Ends::Converted, ""},
        {"drive-relative, from the current folder of C:", "C:src\\run.xml", "run.xlsx", Ends::Converted, ""},
        // Never "C:lower.xlsx" in out\, which NTFS would take for a stream of a file "C".
        {"drive-relative, a name alone", "C:lower.xml", "lower.xlsx", Ends::Converted, ""},
        // A network name stays one when made absolute: the MinGW library would make it
        // C:\localhost\..., a folder that is not there (or worse, one that is).
        {"network name, source and -o", "{unc}\\src\\run.xml", "run.xlsx", Ends::Converted, "", "{unc}\\out"},
        {"network name in the long form", "\\\\?\\UNC\\{share}\\src\\run.xml", "run.xlsx", Ends::Converted, "",
         "\\\\?\\UNC\\{share}\\out"},
        // Windows drops trailing dots and blanks from the last part of a name only: that folder
        // is not src.
        {"a folder with a trailing dot and blank", "{dir}\\src. \\run.xml", "", Ends::Failed,
         "Not Orvex Data.\nthe source file {dir}\\src. \\run.xml cannot be opened: No such file or directory"},
        {"over 260 characters", "{dir}\\" + deepDos + "\\long.xml", "long.xlsx", Ends::Converted, ""},
        {"a trailing dot", "{dir}\\src\\run.xml.", "", Ends::Skipped,
         "warning: {dir}\\src\\run.xml.: skipped, the name does not end in xml or csv\n"},
        {"a trailing blank", "{dir}\\src\\run.xml ", "", Ends::Skipped,
         "warning: {dir}\\src\\run.xml : skipped, the name does not end in xml or csv\n"},
        {"UNC path to no server", "\\\\no-such-server\\share\\dir\\f.xml", "", Ends::Failed,
         "Not Orvex Data.\nthe source file \\\\no-such-server\\share\\dir\\f.xml cannot be opened"},
        {"reserved name CON", "{dir}\\src\\CON.xml", "", Ends::Failed,
         "Not Orvex Data.\nthe source file {dir}\\src\\CON.xml is the Windows device CON, not a file"},
        {"reserved name aux, any case", "{dir}\\src\\aux.csv", "", Ends::Failed,
         "the source file {dir}\\src\\aux.csv is the Windows device AUX, not a file"},
    };
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = Expand(c.source);
        const int status = Convert({"-y", "-o", Expand(c.output), source});
        switch (c.ends) {
        case Ends::Converted:
            EXPECT_EQ(status, 0) << m_err.str();
            EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / ("out/" + c.workbook))) << m_err.str();
            std::filesystem::remove(m_dir / ("out/" + c.workbook));
            break;
        case Ends::Failed:
            EXPECT_EQ(status, 1) << m_err.str();
            EXPECT_NE(m_err.str().find(Expand(c.message)), std::string::npos) << m_err.str();
            break;
        case Ends::Skipped:
            EXPECT_EQ(status, 2) << m_err.str();
            EXPECT_NE(m_err.str().find(Expand(c.message)), std::string::npos) << m_err.str();
            break;
        }
    }
    // The folder walk goes down the same tree past 260 characters and finds the file there.
    const std::string top = "{dir}\\src\\" + std::string(40, 'a');
    EXPECT_EQ(Convert({"-y", "-r", "-o", Utf8FromPath(m_dir / "out"), Expand(top)}), 0) << m_err.str();
    EXPECT_EQ(m_err.str(), "");
    std::filesystem::current_path(home);
}

// cmd.exe and Explorer hand patterns over as typed: the converter expands them itself.
TEST_F(WindowsPaths, WildcardsInTheLastPartNameTheFilesTheyMatch) {
    for (const char* name : {"b.xml", "a.xml", "c.csv", "\u6e2c.xml", "folder.xml/inner.xml"})
        m_dir.Write(std::string("src/") + name, "x");
    const std::string src = Expand("{dir}\\src\\");
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{src + "*.xml"}, {src + "a.xml", src + "b.xml", src + "\u6e2c.xml"}}, // no folder
        {{src + "?.csv", src + "a.xml"}, {src + "c.csv", src + "a.xml"}},
        {{Expand("{dir}/src/*.csv")}, {Expand("{dir}/src/c.csv")}}, // the folder part as written
        {{src + "none*.xml"}, {src + "none*.xml"}},                 // no match: as typed
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(platform::ExpandWildcards(arguments), expected);
    }
}

} // namespace
} // namespace vantrel::cli
