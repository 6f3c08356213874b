#pragma once

#include "common/byte_sink.h"
#include "common/scratch_files.h"
#include "common/stop_request.h"
#include "run/batch_mode.h"
#include "run/clock.h"
#include "run/file_conversion.h"
#include "run/frontend.h"
#include "run/run_state.h"
#include "run/status.h"
#include "run/written_workbooks.h"
#include "settings/app_settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <locale>
#include <string>

namespace vantrel {

// What a batch converted on several worker threads asks of its front end, file by file. Begin is
// called on the file's worker thread; Turn, Completed and Discarded on the run's thread, each in
// list order.
class ParallelFiles {
public:
    virtual ~ParallelFiles() = default;

    // The front end of the conversion of FileList[index], whose own run record is state. It is used
    // on that file's worker thread only, until the file is completed or discarded.
    virtual Frontend& Begin(std::int32_t index, const RunState& state) = 0;
    // Every file before index has been completed and the bar stands on its boundary: from now on the
    // file may use the terminal (to ask a question), as in a batch converted one file at a time.
    virtual void Turn(std::int32_t index) = 0;
    // The conversion of FileList[index] has ended with outcome (every file before it has been
    // completed): what it said is shown now.
    virtual void Completed(std::int32_t index, RunOutcome outcome) = 0;
    // The conversion of FileList[index] ended after the batch had stopped at an earlier file: what it
    // said is dropped. Its workbook has been removed.
    virtual void Discarded(std::int32_t index) = 0;
    // The batch stops before every file has had its turn: a file still waiting for one gets none
    // (it must not use the terminal), so that it can end. Called on the run's thread.
    virtual void Stopping() {}
};

// What every file of a batch on worker threads starts from, copied from the run when the batch
// starts: each file's conversion takes a copy of the run state of its own again, and reads the
// settings, which no conversion changes, from here.
struct BatchRecords {
    RunState state;
    AppSettings settings;
    std::filesystem::path programDir;
    std::string dialogInitialDir;
    int engineVersion = 0;
    OutputFileFactory outputFileFactory; // empty: saves open their files themselves
    const Clock& clock;
    std::locale logLocale;
    StopRequest stopRequested;  // asked before each file starts; empty: never
    StopRequest stopWithinFile; // asked by each file's status texts and saves; empty: never
    ScratchFiles* scratch = nullptr;
    // The workbooks of the run: each file is checked against it, and a completed file's workbook
    // recorded. Null: none.
    WrittenWorkbooks* written = nullptr;
};

// The batch of ConversionRun::RunBatchInParallel (see there) for records.state's files on up to jobs
// threads. state is the run's record: CurrentIndex, ErrorDetail and ProgressCount are left as a
// batch in order leaves them. On this thread, as each file is completed in list order: fileEnded
// with its index and outcome (CurrentIndex on that file), then, when the file counts as done
// (converted, or any file with ContinueWithNextFile), fileBoundary with CurrentIndex already on the
// next file. StopAtUnconvertedFile: the first file that is Cancelled or Failed decides the outcome.
// ContinueWithNextFile: the outcome is Failed when a file failed, else Cancelled when one was
// cancelled, else Converted. Either way a failure that escaped its conversion stops the batch.
// A stop request (records.stopRequested) starts no further file: stopped turns true, and the
// batch ends after the files before the first one not started are completed; the outcome is that
// of the files completed. A stop within files (records.stopWithinFile) also ends the files under
// way at their next stage; the first of them in list order is discarded with every file after it,
// as a file not started is.
//
// A file's log lines are appended as it is completed; when the log cannot take them, the file
// fails as it would have failed at its first log line in a batch in order: its workbook is undone
// as a discarded file's, its messages are dropped, and status shows the failure message (with
// DebugMode set, LogWriteError leaves this call instead).
RunOutcome RunParallelBatch(const BatchRecords& records, int jobs, ParallelFiles& files, RunState& state,
                            StatusChannel& status, BatchMode mode, const FileEndedHook& fileEnded,
                            const std::function<void()>& fileBoundary, bool& stopped);

} // namespace vantrel
