// Malformed and hostile sources given to the built vantrel-convert, one run each: the exit status
// and the failure message, in bounded time and memory, and what is left in the output directory
// (the partly built workbook when one was begun, loadable and schema-valid; nothing else).
#include "convert_program.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// The example's bytes in a file that nobody but a privileged user may open.
MakeSource Unreadable(const std::string& example) {
    return [example](const fs::path& file) {
        Bytes(Example(example))(file);
        fs::permissions(file, fs::perms::none);
    };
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

// The example with its first occurrence of from replaced by to.
std::string ExampleWith(const std::string& from, const std::string& to) {
    std::string text = Example("spectrum_three_traces.xml");
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string XmlWithTitle(const std::string& title) {
    return ExampleWith("Value=\"WLAN channel 7 emission\"", "Value=\"" + title + "\"");
}

std::string CsvExampleWith(const std::string& from, const std::string& to) {
    std::string text = Example("spectrum_three_traces.csv");
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// As many attributes as count, named as no measurement names one: " n0=\"\" n1=\"\" ...".
std::string DistinctAttributes(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += " n" + std::to_string(i) + "=\"\"";
    }
    return out;
}

// The CSV example with LF line ends but one CR LF after its tenth line, and its title moved to
// the last line.
std::string CsvWithOneCrLfAndTitleLast() {
    std::string text = Example("spectrum_three_traces.csv");
    std::string lines;
    for (std::size_t at = 0, n = 0; at < text.size(); ++n) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (!line.starts_with("TITLE,")) {
            lines += line + (n == 10 ? "\r\n" : "\n");
        }
    }
    return lines + "TITLE,Title on the last line\n";
}

// A Unix socket bound at file, left there when the descriptor closes.
void BindSocket(const fs::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    file.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Every C0 control and DEL but the line feed that ends a line.
std::string ControlCharacters() {
    std::string controls;
    for (char c = 0; c < 0x20; ++c) {
        if (c != '\n') {
            controls += c;
        }
    }
    return controls + '\x7F';
}

struct Row {
    const char* what;
    std::string file; // its name in work/
    MakeSource make;  // null: there is no such file
    int status;
    // For status 1: detail is the end of the failure message, exactly as prescribed, and cause a
    // text the line after it must hold when an unexpected failure names its cause ("" when there
    // is none). For status 3: detail is the whole of standard error.
    std::string detail = {};
    std::string cause = {};
    Book book = Book::None;
    Args cells = {}; // "SHEET!CELL=VALUE" lines the workbook shows
    User user = User::Any;
    // A complete workbook of the source's name is in the output folder before the run (replaced
    // with -y): a failure keeps it, and one after the workbook was begun (Book::Partial) says so
    // and saves no partial workbook over it.
    bool earlier = false;
};

std::vector<Row> Rows() {
    return {
        {"truncated XML", "truncated.xml", Fixture("xml_truncated_inside_a_trace.xml"), 1, "Not Orvex Data."},
        // Entities are never expanded and nothing outside the file is read: a DOCTYPE that declares
        // any is refused at load, before a workbook is begun.
        {"XML with a DTD and entities", "doctype.xml", Fixture("xml_doctype_with_internal_and_external_entities.xml"),
         1, "Not Orvex Data.", "doctype.xml declares entities in its DOCTYPE, which a source may not do"},
        {"billion laughs", "laughs.xml", Fixture("xml_billion_laughs.xml"), 1, "Not Orvex Data.",
         "laughs.xml declares entities in its DOCTYPE"},
        {"an entity for the model", "model-entity.xml",
         Bytes(ExampleWith("<AnalyserData Model=\"TQ5620\"",
                           "<!DOCTYPE AnalyserData [<!ENTITY m \"TQ5620\">]><AnalyserData Model=\"&m;\"")),
         1, "Not Orvex Data.", "model-entity.xml declares entities in its DOCTYPE"},
        {"binary noise as XML", "noise.xml", Bytes(Noise(4096)), 1, "Not Orvex Data."},
        // Its bytes hold commas but no MODEL line, so the model check comes first.
        {"binary noise as CSV", "noise.csv", Bytes(Noise(4096)), 1, "Not Orvex data."},
        {"0-byte XML", "empty.xml", Bytes(""), 1, "Not Orvex Data."},
        {"0-byte CSV", "empty.csv", Bytes(""), 1, kInvalidCsv},
        {"a directory as XML", "folder.xml", [](const fs::path& file) { fs::create_directory(file); }, 1,
         "Not Orvex Data.", "folder.xml is a directory, not a file"},
        {"a directory as CSV", "folder.csv", [](const fs::path& file) { fs::create_directory(file); }, 1, "",
         "folder.csv is a directory, not a file"},
        // Either kind says why the file could not be read.
        {"missing XML", "missing.xml", nullptr, 1, "Not Orvex Data.", "missing.xml cannot be opened"},
        {"missing CSV", "missing.csv", nullptr, 1, "", "missing.csv cannot be opened"},
        {"unreadable CSV",
         "locked.csv",
         Unreadable("spectrum_three_traces.csv"),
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
        {"unreadable XML",
         "locked.xml",
         Unreadable("spectrum_three_traces.xml"),
         1,
         "Not Orvex Data.",
         "locked.xml cannot be opened: Permission denied",
         Book::None,
         {},
         User::Unprivileged},
        // Only regular files are read, and only up to a size no real source reaches: each of these
        // fails at once, in bounded time and memory, saying what the file is.
        {"a FIFO as XML", "pipe.xml", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, 1,
         "Not Orvex Data.", "pipe.xml is a FIFO (named pipe), not a file"},
        {"a link to /dev/zero as CSV", "zero.csv", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         1, "", "zero.csv is a character device, not a file"},
        {"a sparse XML of 1 GiB", "sparse.xml",
         [](const fs::path& file) {
             std::ofstream(file).put('<');
             fs::resize_file(file, std::uintmax_t{1} << 30);
         },
         1, "Not Orvex Data.", "sparse.xml is too large: 1073741824 bytes, the limit is 33554432 bytes"},
        // A level of ten million digits: the message quotes its start only.
        {"a 10 MB number", "digits.xml",
         Bytes(ExampleWith("Lvl=\"-89.55\"", "Lvl=\"1" + std::string(std::size_t{10} * 1000 * 1000, '0') + "\"")), 1,
         "", "the number \"1000000000000000000000000000000000000000...\" is too large", Book::Partial},
        // Not well-formed: refused as a document the parser cannot load.
        {"a repeated attribute", "twice.xml", Bytes(ExampleWith("Model=\"TQ5620\"", "Model=\"TQ5620\" Model=\"X\"")), 1,
         "Not Orvex Data."},
        {"an undeclared entity", "entity.xml", Bytes(XmlWithTitle("&foo;")), 1, "Not Orvex Data."},
        {"a bare &", "amp.xml", Bytes(XmlWithTitle("R&D")), 1, "Not Orvex Data."},
        {"a bare < in a value", "lt.xml", Bytes(XmlWithTitle("a<b")), 1, "Not Orvex Data."},
        {"a second root element", "roots.xml", Bytes(Example("spectrum_three_traces.xml") + "<AnalyserData/>"), 1,
         "Not Orvex Data."},
        {"text after the root element", "after.xml", Bytes(Example("spectrum_three_traces.xml") + "trailing text"), 1,
         "Not Orvex Data."},
        {"a control character in a value", "control.xml", Bytes(XmlWithTitle("a\x01b")), 1, "Not Orvex Data."},
        {"]]> in a text", "section-end.xml", Bytes(ExampleWith("<Context Nb=\"0\">", "<Context Nb=\"0\">a]]>b")), 1,
         "Not Orvex Data."},
        {"-- inside a comment", "comment.xml",
         Bytes(ExampleWith("<Context Nb=\"0\">", "<!-- a -- b --><Context Nb=\"0\">")), 1, "Not Orvex Data."},
        {"an XML declaration after a line feed", "late.xml", Bytes("\n" + Example("spectrum_three_traces.xml")), 1,
         "Not Orvex Data."},
        {"a second XML declaration", "twice-declared.xml",
         Bytes(ExampleWith("<AnalyserData", "<?xml version=\"1.0\"?><AnalyserData")), 1, "Not Orvex Data."},
        // Far more markup than any measurement holds: refused before the parse, which would take
        // some 70 bytes of memory for each.
        {"1,000,001 elements", "elements.xml",
         Bytes(ExampleWith("</AnalyserData>", Repeat("<a/>", 1000001) + "</AnalyserData>")), 1, "Not Orvex Data.",
         "elements.xml holds more than 1000000 tags and other markup"},
        // Each attribute is compared with the others once their names are sorted, not with every
        // one before it: both convert at once.
        {"1,000,000 attributes on the root",
         "root-attributes.xml",
         Bytes(ExampleWith("Day=\"3\"", "Day=\"3\"" + DistinctAttributes(1000000))),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B4=TQ5620"}},
        {"1,000,000 attributes on a point",
         "point-attributes.xml",
         Bytes(ExampleWith("Lvl=\"-89.55\"", "Lvl=\"-89.55\"" + DistinctAttributes(1000000))),
         0,
         "",
         "",
         Book::Complete,
         {"Raw Data!I12=-89.55"}},
        // A point that repeats its level is found as its trace is read.
        {"a repeated attribute of a point", "point.xml",
         Bytes(ExampleWith("Lvl=\"-89.55\"", "Lvl=\"-89.55\" Lvl=\"0\"")), 1, "", "is not well-formed XML",
         Book::Partial},
        // Numbers the report cannot take say which they are.
        {"TP of 70,000 points", "points16.xml",
         Bytes(ExampleWith("Id=\"TP\" Value=\"1001\"", "Id=\"TP\" Value=\"70000\"")), 1, "Not Orvex Data.",
         "the number of points per trace (TP) 70000 does not fit 16 bits"},
        {"RL = 1.79e308", "reference.xml", Bytes(ExampleWith("Id=\"RL\" Value=\"0\"", "Id=\"RL\" Value=\"1.79e308\"")),
         1, "", "the Y axis of screen 1 runs from 1.79E+308 to 1.79E+308 in steps of 0", Book::Partial},
        // A chart holds 255 series: the screen fails at its 256th trace.
        {"259 traces on a screen", "traces.xml",
         Bytes(ExampleWith("<Trace>", Repeat("<Trace><Table Unit=\"dBm\"/></Trace>", 256) + "<Trace>")), 1, "",
         "a chart holds at most 255 series", Book::Partial},
        // The quote of a source's text shows its control characters: printed as they are, ESC, OSC
        // and BEL would clear the terminal and set its title.
        {"a CSV level with ESC, OSC and BEL", "escape.csv", Bytes(CsvExampleWith("-89.55", "1e999\x1B[2J\x1B]0;X\x07")),
         1, "", "the number \"1e999\\x1B[2J\\x1B]0;X\\x07\" is too large", Book::Partial},
        // Every line end ends a line: the title on the last line is read.
        {"a CSV of LF lines with one CR LF",
         "line-ends.csv",
         Bytes(CsvWithOneCrLfAndTitleLast()),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B6=Title on the last line"}},
        {"a socket as XML", "socket.xml", [](const fs::path& file) { BindSocket(file); }, 1, "Not Orvex Data.",
         "socket.xml is a socket, not a file"},
        // A name without a stem gets no workbook, as a name without a period.
        {"an empty stem", ".xml", Bytes(Example("spectrum_three_traces.xml")), 3,
         "vantrel-convert: stopped at .xml: no output file for its workbook\n"},
        {"an empty stem of two periods", "..xml", Bytes(Example("spectrum_three_traces.xml")), 3,
         "vantrel-convert: stopped at ..xml: no output file for its workbook\n"},
        // Over an earlier workbook: it stays, and the failure message says so.
        {"four screens over an earlier workbook",
         "fourth.xml",
         Fixture("xml_four_screens.xml"),
         1,
         "",
         "screen 3",
         Book::Partial,
         {},
         User::Any,
         true},
        {"a bad trace over an earlier workbook",
         "level.xml",
         Fixture("xml_level_beyond_double_range.xml"),
         1,
         "",
         "1e400",
         Book::Partial,
         {},
         User::Any,
         true},
        {"a source that cannot be read over an earlier workbook",
         "missing.xml",
         nullptr,
         1,
         "Not Orvex Data.",
         "missing.xml cannot be opened",
         Book::None,
         {},
         User::Any,
         true},
        {"a good source over an earlier workbook",
         "good.xml",
         Bytes(Example("spectrum_three_traces.xml")),
         0,
         "",
         "",
         Book::Complete,
         {"Report!B6=WLAN channel 7 emission"},
         User::Any,
         true},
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
    // A complete workbook of another measurement, the earlier one that rows replace.
    fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / "two_screens_harmonics_and_burst.xml",
                  m_dir / "work" / "earlier.xml");
    ASSERT_EQ(Convert({"-o", Path("out"), "earlier.xml"}).status, 0);
    fs::rename(m_dir / "out" / "earlier.xlsx", m_dir / "earlier.xlsx");
    fs::remove(m_dir / "work" / "earlier.xml");
    const std::string earlierBytes = TempDir::Read(m_dir / "earlier.xlsx");
    // It loads; the rows that must keep it then need only compare its bytes.
    const testing::ProgramRun earlierInspected = Inspect(m_dir / "earlier.xlsx");
    EXPECT_EQ(earlierInspected.status, 0) << earlierInspected.err;
    EXPECT_EQ(earlierInspected.out, "Report|Raw Data|Markers Details\n");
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
        const fs::path book = m_dir / "out" / fs::path(row.file).replace_extension(".xlsx");
        if (row.earlier) {
            fs::copy_file(m_dir / "earlier.xlsx", book);
        }

        const testing::ProgramRun run = Convert({"-y", "-o", Path("out"), row.file}, launcher);

        ASSERT_NE(run.status, 124) << "no answer within " << kMaxSeconds << " s";
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_LT(run.err.size(), 1000U) << "a message stays short";
        EXPECT_EQ(run.err.find_first_of(ControlCharacters()), std::string::npos) << "nothing acts on the terminal";
        if (row.status == 0) {
            EXPECT_EQ(run.err, "");
        } else if (row.status == 3) {
            EXPECT_EQ(run.err, row.detail);
        } else {
            // An exception's cause stands in place of an empty detail.
            const std::string message = kFailureHeading + row.detail + (row.detail.empty() ? "" : "\n");
            ASSERT_EQ(run.err.substr(0, message.size()), message);
            std::string rest = run.err.substr(message.size());
            if (row.earlier && row.book == Book::Partial) {
                const std::string kept = "The earlier workbook was kept: " + Utf8FromPath(book) + "\n";
                ASSERT_TRUE(rest.ends_with(kept)) << rest;
                rest.resize(rest.size() - kept.size());
            }
            // The box names the file that failed, on the line after its cause.
            const std::string named = row.file + "\n";
            ASSERT_TRUE(rest.ends_with(named)) << rest;
            rest.resize(rest.size() - named.size());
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

        // Only the workbook, and only when one was begun or was there: no temporary file is left
        // behind. An earlier workbook is the same file, or the complete new one.
        EXPECT_EQ(OutputFiles(),
                  row.book == Book::None && !row.earlier ? std::vector<fs::path>{} : std::vector<fs::path>{book});
        if (row.earlier && row.status != 0) {
            EXPECT_EQ(TempDir::Read(book), earlierBytes) << "the earlier workbook is kept byte for byte";
            continue;
        }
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
