#include "reader/csv_table.h"

#include "reader/reader_errors.h"
#include "reader/text_decoding.h"

#include <algorithm>
#include <limits>

namespace vantrel {
namespace {

constexpr int kMaxRow = std::numeric_limits<std::int16_t>::max();

// The LF-joined text of the lines: every CR LF or CR becomes one LF, an LF stays, and a CR LF or
// CR that ends the last line is dropped, as joining the lines read one by one would give. A text
// with LF line ends only comes out as it stands, final LF and all.
std::string JoinLines(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    // The runs between carriage returns go over whole.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t cr = std::min(text.find('\r', i), text.size());
        joined.append(text.data() + i, cr - i);
        if (cr == text.size())
            break;
        i = cr + 1;
        if (i < text.size() && text[i] == '\n')
            ++i;
        if (i == text.size())
            break;
        joined.push_back('\n');
    }
    return joined;
}

// Line by line rather than byte by byte: the lines are long enough for a search to pay.
std::size_t CountLineFeeds(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        ++count;
    return count;
}

} // namespace

std::string_view CsvTable::Cell(int row, int column) const {
    if (row < 0 || row > m_lastLine || column < 0 || column > m_lastColumn)
        throw CsvIndexError("CSV cell (" + std::to_string(row) + ", " + std::to_string(column) +
                            ") is outside the table (rows 0 to " + std::to_string(m_lastLine) + ", columns 0 to " +
                            std::to_string(m_lastColumn) + ")");
    if (row >= FilledRows())
        return {};
    const std::uint32_t field = m_rowFirstField[row] + static_cast<std::uint32_t>(column);
    if (field >= m_rowFirstField[row + 1])
        return {};
    return std::string_view(m_text).substr(m_fieldBegin[field], m_fieldEnd[field] - m_fieldBegin[field]);
}

std::span<const std::int16_t> CsvTable::RowsWithKey(std::string_view key) const {
    if (key.empty())
        return {};
    const auto found = m_keyRows.find(key);
    if (found == m_keyRows.end())
        return {};
    return found->second;
}

bool ParseCsvText(std::string_view bytes, CsvTable& table) {
    table = CsvTable();
    if (bytes.empty())
        return false;
    CsvTable result;
    std::string decoded;
    result.m_text = JoinLines(DecodeSourceText(bytes, decoded));
    const std::string_view text = result.m_text;
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return false;

    // An empty text splits into no pieces at all, so the table is never sized.
    const long pieces = text.empty() ? 0 : static_cast<long>(CountLineFeeds(text)) + 1;
    if (pieces - 1 > kMaxRow)
        return false;

    result.m_rowFirstField.reserve(static_cast<std::size_t>(pieces) + 1);

    int largestFieldCount = 1;
    bool sized = false;
    int filled = 0;
    std::vector<std::int16_t>* keyRows = nullptr;
    std::string_view previousKey;
    for (std::size_t begin = 0; pieces > 0 && begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > begin) {
            // The row counter is 16-bit and moves on after each stored row, so the last row a
            // line can take is 32766.
            if (filled == kMaxRow)
                return false;
            result.m_rowFirstField.push_back(static_cast<std::uint32_t>(result.m_fieldBegin.size()));
            int fieldCount = 0;
            const std::string_view line = text.substr(begin, end - begin);
            for (std::size_t fieldStart = begin;;) {
                // Searched within the line, so that lines without a comma stay linear.
                std::size_t comma = line.find(',', fieldStart - begin);
                comma = comma == std::string_view::npos ? end : begin + comma;
                result.m_fieldBegin.push_back(static_cast<std::uint32_t>(fieldStart));
                result.m_fieldEnd.push_back(static_cast<std::uint32_t>(comma));
                ++fieldCount;
                if (comma == end)
                    break;
                fieldStart = comma + 1;
            }
            if (fieldCount > largestFieldCount) {
                largestFieldCount = fieldCount;
                sized = true;
            }
            // Runs of rows with the same key (the point lines of a trace) skip the map search.
            const std::string_view key = text.substr(begin, result.m_fieldEnd[result.m_rowFirstField.back()] - begin);
            if (keyRows == nullptr || key != previousKey) {
                auto slot = result.m_keyRows.find(key);
                if (slot == result.m_keyRows.end())
                    slot = result.m_keyRows.emplace(std::string(key), std::vector<std::int16_t>()).first;
                keyRows = &slot->second;
                previousKey = key;
            }
            keyRows->push_back(static_cast<std::int16_t>(filled));
            ++filled;
        }
        begin = end + 1;
    }
    if (!sized)
        return false;
    result.m_rowFirstField.push_back(static_cast<std::uint32_t>(result.m_fieldBegin.size()));
    result.m_lastLine = static_cast<std::int16_t>(pieces - 1);
    result.m_lastColumn = largestFieldCount;
    table = std::move(result);
    return true;
}

} // namespace vantrel
