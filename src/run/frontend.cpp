#include "run/frontend.h"

#include "run/path_text.h"
#include "run/written_workbooks.h"

namespace vantrel {

void Frontend::ExplainWrittenInRun(std::string_view source, std::string_view workbook, std::string_view otherSource) {
    ExplainQuietStop("Skipped " + std::string(FileNameOf(source)) + ": " +
                     WrittenInRunReason(workbook, FileNameOf(otherSource)));
}

} // namespace vantrel
