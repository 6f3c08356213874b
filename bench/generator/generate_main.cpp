// vantrel-gen-source: writes the reference measurement as BASE.xml and BASE.csv.

#include "reference_source.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The ranges quoted here are enforced by MakeReferenceMeasurement, not by the option parsing, so a
// change to them must be made in both places.
constexpr const char* kUsage =
    "usage: vantrel-gen-source [--screens 1..3] [--points 2..1002] [--seed N] [--form xml|csv|both] BASE\n"
    "Writes BASE.xml and/or BASE.csv (defaults: 3 screens, 1001 points, both forms).\n";

// Accepts the text only if from_chars consumes all of it: "12x" stops at the x and throws, as do
// an empty text, a leading space or plus sign, and a value too large for T.
template <class T> T Number(std::string_view text, const char* option) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(std::string(option) + " needs a number, not \"" + std::string(text) + "\"");
    return value;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the CR LF line ends as they are on platforms where text mode would expand
    // the LF again.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the single test after it catches a failed open, write or
    // flush.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    try {
        vantrel::bench::ReferenceOptions options;
        std::string form = "both";
        std::string base;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            // Captures i by reference and steps it past the value, so the loop does not read that
            // value as an argument of its own; call it once per option.
            auto value = [&]() -> std::string_view {
                if (i + 1 >= argc)
                    throw std::invalid_argument(std::string(arg) + " needs a value");
                return argv[++i];
            };
            if (arg == "--screens")
                options.screens = Number<int>(value(), "--screens");
            else if (arg == "--points")
                options.points = Number<int>(value(), "--points");
            else if (arg == "--seed")
                options.seed = Number<std::uint64_t>(value(), "--seed");
            else if (arg == "--form")
                form = value();
            else if (arg == "-h" || arg == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (!arg.empty() && arg[0] == '-')
                throw std::invalid_argument("unknown option " + std::string(arg));
            else if (base.empty())
                base = arg;
            else
                throw std::invalid_argument("only one output base name");
        }
        // A missing base or unknown form exits with 2, whereas exceptions, including bad option
        // values, exit with 1.
        if (base.empty() || (form != "xml" && form != "csv" && form != "both")) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        // Out-of-range options throw here, before any file is created.
        const auto measurement = vantrel::bench::MakeReferenceMeasurement(options);
        // Each form is skipped only when the other was asked for alone, so "both" passes both
        // tests.
        if (form != "csv")
            WriteFile(base + ".xml", vantrel::bench::XmlText(measurement));
        if (form != "xml")
            WriteFile(base + ".csv", vantrel::bench::CsvText(measurement));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-gen-source: %s\n", e.what());
        return 1;
    }
}
