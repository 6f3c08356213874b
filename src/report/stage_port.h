#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// What the report and chart stages ask of the run that drives them. The stages stand below the
// run, so they reach the status line, the message boxes and the file being converted only through
// this port; run/ implements it over its status channel, front end and run state, and tests use
// that implementation over a scripted front end.
class StagePort {
public:
    virtual ~StagePort() = default;

    // The status line (and the log, when it is on).
    virtual void ShowStatus(std::string_view text) = 0;
    // A warning box with an OK button, titled title; returns once it is closed.
    virtual void ShowWarning(std::string_view text, std::string_view title) = 0;
    // The program's name, the title of the boxes that speak for the program itself.
    virtual std::string_view ProgramName() const = 0;
    // The source file being converted, as the file list shows it. Throws std::out_of_range when
    // the run has no such entry.
    virtual const std::string& SourceFileName() const = 0;
    // The explanation the failure message gives when the stage then fails.
    virtual void SetErrorDetail(std::string_view detail) = 0;
};

} // namespace vantrel
