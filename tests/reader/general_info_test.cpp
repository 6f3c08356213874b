/*
 * Feeds XML and CSV sources to a SourceReader, from strings or from disk, and checks the general
 * records, the error detail and the failure cause that come out. A source is loaded first and its
 * general information read afterwards, and the two forms report trouble at different points. An
 * XML source that is missing or malformed still loads with 0 and fails in ReadGeneralInfo, whereas
 * a CSV source is parsed during the load, which returns -1 or throws if that fails. The detail is
 * a short fixed text; the cause, where there is one, names the file or number at fault. Most
 * inputs are built by SourceBuilder and then damaged in one place by text replacement.
 */
#include "fixtures.h"
#include "reader/reader_errors.h"
#include "reader/source_reader.h"
#include "source_builder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace vantrel {
namespace {

using testing::Fixture;
using testing::FixturePath;
using testing::SourceBuilder;

// What one load and read left behind, kept so that a test can compare several sources after their
// readers are gone.
struct Outcome {
    std::int16_t load;
    std::int16_t general;
    std::string detail;
    GeneralInfo info;
    FileCounts counts;
};

// Runs a fresh reader over the text, so no state passes from one case to the next. The path only
// names the source and picks its form by its ending; the content comes from the text.
Outcome ReadText(const std::string& path, const std::string& text) {
    SourceReader reader;
    Outcome o{};
    o.load = reader.LoadSourceText(path, text);
    // General information is read only after a successful load. The -99 marks a read that did not
    // take place, so it cannot pass for the 0 or 1 the tests expect.
    o.general = o.load == 0 ? reader.ReadGeneralInfo(o.info, o.counts) : std::int16_t{-99};
    o.detail = reader.ErrorDetail();
    return o;
}

std::string Repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Replaces the first occurrence only. The searched text must be present: otherwise find gives npos
// and replace throws std::out_of_range, so a change in the builder's output stops the test instead
// of leaving the source undamaged and the case meaningless.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// An XML source in UTF-32 (little-endian, with a byte-order mark) whose title is the one
// code point.
std::string Utf32Source(char32_t title) {
    // The length is spelled out because the mark contains zero bytes, at which a plain literal
    // would end.
    std::string bytes("\xFF\xFE\x00\x00", 4);
    for (const char c : SourceBuilder().General("TITLE", "@").Xml()) {
        // The "@" is a placeholder for the title, put in through the builder and exchanged here,
        // so that code points no valid UTF-8 string could carry, such as 0x110000, can be written.
        // The other characters are ASCII, whose bytes equal their code points.
        const char32_t cp = c == '@' ? title : static_cast<char32_t>(c);
        // Low byte first: U+1D11E becomes 1E D1 01 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((cp >> shift) & 0xFF));
    }
    return bytes;
}

// An XML source in UTF-16 (little-endian, with a byte-order mark) whose title is the code units.
std::string Utf16Source(std::u16string_view title) {
    std::string bytes("\xFF\xFE", 2);
    // Writes one code unit, low byte first, so 0xD800 becomes 00 D8. Units are not checked or
    // paired, which lets a title hold half of a surrogate pair.
    const auto put = [&](char16_t unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    };
    for (const char c : SourceBuilder().General("TITLE", "@").Xml()) {
        if (c != '@')
            put(static_cast<char16_t>(c));
        else
            for (const char16_t unit : title)
                put(unit);
    }
    return bytes;
}

TEST(GeneralInfo, XmlAndCsvGiveTheSameRecords) {
    // One builder produces both forms, so a difference in the records comes from the reading and
    // not from the input. The three traces are spread over two screens, two and one, which tells a
    // count over the whole file from a count for one screen.
    const SourceBuilder source = SourceBuilder()
                                     .General("TITLE", "Band edge")
                                     .General("NBCTXT", "2")
                                     .General("TP", "3")
                                     .Screen()
                                     .Trace("dBm", {"1", "2", "3"})
                                     .Trace("dBm", {"1", "2", "3"})
                                     .Screen()
                                     .Trace("dBm", {"1", "2", "3"});
    const Outcome xml = ReadText("dir/a.xml", source.Xml());
    const Outcome csv = ReadText("dir/a.csv", source.Csv());
    // Pointers let one loop check both outcomes without copying them. The source path and the date
    // are compared apart, since the forms are meant to differ there.
    for (const Outcome* o : {&xml, &csv}) {
        EXPECT_EQ(o->general, 0);
        EXPECT_EQ(o->info.model, "TQ5620");
        EXPECT_EQ(o->info.title, "Band edge");
        EXPECT_EQ(o->counts.screenCount, 2);
        EXPECT_EQ(o->counts.traceTableCount, 3);
        EXPECT_EQ(o->counts.pointsPerTrace, 3);
        EXPECT_EQ(o->counts.verticalDivisions, 10);
    }
    EXPECT_EQ(xml.info.sourcePath, "dir/a.xml");
    EXPECT_EQ(xml.info.measurementDate, "2009-7-3");   // attribute texts as they stand
    EXPECT_EQ(csv.info.measurementDate, "2009-07-03"); // the last characters of each field
}

TEST(GeneralInfo, CountsRoundHalfToEvenAndMayBeMissing) {
    // 2.5 gives 2 and 3.5 gives 4, so a tie goes to the even neighbour; rounding halves up would
    // give 3 for the first. The empty text stands for a source without the parameter.
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4}, {"", 0}};
    for (const auto& [nbctxt, expected] : cases) {
        SourceBuilder source;
        // Leaves the parameter out altogether, so this case covers a missing count and not an
        // empty value.
        if (*nbctxt)
            source.General("NBCTXT", nbctxt);
        EXPECT_EQ(ReadText("a.xml", source.Xml()).counts.screenCount, expected) << nbctxt;
        EXPECT_EQ(ReadText("a.csv", source.Csv()).counts.screenCount, expected) << nbctxt;
    }
    // Absent parameters are no failure: the read returns 0 and leaves an empty title and zero
    // counts.
    const Outcome missing = ReadText("a.xml", SourceBuilder().Xml());
    EXPECT_EQ(missing.general, 0);
    EXPECT_EQ(missing.info.title, "");
    EXPECT_EQ(missing.counts.pointsPerTrace, 0);
}

TEST(GeneralInfo, AcceptedModels) {
    for (const char* model : {"TQ5610", "TQ5620", "TQ5630", "TQ4710", "TQ4720", "TQ4730", "TQ4740"})
        EXPECT_EQ(ReadText("a.xml", SourceBuilder().Model(model).Xml()).general, 0) << model;
    // A reader without a loaded source can classify a model, and accepting one leaves the error
    // detail empty.
    SourceReader reader;
    EXPECT_EQ(reader.ClassifyModel("TQ5620"), "Orvex");
    EXPECT_EQ(reader.ClassifyModel("TQ4740"), "Talvo");
    EXPECT_EQ(reader.ErrorDetail(), "");
}

// Each case loads with 0 and is then refused by ReadGeneralInfo with 1. The detail has two
// spellings that tell the refusals apart: a small "data" when the model text is not an accepted
// one, a capital "Data" when the structure, the date or a number cannot be read. Comparisons are
// exact, so the two must not be merged.
TEST(GeneralInfo, Failures) {
    // Two faults at once show the order of the checks: the detail is the one for the model,
    // although the missing DAY line alone would give the other spelling.
    const std::string badModelAndDate = "MODEL,TQ5620 \r\nTP,1\r\n"; // trailing blank, and no DAY line
    const std::string complete = SourceBuilder().General("TITLE", "x").Screen({{"CF", "1"}}).Xml();
    // Half of the text cannot contain the end tag of the root, so the cut is a fault wherever it
    // falls.
    const std::string truncated = complete.substr(0, complete.size() / 2);
    struct Case {
        const char* name;
        std::string path;
        std::string text;
        std::string detail;
    };
    // Texts with a zero byte are built with an explicit length, or they would end there. For TP,
    // 32768 is the first value above the 16-bit maximum of 32767, and 1e400 exceeds the largest
    // double, about 1.8e308, so it fails at an earlier step than the range check.
    const Case cases[] = {
        {"model with a trailing blank", "a.csv", badModelAndDate, "Not Orvex data."},
        {"unknown model", "a.xml", SourceBuilder().Model("TQ9999").Xml(), "Not Orvex data."},
        {"lower-case model", "a.xml", SourceBuilder().Model("tq5620").Xml(), "Not Orvex data."},
        {"no DAY line", "a.csv", "MODEL,TQ5620\r\nTP,1\r\n", "Not Orvex Data."},
        {"TP beyond 16 bits", "a.xml", SourceBuilder().General("TP", "40000").Xml(), "Not Orvex Data."},
        {"TP beyond 16 bits", "a.csv", SourceBuilder().General("TP", "32768").Csv(), "Not Orvex Data."},
        {"TP too large for a double", "a.csv", SourceBuilder().General("TP", "1e400").Csv(), "Not Orvex Data."},
        {"no AnalyserData", "a.xml", "<Other Model=\"TQ5620\"/>", "Not Orvex Data."},
        {"no Model attribute", "a.xml", "<AnalyserData Year=\"1\" Month=\"1\" Day=\"1\"/>", "Not Orvex Data."},
        {"no Day attribute", "a.xml", "<AnalyserData Model=\"TQ5620\" Year=\"1\" Month=\"1\"/>", "Not Orvex Data."},
        {"Parameter without Value", "a.xml",
         "<AnalyserData Model=\"TQ5620\" Year=\"1\" Month=\"1\" Day=\"1\"><Parameter Id=\"TITLE\"/></AnalyserData>",
         "Not Orvex Data."},
        {"truncated XML", "a.xml", truncated, "Not Orvex Data."},
        {"binary garbage", "a.xml", std::string("\x00\x9F\xFF<\x01\x80", 6), "Not Orvex Data."},
        {"empty XML", "a.xml", "", "Not Orvex Data."},
        {"binary garbage with commas", "a.csv", std::string("\x01,\x9F\xFF\r\x02,\x80", 7), "Not Orvex data."},
        // Refused by a conforming parser although pugixml reads them.
        {"repeated screen number", "a.xml",
         Replaced(SourceBuilder().Screen({{"CF", "1"}}).Xml(), "<Context Nb=\"0\"", "<Context Nb=\"0\" Nb=\"1\""),
         "Not Orvex Data."},
        {"repeated parameter identifier", "a.xml",
         Replaced(SourceBuilder().General("TITLE", "x").Xml(), "Id=\"TITLE\"", "Id=\"TITLE\" Id=\"TP\""),
         "Not Orvex Data."},
        {"reference to a surrogate", "a.xml", SourceBuilder().General("TITLE", "a&#xD800;b").Xml(), "Not Orvex Data."},
        {"reference beyond U+10FFFF", "a.xml", SourceBuilder().General("TITLE", "&#x110000;").Xml(), "Not Orvex Data."},
        {"UTF-32 code point beyond U+10FFFF", "a.xml", Utf32Source(0x110000), "Not Orvex Data."},
        {"repeated attribute the lookups do not select by", "a.xml",
         Replaced(SourceBuilder().General("TITLE", "x").Xml(), "Value=\"x\"", "Value=\"x\" Value=\"y\""),
         "Not Orvex Data."},
        {"undeclared entity", "a.xml", SourceBuilder().General("TITLE", "&foo;").Xml(), "Not Orvex Data."},
        {"bare ampersand", "a.xml", SourceBuilder().General("TITLE", "R&D").Xml(), "Not Orvex Data."},
        {"reference without its semicolon", "a.xml", SourceBuilder().General("TITLE", "&amp").Xml(), "Not Orvex Data."},
        {"bare < in a value", "a.xml", SourceBuilder().General("TITLE", "a<b").Xml(), "Not Orvex Data."},
        {"bare < in a text", "a.xml", Replaced(SourceBuilder().Xml(), "</AnalyserData>", "1 < 2</AnalyserData>"),
         "Not Orvex Data."},
        {"second root element", "a.xml", SourceBuilder().Xml() + "<AnalyserData/>", "Not Orvex Data."},
        {"bare ampersand after comments holding some", "a.xml",
         Replaced(SourceBuilder().General("TITLE", "R&D").Xml(), "<Parameter", "<!-- a & b --><!-- & --><Parameter"),
         "Not Orvex Data."},
        {"bare ampersand in a comment that never ends", "a.xml", SourceBuilder().Xml() + "<!-- a & b",
         "Not Orvex Data."},
        {"text after the root element", "a.xml", SourceBuilder().Xml() + "trailing", "Not Orvex Data."},
        {"a reference after the root element", "a.xml", SourceBuilder().Xml() + "&amp;", "Not Orvex Data."},
        {"CDATA after the root element", "a.xml", SourceBuilder().Xml() + "<![CDATA[x]]>", "Not Orvex Data."},
        {"text before the root element", "a.xml", Replaced(SourceBuilder().Xml(), "<AnalyserData", "x<AnalyserData"),
         "Not Orvex Data."},
        {"a control character in a value", "a.xml", SourceBuilder().General("TITLE", "a\x01b").Xml(),
         "Not Orvex Data."},
        {"a control character far into the text", "a.xml",
         SourceBuilder().General("TITLE", std::string(300, 'x') + "\x1B").Xml(), "Not Orvex Data."},
        {"a reference to a control character", "a.xml", SourceBuilder().General("TITLE", "a&#1;b").Xml(),
         "Not Orvex Data."},
        {"NUL in a text", "a.xml",
         Replaced(SourceBuilder().Xml(), "</AnalyserData>", std::string("a\0b</AnalyserData>", 18)), "Not Orvex Data."},
        {"U+FFFF in a value", "a.xml", SourceBuilder().General("TITLE", "\xEF\xBF\xBF").Xml(), "Not Orvex Data."},
        {"]]> in a text", "a.xml", Replaced(SourceBuilder().Xml(), "</AnalyserData>", "a]]>b</AnalyserData>"),
         "Not Orvex Data."},
        {"-- inside a comment", "a.xml",
         Replaced(SourceBuilder().Xml(), "<AnalyserData", "<!-- a -- b --><AnalyserData"), "Not Orvex Data."},
        {"a comment ending in -", "a.xml", Replaced(SourceBuilder().Xml(), "<AnalyserData", "<!-- a ---><AnalyserData"),
         "Not Orvex Data."},
        {"an XML declaration after a line feed", "a.xml", "\n" + SourceBuilder().Xml(), "Not Orvex Data."},
        {"a second XML declaration", "a.xml",
         Replaced(SourceBuilder().Xml(), "<AnalyserData", "<?xml version=\"1.0\"?><AnalyserData"), "Not Orvex Data."},
        {"a processing instruction named XML", "a.xml",
         Replaced(SourceBuilder().Xml(), "<AnalyserData", "<?XML x?><AnalyserData"), "Not Orvex Data."},
        {"UTF-16 with an unpaired surrogate", "a.xml", Utf16Source(u"\xD800"), "Not Orvex Data."},
        {"UTF-16 cut in half a code unit", "a.xml", Utf16Source(u"x").substr(1), "Not Orvex Data."},
    };
    for (const Case& c : cases) {
        const Outcome o = ReadText(c.path, c.text);
        // The load has to succeed even for these texts, which pins the failure to the read that
        // follows.
        EXPECT_EQ(o.load, 0) << c.name;
        EXPECT_EQ(o.general, 1) << c.name;
        EXPECT_EQ(o.detail, c.detail) << c.name;
    }
}

// The detail stays "Not Orvex Data."; a number that cannot be taken is named in the cause, a
// file that is no measurement gets none.
TEST(GeneralInfo, ANumberOutOfRangeIsNamed) {
    // The causes follow the stages a number passes. 1e400 does not fit a double, 1e10 does but not
    // a 32-bit integer, and 40000 fits both but not the 16 bits of TP. The last source merely
    // lacks its Day attribute, which leaves the cause empty.
    const std::pair<std::string, std::string> cases[] = {
        {SourceBuilder().General("TP", "40000").Xml(),
         "the number of points per trace (TP) 40000 does not fit 16 bits"},
        {SourceBuilder().General("TP", "32768").Csv(),
         "the number of points per trace (TP) 32768 does not fit 16 bits"},
        {SourceBuilder().General("TP", "1e400").Xml(), "the number \"1e400\" is too large"},
        {SourceBuilder().General("NBCTXT", "1e10").Csv(), "the value 1e+10 does not fit a 32-bit integer"},
        {"<AnalyserData Model=\"TQ5620\" Year=\"1\" Month=\"1\"/>", ""},
    };
    for (const auto& [text, cause] : cases) {
        SCOPED_TRACE(text);
        SourceReader reader;
        // The form is taken from the first character of the text, so the table needs no column for
        // the path.
        ASSERT_EQ(reader.LoadSourceText(text.starts_with("<") ? "a.xml" : "a.csv", text), 0);
        GeneralInfo info;
        FileCounts counts;
        EXPECT_EQ(reader.ReadGeneralInfo(info, counts), 1);
        EXPECT_EQ(reader.ErrorDetail(), "Not Orvex Data.");
        EXPECT_EQ(reader.FailureCause(), cause);
    }
}

TEST(LoadSource, KindComesFromTheLastThreeCharacters) {
    // The comparison is case-sensitive and needs no dot: "a.XML" is refused while "axml" is
    // accepted. "ml" is too short to have three last characters, and a "csv" earlier in the path
    // does not count.
    const std::pair<const char*, std::int16_t> cases[] = {
        {"a.XML", 1}, {"a.Csv", 1}, {"a.txt", 1}, {"ml", 1}, {"axml", 0}, {"dir.csv/file.xml", 0},
    };
    for (const auto& [path, expected] : cases) {
        SourceReader reader;
        EXPECT_EQ(reader.LoadSourceText(path, SourceBuilder().Xml()), expected) << path;
        // The path is recorded even when the kind is refused, and a refused kind returns 1 without
        // an error detail.
        EXPECT_EQ(reader.Document().sourcePath, path);
        EXPECT_EQ(reader.ErrorDetail(), "") << path;
    }
    SourceReader reader;
    // The kind is known before the content is parsed, so it still reads "csv" after this failure.
    EXPECT_EQ(reader.LoadSourceText("a.csv", "no commas\r\nat all\r\n"), -1);
    EXPECT_EQ(reader.ErrorDetail(), "ファイルが不正です");
    EXPECT_EQ(reader.Document().sourceKind, "csv");
}

TEST(LoadSource, MissingFiles) {
    SourceReader reader;
    // A missing XML file is not reported by the load; the reader keeps the failure until the
    // general information is asked for.
    EXPECT_EQ(reader.LoadSource(FixturePath("no_such_file.xml")), 0);
    GeneralInfo info;
    FileCounts counts;
    EXPECT_EQ(reader.ReadGeneralInfo(info, counts), 1);
    EXPECT_EQ(reader.ErrorDetail(), "Not Orvex Data.");
    // The same reader then throws for a CSV file, and the kind has already changed from the
    // earlier "xml" by the time the open fails.
    EXPECT_THROW(reader.LoadSource(FixturePath("no_such_file.csv")), SourceOpenError);
    EXPECT_EQ(reader.Document().sourceKind, "csv");
}

#if !defined(_WIN32)
// A Unix socket bound at path, left there when the descriptor closes.
void BindSocket(const std::filesystem::path& path) {
    // Zeroed at the start, because the copy below adds no terminator of its own.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the array, so that a zero byte remains after it. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The bind is what creates the entry in the file system; nothing listens on it or connects to
    // it.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}
#endif

// Only a regular file of bounded size is read; anything else fails at once, saying what it is,
// the XML form through "Not Orvex Data." and the CSV form through SourceOpenError.
TEST(LoadSource, OnlyRegularFilesOfBoundedSizeAreRead) {
    testing::TempDir dir;
    // A case creates its object at the path it is given. The problem is the tail of the sentence
    // that both forms must report, starting after the path.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string problem; // after "the source file PATH "
    };
    std::vector<Case> cases = {
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "is a directory, not a file"},
        {"a missing file", [](const std::filesystem::path&) {}, "cannot be opened: No such file or directory"},
        // Sparse: its size is what counts, not what it holds.
        {"a file above the limit",
         [](const std::filesystem::path& p) {
             // The temporary stream closes at the end of this statement, so the byte is written
             // before the file is extended. The extension lands one byte above the limit, the
             // smallest size to be refused.
             std::ofstream(p).put('<');
             std::filesystem::resize_file(p, kMaxSourceBytes + 1);
         },
         "is too large: " + std::to_string(kMaxSourceBytes + 1) + " bytes, the limit is " +
             std::to_string(kMaxSourceBytes) + " bytes"},
    };
#if !defined(_WIN32)
    // A plain open of a FIFO for reading waits until a writer appears, and there is none, so a
    // reader that opened it that way would hang here instead of failing.
    cases.push_back({"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                     "is a FIFO (named pipe), not a file"});
    // The expected text names the device, so the link has to be followed. The device never reaches
    // an end and has no file size to compare with the limit, which means only its type can refuse
    // it.
    cases.push_back({"a link to /dev/zero",
                     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
                     "is a character device, not a file"});
    // Opening one fails ("No such device or address"), which says less than what it is.
    cases.push_back({"a socket", [](const std::filesystem::path& p) { BindSocket(p); }, "is a socket, not a file"});
#endif
    // Numbers the paths across cases and kinds, because a directory, FIFO, link or socket can only
    // be created where nothing exists yet.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kind : {"xml", "csv"}) {
            const std::string path = (dir / (std::to_string(n++) + "." + kind)).string();
            c.make(path);
            SourceReader reader;
            // The XML form needs the second call before its cause can be checked, while the CSV
            // form fails within the load.
            if (std::string_view(kind) == "xml") {
                EXPECT_EQ(reader.LoadSource(path), 0);
                GeneralInfo info;
                FileCounts counts;
                EXPECT_EQ(reader.ReadGeneralInfo(info, counts), 1);
                EXPECT_EQ(reader.ErrorDetail(), "Not Orvex Data.");
            } else {
                // The exception is caught by hand instead of with EXPECT_THROW, because its
                // message is compared as well.
                try {
                    reader.LoadSource(path);
                    ADD_FAILURE() << "no SourceOpenError";
                } catch (const SourceOpenError& error) {
                    EXPECT_EQ(error.what(), "the source file " + path + " " + c.problem);
                }
            }
            // Both branches meet here: whichever way the failure was reported, the reader keeps
            // the same full sentence as its cause.
            EXPECT_EQ(reader.FailureCause(), "the source file " + path + " " + c.problem);
        }
    }
}

TEST(LoadSource, ReadsFilesFromDisk) {
    // One file of each form goes through the real file reading, and the recorded path must equal
    // the one passed in, unchanged.
    for (const char* name : {"xml_item_missing_point7.xml", "csv_crlf_last_line_key.csv"}) {
        SourceReader reader;
        ASSERT_EQ(reader.LoadSource(FixturePath(name)), 0) << name;
        GeneralInfo info;
        FileCounts counts;
        EXPECT_EQ(reader.ReadGeneralInfo(info, counts), 0) << name;
        EXPECT_EQ(info.sourcePath, FixturePath(name));
    }
}

// What XML allows still loads, and reads as written.
TEST(LoadSource, WellFormedReferencesAndMarkupLoad) {
    // The title is the value expected after references are resolved and the encoding is converted,
    // so it also shows that the nearby markup did not disturb the parameter.
    struct Case {
        const char* name;
        std::string text;
        std::string title;
    };
    const std::string plain = SourceBuilder().General("TITLE", "T").Xml();
    // Must match the declaration the builder writes character for character, since the cases below
    // search for it.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // These are the permitted neighbours of the refused texts in the Failures test. The sequence
    // "]]>" is forbidden only in element text, so it may stand in a value, a comment or a
    // processing instruction. A tab written as a reference stays a tab, where a literal one in an
    // attribute would be normalised to a blank. In the 8-bit case the added E9 makes the text
    // invalid as UTF-8, so EF BF BF is no longer U+FFFF but three letters.
    const Case cases[] = {
        {"predefined and character references",
         SourceBuilder().General("TITLE", "&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#9;").Xml(), "<&>\"'AB\t"},
        {"& and < in a comment, CDATA and a processing instruction",
         Replaced(plain, "<Parameter", "<!-- a & b < c --><?pi a & b?><![CDATA[ & < ]]><Parameter"), "T"},
        {"]]> in a value, a comment and a processing instruction",
         Replaced(SourceBuilder().General("TITLE", "a]]>b").Xml(), "<Parameter", "<!-- ]]> --><?pi ]]>?><Parameter"),
         "a]]>b"},
        {"a DOCTYPE without entities, a comment in it holding \"]>\"",
         Replaced(plain, declaration,
                  declaration + "<!DOCTYPE AnalyserData [<!ELEMENT AnalyserData ANY><!-- ]> --><?pi ]>?>]>"),
         "T"},
        {"blanks and comments around the root element",
         Replaced(plain, "<AnalyserData", "\n<!-- a -->\n<AnalyserData") + "\n<!-- b -->\n\t", "T"},
        {"a processing instruction whose name begins with xml",
         Replaced(plain, "<AnalyserData", "<?xml-stylesheet href=\"a\"?><AnalyserData"), "T"},
        {"a byte-order mark before the declaration", "\xEF\xBB\xBF" + plain, "T"},
        {"no declaration", Replaced(plain, declaration, ""), "T"},
        {"C1 controls and DEL", SourceBuilder().General("TITLE", "\xC2\x85\x7F").Xml(), "\xC2\x85\x7F"},
        // Characters of two and three bytes, some of them across the blocks the text is read in.
        {"many multi-byte characters", SourceBuilder().General("TITLE", Repeated("\xC3\xA9\xE2\x82\xAC", 100)).Xml(),
         Repeated("\xC3\xA9\xE2\x82\xAC", 100)},
        // Not UTF-8, so read as Windows-1252, where U+FFFF's bytes are three letters.
        {"U+FFFF's bytes in an 8-bit text", SourceBuilder().General("TITLE", "\xEF\xBF\xBF\xE9").Xml(),
         "\xC3\xAF\xC2\xBF\xC2\xBF\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const Outcome o = ReadText("a.xml", c.text);
        EXPECT_EQ(o.general, 0) << c.name;
        EXPECT_EQ(o.info.title, c.title) << c.name;
    }
}

// The points of a trace are checked as they are read: an item that repeats an attribute or holds
// a bare "<" fails the trace.
TEST(LoadSource, MalformedPointsFailTheirTrace) {
    const std::string source =
        SourceBuilder().General("TP", "2").Screen({{"CF", "1"}}).Trace("dBm", {"-1", "-2"}).Xml();
    // Each text damages one place in the items of an otherwise valid trace with the levels -1 and
    // -2. Some faults sit in the attributes the read uses, others in an extra X or in an
    // additional item.
    const std::string cases[] = {
        Replaced(source, "Lvl=\"-2\"", "Lvl=\"-2\" Lvl=\"-3\""),
        Replaced(source, "<Item Point=\"1\"", "<Item Point=\"1\" Point=\"0\""),
        Replaced(source, "Lvl=\"-2\"", "Lvl=\"-2\" X=\"a\" X=\"b\""),
        Replaced(source, "Lvl=\"-2\"", "Lvl=\"-2<5\""),
        // Attributes the read does not select by count too, however few the item has.
        Replaced(source, "<Item Point=\"1\"", "<Item X=\"a\" X=\"b\"/><Item Point=\"1\""),
        Replaced(source, "<Item Point=\"1\"", "<Item X=\"a<b\"/><Item Point=\"1\""),
        Replaced(source, "<Item Point=\"1\"", "<Item Point=\"1\" X=\"a<b\""),
    };
    for (const std::string& text : cases) {
        SourceReader reader;
        ASSERT_EQ(reader.LoadSourceText("a.xml", text), 0);
        GeneralInfo info;
        FileCounts counts;
        // The general information still reads without error, as the items are not examined until
        // the levels are requested.
        ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0);
        TraceData data;
        EXPECT_THROW(reader.ReadTraceLevels(0, 0, data), XmlStructureError) << text;
    }
    // The counterpart to the bare "<": the same characters written as a reference do not throw, so
    // it is the markup that is refused and not a level that is no clean number.
    SourceReader reader;
    ASSERT_EQ(reader.LoadSourceText("a.xml", Replaced(source, "Lvl=\"-2\"", "Lvl=\"-2&lt;5\"")), 0);
    GeneralInfo info;
    FileCounts counts;
    ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0);
    TraceData data;
    EXPECT_NO_THROW(reader.ReadTraceLevels(0, 0, data));
}

// Refused before the parse, saying why: entities would have to be expanded, or refused when
// referenced; a flood of tiny elements would take gigabytes once parsed.
TEST(LoadSource, EntitiesAndAFloodOfMarkupAreRefusedUnparsed) {
    const std::string plain = SourceBuilder().General("TITLE", "T").Xml();
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // Every "<" counts: the declaration's, the root's start and end tags, the parameter's.
    const std::size_t plainItems = 4;
    // Builds a source with exactly the requested number of markup items by adding those beyond the
    // four already there. Elements and comments alternate, and each adds a single "<", so both
    // kinds have to be counted for the limit to fall in the right place.
    const auto withItems = [&](std::size_t items) {
        std::string flood;
        for (std::size_t i = plainItems; i < items; ++i)
            flood += i % 2 == 0 ? "<a/>" : "<!---->";
        return Replaced(plain, "</AnalyserData>", flood + "</AnalyserData>");
    };
    struct Case {
        const char* name;
        std::string text;
        std::string problem; // after "the source file a.xml ", "" when it loads
    };
    const std::string entities = "declares entities in its DOCTYPE, which a source may not do";
    // A declaration is enough for refusal, with or without a reference to it. The last two cases
    // lie on either side of the limit: the maximum itself loads, one more item does not.
    const Case cases[] = {
        {"entities and their references (file)", Fixture("xml_doctype_declares_entities.xml"), entities},
        {"an entity nobody refers to",
         Replaced(plain, declaration, declaration + "<!DOCTYPE AnalyserData [<!ENTITY e \"x\">]>"), entities},
        {"a parameter entity",
         Replaced(plain, declaration, declaration + "<!DOCTYPE AnalyserData [<!ENTITY % p \"x\">]>"), entities},
        {"the most markup a source may hold", withItems(kMaxMarkupItems), ""},
        {"one item more", withItems(kMaxMarkupItems + 1),
         "holds more than 1000000 tags and other markup, the most a source may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceReader reader;
        // Even a refusal that comes before the parse leaves the load at 0 and shows up only in the
        // read below.
        ASSERT_EQ(reader.LoadSourceText("a.xml", c.text), 0);
        GeneralInfo info;
        FileCounts counts;
        EXPECT_EQ(reader.ReadGeneralInfo(info, counts), c.problem.empty() ? 0 : 1);
        EXPECT_EQ(reader.FailureCause(), c.problem.empty() ? "" : "the source file a.xml " + c.problem);
    }
}

TEST(LoadSource, EightBitXmlIsReadAsWindows1252) {
    // E9 followed by a blank cannot be UTF-8, so the fallback applies to the whole text and 80
    // becomes the euro sign.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                            "<AnalyserData Model=\"TQ5620\" Year=\"2009\" Month=\"7\" Day=\"3\">"
                            "<Parameter Id=\"TITLE\" Value=\"Caf\xE9 \x80\"/></AnalyserData>";
    // Whatever the declaration says; a UTF-8 byte-order mark before the 8-bit bytes is dropped.
    for (const std::string& text : {xml, "\xEF\xBB\xBF" + Replaced(xml, "windows-1252", "UTF-8")}) {
        const Outcome o = ReadText("a.xml", text);
        ASSERT_EQ(o.general, 0) << text;
        EXPECT_EQ(o.info.title, "Caf\xC3\xA9 \xE2\x82\xAC");
    }
}

TEST(LoadSource, WideSourcesAndCharacterReferencesGiveUnicode) {
    const std::string xml = "<AnalyserData Model=\"TQ5620\" Year=\"2009\" Month=\"7\" Day=\"3\">"
                            "<Parameter Id=\"TITLE\" Value=\"wide\"/></AnalyserData>";
    // The mark has no zero byte, so a plain literal is enough here. The source is pure ASCII,
    // which makes each code unit the character followed by a zero byte.
    std::string utf16 = "\xFF\xFE"; // UTF-16 little endian with its byte order mark
    for (const char c : xml) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    const Outcome o = ReadText("a.xml", utf16);
    ASSERT_EQ(o.general, 0);
    EXPECT_EQ(o.info.title, "wide");
    // U+1D11E lies beyond 16 bits and takes four bytes in UTF-8. It must come out the same from a
    // UTF-32 source and from a character reference.
    EXPECT_EQ(ReadText("a.xml", Utf32Source(0x1D11E)).info.title, "\xF0\x9D\x84\x9E");
    EXPECT_EQ(ReadText("a.xml", SourceBuilder().General("TITLE", "&#x1D11E;&#233;").Xml()).info.title,
              "\xF0\x9D\x84\x9E\xC3\xA9");
}

// One reader takes three sources in a row, the middle one broken. Its failure must not stick, and
// nothing of the first may show through: the last read succeeds and gives the third title.
TEST(LoadSource, ANewFileReplacesTheDocument) {
    SourceReader reader;
    ASSERT_EQ(reader.LoadSourceText("a.xml", SourceBuilder().General("TITLE", "first").Xml()), 0);
    // Broken XML loads with 0 as well, so it takes the place of the first document and the next
    // read fails instead of returning the old title.
    ASSERT_EQ(reader.LoadSourceText("b.xml", "<broken"), 0);
    GeneralInfo info;
    FileCounts counts;
    EXPECT_EQ(reader.ReadGeneralInfo(info, counts), 1);
    ASSERT_EQ(reader.LoadSourceText("c.xml", SourceBuilder().General("TITLE", "third").Xml()), 0);
    EXPECT_EQ(reader.ReadGeneralInfo(info, counts), 0);
    EXPECT_EQ(info.title, "third");
}

} // namespace
} // namespace vantrel
