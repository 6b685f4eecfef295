#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <vector>

namespace velloran {

// The most bytes an entry, and the whole archive, may hold in a zip file without the ZIP64
// extension, which the workbooks we write never need.
constexpr qint64 kMostZipBytes = 0xFFFFFFFE;

// A piece of an entry's data, deflated on its own: an entry's pieces are deflated side by side
// on several cores and then joined. Every piece but an entry's last ends on a byte boundary
// without closing the stream, so the joined pieces are one deflate stream.
struct DeflatedPiece {
    QByteArray data;       // raw deflate
    quint32 crc = 0;       // CRC-32 of the piece's bytes
    qint64 size = 0;       // the piece's bytes before deflating
    bool deflated = true;  // false when zlib could not get the memory it needs
};

// Deflates bytes at zlib's fastest level as one piece of an entry; `last` closes the stream.
DeflatedPiece deflatePiece(QByteArrayView bytes, bool last);

// One member of the archive: its name and its data as deflated pieces, in order, the last one
// deflated as the last.
struct ZipEntry {
    QByteArray name;
    std::vector<DeflatedPiece> pieces;
};

// Writes a zip archive of the entries to out: each entry's local header and data, then the
// central directory. Nothing is written when a piece could not be deflated or an entry or the
// archive would pass kMostZipBytes. The reason when that is so or a write fails, empty on
// success.
QString writeZip(const std::vector<ZipEntry> &entries, QIODevice &out);

}  // namespace velloran
