// Where a CSV export goes: a file replaced whole, a device or a FIFO written to as it is, and
// anything else refused; and the text written is always UTF-8.

#include "export/csv_file.h"
#include "export/csv_writer.h"
#include "export/output_target.h"

#include "export_test_support.h"
#include "support/file_size_limit.h"
#include "support/output_targets.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

using velloran::CsvFileSaved;
using velloran::OutputTarget;
using vtest::kindAt;

namespace {

// Rows enough that the CSV is larger than a pipe holds at once.
vtest::PlainTable tableOf(int rows)
{
    QList<QStringList> cells;
    for (int row = 0; row < rows; ++row)
        cells.append({QString::number(row), QStringLiteral("Client call \u00E9 %1").arg(row)});
    return vtest::PlainTable(cells);
}

QByteArray csvOf(const velloran::ShownTable &table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(velloran::writeCsv(table, buffer));
    return buffer.data();
}

TEST(CsvFile, AFifoIsWrittenToAndStaysAFifo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pipe"));
    vtest::FifoReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    const vtest::PlainTable table = tableOf(3000);
    const CsvFileSaved saved = velloran::saveCsvFile(table, path);
    const QByteArray read = reader.stop();
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_GT(read.size(), 64 * 1024);  // more than the pipe holds
    EXPECT_EQ(read, csvOf(table));
    EXPECT_EQ(kindAt(path), mode_t(S_IFIFO));
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("pipe")));
}

// A reader that goes away early (`head -c 10`) makes the export fail with the reason; the
// program goes on.
TEST(CsvFile, AFifoWhoseReaderGoesAwaySaysSo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pipe"));
    vtest::FifoReader reader(path, 10);
    ASSERT_TRUE(reader.isOpen());
    const CsvFileSaved saved = velloran::saveCsvFile(tableOf(3000), path);
    EXPECT_EQ(reader.stop().size(), 10);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.failedStep, CsvFileSaved::Step::Write);
    EXPECT_EQ(saved.error, QString::fromLocal8Bit(std::strerror(EPIPE)));
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// A file that cannot be written whole (a full disk; here a limit on file sizes) is not put in
// place cut short: the old one stays, nothing is left beside it, and the export says why. The
// CSV is smaller than a write buffer, so the failure comes at the last write.
TEST(CsvFile, AFileThatCannotBeWrittenWholeLeavesTheOldOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old rows\n");
    old.close();
    const vtest::PlainTable table = tableOf(100);
    ASSERT_LT(csvOf(table).size(), 16 * 1024);

    std::optional<CsvFileSaved> saved;
    {
        const vtest::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isSet());
        saved = velloran::saveCsvFile(table, path);
    }

    EXPECT_FALSE(saved->ok);
    EXPECT_EQ(saved->failedStep, CsvFileSaved::Step::Write);
    EXPECT_FALSE(saved->error.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old rows\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("kept.csv")));
}

TEST(CsvFile, CharacterDevicesAreWrittenToAsTheyAre)
{
    QTemporaryDir folder;
    const vtest::PlainTable table = tableOf(10);
    const QString null = vtest::characterDevice(folder.path(), "null");
    if (null.isEmpty())
        GTEST_SKIP() << "no character device to write to";
    const CsvFileSaved toNull = velloran::saveCsvFile(table, null);
    EXPECT_TRUE(toNull.ok) << toNull.error.toStdString();
    EXPECT_EQ(kindAt(null), mode_t(S_IFCHR));

    // A device that refuses what is written says why, and stays.
    const QString full = vtest::characterDevice(folder.path(), "full");
    ASSERT_FALSE(full.isEmpty());
    const CsvFileSaved toFull = velloran::saveCsvFile(table, full);
    EXPECT_FALSE(toFull.ok);
    EXPECT_EQ(toFull.failedStep, CsvFileSaved::Step::Write);
    EXPECT_EQ(toFull.error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(kindAt(full), mode_t(S_IFCHR));
}

// The first block device there is, if any: only decided about, never opened.
std::optional<QString> someBlockDevice()
{
    for (const QString &name : QDir(QStringLiteral("/dev")).entryList(QDir::System)) {
        const QString path = QStringLiteral("/dev/") + name;
        if (kindAt(path) == S_IFBLK)
            return path;
    }
    return std::nullopt;
}

// A Unix socket bound at path; its descriptor, or -1.
int bindSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(CsvFile, FoldersSocketsAndDisksAreRefusedWithTheReason)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("old.csv"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    const int socket = bindSocket(socketPath);
    ASSERT_GE(socket, 0);
    ASSERT_EQ(kindAt(socketPath), mode_t(S_IFSOCK));

    using Way = OutputTarget::Way;
    EXPECT_EQ(velloran::outputTarget(file).way, Way::ReplaceWhole);
    EXPECT_EQ(velloran::outputTarget(folder.filePath(QStringLiteral("new.csv"))).way,
              Way::ReplaceWhole);
    EXPECT_EQ(velloran::outputTarget(QStringLiteral("/dev/null")).way, Way::WriteInPlace);
    if (const auto disk = someBlockDevice()) {
        const OutputTarget target = velloran::outputTarget(*disk);
        EXPECT_EQ(target.way, Way::Refuse) << disk->toStdString();
        EXPECT_EQ(target.refusal, QStringLiteral("it is a disk or partition (a block device)."));
    }

    const vtest::PlainTable table = tableOf(2);
    for (const auto &[path, reason] :
         {std::pair{folder.path(), QStringLiteral("it is a folder.")},
          std::pair{socketPath, QStringLiteral("it is a socket, not a file.")}}) {
        SCOPED_TRACE(path.toStdString());
        const CsvFileSaved saved = velloran::saveCsvFile(table, path);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.failedStep, CsvFileSaved::Step::Create);
        EXPECT_EQ(saved.error, reason);
    }
    EXPECT_EQ(kindAt(socketPath), mode_t(S_IFSOCK));
    EXPECT_EQ(kindAt(folder.path()), mode_t(S_IFDIR));
    ::close(socket);
}

// One row per case, with the cell's bytes as a damaged calendar may hold them.
class RawTable : public velloran::ShownTable {
public:
    explicit RawTable(std::vector<QByteArray> cells) : m_cells(std::move(cells)) {}
    int rowCount() const override { return int(m_cells.size()); }
    int columnCount() const override { return 1; }
    QString heading(int) const override { return QStringLiteral("Summary"); }
    QString cellText(int row, int) const override { return QString::fromUtf8(m_cells[row]); }
    void appendCellUtf8(int row, int, std::string &out) const override
    {
        out.append(m_cells[size_t(row)].constData(), size_t(m_cells[size_t(row)].size()));
    }

private:
    std::vector<QByteArray> m_cells;
};

// Cells of a damaged calendar hold bytes that are not UTF-8, or NUL bytes; the file never does.
TEST(CsvWriter, InvalidUtf8IsReplacedAndNulBytesAreLeftOut)
{
    const QByteArray fffd = "\xEF\xBF\xBD";
    const std::vector<std::pair<QByteArray, QByteArray>> cases{
        {QByteArray("a\0b", 3), "\"ab\";"},
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80", "\"Caf\xC3\xA9 \xF0\x9F\x98\x80\";"},  // valid: as it is
        {"a\xFF"
         "b",
         "\"a" + fffd + "b\";"},
        {"cut \xE2\x82", "\"cut " + fffd + fffd + "\";"},  // a sequence cut off at the end
        {"\"q\xE2\"", "\"\"\"q" + fffd + "\"\"\";"},       // a quote after a lead byte stays
        {QByteArray("\xC0\xAF\0", 3), "\"" + fffd + fffd + "\";"},  // overlong '/'
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\";"},        // a UTF-16 surrogate
    };
    std::vector<QByteArray> cells;
    QByteArray expected = "\"Summary\";\n";
    for (const auto &[cell, field] : cases) {
        cells.push_back(cell);
        expected += field + '\n';
    }
    const QByteArray written = csvOf(RawTable(cells));
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    EXPECT_EQ(written.split('\n'), expected.split('\n'));
    EXPECT_TRUE(written.isValidUtf8());
}

}  // namespace
