/*
 * Turns the command-line arguments into a ConvertOptions and at most one error text, and supplies
 * the two usage texts. ParseConvertArguments walks the arguments once and collects everything in a
 * Parser: options with a value go through SetValue whichever way they are spelled, short flags go
 * through SetFlag. A wrong argument does not end the walk, so a later request for help is still
 * seen. Rules that involve several options are checked after the walk, when their order on the
 * command line no longer matters.
 */
#include "app/cli_options.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vantrel::cli {

namespace {

// The options that take a value, whether spelled long or short, so that SetValue checks "-j4" and
// "--jobs=4" alike.
enum class ValueOption { OutputDir, Settings, Jobs, Watch, Interval };

// The number of a -j option: a plain decimal of at least 1; 0 when the text is none.
int JobCount(std::string_view text) {
    // Stays 0 for an empty text, which the caller refuses just like "0".
    int jobs = 0;
    for (const char c : text) {
        // The limit is tested before the multiplication, so jobs is at most 9999 there and the
        // result at most 99999: no int overflow. "99999" is accepted; at the sixth digit of
        // "100000" jobs is already 10000 and the text is refused.
        if (c < '0' || c > '9' || jobs > 9999)
            return 0;
        jobs = jobs * 10 + (c - '0');
    }
    return jobs;
}

// The milliseconds of an --interval option: a plain decimal of seconds with at most three places
// ("2", "0.5"); nothing when the text is none or outside 0.1 to 86400 seconds.
std::optional<std::chrono::milliseconds> IntervalOf(std::string_view text) {
    // Fixed notation only: no exponent, no sign but "-" (out of range anyway), no blanks.
    double seconds = 0;
    const char* const end = text.data() + text.size();
    // from_chars ignores the locale, so the decimal sign is a point everywhere. It also stops
    // without an error at the first character it cannot use: "2s" reads as 2, and only comparing
    // stop with end refuses it.
    const auto [stop, error] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
    // Used to count the places: "0.125" has 5 - 1 - 1 = 3 and passes, "0.1255" has 4 and is
    // refused.
    const std::size_t point = text.find('.');
    // Three places are a whole number of milliseconds: a finer interval would be cut without a word.
    if (error != std::errc() || stop != end || (point != std::string_view::npos && text.size() - point - 1 > 3) ||
        !(seconds >= 0.1 && seconds <= 86'400)) {
        // The range test is a negated "inside", because from_chars also reads "nan", for which
        // each comparison is false; a plain "outside" test would let it through.
        return std::nullopt;
    }
    // Rounded, not cut: the binary product may lie just below the whole number, and a cast would
    // then lose a millisecond. "0.5" gives 500.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// What the walk has gathered so far. The bools beside result hold what ConvertOptions cannot
// express until all arguments are known.
struct Parser {
    ParsedArguments result;
    bool wantsHelp = false;
    bool wantsVersion = false;
    // Yes and No are noted separately, so that giving both is noticed in either order; a single
    // value would just keep the last one.
    bool overwriteYes = false;
    bool overwriteNo = false;
    // The interval has a default, so its value alone does not tell whether the option was given.
    bool intervalGiven = false;

    // Keeps the first error and drops later ones, so the user reads about the leftmost wrong
    // argument, and callers may carry on after a failure.
    void Fail(std::string message) {
        if (result.error.empty()) {
            result.error = std::move(message);
        }
    }

    // Checks a value and stores it; name is the spelling used, for the message. A refused value
    // leaves the option as it was, and a repeated option replaces the earlier value.
    void SetValue(ValueOption option, std::string_view name, std::string value) {
        // Catches "--jobs=" and an empty next argument, and also the empty string that stands for
        // a missing one.
        if (value.empty()) {
            Fail("option " + std::string(name) + " needs a value");
            return;
        }
        if (option == ValueOption::Jobs) {
            const int jobs = JobCount(value);
            if (jobs < 1) {
                Fail("option " + std::string(name) + " needs a number of jobs, 1 or more: " + value);
                return;
            }
            result.options.jobs = jobs;
            return;
        }
        if (option == ValueOption::Interval) {
            const auto interval = IntervalOf(value);
            if (!interval) {
                Fail("option " + std::string(name) + " needs a number of seconds from 0.1 to 86400: " + value);
                return;
            }
            result.options.interval = *interval;
            intervalGiven = true;
            return;
        }
        if (option == ValueOption::Watch) {
            result.options.watchDir = std::move(value);
            return;
        }
        (option == ValueOption::OutputDir ? result.options.outputDir : result.options.settingsFile) = std::move(value);
    }

    // A flag without value; false when c names none.
    bool SetFlag(char c) {
        // The letters o and j do not get here: the caller takes them first, as they need a value.
        // The letter v means verbose; --version has no short form.
        switch (c) {
        case 'y':
            overwriteYes = true;
            return true;
        case 'n':
            overwriteNo = true;
            return true;
        case 'v':
            result.options.verbosity = Verbosity::StatusTexts;
            return true;
        case 'k':
            result.options.continuation = BatchContinuation::KeepGoing;
            return true;
        case 'r':
            result.options.depth = FolderDepth::WithSubfolders;
            return true;
        case 'h':
            wantsHelp = true;
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ParsedArguments ParseConvertArguments(std::span<const std::string> arguments) {
    Parser p;
    // Set by "--" and not cleared again: from then on even "--help" and "/?" are file names.
    bool filesOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the following argument as a value and moves i past it, so the loop does not read
        // it again. Its look does not matter: "-o -k" names a directory "-k".
        const auto next = [&](std::string_view name) -> std::string {
            if (i + 1 >= arguments.size()) {
                p.Fail("option " + std::string(name) + " needs a value");
                // SetValue refuses this empty value too, but Fail keeps the message already set.
                return {};
            }
            return arguments[++i];
        };
        // Tested before the file branch, which would take it for a file since it has no leading
        // dash.
        if (!filesOnly && argument == "/?") {
            p.wantsHelp = true;
        } else if (filesOnly || argument == "-" || !argument.starts_with('-')) {
            p.result.options.files.push_back(argument);
        } else if (argument == "--") {
            // Needs its place before the long options, where it would be an unknown one with an
            // empty name after the dashes.
            filesOnly = true;
        } else if (argument.starts_with("--")) {
            // Only the first "=" separates: "--output-dir=a=b" gives the value "a=b". Without one,
            // substr up to npos is the whole argument.
            const std::size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            const bool attached = equals != std::string::npos;
            // A lambda, so that the next argument is consumed only in a branch that wants a value;
            // computed up front, "--verbose a.xml" would swallow the file.
            const auto value = [&]() { return attached ? argument.substr(equals + 1) : next(name); };
            if (name == "--output-dir") {
                p.SetValue(ValueOption::OutputDir, name, value());
            } else if (name == "--settings") {
                p.SetValue(ValueOption::Settings, name, value());
            } else if (name == "--jobs") {
                p.SetValue(ValueOption::Jobs, name, value());
            } else if (name == "--watch") {
                p.SetValue(ValueOption::Watch, name, value());
            } else if (name == "--interval") {
                p.SetValue(ValueOption::Interval, name, value());
            } else if (attached) {
                // Placed ahead of the flags, so that "--verbose=1" is refused instead of being
                // taken as "--verbose".
                p.Fail("option " + name + " takes no value");
            } else if (name == "--overwrite") {
                p.overwriteYes = true;
            } else if (name == "--no-overwrite") {
                p.overwriteNo = true;
            } else if (name == "--verbose") {
                p.result.options.verbosity = Verbosity::StatusTexts;
            } else if (name == "--keep-going") {
                p.result.options.continuation = BatchContinuation::KeepGoing;
            } else if (name == "--recursive") {
                p.result.options.depth = FolderDepth::WithSubfolders;
            } else if (name == "--help") {
                p.wantsHelp = true;
            } else if (name == "--version") {
                p.wantsVersion = true;
            } else {
                p.Fail("unknown option " + name);
            }
        } else {
            // Letters are read from left to right. For "-vj4", v sets the verbosity, then j at k =
            // 2 takes the rest, "4", as its value.
            for (std::size_t k = 1; k < argument.size(); ++k) {
                const char c = argument[k];
                if (c == 'o' || c == 'j') {
                    const std::string name = std::string("-") + c;
                    // Whatever follows the letter belongs to the value, even an equals sign or
                    // another flag letter: "-ok" means the directory "k".
                    const std::string attached = argument.substr(k + 1);
                    p.SetValue(c == 'o' ? ValueOption::OutputDir : ValueOption::Jobs, name,
                               attached.empty() ? next(name) : attached);
                    // The rest of the argument was the value, so no letters remain to be read as
                    // flags.
                    break;
                }
                if (!p.SetFlag(c)) {
                    p.Fail("unknown option -" + std::string(1, c));
                    break;
                }
            }
        }
    }

    ConvertOptions& options = p.result.options;
    // Help goes before version when both are asked for.
    if (p.wantsHelp) {
        options.action = CliAction::Help;
    } else if (p.wantsVersion) {
        options.action = CliAction::Version;
    }
    // Help and version need no valid command line: an error found on the way is dropped, and the
    // checks below, such as the one for a missing file, are passed over.
    if (options.action != CliAction::Convert) {
        p.result.error.clear();
        return p.result;
    }
    if (p.overwriteYes && p.overwriteNo) {
        p.Fail("-y/--overwrite and -n/--no-overwrite exclude each other");
    }
    options.overwrite = p.overwriteYes  ? OverwriteAnswer::Yes
                        : p.overwriteNo ? OverwriteAnswer::No
                                        : OverwriteAnswer::Ask;
    // From here a set watchDir decides which rules hold: a watch excludes files, a plain
    // conversion requires them and has no use for an interval.
    if (options.watchDir) {
        if (!options.files.empty()) {
            p.Fail("--watch takes its folder alone, no other file or folder: " + options.files.front());
        }
    } else if (options.files.empty()) {
        p.Fail("no source file given");
    } else if (p.intervalGiven) {
        p.Fail("option --interval needs --watch");
    }
    return p.result;
}

// The defaults and limits in this text are written out by hand: the 2 seconds of --interval repeat
// kDefaultWatchInterval and must change with it.
std::string UsageText() {
    return "Usage: vantrel-convert [options] FILE|FOLDER...\n"
           "       vantrel-convert [options] --watch FOLDER\n"
           "Converts measurement files (names ending in xml or csv) into report workbooks, in the\n"
           "order given, with the settings of Data.ini beside the program. A folder gives the\n"
           "measurement files in it, in name order; its other files are passed over.\n"
           "\n"
           "Options:\n"
           "  -o, --output-dir DIR  write the workbooks into DIR (auto-save on for this run;\n"
           "                        Data.ini is not changed)\n"
           "  -y, --overwrite       replace existing workbooks without asking\n"
           "  -n, --no-overwrite    never replace an existing workbook (the run stops there)\n"
           "  -k, --keep-going      after a file that fails or gets no workbook file, go on with\n"
           "                        the next one; a count of converted, failed and skipped files\n"
           "                        ends the run\n"
           "      --settings FILE   read the settings from FILE instead of Data.ini\n"
           "  -j, --jobs N          convert up to N files at once (default: one per processor);\n"
           "                        the workbooks and the messages are those of -j 1, file by\n"
           "                        file in the order given\n"
           "  -r, --recursive       a folder's subfolders too (links to folders are not followed);\n"
           "                        with an output directory, each workbook goes into the same\n"
           "                        subfolder of it\n"
           "      --watch FOLDER    keep converting every measurement file that appears in FOLDER\n"
           "                        or changes, once it is complete, until Ctrl-C or SIGTERM; one\n"
           "                        line per file on standard output; a failure does not stop it\n"
           "      --interval SECONDS  how often --watch looks (default 2)\n"
           "  -v, --verbose         print every status text on standard error\n"
           "  -h, --help, /?        print this help and exit\n"
           "      --version         print the version and exit\n"
           "\n"
           "Without -o the workbooks go to the settings' output directory when auto-save is on\n"
           "there, otherwise beside each source file.\n"
           "\n"
           "Exit status: 0 every file converted; 1 a file failed (its partly built workbook is\n"
           "saved where it replaces nothing; without -k the files after it are not converted);\n"
           "2 usage error; 3 stopped (with -k: no file failed but some were skipped) because a\n"
           "workbook had no output file (an overwrite declined, a name without a period); 130\n"
           "or 143 stopped by SIGINT or SIGTERM.\n";
}

// Ends with a line break as UsageText does, so it can be written directly after it.
std::string DropUsageText() {
    return "To convert measurement files, select them (or folders of them) in Explorer and drop\n"
           "them onto vantrel-convert.exe: each workbook is written beside its source file (or\n"
           "into the output directory of Data.ini when auto-save is on there). The desktop\n"
           "window, vantrel.exe, lists files, converts them and sets the options.\n";
}

} // namespace vantrel::cli
