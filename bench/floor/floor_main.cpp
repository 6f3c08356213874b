// vantrel-floor SOURCE OUT: the least work any converter of SOURCE must do, as one program.
//
// Three steps and nothing else:
//   1. parse the source: pugixml for XML; for CSV a plain split of the text into lines and
//      fields; the levels and the X range are taken from the parsed text;
//   2. format the numbers of the workbook as its XML text with std::to_chars: the "Raw Data"
//      cells (per screen an X block of point number and X value, per trace the level twice,
//      in <c r="E12"><v>..</v></c> cells) and the chart caches (per screen one chart, per
//      trace one series of X and Y values in <c:pt idx=".."><c:v>..</c:v></c:pt>);
//   3. deflate each part's text into OUT with libdeflate at level 1, the fastest deflate there
//      is (raw deflate, as a zip entry holds it).
// No styles, strings, headers, relationships or zip directory: the report workbook needs
// them, but they are small and a floor leaves out what it can. Every number is formatted
// where it appears, the chart caches included (a converter may instead copy the text it wrote
// for the cell). The figures of this program are the yardstick for the whole-process time and
// memory of vantrel-convert.

#include <libdeflate.h>
#include <pugixml.hpp>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Screen {
    double start = 0, stop = 0;
    std::vector<std::vector<double>> traces;
};

double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::vector<Screen> ParseXml(std::vector<char>& bytes) {
    pugi::xml_document document;
    if (!document.load_buffer_inplace(bytes.data(), bytes.size()))
        throw std::runtime_error("the XML source does not parse");
    std::vector<Screen> screens;
    for (pugi::xml_node context : document.child("AnalyserData").children("Context")) {
        Screen& screen = screens.emplace_back();
        for (pugi::xml_node parameter : context.children("Parameter")) {
            const std::string_view id = parameter.attribute("Id").value();
            if (id == "FA")
                screen.start = Number(parameter.attribute("Value").value());
            else if (id == "FB")
                screen.stop = Number(parameter.attribute("Value").value());
        }
        for (pugi::xml_node trace : context.children("Trace")) {
            auto& levels = screen.traces.emplace_back();
            for (pugi::xml_node item : trace.child("Table").children("Item"))
                levels.push_back(Number(item.attribute("Lvl").value()));
        }
    }
    return screens;
}

std::vector<Screen> ParseCsv(const std::vector<char>& bytes) {
    // The split: every line's fields as views into the text.
    std::vector<std::string_view> fields;
    std::vector<std::size_t> lineStart; // index of each line's first field
    const std::string_view text(bytes.data(), bytes.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > at) {
            lineStart.push_back(fields.size());
            for (std::size_t f = at;;) {
                const std::size_t comma = text.find(',', f);
                if (comma == std::string_view::npos || comma >= end) {
                    fields.push_back(text.substr(f, end - f));
                    break;
                }
                fields.push_back(text.substr(f, comma - f));
                f = comma + 1;
            }
        }
        at = end + 1;
    }
    lineStart.push_back(fields.size());

    std::vector<Screen> screens;
    for (std::size_t line = 0; line + 1 < lineStart.size(); ++line) {
        const std::string_view* f = fields.data() + lineStart[line];
        const std::size_t n = lineStart[line + 1] - lineStart[line];
        if (f[0] == "Context Nb")
            screens.emplace_back();
        else if (screens.empty())
            continue;
        else if (f[0] == "Trace Nb")
            screens.back().traces.emplace_back();
        else if (f[0] == "Point" && n > 3 && f[1] != "Index" && !screens.back().traces.empty())
            screens.back().traces.back().push_back(Number(f[3]));
        else if (f[0] == "FA" && n > 1)
            screens.back().start = Number(f[1]);
        else if (f[0] == "FB" && n > 1)
            screens.back().stop = Number(f[1]);
    }
    return screens;
}

void Append(std::string& out, double value) {
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void Append(std::string& out, std::size_t value) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendColumn(std::string& out, int column0) {
    if (column0 >= 26)
        out += static_cast<char>('A' + column0 / 26 - 1);
    out += static_cast<char>('A' + column0 % 26);
}

// Hertz per display unit, as the report's configuration chooses from the stop frequency.
double FrequencyFactor(double stop) {
    for (double factor : {1e9, 1e6, 1e3})
        if (stop >= factor)
            return factor;
    return 1;
}

std::vector<double> XValues(const Screen& screen, std::size_t points) {
    std::vector<double> x(points);
    const double factor = FrequencyFactor(screen.stop);
    const double steps = static_cast<double>(points - 1);
    for (std::size_t i = 0; i < points; ++i)
        x[i] = ((screen.stop - screen.start) * static_cast<double>(i)) / steps + screen.start;
    for (double& v : x)
        v /= factor;
    return x;
}

std::size_t PointCount(const std::vector<Screen>& screens) {
    return screens.empty() || screens[0].traces.empty() ? 0 : screens[0].traces[0].size();
}

// The "Raw Data" sheet: per screen, rows of the X block (columns E, F) and of one block per
// trace (I-J, M-N, Q-R, U-V, Y-Z), the screens' blocks N + 6 rows apart.
std::string SheetText(const std::vector<Screen>& screens) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    const std::size_t points = PointCount(screens);
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const Screen& screen = screens[s];
        const std::vector<double> x = XValues(screen, points);
        const std::size_t first = (points + 6) * s + 12;
        for (std::size_t i = 0; i < points; ++i) {
            const std::size_t row = first + i;
            out += "<row r=\"";
            Append(out, row);
            out += "\">";
            auto cell = [&](int column0, double value) {
                out += "<c r=\"";
                AppendColumn(out, column0);
                Append(out, row);
                out += "\"><v>";
                Append(out, value);
                out += "</v></c>";
            };
            cell(4, static_cast<double>(i));
            cell(5, x[i]);
            for (std::size_t t = 0; t < screen.traces.size(); ++t) {
                const double level = i < screen.traces[t].size() ? screen.traces[t][i] : 0;
                cell(static_cast<int>(4 * (t + 1) + 4), level);
                cell(static_cast<int>(4 * (t + 1) + 5), level);
            }
            out += "</row>";
        }
    }
    out += "</sheetData></worksheet>";
    return out;
}

void AppendCache(std::string& out, const std::vector<double>& values) {
    out += "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"";
    Append(out, values.size());
    out += "\"/>";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += "<c:pt idx=\"";
        Append(out, i);
        out += "\"><c:v>";
        Append(out, values[i]);
        out += "</c:v></c:pt>";
    }
    out += "</c:numCache>";
}

std::string ChartText(const Screen& screen, std::size_t points) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
                      "<c:chart><c:plotArea><c:scatterChart>";
    const std::vector<double> x = XValues(screen, points);
    for (const auto& levels : screen.traces) {
        out += "<c:ser><c:xVal><c:numRef>";
        AppendCache(out, x);
        out += "</c:numRef></c:xVal><c:yVal><c:numRef>";
        AppendCache(out, levels);
        out += "</c:numRef></c:yVal></c:ser>";
    }
    out += "</c:scatterChart></c:plotArea></c:chart></c:chartSpace>";
    return out;
}

void Deflate(libdeflate_compressor* compressor, const std::string& text, std::FILE* out) {
    std::vector<unsigned char> buffer(libdeflate_deflate_compress_bound(compressor, text.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor, text.data(), text.size(), buffer.data(), buffer.size());
    if (size == 0 || std::fwrite(buffer.data(), 1, size, out) != size)
        throw std::runtime_error("deflate or write failed");
}

std::vector<char> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::vector<char> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: vantrel-floor SOURCE OUT\n", stderr);
        return 2;
    }
    try {
        const std::string source = argv[1];
        std::vector<char> bytes = ReadWholeFile(source);
        const bool csv = source.size() >= 3 && source.compare(source.size() - 3, 3, "csv") == 0;
        const std::vector<Screen> screens = csv ? ParseCsv(bytes) : ParseXml(bytes);

        std::FILE* out = std::fopen(argv[2], "wb");
        if (!out)
            throw std::runtime_error(std::string("cannot create ") + argv[2]);
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
        if (!compressor)
            throw std::runtime_error("deflate cannot start");
        Deflate(compressor, SheetText(screens), out);
        for (const Screen& screen : screens)
            Deflate(compressor, ChartText(screen, PointCount(screens)), out);
        libdeflate_free_compressor(compressor);
        if (std::fclose(out) != 0)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-floor: %s\n", e.what());
        return 1;
    }
}
