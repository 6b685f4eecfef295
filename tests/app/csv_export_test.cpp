// "Export to CSV..." from the data window: the file written byte for byte, and every message.

#include "app_fixture.h"

#include "ui/file_dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QStandardPaths>

using vtest::AppTest;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void showOnly(velloran::Window1 &window, std::initializer_list<int> columns)
{
    for (int column = 0; column < 11; ++column) {
        const bool wanted = std::find(columns.begin(), columns.end(), column) != columns.end();
        if (window.columnBox(column)->isChecked() != wanted)
            window.columnBox(column)->click();
    }
}

TEST_F(AppTest, ExportWritesTheShownTableInTheShownOrder)
{
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    showOnly(window(), {5, 8, 10});  // sorted by the first shown column: Summary
    const QString target = folder.filePath(QStringLiteral("out.csv"));
    writeFile(QStringLiteral("out.csv"), QByteArray(5000, 'x'));  // replaced as a whole
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportCSV->click();

    EXPECT_EQ(velloran::FileDialogs::lastTitle(), QStringLiteral("Export to CSV"));
    EXPECT_EQ(velloran::FileDialogs::lastStart(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                  .filePath(QStringLiteral("2024-03-15_work.ics_export.csv")));
    EXPECT_EQ(contentOf(target), QByteArray("\"Summary\";\"Location\";\"Hours\";\n"
                                            "\"Billing day\";\"\";\"24,00\";\n"
                                            "\"call with berlin\";\"Phone\";\"1,25\";\n"
                                            "\"Workshop \"\"Alpha\"\"\";\"Room 2\";\"1,50\";\n"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export to CSV successful!")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AppTest, ExportOfAnEmptyTableOnlySaysSo)
{
    velloran::FileDialogs::presetNextAnswer(folder.filePath(QStringLiteral("never.csv")));
    window().btnExportCSV->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("No data to export...")});
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("never.csv"))));
    velloran::FileDialogs::presetNextAnswer(QString());  // not used: forget it
    velloran::FileDialogs::openFile(nullptr, {}, {});
}

TEST_F(AppTest, CancelledExportWritesNothingAndSaysNothing)
{
    open(copyFixture("cli/four-events.ics"));
    velloran::FileDialogs::presetNextAnswer(QString());
    window().btnExportCSV->click();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AppTest, ExportIntoAMissingFolderSaysWhyAndLeavesNoFile)
{
    open(copyFixture("cli/four-events.ics"));
    const QString target = folder.filePath(QStringLiteral("gone/out.csv"));
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportCSV->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(messages.first(), QStringLiteral("Export to CSV successful!"));
    EXPECT_FALSE(messages.first().isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
