// Malformed and hostile sources given to the built vantrel-convert, one run each: the exit status
// and the failure message, in bounded time and memory, and what is left in the output directory
// (the partly built workbook when one was begun, loadable and schema-valid; nothing else).
#include "convert_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::Args;
using testing::ConvertProgram;
using testing::kFailureHeading;
using testing::TempDir;
using testing::User;

constexpr const char* kInvalidCsv = "ファイルが不正です";
// Far above what any of these sources needs, far below what an expanded entity or an unbounded
// table would take.
constexpr long kMaxResidentKilobytes = 256L * 1024;
constexpr int kMaxSeconds = 60;

enum class Book { None, Partial, Complete };

using MakeSource = std::function<void(const fs::path& file)>;

MakeSource Fixture(const std::string& name) {
    return [name](const fs::path& file) { fs::copy_file(fs::path(VANTREL_TEST_DATA_DIR) / "e2e" / name, file); };
}

MakeSource Bytes(const std::string& bytes) {
    return [bytes](const fs::path& file) {
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
}

std::string Example(const std::string& name) {
    return TempDir::Read(fs::path(VANTREL_EXAMPLES_DIR) / name);
}

// The same bytes on every platform: the engine's raw output, not a distribution.
std::string Noise(std::size_t size) {
    std::mt19937 engine(20240314);
    std::string bytes;
    while (bytes.size() < size) {
        const std::uint32_t word = engine();
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return bytes;
}

// A valid CSV source padded with lines of its own kind to `lines` lines in all.
std::string CsvOfLines(std::size_t lines) {
    std::string text = Example("spectrum_three_traces.csv");
    std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    for (; count < lines; ++count) {
        text += "NOTE," + std::to_string(count) + "\r\n";
    }
    return text;
}

std::string XmlWithTitle(const std::string& title) {
    std::string text = Example("spectrum_three_traces.xml");
    const std::string old = "Value=\"WLAN channel 7 emission\"";
    text.replace(text.find(old), old.size(), "Value=\"" + title + "\"");
    return text;
}

struct Row {
    const char* what;
    std::string file; // its name in work/
    MakeSource make;  // null: there is no such file
    int status;
    // For status 1: the end of the failure message, exactly as prescribed, and a text the line
    // after it must hold when an unexpected failure names its cause ("" when there is none).
    std::string detail = {};
    std::string cause = {};
    Book book = Book::None;
    Args cells = {}; // "SHEET!CELL=VALUE" lines the workbook shows
    User user = User::Any;
};

std::vector<Row> Rows() {
    return {
        {"truncated XML", "truncated.xml", Fixture("xml_truncated_inside_a_trace.xml"), 1, "Not Orvex Data."},
        // No entity is expanded and nothing outside the file is read: the title stays as written.
        {"XML with a DTD and entities",
         "doctype.xml",
         Fixture("xml_doctype_with_internal_and_external_entities.xml"),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B6=&site; &xxe;"}},
        {"billion laughs",
         "laughs.xml",
         Fixture("xml_billion_laughs.xml"),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B6=&lol9;"}},
        {"binary noise as XML", "noise.xml", Bytes(Noise(4096)), 1, "Not Orvex Data."},
        // Its bytes hold commas but no MODEL line, so the model check comes first.
        {"binary noise as CSV", "noise.csv", Bytes(Noise(4096)), 1, "Not Orvex data."},
        {"0-byte XML", "empty.xml", Bytes(""), 1, "Not Orvex Data."},
        {"0-byte CSV", "empty.csv", Bytes(""), 1, kInvalidCsv},
        {"a directory as XML", "folder.xml", [](const fs::path& file) { fs::create_directory(file); }, 1,
         "Not Orvex Data."},
        {"a directory as CSV", "folder.csv", [](const fs::path& file) { fs::create_directory(file); }, 1, "",
         "cannot be opened"},
        {"missing XML", "missing.xml", nullptr, 1, "Not Orvex Data."},
        {"missing CSV", "missing.csv", nullptr, 1, "", "cannot be opened"},
        {"unreadable CSV",
         "locked.csv",
         [](const fs::path& file) {
             Bytes(Example("spectrum_three_traces.csv"))(file);
             fs::permissions(file, fs::perms::none);
         },
         1,
         "",
         "cannot be opened",
         Book::None,
         {},
         User::Unprivileged},
        {"non-UTF-8 CSV",
         "cp1252.csv",
         Fixture("csv_windows1252_title.csv"),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B6=Messung bei 5 °C – Kanal ä"}},
        // More lines than the table's 16-bit line count holds.
        {"CSV with 40,000 lines", "long.csv", Bytes(CsvOfLines(40000)), 1, kInvalidCsv},
        // A cell holds 32,767 characters: the general information block fails after the workbook
        // was saved under its name.
        {"title of 100,000 characters",
         "title.xml",
         Bytes(XmlWithTitle(std::string(100000, 'T'))),
         1,
         "",
         "32767",
         Book::Partial,
         {"Report!B4=TQ5620", "Report!B6="}},
        // Text, never a formula.
        {"title starting with =",
         "formula.xml",
         Fixture("xml_title_starting_with_equals.xml"),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B6==HYPERLINK(\"http://example.invalid\")+1"}},
        // "NaN" is no number: it reads as 0.
        {"NaN level",
         "nan.xml",
         Fixture("xml_nan_levels.xml"),
         0,
         "",
         "",
         Book::Complete,
         {"Raw Data!I12=-10", "Raw Data!I13=0", "Raw Data!I14=-30"}},
        {"1e400 level", "huge.xml", Fixture("xml_level_beyond_double_range.xml"), 1, "", "1e400", Book::Partial},
        {"1003 points per trace", "points.xml", Fixture("xml_1003_points_per_trace.xml"), 1, "", "1002", Book::Partial},
        // The first three screens are in the workbook.
        {"four screens",
         "four.xml",
         Fixture("xml_four_screens.xml"),
         1,
         "",
         "screen 3",
         Book::Partial,
         {"Report!A43=Screen", "Report!B43=3"}},
        {"unknown digital function",
         "digital.xml",
         Fixture("xml_unknown_digital_function.xml"),
         1,
         "",
         "",
         Book::Partial,
         {"Report!A9="}},
        {"DD = 0",
         "flat.xml",
         Fixture("xml_vertical_scale_zero.xml"),
         1,
         "Vertical-axis scale is 0",
         "",
         Book::Partial,
         {"Report!A9=Screen"}},
        {"unknown model", "model.xml", Fixture("xml_unknown_model.xml"), 1, "Not Orvex data."},
    };
}

class BadInput : public ConvertProgram {
protected:
    // The shell words that run the program as this row's user, within the time limit, with its
    // peak memory written to rss.txt; "" when no such user can run it here.
    std::string Launcher(User user) const {
        const std::optional<std::string> asUser = testing::UserLauncher(user);
        if (!asUser) {
            return {};
        }
        std::string launcher = "timeout -k 2 " + std::to_string(kMaxSeconds);
        if (fs::exists("/usr/bin/time")) {
            launcher += " /usr/bin/time -f %M -o " + testing::ShellQuote((m_dir / "rss.txt").string());
        }
        return launcher + " " + *asUser;
    }

    std::vector<fs::path> OutputFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_dir / "out")) {
            files.push_back(entry.path());
        }
        return files;
    }
};

TEST_F(BadInput, EachSourceGetsItsMessageAndLeavesAtMostItsWorkbook) {
    std::vector<fs::path> books;
    std::vector<std::string> notRun;
    OpenToEveryUser();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        const std::string launcher = Launcher(row.user);
        if (launcher.empty()) {
            notRun.push_back(row.what);
            continue;
        }
        for (const fs::path& file : OutputFiles()) {
            fs::remove_all(file);
        }
        if (row.make) {
            row.make(m_dir / "work" / row.file);
        }

        const testing::ProgramRun run = Convert({"-y", "-o", Path("out"), row.file}, launcher);

        ASSERT_NE(run.status, 124) << "no answer within " << kMaxSeconds << " s";
        EXPECT_EQ(run.status, row.status) << run.err;
        if (row.status == 0) {
            EXPECT_EQ(run.err, "");
        } else {
            const std::string message = kFailureHeading + row.detail + "\n";
            ASSERT_EQ(run.err.substr(0, message.size()), message);
            const std::string rest = run.err.substr(message.size());
            if (row.cause.empty()) {
                EXPECT_EQ(rest, "");
            } else {
                EXPECT_NE(rest.find(row.cause), std::string::npos) << rest;
                EXPECT_EQ(rest.find('\n'), rest.size() - 1) << "the cause is one line: " << rest;
            }
        }
        // The peak in kilobytes is the last line (a failed command's exit status may come first).
        std::string rss = TempDir::Read(m_dir / "rss.txt");
        fs::remove(m_dir / "rss.txt");
        while (!rss.empty() && rss.back() == '\n') {
            rss.pop_back();
        }
        if (!rss.empty()) {
            EXPECT_LT(std::stol(rss.substr(rss.rfind('\n') + 1)), kMaxResidentKilobytes) << "kilobytes at the peak";
        }

        // Only the workbook, and only when one was begun: no temporary file is left behind.
        const fs::path book = m_dir / "out" / fs::path(row.file).replace_extension(".xlsx");
        EXPECT_EQ(OutputFiles(), row.book == Book::None ? std::vector<fs::path>{} : std::vector<fs::path>{book});
        if (row.book == Book::None || !fs::exists(book)) {
            continue;
        }
        Args cells;
        std::string expected = "Report|Raw Data|Markers Details\n";
        for (const std::string& cell : row.cells) {
            cells.push_back(cell.substr(0, cell.find('=')));
            expected += cell + "\n";
        }
        const testing::ProgramRun inspected = Inspect(book, cells);
        EXPECT_EQ(inspected.status, 0) << inspected.err;
        EXPECT_EQ(inspected.out, expected);
        books.push_back(m_dir / (std::to_string(books.size()) + ".xlsx"));
        fs::copy_file(book, books.back());
    }

    if (testing::SchemasAvailable()) {
        ExpectValidBooks(books);
    }
    if (!notRun.empty()) {
        std::string names;
        for (const std::string& name : notRun) {
            names += " \"" + name + "\"";
        }
        GTEST_SKIP() << "no unprivileged user to run" << names;
    }
}

} // namespace
} // namespace vantrel
