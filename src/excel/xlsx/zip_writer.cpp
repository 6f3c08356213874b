/*
 * Writes a zip archive to a byte sink in one forward pass, without seeking back. Add compresses an
 * entry in memory first, so its checksum and sizes are known when the local header goes out, and
 * keeps an Entry for later. Finish turns those entries into the central directory and the end
 * record, without which readers cannot list the archive. All output passes through Put, whose
 * running count m_written supplies the offsets stored in the records.
 */
#include "excel/xlsx/zip_writer.h"

#include "excel/error.h"

#include <libdeflate.h>

#include <limits>

namespace vantrel::excel::xlsx {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054b50;
constexpr std::uint16_t kVersion = 20; // 2.0: deflate; made by MS-DOS, so no file modes
constexpr std::uint16_t kUtf8NameFlag = 1 << 11;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosTime = 0;                // 00:00:00
constexpr std::uint16_t kDosDate = (1 << 5) | 1;     // 1980-01-01
constexpr std::uint64_t kZip32Limit = 0xFFFFFFFFull; // the zip64 marker value, so below it
constexpr std::size_t kMaxEntries = 0xFFFF;

// Little-endian fields of the zip records.
class Record {
public:
    Record& U16(std::uint16_t v) {
        m_bytes.push_back(static_cast<char>(v & 0xFF));
        m_bytes.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    // Lowest byte first: kLocalHeaderSignature comes out as 50 4B 03 04, which begins with the
    // letters "PK".
    Record& U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        return *this;
    }
    Record& Text(std::string_view text) {
        m_bytes.append(text);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A plain ASCII name needs no flag; one byte of 0x80 or above sets bit 11, which declares the name
// to be UTF-8. Add and Finish both call this, so the two headers of an entry agree.
std::uint16_t NameFlags(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return kUtf8NameFlag;
    return 0;
}

[[noreturn]] void TooLarge(std::string_view what) {
    throw ExcelError("cannot build the package: " + std::string(what) + " is too large for a zip archive");
}

// Narrows a value to a 32-bit field or throws; 4294967294 is the largest accepted.
std::uint32_t Zip32(std::uint64_t value, std::string_view what) {
    if (value >= kZip32Limit)
        TooLarge(what);
    return static_cast<std::uint32_t>(value);
}

} // namespace

// One compressor for the whole archive: its tables are allocated once and reused by every entry.
struct ZipWriter::Deflater {
    libdeflate_compressor* compressor = nullptr;
    explicit Deflater(int level) : compressor(libdeflate_alloc_compressor(level)) {
        if (!compressor)
            throw ExcelError("cannot build the package: deflate cannot start");
    }
    ~Deflater() { libdeflate_free_compressor(compressor); }
    // A copy would free the same compressor twice.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

ZipWriter::ZipWriter(ByteSink& sink, int level) : m_sink(sink) {
    CheckLevel(level);
    m_deflater = std::make_unique<Deflater>(level);
}

// Defaulted here, where Deflater is a complete type, as deleting it requires. Destruction does not
// call Finish.
ZipWriter::~ZipWriter() = default;

// The count moves only after Write returns, so a throwing sink leaves it unchanged.
void ZipWriter::Put(const void* data, std::size_t size) {
    m_sink.Write(data, size);
    m_written += size;
}

// The checks and the compression come before the first Put, so an entry refused for its name, its
// size or a failed deflate leaves the sink and the entry list as they were.
void ZipWriter::Add(std::string_view name, std::string_view content) {
    if (m_finished)
        throw ExcelError("cannot build the package: the archive is already finished");
    if (m_entries.size() >= kMaxEntries)
        TooLarge("the number of parts");
    // The name's length is stored in 16 bits; the message quotes just its first 64 bytes.
    if (name.size() > std::numeric_limits<std::uint16_t>::max())
        TooLarge("the part name " + std::string(name.substr(0, 64)));
    Entry entry;
    entry.name = std::string(name);
    entry.size = Zip32(content.size(), entry.name);
    // Read before anything of this entry is written, so it points at the local header.
    entry.offset = Zip32(m_written, "the archive");
    // The checksum covers the uncompressed content.
    entry.crc = libdeflate_crc32(0, content.data(), content.size());

    // Raw deflate, as a zip entry holds it: no zlib header or checksum. The bound holds whatever
    // the content, so one call compresses the whole entry. The buffer is left uninitialised:
    // only the pages the data reaches are ever touched.
    const std::size_t bound = libdeflate_deflate_compress_bound(m_deflater->compressor, content.size());
    // The buffer only grows and is shared by all entries, so its contents last until the next Add.
    if (m_bufferSize < bound) {
        m_buffer = std::make_unique_for_overwrite<unsigned char[]>(bound);
        m_bufferSize = bound;
    }
    unsigned char* out = m_buffer.get();
    const std::size_t compressed =
        libdeflate_deflate_compress(m_deflater->compressor, content.data(), content.size(), out, bound);
    // libdeflate returns 0 when the output does not fit.
    if (compressed == 0)
        throw ExcelError("cannot build the package: deflate failed for " + entry.name);
    entry.compressedSize = Zip32(compressed, entry.name);

    const std::uint16_t flags = NameFlags(name);
    Record header;
    header.U32(kLocalHeaderSignature).U16(kVersion).U16(flags).U16(kDeflated).U16(kDosTime).U16(kDosDate);
    header.U32(entry.crc).U32(entry.compressedSize).U32(entry.size);
    header.U16(static_cast<std::uint16_t>(name.size())).U16(0).Text(name);
    Put(header.Bytes().data(), header.Bytes().size());
    Put(out, compressed);
    // Recorded after both writes, so the directory lists just the entries that were sent in full.
    m_entries.push_back(std::move(entry));
}

// A second call does nothing, whereas Add after Finish throws.
void ZipWriter::Finish() {
    if (m_finished)
        return;
    // The directory starts where the last entry ended, so this is read before Put moves the count.
    const std::uint64_t directoryOffset = m_written;
    Record directory;
    for (const Entry& e : m_entries) {
        directory.U32(kCentralHeaderSignature).U16(kVersion).U16(kVersion).U16(NameFlags(e.name)).U16(kDeflated);
        directory.U16(kDosTime).U16(kDosDate).U32(e.crc).U32(e.compressedSize).U32(e.size);
        directory.U16(static_cast<std::uint16_t>(e.name.size())).U16(0).U16(0); // name, extra, comment
        directory.U16(0).U16(0).U32(0);                                         // disk, internal, external
        directory.U32(e.offset).Text(e.name);
    }
    const auto count = static_cast<std::uint16_t>(m_entries.size());
    Record end;
    // Two disk numbers of 0 for a single-file archive, then the entry count on this disk and in
    // total.
    end.U32(kEndOfCentralDirectorySignature).U16(0).U16(0).U16(count).U16(count);
    // Both limits are checked before the directory is sent. The last 0 is the length of the
    // archive comment.
    end.U32(Zip32(directory.Bytes().size(), "the archive")).U32(Zip32(directoryOffset, "the archive")).U16(0);
    Put(directory.Bytes().data(), directory.Bytes().size());
    Put(end.Bytes().data(), end.Bytes().size());
    m_finished = true;
}

} // namespace vantrel::excel::xlsx
