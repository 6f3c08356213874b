#include "run/output_path.h"

#include "common/byte_sink.h"
#include "common/platform_file.h"
#include "run/file_list.h"
#include "run/path_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vantrel {

namespace {

constexpr std::string_view kSourceFilter = "XML Files TQ5620 family (*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.*";
constexpr std::string_view kSaveResultsTitle = "Save Results As";
constexpr std::string_view kOverwriteQuestion = "Do you want to overwrite this file";
constexpr std::string_view kCannotSaveText = "Can't be saved.";

std::string_view OutputFilter(std::int16_t excelVersion) {
    return excelVersion < kFirstXlsxVersion ? "Excel Files (*.xls),*.xls" : "Excel Files (*.xlsx),*.xlsx";
}

// Whether path names an existing file; folders do not count (nothing would be overwritten).
// Throws when the file system cannot tell (a name too long for it, say).
bool IsExistingFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(PathFromUtf8(path), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return false;
    }
    if (error) {
        throw std::runtime_error("cannot examine the workbook \"" + path + "\": " + error.message());
    }
    return status.type() != std::filesystem::file_type::directory;
}

// The path without "." + extension when it ends with them (in any case, as the dialog may return
// it). A name that does not end with the version's extension is kept whole rather than losing
// characters of its own, and so is one that would lose its whole file name (".xlsx").
std::string WithoutExtension(std::string path, std::string_view extension) {
    const std::size_t length = extension.size() + 1;
    if (path.size() <= length || path[path.size() - length] != '.' || IsPathSeparator(path[path.size() - length - 1])) {
        return path;
    }
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (LowerAscii(path[path.size() - extension.size() + i]) != extension[i]) {
            return path;
        }
    }
    path.resize(path.size() - length);
    return path;
}

// Why a source gets no workbook name in the directory, and what the user can do about it.
std::string NoOutputNameReason(std::string_view name) {
    const std::string said = "No output name for " + std::string(name) + ": ";
    if (name.starts_with('.')) {
        return said + "rename it with a name before its first period";
    }
    return said + "rename it with a period before the extension";
}

} // namespace

// A short file is created beside the target and removed again: the save needs to create one there.
// Both in the folder held, so that the file goes even when the folder is moved in between.
void CheckReplaceable(const std::string& target) {
    try {
        const std::filesystem::path file = ReplacementTarget(PathFromUtf8(target));
        const platform::FolderHandle folder(file.has_parent_path() ? file.parent_path() : ".");
        const std::filesystem::path probe = UniqueNameBeside(file, ".tmp").filename();
        std::fclose(folder.CreateNew(probe, std::nullopt));
        if (!folder.Remove(probe)) {
            throw std::system_error(std::make_error_code(std::errc::permission_denied));
        }
    } catch (const std::system_error& e) {
        throw std::runtime_error("cannot replace the workbook \"" + target + "\": " + e.code().message());
    }
}

namespace {

// The folder's path without a separator at its end, whose parent is the folder above.
std::filesystem::path FolderPath(std::string_view folder) {
    std::filesystem::path path = PathFromUtf8(folder);
    return path.has_filename() ? path : path.parent_path();
}

} // namespace

std::string CreateMissingFolders(std::string_view folder) {
    const std::filesystem::path path = FolderPath(folder);
    std::filesystem::path topmost;
    for (std::filesystem::path at = path; !at.empty() && !std::filesystem::exists(at); at = at.parent_path()) {
        topmost = at;
        if (at == at.parent_path()) {
            break;
        }
    }
    if (topmost.empty()) {
        return {};
    }
    std::filesystem::create_directories(path);
    return Utf8FromPath(topmost);
}

void RemoveEmptyFolders(std::string_view folder, std::string_view topmost) {
    if (topmost.empty()) {
        return;
    }
    const std::filesystem::path top = FolderPath(topmost).lexically_normal();
    std::error_code error;
    for (std::filesystem::path at = FolderPath(folder).lexically_normal(); !at.empty(); at = at.parent_path()) {
        // remove takes a folder only while it is empty: a workbook another file put there stays.
        if (!std::filesystem::remove(at, error) || at == top || at == at.parent_path()) {
            return;
        }
    }
}

std::string OutputDirProblem(std::string_view dir) {
    const std::filesystem::path folder = PathFromUtf8(dir);
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "It does not exist.";
    }
    if (error) {
        return "It can't be examined: " + error.message() + ".";
    }
    if (status.type() != std::filesystem::file_type::directory) {
        return "It is not a directory.";
    }
    // Permissions, ACLs, a read-only mount or a full directory table: only creating a file tells.
    try {
        CheckReplaceable(Utf8FromPath(folder / "workbook"));
    } catch (const std::system_error& failure) {
        return "It can't be written: " + failure.code().message() + ".";
    } catch (const std::exception& failure) {
        return "It can't be written: " + std::string(failure.what()) + ".";
    }
    return {};
}

std::string DialogInitialDir() {
#if defined(_WIN32)
    return platform::EnvironmentVariable("USERPROFILE").value_or("");
#else
    return platform::EnvironmentVariable("HOME").value_or("");
#endif
}

std::string_view OutputExtension(std::int16_t excelVersion) {
    return excelVersion < kFirstXlsxVersion ? "xls" : "xlsx";
}

std::string_view WorkbookBaseName(std::string_view sourcePath) {
    // Only the file name is searched for its period, so a period in a folder name is not taken.
    const std::string_view name = FileNameOf(sourcePath);
    const std::size_t period = name.find('.');
    // A name that starts with its period (".xml") has no stem to name a workbook after.
    if (period == std::string_view::npos) {
        return {};
    }
    return name.substr(0, period);
}

std::string DefaultOutputPath(std::string_view sourcePath, std::string_view dir, std::int16_t excelVersion) {
    const std::string_view base = WorkbookBaseName(sourcePath);
    if (base.empty()) {
        return {};
    }
    return WithTrailingSeparator(dir) + std::string(base) + "." + std::string(OutputExtension(excelVersion));
}

std::string ExpectedWorkbook(std::string_view sourcePath, std::string_view autoSaveDir, std::int16_t excelVersion) {
    return DefaultOutputPath(sourcePath, autoSaveDir.empty() ? FolderOf(sourcePath) : autoSaveDir, excelVersion);
}

std::string OverwriteQuestionTitle(std::string_view target) {
    return std::string(target) + " already exists";
}

std::string AutoSaveDirectory(std::string_view runOutputDir, const AppSettings& settings, std::string_view subfolder) {
    if (settings.AutoSaveToDir == 0 || runOutputDir.empty()) {
        return {};
    }
    return subfolder.empty() ? std::string(runOutputDir) : WithTrailingSeparator(runOutputDir) + std::string(subfolder);
}

std::string GetSourcePath(const RunState& state, Frontend& frontend, std::string_view dialogInitialDir) {
    if (state.FileCount >= 1) {
        return state.FileList.at(static_cast<std::size_t>(state.CurrentIndex)).path;
    }
    frontend.HideMainWindow();
    std::string chosen = frontend.GetOpenFilename(kSourceFilter, 1, kOpenSourceTitle, dialogInitialDir);
    frontend.ShowMainWindow();
    return chosen;
}

OutputPathChoice GetOutputPath(std::string_view sourcePath, std::int16_t excelVersion, const RunState& state,
                               const AppSettings& settings, Frontend& frontend, StatusChannel& status,
                               std::string_view dialogInitialDir,
                               const std::function<void(const std::string& target)>& replaceExisting,
                               const WrittenWorkbooks* writtenInRun) {
    const std::string_view subfolder =
        state.FileCount >= 1
            ? std::string_view(state.FileList.at(static_cast<std::size_t>(state.CurrentIndex)).outputSubfolder)
            : std::string_view();
    const std::string autoSaveDir = AutoSaveDirectory(state.RunOutputDir, settings, subfolder);
    const bool autoSave = !autoSaveDir.empty();
    const std::string_view extension = OutputExtension(excelVersion);
    // The dialog offers the default name in its own start folder.
    std::string path = autoSave ? ExpectedWorkbook(sourcePath, autoSaveDir, excelVersion)
                                : DefaultOutputPath(sourcePath, dialogInitialDir, excelVersion);
    bool asking = !autoSave;
    SaveAsAsk ask = SaveAsAsk::FirstName;
    if (autoSave && path.empty()) {
        frontend.ExplainQuietStop(NoOutputNameReason(FileNameOf(sourcePath)));
        return {};
    }
    try {
        for (;;) {
            if (asking) {
                std::string chosen =
                    frontend.GetSaveAsFilename(path, OutputFilter(excelVersion), 1, kSaveResultsTitle, ask);
                if (chosen.empty()) {
                    return {};
                }
                path = std::move(chosen);
            }
            // After a declined overwrite the user picks again, starting from the declined name.
            asking = true;
            // The question is about the file the save writes: a typed name with another suffix
            // ("run 1.5 dB") gets the version's extension appended.
            path = WithoutExtension(std::move(path), extension) + "." + std::string(extension);
            if (writtenInRun != nullptr) {
                if (const auto other = writtenInRun->WrittenFromOther(path, sourcePath)) {
                    frontend.ExplainWrittenInRun(sourcePath, other->workbook, other->source);
                    return {};
                }
            }
            if (!IsExistingFile(path)) {
                break;
            }
            const bool overwrite =
                settings.WarnOverwrite != 1 || frontend.AskYesNo(kOverwriteQuestion, OverwriteQuestionTitle(path));
            if (overwrite) {
                // The existing workbook stays until a complete new one is renamed over it, but a
                // target that cannot be replaced (a read-only folder) stops here instead of
                // failing the conversion later.
                CheckReplaceable(path);
                if (replaceExisting) {
                    replaceExisting(path);
                }
                break;
            }
            ask = SaveAsAsk::AfterDeclinedOverwrite;
        }
    } catch (const std::exception& e) {
        status.ShowError(std::string(kCannotSaveText) + "\r" + e.what());
        return {.path = {}, .cannotBeSaved = true};
    }
    path.resize(path.size() - extension.size() - 1);
    return {.path = std::move(path)};
}

std::string BrowseForFolder(Frontend& frontend) {
    return frontend.BrowseForFolder();
}

bool BrowseForOutputDir(AppSettings& settings, Frontend& frontend) {
    frontend.HideMainWindow();
    std::string folder = BrowseForFolder(frontend);
    const bool chosen = !folder.empty();
    if (chosen) {
        settings.OutputDir = std::move(folder);
        settings.AutoSaveToDir = 1;
    }
    frontend.ShowMainWindow();
    return chosen;
}

} // namespace vantrel
