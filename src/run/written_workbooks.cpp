#include "run/written_workbooks.h"

#include "run/path_text.h"

namespace vantrel {

std::optional<WrittenWorkbooks::Written> WrittenWorkbooks::WrittenFromOther(std::string_view workbook,
                                                                            std::string_view source) const {
    const std::string key = FileSystemKey(workbook);
    const std::lock_guard lock(m_mutex);
    const auto found = m_byWorkbook.find(key);
    // The same source listed twice writes the same workbook again: nothing is lost by that.
    if (found == m_byWorkbook.end() || found->second.sourceKey == FileSystemKey(source)) {
        return std::nullopt;
    }
    return found->second.written;
}

void WrittenWorkbooks::Record(std::string_view workbook, std::string_view source) {
    std::string key = FileSystemKey(workbook);
    Entry entry{FileSystemKey(source), Written{std::string(workbook), std::string(source)}};
    const std::lock_guard lock(m_mutex);
    m_byWorkbook.insert_or_assign(std::move(key), std::move(entry));
}

void WrittenWorkbooks::Clear() {
    const std::lock_guard lock(m_mutex);
    m_byWorkbook.clear();
}

std::string WrittenInRunReason(std::string_view workbook, std::string_view otherSource) {
    return std::string(FileNameOf(workbook)) + " was written from " + std::string(otherSource) + " in this run";
}

} // namespace vantrel
