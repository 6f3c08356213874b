#pragma once

#include "common/byte_sink.h"
#include "excel/error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel::xlsx {

// Writes a zip archive entry by entry into a sink, as the package format needs it and no more:
// every entry deflated (method 8) at one level, dated 1980-01-01 00:00 (no clock and no time
// zone in the bytes), no extra fields, no comments, no zip64. An entry's bytes go to the sink as
// soon as it is added (local header, then the deflated data), so only the deflated form of the
// largest entry is held; Finish writes the central directory. The same entries in the same order
// always give the same bytes.
//
// ExcelError when the archive would need zip64 (an entry or the archive at 4 GiB, more than
// 65,535 entries) or deflate fails; the sink's own exceptions pass through. After an exception
// the archive is unfinished and the writer must not be used again.
class ZipWriter {
public:
    // The deflate levels: 1 is the fastest, 12 the smallest output.
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 12;
    // ExcelError unless level is one of the deflate levels.
    static void CheckLevel(int level) {
        if (level < kMinLevel || level > kMaxLevel)
            throw ExcelError("the compression level must lie between 1 and 12");
    }

    ZipWriter(ByteSink& sink, int level);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    // name: the path inside the archive, "/" separated, no leading "/".
    void Add(std::string_view name, std::string_view content);
    void Finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    struct Deflater;

    void Put(const void* data, std::size_t size);

    ByteSink& m_sink;
    std::unique_ptr<Deflater> m_deflater;
    std::vector<Entry> m_entries;
    std::unique_ptr<unsigned char[]> m_buffer; // the deflated data of the entry being added
    std::size_t m_bufferSize = 0;
    std::uint64_t m_written = 0;
    bool m_finished = false;
};

} // namespace vantrel::excel::xlsx
