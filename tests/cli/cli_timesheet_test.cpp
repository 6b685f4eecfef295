// velloran-cli --timesheet: the PDF read back with poppler-utils (pdftotext, pdfinfo).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../support/file_size_limit.h"
#include "../support/program_run.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using vtest::ProgramRun;

ProgramRun run(const QString &program, const QStringList &arguments,
               const QString &locale = u"en_GB"_s, const QString &config = {})
{
    QProcessEnvironment environment = vtest::pinnedRunEnvironment(config, locale);
    environment.remove(u"DISPLAY"_s);  // the timesheet is drawn without a display
    // As in a cron job or an ssh session without a login: the program stays quiet about it.
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    return vtest::runProgram(program, arguments, environment);
}

// The text of a PDF, of one page when page is above 0.
QString pdfText(const QString &pdf, int page = 0)
{
    QStringList arguments = {u"-layout"_s};
    if (page > 0)
        arguments << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    arguments << pdf << u"-"_s;
    return QString::fromUtf8(run(u"pdftotext"_s, arguments).out);
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    const QString info = QString::fromUtf8(run(u"pdfinfo"_s, {pdf}).out);
    const QRegularExpression line(u"^"_s + field + u":\\s*(.*)$"_s,
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString kFourEvents = QStringLiteral(VELLORAN_FIXTURES "/cli/four-events.ics");
const QStringList kMarchAndApril = {u"--from"_s, u"2024-03-01"_s, u"--to"_s, u"2024-04-30"_s};

// Acme bills the workshop (90 minutes at 100 an hour) and the review (20 minutes, to the nearest
// 15, at 60): 150,00 + 15,00. Internal takes the all-day event at no rate; the call is left.
const QByteArray kRules =
    "[billing]\nyourName=Ann Smith\n[billing_rules]\n"
    "1\\client=Acme\n1\\filter=summary:workshop\n1\\rate=10000\n"
    "1\\currency=EUR\n1\\rounding=15:up\n"
    "2\\client=Acme\n2\\filter=review\n2\\rate=6000\n"
    "2\\currency=EUR\n2\\rounding=15:nearest\n"
    "3\\client=Internal\n3\\filter=\"billing day\"\n3\\rate=0\n"
    "3\\currency=EUR\n3\\allDayMinutes=480\n"
    "size=3\n";

TEST(CliTimesheet, EachClientOnItsOwnPagesWithTotalsAndAGrandTotal)
{
    const QTemporaryDir folder;
    writeFile(folder.filePath(u"config/velloran.ini"_s), kRules);
    const QString pdf = folder.filePath(u"sheet.pdf"_s);
    const ProgramRun written = run(QStringLiteral(VELLORAN_CLI),
                                   kMarchAndApril + QStringList{u"--timesheet"_s, pdf, kFourEvents},
                                   u"en_GB"_s, folder.filePath(u"config"_s));
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.isEmpty());

    ASSERT_EQ(pdfInfo(pdf, u"Pages"_s), u"4"_s);
    const QString acme = pdfText(pdf, 1);
    for (const QString &text :
         {u"Acme"_s, u"Ann Smith"_s, u"1 Mar 2024 – 30 Apr 2024"_s, u"Workshop \"Alpha\""_s,
          u"5 Mar 2024"_s, u"09:00"_s, u"10:30"_s, u"April review"_s,
          u"100,00 EUR/h / 60,00 EUR/h"_s, u"165,00 EUR"_s, u"Page 1 of 4"_s})
        EXPECT_TRUE(acme.contains(text)) << text.toStdString() << " not on page 1:\n"
                                         << acme.toStdString();
    EXPECT_FALSE(acme.contains(u"call with berlin"_s));
    // The all-day event bills 8 hours; its row ends the next day at noon.
    const QString internal = pdfText(pdf, 2);
    for (const QString &text : {u"Internal"_s, u"Billing day"_s, u"7 Mar 2024 12:00"_s, u"24,00"_s,
                                u"8,00"_s, u"0,00 EUR"_s, u"Page 2 of 4"_s})
        EXPECT_TRUE(internal.contains(text)) << text.toStdString() << " not on page 2";
    const QString unassigned = pdfText(pdf, 3);
    EXPECT_TRUE(unassigned.contains(u"(unassigned)"_s));
    EXPECT_TRUE(unassigned.contains(u"call with berlin"_s));
    EXPECT_TRUE(unassigned.contains(u"Page 3 of 4"_s));
    // Hours 1,50 + 0,33 + 24,00 + 1,25; billed 1,50 + 0,25 + 8,00.
    const QString total = pdfText(pdf, 4);
    for (const QString &text :
         {u"Total"_s, u"27,08"_s, u"9,75"_s, u"165,00 EUR"_s, u"Page 4 of 4"_s})
        EXPECT_TRUE(total.contains(text)) << text.toStdString() << " not on page 4:\n"
                                          << total.toStdString();
}

// Without rules the timesheet is one section of every listed row, with hours only.
TEST(CliTimesheet, WithoutRulesOneSectionOfHours)
{
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(u"sheet.pdf"_s);
    const ProgramRun written =
        run(QStringLiteral(VELLORAN_CLI),
            kMarchAndApril + QStringList{u"--sep"_s, u"."_s, u"--timesheet"_s, pdf, kFourEvents},
            u"en_GB"_s, folder.path());
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_EQ(pdfInfo(pdf, u"Pages"_s), u"1"_s);
    const QString text = pdfText(pdf);
    for (const QString &event : {u"Workshop \"Alpha\""_s, u"call with berlin"_s, u"Billing day"_s,
                                 u"April review"_s, u"27.08"_s, u"Page 1 of 1"_s})
        EXPECT_TRUE(text.contains(event)) << event.toStdString();
    EXPECT_FALSE(text.contains(u"Billable"_s));
    EXPECT_FALSE(text.contains(u"Amount"_s));
}

// Amounts and rates have their digits grouped as the locale groups them, around the separator
// chosen; and a good run writes nothing to standard error. 1625 minutes at 1000 an hour.
TEST(CliTimesheet, AmountsAreGroupedAndAGoodRunSaysNothing)
{
    const struct {
        QString locale;
        QString separator;
        QString amount;
        QString rate;
    } cases[] = {
        {u"en_GB"_s, u"."_s, u"27,083.33 GBP"_s, u"1,000.00 GBP/h"_s},
        {u"de_DE"_s, u","_s, u"27.083,33 EUR"_s, u"1.000,00 EUR/h"_s},
        {u"en_GB"_s, u","_s, u"27.083,33 GBP"_s, u"1.000,00 GBP/h"_s},
    };
    const QTemporaryDir folder;
    for (const auto &[locale, separator, amount, rate] : cases) {
        const QString pdf = folder.filePath(locale + separator + u".pdf"_s);
        const ProgramRun written =
            run(QStringLiteral(VELLORAN_CLI),
                kMarchAndApril + QStringList{u"--rate"_s, u"1000"_s, u"--sep"_s, separator,
                                             u"--timesheet"_s, pdf, kFourEvents},
                locale, folder.path());
        ASSERT_EQ(written.status, 0) << locale.toStdString() << written.err.toStdString();
        EXPECT_EQ(written.err, QByteArray()) << locale.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(amount)) << amount.toStdString() << " not in:\n"
                                           << text.toStdString();
        EXPECT_TRUE(text.contains(rate)) << rate.toStdString();
    }
}

// The paper and the dates follow the locale.
TEST(CliTimesheet, PaperAndDatesOfTheLocale)
{
    const struct {
        QString locale;
        QString paper;
        QString date;
    } cases[] = {
        {u"en_GB"_s, u"(A4)"_s, u"5 Mar 2024"_s},
        {u"de_DE"_s, u"(A4)"_s, u"5. März 2024"_s},
        {u"en_US"_s, u"(letter)"_s, u"Mar 5, 2024"_s},
    };
    const QTemporaryDir folder;
    for (const auto &[locale, paper, date] : cases) {
        const QString pdf = folder.filePath(locale + u".pdf"_s);
        const ProgramRun written =
            run(QStringLiteral(VELLORAN_CLI),
                kMarchAndApril + QStringList{u"--timesheet"_s, pdf, kFourEvents}, locale,
                folder.path());
        ASSERT_EQ(written.status, 0) << locale.toStdString() << written.err.toStdString();
        EXPECT_TRUE(pdfInfo(pdf, u"Page size"_s).endsWith(paper)) << locale.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains(date)) << locale.toStdString();
    }
}

// Many rows with long descriptions and an unbroken word wider than a line: every row stays on
// one page, every word is printed whole, and nothing reaches past the page's margins.
TEST(CliTimesheet, LongTextsWrapAndRowsStayOnOnePage)
{
    const QTemporaryDir folder;
    QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velloran tests//EN\r\n";
    const QByteArray words =
        QByteArray("Reviewed the invoicing pipeline with the customer and wrote down ").repeated(4);
    for (int event = 1; event <= 60; ++event) {
        const QByteArray number = QByteArray::number(event).rightJustified(2, '0');
        calendar += "BEGIN:VEVENT\r\nUID:" + number + "\r\nDTSTART:202403" +
                    QByteArray::number(event % 28 + 1).rightJustified(2, '0') + "T0900" + number +
                    "Z\r\nDURATION:PT1H\r\nSUMMARY:Row" + number + "\r\nDESCRIPTION:" + words +
                    (event == 7 ? "https://example.com/" + QByteArray(150, 'x') : "") + " End" +
                    number + "\r\nEND:VEVENT\r\n";
    }
    calendar += "END:VCALENDAR\r\n";
    writeFile(folder.filePath(u"long.ics"_s), calendar);
    const QString pdf = folder.filePath(u"long.pdf"_s);
    const ProgramRun written =
        run(QStringLiteral(VELLORAN_CLI),
            kMarchAndApril + QStringList{u"--timesheet"_s, pdf, folder.filePath(u"long.ics"_s)},
            u"en_GB"_s, folder.path());
    ASSERT_EQ(written.status, 0) << written.err.toStdString();

    const int pages = pdfInfo(pdf, u"Pages"_s).toInt();
    ASSERT_GT(pages, 2);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        all += text;
        EXPECT_TRUE(text.contains(u"Page %1 of %2"_s.arg(page).arg(pages)));
        // A row's first and last words on the same page.
        for (int event = 1; event <= 60; ++event) {
            const QString number = QString::number(event).rightJustified(2, u'0');
            EXPECT_EQ(text.contains(u"Row"_s + number), text.contains(u"End"_s + number))
                << "row " << event << " split at page " << page;
        }
    }
    for (int event = 1; event <= 60; ++event)
        EXPECT_TRUE(all.contains(u"End"_s + QString::number(event).rightJustified(2, u'0')));
    // The long word comes out whole, broken over lines.
    QString joined = all;
    joined.remove(QRegularExpression(u"\\s"_s));
    EXPECT_TRUE(joined.contains(u"https://example.com/"_s + QString(150, u'x')));

    // Every word within the page, less its margins (15 mm, some 42 points).
    const QString boxes = QString::fromUtf8(run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}).out);
    const QRegularExpression page(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""_s);
    const auto size = page.match(boxes);
    ASSERT_TRUE(size.hasMatch());
    const double width = size.captured(1).toDouble();
    const double height = size.captured(2).toDouble();
    const QRegularExpression word(
        u"xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""_s);
    int checked = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++checked) {
        const auto box = it.next();
        EXPECT_GE(box.captured(1).toDouble(), 40.0);
        EXPECT_GE(box.captured(2).toDouble(), 40.0);
        EXPECT_LE(box.captured(3).toDouble(), width - 40.0) << box.captured(0).toStdString();
        EXPECT_LE(box.captured(4).toDouble(), height - 40.0);
    }
    EXPECT_GT(checked, 1000);
}

// Where the timesheet goes: a file replaced whole or left as it was, a pipe written as it goes, a
// folder refused.
TEST(CliTimesheet, WhereItIsWritten)
{
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(u"sheet.pdf"_s);
    for (const QString &other : {u"--totals=summary"_s, u"--mysql"_s, u"--output=x.csv"_s}) {
        const ProgramRun refused =
            run(QStringLiteral(VELLORAN_CLI), {u"--timesheet"_s, pdf, other, kFourEvents});
        EXPECT_EQ(refused.status, 1) << other.toStdString();
        EXPECT_TRUE(refused.err.contains("exclude each other")) << refused.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));

    const struct {
        QString path;
        int status;
        QByteArray message;
    } cases[] = {
        {folder.filePath(u"missing/sheet.pdf"_s), 2, "Could not write the timesheet to"},
        {folder.path(), 2, "it is a folder"},
        {u"/dev/stdout"_s, 0, ""},  // standard output is the test's pipe
    };
    for (const auto &[path, status, message] : cases) {
        const ProgramRun written =
            run(QStringLiteral(VELLORAN_CLI), {u"--timesheet"_s, path, kFourEvents}, u"en_GB"_s,
                folder.path());
        EXPECT_EQ(written.status, status) << path.toStdString() << written.err.toStdString();
        EXPECT_TRUE(written.err.contains(message)) << written.err.toStdString();
        EXPECT_EQ(written.out.startsWith("%PDF-"), status == 0) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

// A timesheet that cannot be written whole (a full disk; here a limit on file sizes that the
// last piece written passes) leaves the old file as it was and says why.
TEST(CliTimesheet, AFileThatCannotBeWrittenWholeLeavesTheOldOne)
{
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(u"sheet.pdf"_s);
    ASSERT_EQ(run(QStringLiteral(VELLORAN_CLI), {u"--timesheet"_s, pdf, kFourEvents}).status, 0);
    const qint64 size = QFileInfo(pdf).size();
    ASSERT_GT(size, 1000);
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("the old timesheet");
    old.close();

    ProgramRun written;
    {
        const vtest::FileSizeLimit limit(rlim_t(size - 100));  // the child process inherits it
        ASSERT_TRUE(limit.isSet());
        written = run(QStringLiteral(VELLORAN_CLI), {u"--timesheet"_s, pdf, kFourEvents});
    }
    EXPECT_EQ(written.status, 2) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains("Could not write the timesheet to"))
        << written.err.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old timesheet"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList(u"sheet.pdf"_s));
}

}  // namespace
