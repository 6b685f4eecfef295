// "Export to CSV..." from the data window: the file written byte for byte, and every message.

#include "app_fixture.h"

#include "../support/generated_calendar.h"
#include "../support/output_targets.h"
#include "../support/tmpfs_mount.h"
#include "app/menu_bar.h"
#include "ui/file_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>

using vtest::AppTest;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Walks the eleven column boxes (0 to 10) and clicks only those whose checked state differs from
// the wanted one, so the change goes through the same signal as a user's click. Example: {5, 8,
// 10} leaves Summary, Location and Hours, the three headings in the expected CSV below.
void showOnly(velloran::Window1 &window, std::initializer_list<int> columns)
{
    for (int column = 0; column < 11; ++column) {
        const bool wanted = std::find(columns.begin(), columns.end(), column) != columns.end();
        if (window.columnBox(column)->isChecked() != wanted)
            window.columnBox(column)->click();
    }
}

// The fixture gives three rows. They come out as Billing day, call with berlin, Workshop, so the
// sort ignores case; a byte order would put the lowercase "call" last.
TEST_F(AppTest, ExportWritesTheShownTableInTheShownOrder)
{
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    showOnly(window(), {5, 8, 10});  // sorted by the first shown column: Summary
    const QString target = folder.filePath(QStringLiteral("out.csv"));
    // The old content is 5000 bytes, longer than the export, so the exact comparison below fails
    // if the file was only overwritten from the start and not truncated.
    writeFile(QStringLiteral("out.csv"), QByteArray(5000, 'x'));  // replaced as a whole
    // The next file dialog returns this path without being shown; lastTitle and lastStart then
    // record what it would have shown.
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportCSV->click();

    EXPECT_EQ(velloran::FileDialogs::lastTitle(), QStringLiteral("Export to CSV"));
    // The suggested name is the date 2024-03-15, the calendar's file name, then "_export.csv".
    EXPECT_TRUE(velloran::FileDialogs::lastStart().endsWith(
        QStringLiteral("/2024-03-15_work.ics_export.csv")));
    // Fields are quoted and end in ";", each line included. Inner quotes are doubled, and hours
    // use a decimal comma under the pinned UK locale setup.
    EXPECT_EQ(contentOf(target), QByteArray("\"Summary\";\"Location\";\"Hours\";\n"
                                            "\"Billing day\";\"\";\"24,00\";\n"
                                            "\"call with berlin\";\"Phone\";\"1,25\";\n"
                                            "\"Workshop \"\"Alpha\"\"\";\"Room 2\";\"1,50\";\n"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export to CSV successful!")});
    // The wait cursor set during the export must be gone afterwards; the later tests check the
    // same after failures.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The open and save dialogs start on the desktop, and at home where there is no desktop folder
// (a fresh account, a server): never in a folder that is not there.
TEST_F(AppTest, DialogsStartOnTheDesktopOrAtHome)
{
    const QString calendar = copyFixture("cli/four-events.ics", QStringLiteral("work.ics"));
    // HOME is changed so that the desktop location is looked up under a fresh, empty home. The
    // saved value is put back at the end.
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = folder.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The first pass runs before the desktop folder exists, so both dialogs must start at home.
    // The second pass creates the folder and expects the desktop.
    for (const bool withDesktop : {false, true}) {
        SCOPED_TRACE(withDesktop ? "with a desktop folder" : "without one");
        if (withDesktop) {
            ASSERT_TRUE(QDir().mkpath(desktop));
        }
        const QString start = withDesktop ? desktop : home;
        velloran::FileDialogs::presetNextAnswer(calendar);
        window().menuBar1->FileOpen->trigger();
        EXPECT_EQ(velloran::FileDialogs::lastStart(), start);
        // An empty answer cancels the save, so nothing is written and only the suggested start is
        // checked.
        velloran::FileDialogs::presetNextAnswer(QString());
        window().btnExportCSV->click();
        EXPECT_EQ(velloran::FileDialogs::lastStart(),
                  QDir(start).filePath(QStringLiteral("2024-03-15_work.ics_export.csv")));
    }
    qputenv("HOME", savedHome);
}

TEST_F(AppTest, ExportOfAnEmptyTableOnlySaysSo)
{
    // The empty table must refuse before any dialog, so this answer stays unused and no file
    // appears.
    velloran::FileDialogs::presetNextAnswer(folder.filePath(QStringLiteral("never.csv")));
    window().btnExportCSV->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("No data to export...")});
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("never.csv"))));
    velloran::FileDialogs::presetNextAnswer(QString());  // not used: forget it
    // A throwaway open dialog takes up the unused answer, so it cannot answer a dialog in a later
    // test.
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
    EXPECT_TRUE(messages.first().startsWith(
        QStringLiteral("The CSV file \u201C%1\u201D cannot be created: ").arg(target)))
        << messages.first().toStdString();
    // The fixed prefix "The CSV file “…” cannot be created: " is 35 characters around the path.
    // Longer than path plus 40 therefore needs at least 6 characters of reason after the colon.
    EXPECT_GT(messages.first().size(), target.size() + 40) << "no reason given";
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AppTest, ExportOntoAFullDiskSaysWhyAndKeepsTheOldFile)
{
    // 3000 events of March: some 700 KB of CSV.
    const QString calendar = folder.filePath(QStringLiteral("month.ics"));
    // The calendar is asserted to hold 3000 events, enough CSV to overflow a 64 KiB limit.
    ASSERT_EQ(vtest::writeCalendar(calendar, qint64(1) << 40, "\r\n", 3000), 3000);
    open(calendar);
    ASSERT_EQ(table().rowCount(), 3000);
    const QString full = folder.filePath(QStringLiteral("full"));
    // A 64 KiB tmpfs under "full"; when mounting fails, isMounted is false and the file size limit
    // below is used instead.
    vtest::TmpfsMount disk(full, 64 * 1024);
    // Without a small disk of its own, a limit on the size of the files this process writes
    // stops the export the same way.
    const bool limitFileSize = !disk.isMounted();
    ASSERT_TRUE(QDir().mkpath(full));
    const QString target = full + QStringLiteral("/out.csv");
    // About 20 KB, small enough to fit on the small disk, so it can be checked unchanged after the
    // failed export.
    const QByteArray good = "\"Summary\";\n\"a good export\";\n" + QByteArray(20000, ' ');
    writeFile(QStringLiteral("full/out.csv"), good);

    velloran::FileDialogs::presetNextAnswer(target);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ would end the process when a write passes RLIMIT_FSIZE. Ignored, the write fails
    // with an error instead and the export can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (limitFileSize) {
        rlimit small = saved;
        // The limit is as large as the tmpfs, so both paths fail at the same size.
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    window().btnExportCSV->click();
    // Limit and handler are put back straight after the export, before any assertion, so gtest's
    // own output is never capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(
        QStringLiteral("The CSV file \u201C%1\u201D could not be written: ").arg(target)))
        << messages.first().toStdString();
    EXPECT_GT(messages.first().size(), target.size() + 40) << "no reason given";
    EXPECT_EQ(contentOf(target), good);
    // Hidden files are listed too, so a temporary file left beside out.csv would show up here.
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("out.csv")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A FIFO or a device chosen in the save dialog is written to as it is and stays; a folder is
// refused with the reason.
TEST_F(AppTest, ExportOntoAFifoOrADeviceWritesThroughAndOntoAFolderSaysWhy)
{
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    showOnly(window(), {5, 10});
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    vtest::FifoReader reader(fifo);
    ASSERT_TRUE(reader.isOpen());
    velloran::FileDialogs::presetNextAnswer(fifo);
    window().btnExportCSV->click();
    // The bytes read from the pipe while it was open must be the whole export.
    EXPECT_EQ(reader.stop(), QByteArray("\"Summary\";\"Hours\";\n"
                                        "\"Billing day\";\"24,00\";\n"
                                        "\"call with berlin\";\"1,25\";\n"
                                        "\"Workshop \"\"Alpha\"\"\";\"1,50\";\n"));
    // The FIFO is still a FIFO afterwards, so the export wrote into it and did not replace it with
    // a regular file.
    EXPECT_EQ(vtest::kindAt(fifo), mode_t(S_IFIFO));

    const QString sub = folder.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(sub));
    velloran::FileDialogs::presetNextAnswer(sub);
    window().btnExportCSV->click();
    // Messages pile up: the success from the FIFO comes first, then the refusal of the folder.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Export to CSV successful!"),
                                     QStringLiteral("The CSV file \u201C%1\u201D cannot be "
                                                    "created: it is a folder.")
                                         .arg(sub)}));
    EXPECT_EQ(vtest::kindAt(sub), mode_t(S_IFDIR));

    // An empty path means no usable character device was found here, and the rest is skipped.
    const QString null = vtest::characterDevice(folder.path(), "null");
    if (null.isEmpty())
        GTEST_SKIP() << "no character device to write to";
    messages.clear();
    velloran::FileDialogs::presetNextAnswer(null);
    window().btnExportCSV->click();
    EXPECT_EQ(messages, QStringList(QStringLiteral("Export to CSV successful!")));
    EXPECT_EQ(vtest::kindAt(null), mode_t(S_IFCHR));
}

TEST_F(AppTest, ExportIntoAFolderRemovedAfterTheSaveDialogAnsweredSaysWhy)
{
    open(copyFixture("cli/four-events.ics"));
    const QString gone = folder.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    const QString target = gone + QStringLiteral("/out.csv");
    // The real save dialog: the user picks the file and presses Save, and the folder is
    // removed the moment the dialog closes, before anything is written.
    bool answered = false;
    // The click blocks in the modal dialog's event loop, and this zero timer runs inside that
    // loop. So activeModalWidget is the real save dialog.
    QTimer::singleShot(0, &window(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The folder is removed when accepted fires, that is, after the answer but before the
        // export writes anything.
        QObject::connect(dialog, &QDialog::accepted, dialog,
                         [&] { answered = QDir(gone).removeRecursively(); });
        dialog->selectFile(target);
        static_cast<QDialog *>(dialog)->accept();  // Save
    });
    window().btnExportCSV->click();

    EXPECT_TRUE(answered);
    ASSERT_EQ(messages.size(), 1);
    // Only the kind of outcome is fixed here: some message, and not the success one.
    EXPECT_NE(messages.first(), QStringLiteral("Export to CSV successful!"));
    EXPECT_FALSE(messages.first().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The real save dialog offers CSV files; a name typed without an extension gets ".csv".
TEST_F(AppTest, SaveDialogOffersCsvFilesAndAddsTheExtension)
{
    open(copyFixture("cli/four-events.ics"));
    QStringList filters;
    // The same zero-timer technique captures the dialog's filters and answers with a name that has
    // no extension.
    QTimer::singleShot(0, &window(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile(folder.filePath(QStringLiteral("march")));
        static_cast<QDialog *>(dialog)->accept();  // Save
    });
    window().btnExportCSV->click();
    EXPECT_EQ(filters, QStringList{QStringLiteral("CSV files (*.csv)")});
    const QString written = folder.filePath(QStringLiteral("march.csv"));
    EXPECT_TRUE(QFileInfo::exists(written));
    // The name without an extension must not have been created alongside march.csv.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("march"))));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export to CSV successful!")});

    // The same when a platform's dialog gives the name as typed.
    velloran::FileDialogs::presetNextAnswer(folder.filePath(QStringLiteral("april")));
    window().btnExportCSV->click();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("april.csv"))));
}

}  // namespace
