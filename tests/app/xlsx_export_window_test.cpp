// "Export to Excel..." from the data window and the File menu: where it asks to save, the
// workbook it writes (with a Totals sheet when velloran.ini holds billing rules), and its
// messages. What the workbook's cells hold is read back by tests/export/xlsx_export_test.py.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "billing/billing_settings.h"
#include "settings/recent_calendars.h"
#include "ui/file_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>

using vtest::AppTest;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A zip archive names its members uncompressed: the sheets a workbook holds can be seen so.
bool holdsSheet(const QByteArray &workbook, int sheet)
{
    return workbook.contains(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet).toUtf8());
}

TEST_F(AppTest, ExcelExportFromTheButtonAndTheMenu)
{
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    const QString target = folder.filePath(QStringLiteral("out.xlsx"));
    writeFile(QStringLiteral("out.xlsx"), QByteArray(50000, 'x'));  // replaced as a whole
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportExcel->click();

    EXPECT_EQ(velloran::FileDialogs::lastTitle(), QStringLiteral("Export to Excel"));
    EXPECT_TRUE(velloran::FileDialogs::lastStart().endsWith(
        QStringLiteral("/2024-03-15_work.ics_export.xlsx")));
    QByteArray workbook = contentOf(target);
    EXPECT_TRUE(workbook.startsWith("PK\x03\x04"));
    EXPECT_TRUE(holdsSheet(workbook, 1));
    EXPECT_FALSE(holdsSheet(workbook, 2));  // no rules, no Totals
    EXPECT_EQ(
        messages,
        QStringList{
            QStringLiteral("Export to Excel successful!\nSaved as \u201C%1\u201D.").arg(target)});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // With rules in velloran.ini, the File menu's entry writes the Totals sheet too.
    velloran::BillingRule rule;
    rule.client = QStringLiteral("Acme");
    rule.rate = 8500;
    rule.currency = QStringLiteral("EUR");
    ASSERT_EQ(velloran::writeBillingSettings(velloran::programSettingsPath(), {{}, {rule}}),
              QString());
    velloran::FileDialogs::presetNextAnswer(target);
    window().menuBar1->FileExportExcel->trigger();
    workbook = contentOf(target);
    EXPECT_TRUE(holdsSheet(workbook, 2));
    EXPECT_EQ(messages.size(), 2);

    // Cancelling the dialog writes nothing and says nothing.
    velloran::FileDialogs::presetNextAnswer(QString());
    window().btnExportExcel->click();
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(AppTest, ExcelExportSaysWhyItCannotWrite)
{
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    const QString target = folder.filePath(QStringLiteral("folder.xlsx"));
    ASSERT_TRUE(QDir().mkpath(target));
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportExcel->click();
    EXPECT_EQ(messages,
              QStringList{
                  QStringLiteral("The Excel file \u201C%1\u201D cannot be created: it is a folder.")
                      .arg(target)});
    EXPECT_TRUE(QFileInfo(target).isDir());
}

}  // namespace
