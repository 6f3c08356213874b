#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vantrel {

namespace excel {
class Workbook;
} // namespace excel

// One listed source file.
struct FileEntry {
    std::string path; // the full path, unchanged: what the run converts
    std::string name; // the part after the last path separator (the whole path without one): what the list shows
    // The subfolder of the run's output directory the workbook goes into when the run saves
    // there (a folder's tree mirrored), with the platform's separators; "": the directory itself.
    std::string outputSubfolder = {};
};

// Slots of the file list; one more than the list may hold, as the list always had.
inline constexpr int kFileListSlots = 101;
// The most files the list accepts.
inline constexpr int kMaxListedFiles = 100;
// The progress bar's steps for each listed file (and for a run of none): a file that is done leaves
// the bar on a multiple of it, whatever number of status texts the file produced.
inline constexpr int kProgressStepsPerFile = 50;

// The shared state of the conversion run. One instance is owned by the application and passed by
// reference to everything that reads or changes it; a default-constructed record is the idle state.
struct RunState {
    std::array<FileEntry, kFileListSlots> FileList;
    std::int32_t FileCount = 0;    // entries of FileList in use, in list order
    std::int32_t CurrentIndex = 0; // index of the file being converted; also the number of files finished
    std::string RunOutputDir;      // the output directory of this run
    std::int16_t ExcelVersion = 0; // major version of the workbook engine, set once the version check passed
    // The workbook being built for the current source file, or null. Not owned: the conversion that
    // created it keeps it alive and clears this before dropping it.
    excel::Workbook* OutputWorkbook = nullptr;
    std::string ErrorDetail;        // explanation left by a failing stage; ends the failure message
    std::int16_t ProgressCount = 0; // progress steps taken in the current run
};

} // namespace vantrel
