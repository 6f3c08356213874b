/*
 * Forwards stage requests to the status channel, front end or run state, which it holds by
 * reference, so they must outlive it.
 */
#include "run/run_stage_port.h"

#include "run/frontend.h"
#include "run/program_info.h"
#include "run/run_state.h"
#include "run/status.h"

namespace vantrel {

void RunStagePort::ShowStatus(std::string_view text) {
    m_status.ShowStatus(text);
}

void RunStagePort::ShowWarning(std::string_view text, std::string_view title) {
    m_frontend.ShowMessage(text, title, MessageIcon::Warning);
}

std::string_view RunStagePort::ProgramName() const {
    return kProgramName;
}

const std::string& RunStagePort::SourceFileName() const {
    // A negative index casts to a huge value, so at() throws std::out_of_range.
    return m_run.FileList.at(static_cast<std::size_t>(m_run.CurrentIndex)).name;
}

void RunStagePort::SetErrorDetail(std::string_view detail) {
    m_run.ErrorDetail = detail;
}

} // namespace vantrel
