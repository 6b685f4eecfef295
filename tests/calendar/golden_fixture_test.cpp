// Golden files: exports of calendar programs, each beside the CSV it must give. Every NAME.ics in
// tests/fixtures/golden is a case and needs its NAME.expected.csv there: a new pair is a new
// case, nothing else to add. The table has every column, a decimal comma, the years 2024 and
// 2025, and the pinned locale's date and time forms.

#include "calendar/reading/calendar_lines.h"
#include "calendar/table/table_builder.h"
#include "export/csv_writer.h"

#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

QString goldenFolder()
{
    return QStringLiteral(VELLORAN_FIXTURES "/golden");
}

// The calendars that have an expected CSV, by base name.
std::vector<std::string> goldenCases()
{
    std::vector<std::string> names;
    const QDir folder(goldenFolder());
    for (const QString &file : folder.entryList({u"*.ics"_s}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(4);
        if (folder.exists(name + u".expected.csv"_s))
            names.push_back(name.toStdString());
    }
    return names;
}

QByteArray csvOf(const QString &calendarPath)
{
    CalendarLines lines;
    const ReadOutcome outcome = readCalendarFile(calendarPath, lines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    TableOptions options =
        vtest::rangeOptions(vtest::local(2024, 1, 1), vtest::local(2025, 12, 31, 23, 59, 59), u',');
    options.now = vtest::local(2024, 6, 15, 12, 0);
    const EventTable table = buildTable(lines, options);
    EXPECT_FALSE(table.isCut());
    QBuffer buffer;
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_TRUE(writeCsv(table, buffer, &error)) << error.toStdString();
    return buffer.data();
}

class GoldenFile : public testing::TestWithParam<std::string> {};

TEST_P(GoldenFile, CsvMatchesTheExpectedFile)
{
    const QString name = QString::fromStdString(GetParam());
    QFile expected(goldenFolder() + u'/' + name + u".expected.csv"_s);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray actual = csvOf(goldenFolder() + u'/' + name + u".ics"_s);
    EXPECT_EQ(actual.toStdString(), expected.readAll().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenFile, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             return info.param;
                         });

// A fixture without its expected file would silently test nothing.
TEST(GoldenFolder, EveryCalendarHasItsExpectedFile)
{
    const QDir folder(goldenFolder());
    const QStringList calendars = folder.entryList({u"*.ics"_s}, QDir::Files);
    EXPECT_FALSE(calendars.isEmpty());
    for (const QString &file : calendars)
        EXPECT_TRUE(folder.exists(file.chopped(4) + u".expected.csv"_s)) << file.toStdString();
}

}  // namespace
