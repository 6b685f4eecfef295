// The zip archive the Excel export writes, read back by Python's zipfile (a reader not ours): an
// entry deflated in pieces on several threads, an empty one, their CRCs and sizes; and an
// archive that would pass what a zip file without ZIP64 holds is refused before a byte is
// written.

#include "export/zip_writer.h"
#include "export/piece_deflater.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using velloran::DeflatedPiece;
using velloran::ZipEntry;

namespace {

// Lines that differ, so that deflating has work to do, and some bytes that are not UTF-8.
std::string piece(int number, int lines)
{
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += "<row r=\"" + std::to_string(number * lines + line) + "\">caf\xC3\xA9 " +
                std::to_string(line * 7919 % 10007) + "</row>\n";
    return text;
}

// Each entry's name, size and SHA-256, one a line, as zipfile reads them after testzip() found
// every CRC right.
QString readBack(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import hashlib, sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "assert z.testzip() is None\n"
                                 "for i in z.infolist():\n"
                                 "    print(i.filename, i.file_size, "
                                 "hashlib.sha256(z.read(i)).hexdigest())\n"),
                  path});
    python.waitForFinished();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

QString lineOf(const QByteArray &name, const QByteArray &content)
{
    return QStringLiteral("%1 %2 %3\n")
        .arg(QString::fromUtf8(name))
        .arg(content.size())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
}

TEST(ZipWriter, EntriesInPiecesAndEmptyOnesReadBackWhole)
{
    // More pieces than run at once, each over a megabyte, deflated side by side.
    velloran::PieceDeflater deflater;
    QByteArray whole;
    for (int number = 0; number < 7; ++number) {
        std::string bytes = piece(number, 40000);
        whole.append(bytes.data(), qsizetype(bytes.size()));
        deflater.add(bytes);
        EXPECT_TRUE(bytes.empty());
    }
    const std::string last = piece(7, 3) + "caf\xE9";  // Latin-1: repaired as U+FFFD
    whole.append(QString::fromUtf8(last).toUtf8());
    const std::vector<ZipEntry> entries = {
        {"empty.xml", {velloran::deflatePiece({}, true)}},
        {"xl/worksheets/sheet1.xml", deflater.take(last)},
        {"small.xml", {velloran::deflatePiece("<a/>", true)}},
    };
    ASSERT_GT(entries[1].pieces.size(), 7U);

    QTemporaryDir folder;
    QFile out(folder.filePath(QStringLiteral("made.zip")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    EXPECT_EQ(velloran::writeZip(entries, out), QString());
    out.close();
    EXPECT_EQ(readBack(out.fileName()), lineOf("empty.xml", {}) +
                                            lineOf("xl/worksheets/sheet1.xml", whole) +
                                            lineOf("small.xml", "<a/>"));
}

TEST(ZipWriter, AnEntryPastWhatAZipWithoutZip64HoldsIsRefusedBeforeWriting)
{
    DeflatedPiece huge = velloran::deflatePiece("x", false);
    huge.size = velloran::kMostZipBytes;  // as if that many bytes had been deflated
    const std::vector<ZipEntry> entries = {
        {"small.xml", {velloran::deflatePiece("<a/>", true)}},
        {"huge.xml", {huge, velloran::deflatePiece("y", true)}},
    };
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(velloran::writeZip(entries, out).contains(QStringLiteral("4 GiB")));
    EXPECT_EQ(out.size(), 0);
}

}  // namespace
