#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace velloran {

// Unpacks a body sent with "Content-Encoding: gzip" or "deflate" piece by piece as it arrives,
// counting what it unpacks against a limit: a small body that unpacks to gigabytes (a
// compression bomb) is stopped as soon as it passes the limit, holding no more than that.
class BodyInflater {
public:
    enum class Result { Fine, TooLarge, Damaged };

    BodyInflater();
    ~BodyInflater();
    BodyInflater(const BodyInflater &) = delete;
    BodyInflater &operator=(const BodyInflater &) = delete;

    // Whether a body sent with this Content-Encoding is unpacked here (gzip, x-gzip, deflate).
    static bool unpacks(QByteArrayView contentEncoding);

    // Appends what packed unpacks to onto out; TooLarge as soon as out would pass limit bytes.
    Result inflate(QByteArrayView packed, QByteArray &out, qint64 limit);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

}  // namespace velloran
