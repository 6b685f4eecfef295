// File > Export Timesheet (PDF)...: the listed rows billed by the rules of velloran.ini, read
// back with pdftotext.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "ui/file_dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>

using vtest::AppTest;

namespace {

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(AppTest, TimesheetOfTheListedRowsPerClient)
{
    writeFile(QStringLiteral(".config/velloran.ini"),
              "[billing]\nyourName=Ann Smith\n[billing_rules]\n"
              "1\\client=Acme\n1\\filter=summary:workshop\n1\\rate=10000\n1\\currency=EUR\n"
              "size=1\n");
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    const QString target = folder.filePath(QStringLiteral("sheet.pdf"));
    velloran::FileDialogs::presetNextAnswer(target);
    window().menuBar1->FileExportTimesheet->trigger();

    EXPECT_EQ(velloran::FileDialogs::lastTitle(), QStringLiteral("Export Timesheet (PDF)"));
    EXPECT_TRUE(velloran::FileDialogs::lastStart().endsWith(
        QStringLiteral("/2024-03-15_work.ics_timesheet.pdf")));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("The timesheet was written to %1.").arg(target)});
    const QString text = pdfText(target);
    // March's three events: the workshop for Acme, the others unassigned; the April review is
    // not listed.
    for (const QString &expected :
         {QStringLiteral("Acme"), QStringLiteral("Ann Smith"),
          QStringLiteral("1 Mar 2024 – 31 Mar 2024"), QStringLiteral("Workshop \"Alpha\""),
          QStringLiteral("150,00 EUR"), QStringLiteral("(unassigned)"),
          QStringLiteral("call with berlin"), QStringLiteral("Billing day"),
          QStringLiteral("Page 3 of 3")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("April review")));
}

}  // namespace
