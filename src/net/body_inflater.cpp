#include "net/body_inflater.h"

#include <zlib.h>

#include <algorithm>

namespace velloran {

namespace {

// Unpacked in steps of this size, so the limit is checked before much more is held.
constexpr qsizetype kStep = 64 * 1024;

}  // namespace

struct BodyInflater::Stream {
    z_stream zlib{};
    bool ok = false;
};

BodyInflater::BodyInflater() : m_stream(std::make_unique<Stream>())
{
    // 32 added to the window size: a gzip or a zlib header, whichever the body starts with
    // (servers send either for "deflate").
    m_stream->ok = inflateInit2(&m_stream->zlib, MAX_WBITS + 32) == Z_OK;
}

BodyInflater::~BodyInflater()
{
    if (m_stream->ok)
        inflateEnd(&m_stream->zlib);
}

bool BodyInflater::unpacks(QByteArrayView contentEncoding)
{
    const QByteArray encoding = contentEncoding.trimmed().toByteArray().toLower();
    return encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate";
}

BodyInflater::Result BodyInflater::inflate(QByteArrayView packed, QByteArray &out, qint64 limit)
{
    if (!m_stream->ok)
        return Result::Damaged;
    z_stream &zlib = m_stream->zlib;
    while (!packed.isEmpty()) {
        const qsizetype room = qsizetype(std::min<qint64>(kStep, limit - out.size() + 1));
        if (room <= 0)
            return Result::TooLarge;
        const qsizetype before = out.size();
        out.resize(before + room);
        // Pieces of at most a gigabyte: zlib counts in 32 bits.
        const qsizetype given = std::min<qsizetype>(packed.size(), qsizetype(1) << 30);
        zlib.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
        zlib.avail_in = uInt(given);
        zlib.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        zlib.avail_out = uInt(room);
        const int status = ::inflate(&zlib, Z_NO_FLUSH);
        out.resize(before + room - qsizetype(zlib.avail_out));
        packed = packed.sliced(given - qsizetype(zlib.avail_in));
        if (out.size() > limit)
            return Result::TooLarge;
        if (status == Z_STREAM_END) {
            // A gzip body may hold several members, one after the other.
            if (inflateReset(&zlib) != Z_OK)
                return Result::Damaged;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            return Result::Damaged;
        }
    }
    return Result::Fine;
}

}  // namespace velloran
