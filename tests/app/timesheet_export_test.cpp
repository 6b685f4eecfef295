// File > Export Timesheet (PDF)...: the listed rows billed by the rules of velloran.ini, read
// back with pdftotext.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "ui/file_dialogs.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QProcess>

using vtest::AppTest;

namespace {

// Drives File > Export Timesheet (PDF)... and the timesheet print preview against a calendar of
// four events. Before the file is opened, a billing configuration is written to the test folder's
// .config/velloran.ini. The export test presets the file dialog's answer, triggers the menu action
// and reads the PDF back as text through pdftotext. The preview test counts the pages from inside
// the dialog. kRules names the biller and holds one rule: summaries matching workshop bill to Acme
// in EUR at a rate stored as 10000, so the 1,50-hour workshop comes to 150,00 EUR.
const QByteArray kRules =
    "[billing]\nyourName=Ann Smith\n[billing_rules]\n"
    "1\\client=Acme\n1\\filter=summary:workshop\n1\\rate=10000\n"
    "1\\currency=EUR\nsize=1\n";

// Runs pdftotext with -layout, writing to standard output through "-", waits up to a minute and
// returns what it printed. If the tool cannot start, the text is empty and each contains check
// below fails with the text printed.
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
    writeFile(QStringLiteral(".config/velloran.ini"), kRules);
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    const QString target = folder.filePath(QStringLiteral("sheet.pdf"));
    // The next file dialog is answered with target without being shown, and lastTitle and
    // lastStart record what it would have shown.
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

// The print preview shows the same pages: Acme, the unassigned rows and the total.
TEST_F(AppTest, PrintPreviewShowsTheTimesheetsPages)
{
    writeFile(QStringLiteral(".config/velloran.ini"), kRules);
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    int pages = -1;
    // Called with the print dialog while it is up: the preview is laid out before its pages are
    // counted, and pages stays -1 if no such dialog ran.
    driveDialog = [&pages](QDialog &dialog) {
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();
        pages = preview->pageCount();
    };
    window().menuBar1->FilePrintTimesheet->trigger();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("PrintTimesheet")});
    // Three pages, as the PDF's "Page 3 of 3" footer shows.
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

}  // namespace
