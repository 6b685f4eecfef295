// Reads any bytes as the version file that the update check downloads, and compares the version
// found there with the running one, with itself and with another read from the same bytes.
// Whatever the server sends, the version is a short piece of its text and "newer" is a strict
// order.

#include "fuzz_support.h"
#include "net/update_check.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>

using namespace velloran;
using vfuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString version = versionInFile(body);
    // Three characters, each at most a surrogate pair.
    expect(version.size() <= 6, "at most three characters");
    expect(QString::fromUtf8(body).contains(version), "a piece of the file's text");

    const QString versions[] = {version, QStringLiteral(VELLORAN_VERSION),
                                versionInFile(body.sliced(size / 2)),
                                QString::fromUtf8(body.first(std::min<qsizetype>(size, 12)))};
    for (const QString &a : versions) {
        expect(!isNewerVersion(a, a), "no version is newer than itself");
        for (const QString &b : versions) {
            expect(!(isNewerVersion(a, b) && isNewerVersion(b, a)), "newer one way only");
            for (const QString &c : versions)
                expect(!(isNewerVersion(a, b) && isNewerVersion(b, c)) || isNewerVersion(a, c),
                       "newer than newer is newer");
        }
    }
    return 0;
}
