#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::cli {

inline constexpr std::string_view kCommandName = "vantrel-convert";

// How the overwrite question is answered.
enum class OverwriteAnswer { Ask, Yes, No };

enum class CliAction { Convert, Help, Version };

enum class Verbosity { Quiet, StatusTexts };

// What the batch does after a file that got no workbook (it failed, or had no output file).
enum class BatchContinuation { StopAtUnconvertedFile, KeepGoing };

// Whether a folder given as input (or watched) is read with its subfolders (-r).
enum class FolderDepth { FilesOnly, WithSubfolders };

// How often a watched folder is looked at when --interval is not given.
inline constexpr std::chrono::milliseconds kDefaultWatchInterval{2000};

struct ConvertOptions {
    CliAction action = CliAction::Convert;
    std::vector<std::string> files;          // in command-line order
    std::optional<std::string> outputDir;    // -o / --output-dir
    std::optional<std::string> settingsFile; // --settings
    OverwriteAnswer overwrite = OverwriteAnswer::Ask;
    Verbosity verbosity = Verbosity::Quiet;
    BatchContinuation continuation = BatchContinuation::StopAtUnconvertedFile; // -k / --keep-going
    std::optional<int> jobs;                    // -j / --jobs: files converted at once; unset: one per processor
    FolderDepth depth = FolderDepth::FilesOnly; // -r / --recursive
    std::optional<std::string> watchDir;        // --watch: the folder watched instead of files converted
    std::chrono::milliseconds interval = kDefaultWatchInterval; // --interval, with --watch only
};

struct ParsedArguments {
    ConvertOptions options;
    std::string error; // a usage error when not empty
};

// Reads the arguments after the program name. Options may come anywhere before "--"; after it
// every argument is a file. Short flags combine ("-vy"); a value follows its option as the next
// argument or attached ("-oDIR", "--output-dir=DIR", "-j4"). "/?" asks for the usage as -h does,
// as Windows programs take it. --help and --version win over everything else that parses.
// Errors: an unknown option, a missing or empty value, a number of jobs that is not a plain
// decimal of 1 or more, -y with -n, and (for a conversion) no file. With --watch no file may be
// given; --interval takes seconds (a plain decimal of at most three places, 0.1 to 86400) and
// needs --watch.
ParsedArguments ParseConvertArguments(std::span<const std::string> arguments);

// The text of --help.
std::string UsageText();

// What follows the usage when the program is started without files on a console of its own (a
// double click in Explorer), last so that it is still on the screen: how to convert by dropping
// files onto it.
std::string DropUsageText();

} // namespace vantrel::cli
