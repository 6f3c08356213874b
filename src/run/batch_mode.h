#pragma once

#include "common/stop_request.h"
#include "run/file_conversion.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vantrel {

// What a batch does after a file that ended without its workbook (Cancelled or Failed), whether its
// files are converted one after the other or on worker threads.
enum class BatchMode {
    // The desktop's batch: a cancelled file stops it quietly (the list stays), a failed file ends
    // the program.
    StopAtUnconvertedFile,
    // Every listed file is attempted and completed in order; a failed or cancelled one is passed
    // over (the command line's --keep-going). The program does not end after a failure path.
    ContinueWithNextFile,
};

// What became of the files of a batch.
struct BatchTally {
    std::int32_t converted = 0;
    std::int32_t cancelled = 0;
    std::int32_t failed = 0;

    // A workbook that could not be saved (NotSaved) counts as failed: it is no choice of the user.
    void Count(RunOutcome outcome) {
        ++(outcome == RunOutcome::Converted ? converted : outcome == RunOutcome::Cancelled ? cancelled : failed);
    }
    // The worst that happened: Failed when a file failed, else Cancelled when one was cancelled,
    // else Converted (also for no file).
    RunOutcome Worst() const {
        return failed > 0 ? RunOutcome::Failed : cancelled > 0 ? RunOutcome::Cancelled : RunOutcome::Converted;
    }
    friend bool operator==(const BatchTally&, const BatchTally&) = default;
};

// Told after each file of a batch, in list order: its index in FileList, how it ended, and the
// workbook file its conversion wrote and left (FileConversion::OutputFile, a partly built one
// included), "" for none.
using FileEndedHook = std::function<void(std::int32_t index, RunOutcome outcome, const std::string& workbook)>;

} // namespace vantrel
