#pragma once

#include "report/stage_port.h"

namespace vantrel {

class Frontend;
class StatusChannel;
struct RunState;

// The run's side of the stages' port: status texts through the status channel, boxes through the
// front end, the file name and the error detail in the run state.
class RunStagePort final : public StagePort {
public:
    RunStagePort(RunState& run, StatusChannel& status, Frontend& frontend)
        : m_run(run), m_status(status), m_frontend(frontend) {}

    void ShowStatus(std::string_view text) override;
    void ShowWarning(std::string_view text, std::string_view title) override;
    std::string_view ProgramName() const override;
    const std::string& SourceFileName() const override;
    void SetErrorDetail(std::string_view detail) override;

private:
    RunState& m_run;
    StatusChannel& m_status;
    Frontend& m_frontend;
};

} // namespace vantrel
