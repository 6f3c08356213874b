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
#include <string>

namespace vantrel::cli {

// The front ends of the files of a batch converted on worker threads (-j, see
// ConversionRun::RunBatchInParallel): one CliFrontend per file, which holds what the file prints
// and shows it on standard error once the file is completed, in list order. So the messages of one
// file stay together and come in the order of a batch converted file by file. A file that must ask
// a question on the terminal waits there for its turn (the files before it completed); then what it
// has printed so far is shown, and the question and the rest of its messages go straight to the
// terminal. The progress bar is the run's own front end's: it moves on each file's boundary and
// names the file whose turn it is.
class ParallelMessages final : public ParallelFiles {
public:
    // main: the run's own front end; its progress line is ended before messages are shown. display
    // is the run's: status lines are held and shown like messages, a bar is left to main.
    // fileInMessages: whether each file's messages name it.
    ParallelMessages(CliStreams& streams, CliFrontend& main, ProgressDisplay display, OverwriteAnswer overwrite,
                     FileInMessages fileInMessages = FileInMessages::Omitted);
    ~ParallelMessages() override;

    Frontend& Begin(std::int32_t index, const RunState& state) override;
    void Turn(std::int32_t index) override;
    void Completed(std::int32_t index, RunOutcome outcome) override;
    void Discarded(std::int32_t index) override;

    // Why the last completed file that got no workbook file had none ("" when nothing was refused):
    // what its Save As answer says.
    const std::string& RefusedOutput() const { return m_refused; }

private:
    struct FileOutput;
    void AwaitTurn(std::int32_t index);

    CliStreams& m_streams;
    CliFrontend& m_main;
    ProgressDisplay m_display;
    OverwriteAnswer m_overwrite;
    FileInMessages m_fileInMessages;
    std::array<std::unique_ptr<FileOutput>, kFileListSlots> m_files;
    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    std::int32_t m_turn = -1;
    std::string m_refused;
};

} // namespace vantrel::cli
