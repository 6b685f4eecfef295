#include "export/zip_writer.h"

#include <zlib.h>

namespace velloran {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfCentralDirectory = 0x06054b50;
constexpr quint16 kVersion = 20;  // 2.0: deflate
constexpr quint16 kDeflated = 8;
// 1 January 1980, midnight, in MS-DOS form: the workbook's members carry no time of their own,
// as Excel's do not, so the same rows always make the same file.
constexpr quint16 kDosDate = (1 << 5) | 1;  // years since 1980 << 9, month << 5, day
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kEndSize = 22;

void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

// What the headers say of an entry.
struct EntrySummary {
    quint32 crc = 0;
    qint64 size = 0;
    qint64 deflatedSize = 0;
};

EntrySummary summaryOf(const ZipEntry &entry)
{
    EntrySummary summary;
    summary.crc = quint32(crc32(0, nullptr, 0));
    for (const DeflatedPiece &piece : entry.pieces) {
        summary.crc = quint32(crc32_combine(summary.crc, piece.crc, z_off_t(piece.size)));
        summary.size += piece.size;
        summary.deflatedSize += piece.data.size();
    }
    return summary;
}

// The fields a local header and the central directory's header share, from the version needed.
void putCommonFields(QByteArray &out, const ZipEntry &entry, const EntrySummary &summary)
{
    put16(out, kVersion);
    put16(out, 0);  // flags
    put16(out, kDeflated);
    put16(out, 0);  // time
    put16(out, kDosDate);
    put32(out, summary.crc);
    put32(out, quint32(summary.deflatedSize));
    put32(out, quint32(summary.size));
    put16(out, quint16(entry.name.size()));
    put16(out, 0);  // extra field
}

QByteArray localHeader(const ZipEntry &entry, const EntrySummary &summary)
{
    QByteArray header;
    put32(header, kLocalHeader);
    putCommonFields(header, entry, summary);
    return header + entry.name;
}

void putCentralHeader(QByteArray &out, const ZipEntry &entry, const EntrySummary &summary,
                      qint64 offset)
{
    put32(out, kCentralHeader);
    put16(out, kVersion);  // made by
    putCommonFields(out, entry, summary);
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, quint32(offset));
    out.append(entry.name);
}

void putEnd(QByteArray &out, qsizetype entries, qint64 directorySize, qint64 directoryOffset)
{
    put32(out, kEndOfCentralDirectory);
    put16(out, 0);  // this disk
    put16(out, 0);  // the directory's disk
    put16(out, quint16(entries));
    put16(out, quint16(entries));
    put32(out, quint32(directorySize));
    put32(out, quint32(directoryOffset));
    put16(out, 0);  // comment
}

// Writes all of bytes; a pipe may take fewer of them at a time.
bool writeAll(QIODevice &out, QByteArrayView bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = out.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A raw deflate stream at zlib's fastest level, made once and reset for each piece.
class RawDeflater {
public:
    RawDeflater()
    {
        // Negative window bits: raw deflate, no zlib header or trailer, as a zip entry holds it.
        m_ok = deflateInit2(&m_stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~RawDeflater() { deflateEnd(&m_stream); }
    RawDeflater(const RawDeflater &) = delete;
    RawDeflater &operator=(const RawDeflater &) = delete;

    // The deflated bytes; nothing (a null array) when zlib could not get the memory it needs.
    QByteArray deflate(QByteArrayView bytes, bool last)
    {
        if (!m_ok || deflateReset(&m_stream) != Z_OK)
            return {};
        m_out.resize(qsizetype(deflateBound(&m_stream, uLong(bytes.size()))) + 16);
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
        m_stream.avail_in = uInt(bytes.size());
        m_stream.next_out = reinterpret_cast<Bytef *>(m_out.data());
        m_stream.avail_out = uInt(m_out.size());
        // A full flush ends the piece on a byte boundary and leaves the stream open for the next.
        const int done = ::deflate(&m_stream, last ? Z_FINISH : Z_FULL_FLUSH);
        if (done != (last ? Z_STREAM_END : Z_OK) || m_stream.avail_in != 0)
            return {};
        return QByteArray(m_out.constData(), qsizetype(m_stream.total_out));
    }

private:
    z_stream m_stream{};
    QByteArray m_out;
    bool m_ok = false;
};

QString tooBig()
{
    return QStringLiteral("the workbook would pass 4 GiB, more than this program writes.");
}

}  // namespace

DeflatedPiece deflatePiece(QByteArrayView bytes, bool last)
{
    DeflatedPiece piece;
    piece.size = bytes.size();
    piece.crc =
        quint32(crc32_z(0, reinterpret_cast<const Bytef *>(bytes.data()), size_t(bytes.size())));
    // Each thread keeps its stream and room for the output, so that a piece allocates only the
    // bytes it deflates to.
    thread_local RawDeflater deflater;
    piece.data = deflater.deflate(bytes, last);
    piece.deflated = !piece.data.isNull();
    return piece;
}

QString writeZip(const std::vector<ZipEntry> &entries, QIODevice &out)
{
    std::vector<EntrySummary> summaries;
    qint64 total = kEndSize;
    for (const ZipEntry &entry : entries) {
        summaries.push_back(summaryOf(entry));
        for (const DeflatedPiece &piece : entry.pieces) {
            if (!piece.deflated)
                return QStringLiteral("there was not memory enough to compress it.");
        }
        const EntrySummary &summary = summaries.back();
        if (summary.size > kMostZipBytes || summary.deflatedSize > kMostZipBytes)
            return tooBig();
        total +=
            kLocalHeaderSize + kCentralHeaderSize + 2 * entry.name.size() + summary.deflatedSize;
    }
    if (total > kMostZipBytes || entries.size() > 0xFFFF)
        return tooBig();
    QByteArray directory;
    qint64 offset = 0;
    for (size_t at = 0; at < entries.size(); ++at) {
        const ZipEntry &entry = entries[at];
        putCentralHeader(directory, entry, summaries[at], offset);
        const QByteArray header = localHeader(entry, summaries[at]);
        if (!writeAll(out, header))
            return out.errorString();
        for (const DeflatedPiece &piece : entry.pieces) {
            if (!writeAll(out, piece.data))
                return out.errorString();
        }
        offset += header.size() + summaries[at].deflatedSize;
    }
    putEnd(directory, qsizetype(entries.size()), directory.size(), offset);
    if (!writeAll(out, directory))
        return out.errorString();
    return {};
}

}  // namespace velloran
