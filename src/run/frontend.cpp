#include "run/frontend.h"

#include "run/path_text.h"
#include "run/written_workbooks.h"

namespace vantrel {

namespace {

// A message whose detail is empty ends with that empty line: the next line takes its place, so that
// one blank line separates it from the heading as it would a detail.
void AppendLine(std::string& text, std::string_view line) {
    if (line.empty()) {
        return;
    }
    if (!text.ends_with("\r\r")) {
        text += '\r';
    }
    text += line;
}

} // namespace

std::string FailureBox::Text() const {
    std::string text = message;
    AppendLine(text, source);
    AppendLine(text, kept);
    return text;
}

std::string FailureBox::StatusText() const {
    std::string text = message;
    AppendLine(text, kept);
    return text;
}

void Frontend::ShowFailure(const FailureBox& box) {
    ShowMessage(box.Text(), kErrorBoxTitle, MessageIcon::Critical);
}

void Frontend::ExplainWrittenInRun(std::string_view source, std::string_view workbook, std::string_view otherSource) {
    ExplainQuietStop("Skipped " + std::string(FileNameOf(source)) + ": " +
                     WrittenInRunReason(workbook, FileNameOf(otherSource)));
}

} // namespace vantrel
