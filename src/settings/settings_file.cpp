#include "settings/settings_file.h"

#include "common/byte_sink.h"
#include "common/file_bytes.h"
#include "common/parse_number.h"
#include "common/platform_file.h"
#include "common/utf8.h"
#include "settings/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

namespace vantrel {

namespace {

constexpr std::string_view kMissingDirectoryText = "Can not find Directory.";

enum class Style { Text, PlainNumber, ListNumber };

using Field = std::variant<std::string AppSettings::*, std::int32_t AppSettings::*, std::int16_t AppSettings::*,
                           double AppSettings::*>;

// What a number line may hold beyond its field's type: a colour is red + 256 green + 65536 blue.
enum class Range { Type, Colour };
constexpr std::int64_t kLargestColour = 16777215;

struct Setting {
    Field field;
    Style style;
    Range range = Range::Type;
};

// The eighteen settings in file order: reading, writing and resetting all walk this table.
const std::array<Setting, 18> kSettingsTable = {{
    {&AppSettings::OutputDir, Style::Text},
    {&AppSettings::AutoSaveToDir, Style::PlainNumber},
    {&AppSettings::WarnOverwrite, Style::ListNumber},
    {&AppSettings::DebugMode, Style::ListNumber},
    {&AppSettings::AlwaysOnTop, Style::ListNumber},
    {&AppSettings::CreateGraphSheets, Style::ListNumber},
    {&AppSettings::LineWeightIndex, Style::ListNumber},
    {&AppSettings::TraceColorA, Style::ListNumber, Range::Colour},
    {&AppSettings::TraceColorB, Style::ListNumber, Range::Colour},
    {&AppSettings::TraceColorC, Style::ListNumber, Range::Colour},
    {&AppSettings::TraceColorM, Style::ListNumber, Range::Colour},
    {&AppSettings::TraceColorO, Style::ListNumber, Range::Colour},
    {&AppSettings::PlotAreaColor, Style::ListNumber, Range::Colour},
    {&AppSettings::DivisionLineColor, Style::ListNumber, Range::Colour},
    {&AppSettings::XAxisLinearOverride, Style::ListNumber},
    {&AppSettings::LogEnabled, Style::ListNumber},
    {&AppSettings::LogAxisFloor, Style::ListNumber},
    {&AppSettings::LogAxisFloorOn, Style::ListNumber},
}};

std::string NumberText(std::int64_t value) {
    return std::to_string(value);
}

// The shortest text that reads back as value, in plain decimals ("1000000", "0.25"); only a
// magnitude of 1e15 or more, whose digits a person could no longer count, has an exponent.
std::string NumberText(double value) {
    if (value == 0) {
        value = 0; // a negative zero is written as 0
    }
    constexpr double kExponentFrom = 1e15;
    // Room for the longest plain decimal of a double below 1e15, 5e-324 written out.
    std::array<char, 400> buffer{};
    const auto format = std::abs(value) < kExponentFrom ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

template <typename Number> std::string FormatNumber(Number value, Style style) {
    using Wide = std::conditional_t<std::is_integral_v<Number>, std::int64_t, double>;
    std::string digits = NumberText(static_cast<Wide>(value));
    if (style == Style::PlainNumber) {
        return digits;
    }
    return (value < 0 ? "" : " ") + digits + " ";
}

// Integers are rounded the way the reader rounds a source's numbers; a value that does not fit
// the field, or a colour outside the colours, is as damaged as one that is no number.
template <typename Integer> void ReadInteger(std::string_view line, Integer& target, Range range) {
    const auto number = settings_text::ReadNumber(line);
    if (!number) {
        return;
    }
    if (const auto rounded = RoundHalfEvenTo<Integer>(*number)) {
        if (range == Range::Colour && (*rounded < 0 || *rounded > kLargestColour)) {
            return;
        }
        target = *rounded;
    }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Writes the whole text beside target and renames it over target only when it is flushed to the
// device, so that a crash cannot leave a renamed but empty settings file; false on any failure.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text) {
    try {
        ReplaceFile(target, ".tmp", {}, [text](ByteSink& file) { file.Write(text.data(), text.size()); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void ResetSettings(AppSettings& settings) {
    const AppSettings defaults;
    for (const Setting& setting : kSettingsTable) {
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::string AppSettings::*>) {
                    settings.*member = defaults.*member;
                }
            },
            setting.field);
    }
}

std::string FormatSettingsText(const AppSettings& settings) {
    std::string text;
    for (const Setting& setting : kSettingsTable) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), std::string AppSettings::*>) {
                    text += settings.*member;
                } else {
                    text += FormatNumber(settings.*member, setting.style);
                }
            },
            setting.field);
        text += "\r\n";
    }
    return text;
}

void ReadSettingsText(std::string_view text, AppSettings& settings) {
    // An editor's byte-order mark is no part of the first line's directory.
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i < kSettingsTable.size() && i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // No setting holds a NUL, and a path cut off at one would name another file.
        if (line.find('\0') != std::string_view::npos) {
            continue;
        }
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    settings.*member = std::string(line);
                } else if constexpr (std::is_same_v<Value, double>) {
                    if (const auto number = settings_text::ReadNumber(line)) {
                        settings.*member = *number;
                    }
                } else {
                    ReadInteger(line, settings.*member, kSettingsTable[i].range);
                }
            },
            kSettingsTable[i].field);
    }
}

SettingsFileRead LoadSettingsFile(AppSettings& settings, const std::filesystem::path& file) {
    const RegularFileBytes read = ReadRegularFile(file, kMaxSettingsBytes);
    if (!read.bytes) {
        // A folder of that name is as unreadable as no file: only what cannot be a settings file
        // at all, or a runaway one, is refused.
        std::error_code error;
        const bool folder = std::filesystem::is_directory(file, error);
        const bool refused = !folder && (read.refusal == RegularFileBytes::Refusal::NotRegular ||
                                         read.refusal == RegularFileBytes::Refusal::TooLarge);
        return {refused ? SettingsFileStatus::Refused : SettingsFileStatus::FileMissing, read.problem};
    }
    ReadSettingsText(*read.bytes, settings);
    return {};
}

SettingsFileStatus LoadSettings(AppSettings& settings, const std::filesystem::path& programDir,
                                const ShowErrorFn& showError) {
    std::error_code error;
    if (!std::filesystem::is_directory(programDir, error)) {
        showError(kMissingDirectoryText);
        return SettingsFileStatus::DirectoryMissing;
    }
    const std::filesystem::path file = programDir / std::string(kSettingsFileName);
    const SettingsFileRead read = LoadSettingsFile(settings, file);
    // A file that is not there is the first start, and the defaults say so without a word; a
    // file that is there but is none to read is worth a word.
    if (read.status == SettingsFileStatus::Refused) {
        showError("Can not read the settings file " + platform::Utf8FromPath(file) + ": it " + read.reason +
                  ". The default settings are used.");
    }
    return read.status;
}

SettingsFileStatus SaveSettings(const AppSettings& settings, const std::filesystem::path& programDir,
                                const ShowErrorFn& showError) {
    std::error_code error;
    if (!std::filesystem::is_directory(programDir, error)) {
        showError(kMissingDirectoryText);
        return SettingsFileStatus::DirectoryMissing;
    }
    const std::filesystem::path target = programDir / std::string(kSettingsFileName);
    if (!ReplaceFileAtomically(target, FormatSettingsText(settings))) {
        showError("Can not save the settings to " + platform::Utf8FromPath(target) + ".");
        return SettingsFileStatus::WriteFailed;
    }
    return SettingsFileStatus::Ok;
}

} // namespace vantrel
