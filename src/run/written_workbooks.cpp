#include "run/written_workbooks.h"

#include "run/path_text.h"

namespace vantrel {

std::optional<WrittenWorkbooks::Written> WrittenWorkbooks::WrittenFromOther(std::string_view workbook,
                                                                            std::string_view source) const {
    const std::string key = FileSystemKey(workbook);
    const std::string sourceKey = FileSystemKey(source);
    // Asked before the lock: it is a call to the system, and the lock is shared by the workers.
    const auto identity = platform::IdentityOf(PathFromUtf8(workbook));
    std::optional<Written> byIdentity;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_byWorkbook.find(key); found != m_byWorkbook.end()) {
            // The same source listed twice writes the same workbook again: nothing is lost by that.
            if (found->second.sourceKey == sourceKey)
                return std::nullopt;
            return found->second.written;
        }
        if (!identity)
            return std::nullopt;
        const auto same = m_keyByIdentity.find(*identity);
        if (same == m_keyByIdentity.end())
            return std::nullopt;
        const Entry& entry = m_byWorkbook.at(same->second);
        if (entry.sourceKey == sourceKey)
            return std::nullopt;
        byIdentity = entry.written;
    }
    // The file is the one recorded only while the recorded path still leads to it: once that
    // workbook was removed or saved anew by another program, the system may have given its
    // number to the unrelated file at workbook.
    if (platform::IdentityOf(PathFromUtf8(byIdentity->workbook)) != identity)
        return std::nullopt;
    return byIdentity;
}

void WrittenWorkbooks::Record(std::string_view workbook, std::string_view source) {
    std::string key = FileSystemKey(workbook);
    Entry entry{FileSystemKey(source), Written{std::string(workbook), std::string(source)},
                platform::IdentityOf(PathFromUtf8(workbook))};
    const std::lock_guard lock(m_mutex);
    // A workbook written again is a new file: the number of the one it replaced is free, and the
    // system may give it to an unrelated file later in the run.
    if (const auto earlier = m_byWorkbook.find(key); earlier != m_byWorkbook.end() && earlier->second.identity) {
        const auto stale = m_keyByIdentity.find(*earlier->second.identity);
        if (stale != m_keyByIdentity.end() && stale->second == key) {
            m_keyByIdentity.erase(stale);
        }
    }
    if (entry.identity) {
        m_keyByIdentity.insert_or_assign(*entry.identity, key);
    }
    m_byWorkbook.insert_or_assign(std::move(key), std::move(entry));
}

void WrittenWorkbooks::Clear() {
    const std::lock_guard lock(m_mutex);
    m_byWorkbook.clear();
    m_keyByIdentity.clear();
}

std::string WrittenInRunReason(std::string_view workbook, std::string_view otherSource) {
    return std::string(FileNameOf(workbook)) + " was written from " + std::string(otherSource) + " in this run";
}

} // namespace vantrel
