#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/platform_file.h"

namespace vantrel {

// The workbooks one run has written, each with the source it was written from. Two sources can
// share a workbook name (it is the source's name up to its first period: "2026.12.18_sweep.xml"
// and "2026.12.19_sweep.xml" both make "2026.xlsx"; "a.xml" and "a.csv" both make "a.xlsx"), and
// the later one must not replace what the earlier one wrote in the same run. Sources are told
// apart as the file system tells paths apart (FileSystemKey); workbooks so too, and besides by the
// file a path leads to, which also catches the spellings that text cannot tell apart: a name in
// other capitals on a share that ignores case, a path through a symbolic link. Safe to use from
// several threads at once.
class WrittenWorkbooks {
public:
    // A workbook of the run and its source, as they were recorded.
    struct Written {
        std::string workbook;
        std::string source;
    };
    // What the run wrote at workbook's path, or as the existing file there, from another file than
    // source; nothing when the run has not written that workbook or wrote it from source. (The
    // recorded name may differ from workbook in capitals or be another path to the same file.)
    std::optional<Written> WrittenFromOther(std::string_view workbook, std::string_view source) const;
    // workbook was written from source (and is in place, so that its file can be known again); it
    // replaces an earlier record of workbook.
    void Record(std::string_view workbook, std::string_view source);
    // A new run: nothing written yet.
    void Clear();

private:
    struct Entry {
        std::string sourceKey;
        Written written;
        std::optional<platform::FileIdentity> identity;
    };
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_byWorkbook;
    // The workbook's key by the file recorded for it.
    std::map<platform::FileIdentity, std::string> m_keyByIdentity;
};

// Why a source gets no workbook: "NAME was written from OTHER in this run", NAME the workbook's
// file name, OTHER the other source as given.
std::string WrittenInRunReason(std::string_view workbook, std::string_view otherSource);

} // namespace vantrel
