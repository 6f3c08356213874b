#pragma once

#include "app/cli_frontend.h"
#include "app/cli_options.h"
#include "run/parallel_batch.h"
#include "run/run_state.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vantrel::cli {

// The front ends of the files of a batch converted on worker threads (-j, see
// ConversionRun::RunBatchInParallel): one CliFrontend per file, which holds what the file prints
// and shows it on standard error once the file is completed, in list order. So the messages of one
// file stay together and come in the order of a batch converted file by file. A file that must ask
// a question on the terminal waits there for its turn (the files before it completed); then what it
// has printed so far is shown, and the question and the rest of its messages go straight to the
// terminal. The progress bar is the run's own front end's: it moves on each file's boundary and
// names the file whose turn it is. Why a completed file got no workbook file is handed to the run's
// own front end (CliFrontend::TakeRefusedOutput), as if it had asked the Save As itself.
class ParallelMessages final : public ParallelFiles {
public:
    // main: the run's own front end; its progress line is ended before messages are shown. display
    // is the run's: status lines are held and shown like messages, a bar is left to main.
    // fileInMessages: whether each file's messages name it, as main's would.
    ParallelMessages(CliStreams& streams, CliFrontend& main, ProgressDisplay display, OverwriteAnswer overwrite,
                     FileInMessages fileInMessages);
    ~ParallelMessages() override;

    Frontend& Begin(std::int32_t index, const RunState& state) override;
    void Turn(std::int32_t index) override;
    void Completed(std::int32_t index, RunOutcome outcome) override;
    void Discarded(std::int32_t index) override;
    void Stopping() override;

private:
    struct FileOutput;
    // false when the batch stopped before the file's turn.
    bool AwaitTurn(std::int32_t index);

    CliStreams& m_streams;
    CliFrontend& m_main;
    ProgressDisplay m_display;
    OverwriteAnswer m_overwrite;
    FileInMessages m_fileInMessages;
    std::array<std::unique_ptr<FileOutput>, kFileListSlots> m_files;
    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    std::int32_t m_turn = -1;
    bool m_stopping = false;
};

} // namespace vantrel::cli
