// The application keeps its settings between runs in the preferences file.

#include "app_fixture.h"

#include "../settings/settings_test_support.h"
#include "../support/tmpfs_mount.h"
#include "app/wprefs.h"
#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"
#include "settings/stored_preferences.h"
#include "settings/value_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTableView>

using vtest::AppTest;

namespace {

// Points the preferences at another configuration folder for a while, then back at the test's
// own.
class ConfigurationFolder {
public:
    // Keeps the current XDG_CONFIG_HOME before overwriting it; the destructor treats a null saved
    // value as "was unset" and removes the variable instead of setting it to empty.
    explicit ConfigurationFolder(const QString &path) : m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        // QFile::encodeName turns the path into the local 8-bit bytes that the environment holds.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    // Runs on scope exit, also when an ASSERT returns early from the test body, so a failed test
    // never leaves later tests reading another folder.
    ~ConfigurationFolder()
    {
        if (m_saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_saved);
    }
    // Not copyable, so exactly one object restores the saved value.
    ConfigurationFolder(const ConfigurationFolder &) = delete;
    ConfigurationFolder &operator=(const ConfigurationFolder &) = delete;

private:
    // The earlier value of XDG_CONFIG_HOME, null when it was not set.
    QByteArray m_saved;
};

// On failure it returns a marker text instead of empty bytes, so a byte comparison shows plainly
// that the file could not be read.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A copy of the preferences as the application state holds them, compared with what a reader
// returns or with the new-file defaults.
velloran::StoredPreferences inMemory(velloran::App &app)
{
    return app.state().stored();
}

// The settings in memory are whole, and the window shows them.
void expectUsableSettings(velloran::App &app)
{
    const velloran::AppState &state = app.state();
    // ASSERT ends the helper when there are not eleven flags, because the loop below calls at()
    // for columns 0 to 10.
    ASSERT_EQ(state.colStatus().size(), 11);
    EXPECT_TRUE(state.decSep() == u"," || state.decSep() == u".");
    // The sort column must be one of the eleven column indexes.
    EXPECT_TRUE(state.sortCol() >= 0 && state.sortCol() <= 10) << state.sortCol();
    EXPECT_EQ(state.MySQL().size(), velloran::kMySqlSettingCount);
    EXPECT_EQ(state.MySQLmatch().entries().size(), velloran::kMySqlMatchCount);
    EXPECT_TRUE(app.window()->isVisible());
    // Each column's checkbox is checked exactly when its flag is positive, so the window agrees
    // with the state.
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(app.window()->columnBox(column)->isChecked(), state.colStatus().at(column) > 0);
    EXPECT_EQ(app.window()->PopupMenu1->currentText(), state.decSep());
}

TEST_F(AppTest, SettingsSurviveAShutDownAndTheNextStart)
{
    window().cbTimeF->click();
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the
    // application reacts to activated.
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    app().state().setSort(4, Qt::AscendingOrder);
    app().state().setDateRangePreset(4);
    // Shut-down writes the preferences; an empty lastPreferencesError afterwards means the write
    // worked.
    app().Event_Close();
    EXPECT_TRUE(app().lastPreferencesError().isEmpty())
        << app().lastPreferencesError().toStdString();
    // It holds the database password: the owner alone may read it.
    const QFile::Permissions mode = QFile::permissions(velloran::preferencesFilePath());
    // Owner read and write must be set, and no group or other bit may be.
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(mode &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // Clearing the values in memory first means the checks after Event_Open can only pass if the
    // values came back from the file.
    app().state().setColStatus({});
    app().state().setDecSep({});
    app().state().setSort(0, Qt::AscendingOrder);
    app().state().setDateRangePreset(0);
    app().Event_Open();
    // Flag 2 is 0 because of the cbTimeF click; the other ten stay 1.
    EXPECT_EQ(app().state().colStatus(), (QList<int>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(window().cbTimeF->isChecked());
    EXPECT_EQ(app().state().decSep(), QStringLiteral("."));
    EXPECT_EQ(window().PopupMenu1->currentText(), QStringLiteral("."));
    EXPECT_EQ(app().state().sortCol(), 4);
    // The start of the range comes from date-range preset 4 as saved and read back.
    EXPECT_EQ(app().state().dateFrom(), QDateTime(QDate(1904, 1, 1), QTime(0, 0)));
}

// What the file holds once the event loop has turned is what a kill or crash leaves: no quit,
// and nothing the application object still holds.
TEST_F(AppTest, ChangesInTheWindowAreOnDiskBeforeAnyQuit)
{
    // With a calendar open, the click on header section 4 is expected to make column 4 the sort
    // column.
    open(copyFixture("cli/four-events.ics"));
    window().cbTimeF->click();
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    Q_EMIT window().Listbox1->horizontalHeader()->sectionClicked(4);
    // One turn of the event loop lets any queued save run; the file is then read while the
    // application still runs, as a kill would leave it.
    QCoreApplication::processEvents();

    // The expected file is the new-file defaults plus exactly the three changes made above.
    // formatPreferences gives its exact bytes, so any extra or missing change fails the
    // comparison.
    velloran::StoredPreferences expected = vtest::newFileSettings();
    expected.showFlags[2] = 0;
    expected.hoursSeparator = QStringLiteral(".");
    expected.sortColumn = 4;
    EXPECT_EQ(contentOf(velloran::preferencesFilePath()), velloran::formatPreferences(expected));
    EXPECT_EQ(app().lastPreferencesError(), QString());
}

TEST_F(AppTest, AnotherWindowsConnectionSettingsSurviveThisWindowsSaves)
{
    const QString path = velloran::preferencesFilePath();
    // Another running window saves its connection and a mapping after this one started.
    velloran::StoredPreferences other = vtest::newFileSettings();
    other.MySQL = {QString(),
                   QStringLiteral("3306"),
                   QStringLiteral("ann"),
                   QStringLiteral("s3cret"),
                   QStringLiteral("billing"),
                   QStringLiteral("hours")};
    other.MySQLmatch.setEntry(5, QStringLiteral("0:summary"));
    // Written straight through the writer and not through this application, as another process
    // would.
    ASSERT_EQ(velloran::writePreferencesFile(path, other), QString());

    // This window changes only flag 10. Its save must merge into the file as it is now and keep
    // the other window's connection and mapping.
    window().cbHours->click();
    QCoreApplication::processEvents();
    velloran::StoredPreferences expected = other;
    expected.showFlags[10] = 0;
    // Checked after the event loop and again after shut-down, so neither save overwrites the other
    // window's values.
    EXPECT_EQ(contentOf(path), velloran::formatPreferences(expected));
    app().Event_Close();
    EXPECT_EQ(contentOf(path), velloran::formatPreferences(expected));

    // The preferences window shows what is saved now, and "OK" after changing the preset keeps
    // the password the other window has saved again meanwhile.
    other.MySQL[3] = QStringLiteral("newer");
    // Flag 10 is also set here so that the file agrees with this window's own column choice.
    other.showFlags[10] = 0;
    ASSERT_EQ(velloran::writePreferencesFile(path, other), QString());
    // The fixture hands this hook the dialog that the action opens. The hook checks that the
    // password shown was read again from disk, then presses OK after changing the preset.
    driveDialog = [](QDialog &dialog) {
        auto &prefs = static_cast<velloran::wPrefs &>(dialog);
        EXPECT_EQ(prefs.prefMySQLpass->text(), QStringLiteral("newer"));
        prefs.prefDateRangePopup->setCurrentIndex(2);
        prefs.btnPrefOk_Action();
    };
    app()._Preferences_Action();
    // Cleared so later dialogs are not driven by this lambda.
    driveDialog = nullptr;
    const velloran::StoredPreferences saved =
        velloran::readPreferencesFile(path, velloran::MissingFile::Leave).preferences;
    EXPECT_EQ(saved.MySQL, other.MySQL);
    EXPECT_EQ(saved.MySQLmatch.entry(5), QStringLiteral("0:summary"));
    EXPECT_EQ(saved.dateRange, 2);
    EXPECT_EQ(saved.showFlags, expected.showFlags);
    // The connection in memory follows the file as well.
    EXPECT_EQ(app().state().MySQL(), other.MySQL);
}

// A preferences file an editor saved as UTF-16: the window starts with the defaults, the reason
// is kept where the preferences' errors are, and shutting down leaves the file as it was.
TEST_F(AppTest, PreferencesInUtf16AreNamedAndLeftAsTheyAre)
{
    const QString config = folder.filePath(QStringLiteral("wide"));
    ASSERT_TRUE(QDir().mkpath(config));
    const QString path = config + QStringLiteral("/ics-prefs.ini");
    // A complete settings fixture encoded as UTF-16 little-endian with a byte-order mark, the
    // encoding the error message must name.
    const QByteArray wide =
        QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(
            QString::fromUtf8(vtest::fixture("full-settings.ini")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(wide) == wide.size());
    file.close();
    // From here on, the preferences are looked for in config, where the file was just written.
    const ConfigurationFolder redirected(config);

    app().Event_Open();
    EXPECT_TRUE(app().lastPreferencesError().contains(path) &&
                app().lastPreferencesError().contains(QStringLiteral("UTF-16 (little-endian)")))
        << app().lastPreferencesError().toStdString();
    // An encoding that cannot be read gives exactly the defaults and no partial parse.
    EXPECT_EQ(inMemory(app()), vtest::newFileSettings());
    expectUsableSettings(app());
    // A change and a shut-down would normally save, yet the file must keep its UTF-16 bytes: a
    // file that failed to read is not overwritten.
    window().cbHours->click();
    app().Event_Close();
    EXPECT_EQ(contentOf(path), wide);
}

TEST_F(AppTest, ReadOnlyConfigurationFolderNeverStopsStartOrShutDown)
{
    const QString config = folder.filePath(QStringLiteral("config"));
    // A tmpfs of 1 << 20 bytes (1 MiB) at config when mounting is possible; otherwise the plain
    // folder is made read-only by permissions.
    vtest::TmpfsMount disk(config, 1 << 20);
    velloran::StoredPreferences saved = vtest::newFileSettings();
    saved.showFlags[2] = 0;
    saved.hoursSeparator = QStringLiteral(".");
    const QString path = config + QStringLiteral("/ics-prefs.ini");
    ASSERT_TRUE(QDir().mkpath(config));
    // Written while the folder can still be written to.
    ASSERT_EQ(velloran::writePreferencesFile(path, saved), QString());
    const QByteArray before = contentOf(path);
    // Root writes wherever the permissions forbid it, but not on a read-only file system.
    if (disk.isMounted())
        ASSERT_TRUE(disk.makeReadOnly());
    else if (geteuid() != 0)
        ASSERT_TRUE(QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner));
    else
        GTEST_SKIP() << "no read-only folder for root: " << disk.reason().toStdString();
    const ConfigurationFolder redirected(config);

    app().Event_Open();
    // Reading from a read-only folder is not an error.
    EXPECT_EQ(app().lastPreferencesError(), QString());
    EXPECT_EQ(inMemory(app()), saved);
    expectUsableSettings(app());
    window().cbHours->click();
    app().Event_Close();
    // The shut-down save fails, and its error names the file with native separators; the file
    // keeps its earlier bytes.
    EXPECT_TRUE(app().lastPreferencesError().contains(QDir::toNativeSeparators(path)))
        << app().lastPreferencesError().toStdString();
    EXPECT_EQ(contentOf(path), before);
    EXPECT_EQ(app().state().colStatus().at(10), 0);  // what the user chose stays in effect

    // A folder that is missing and cannot be made: the settings of a new file.
    const ConfigurationFolder missing(config + QStringLiteral("/missing"));
    // The folder cannot be made inside the read-only one, so start-up records an error and falls
    // back to the defaults.
    app().Event_Open();
    EXPECT_FALSE(app().lastPreferencesError().isEmpty());
    EXPECT_EQ(inMemory(app()), vtest::newFileSettings());
    expectUsableSettings(app());
    app().Event_Close();
    EXPECT_FALSE(app().lastPreferencesError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/missing")));
    // None of these failures reaches the user as a message; each is only recorded in
    // lastPreferencesError.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // Gives back write permission on the plain folder so it can be deleted again; a tmpfs needs no
    // change.
    if (!disk.isMounted())
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(AppTest, ConfigurationFolderRemovedWhileRunningIsMadeAgainAtShutDown)
{
    // Two folder levels that do not exist yet.
    const QString config = folder.filePath(QStringLiteral("new/config"));
    const ConfigurationFolder redirected(config);
    app().Event_Open();  // a first start makes the folder and the file
    EXPECT_EQ(app().lastPreferencesError(), QString());
    EXPECT_TRUE(QFileInfo(config + QStringLiteral("/ics-prefs.ini")).isFile());

    // Both levels are removed while the application runs.
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("new"))).removeRecursively());
    window().cbHours->click();
    app().Event_Close();
    EXPECT_EQ(app().lastPreferencesError(), QString());
    // Shut-down made the path again, and the file reads back as the settings in memory.
    EXPECT_EQ(velloran::readPreferencesFile(config + QStringLiteral("/ics-prefs.ini"),
                                            velloran::MissingFile::Leave)
                  .preferences,
              inMemory(app()));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(AppTest, DamagedPreferencesFileStillGivesAWorkingStart)
{
    // The leading lines are followed by [mysql] and [mysql-table] sections of 10,000 entries each,
    // far more than the fixed counts that expectUsableSettings checks.
    QByteArray longSection = "1.1.0\n.\n3.1\n\n[mysql]\n";
    for (int i = 0; i < 10000; ++i)
        longSection += velloran::encodePreferenceValue(QString::number(i)) + '\n';
    longSection += "[mysql-table]\n";
    for (int i = 0; i < 10000; ++i)
        longSection += velloran::encodePreferenceValue(QStringLiteral("%1:m").arg(i)) + '\n';
    longSection += '\n';
    // 10 << 20 bytes (10 MiB) of random words from a fixed seed, so every run sees the same junk.
    QByteArray junk(10 << 20, Qt::Uninitialized);
    // fillRange writes size / 4 32-bit words, and 10 << 20 is a multiple of 4, so every byte is
    // filled.
    QRandomGenerator(20240315).fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);
    // Every 4099 bytes, 8 bytes are replaced by one of two strings chosen by i % 3: i = 4099
    // leaves remainder 1 and gets the section header, i = 0 gets the other. The i + 8 bound keeps
    // each replacement inside the buffer.
    for (qsizetype i = 0; i + 8 < junk.size(); i += 4099)
        junk.replace(i, 8, i % 3 ? "[mysql]\n" : "\r\n\x00.\r..");

    const std::vector<std::pair<const char *, QByteArray>> files{
        {"10,000 lines in each section", longSection},
        {"10 MB of junk", junk},
    };
    const QString config = folder.filePath(QStringLiteral("config"));
    const QString path = config + QStringLiteral("/ics-prefs.ini");
    const ConfigurationFolder redirected(config);
    for (const auto &[what, text] : files) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(QDir().mkpath(config));
        // writeFile is relative to the fixture's folder, so this is the file at path.
        writeFile(QStringLiteral("config/ics-prefs.ini"), text);
        app().Event_Open();
        // Damage is not reported; start-up recovers quietly.
        EXPECT_EQ(app().lastPreferencesError(), QString());
        expectUsableSettings(app());
        open(copyFixture("cli/four-events.ics"));
        // The table shows one column for each positive flag, so the recovered flags drive the
        // view.
        EXPECT_EQ(table().columnCount(),
                  std::count_if(app().state().colStatus().begin(), app().state().colStatus().end(),
                                [](int flag) { return flag > 0; }));
        // Shut-down replaces the damage with a file that reads back as the settings in use.
        app().Event_Close();
        EXPECT_EQ(app().lastPreferencesError(), QString());
        EXPECT_EQ(velloran::readPreferencesFile(path, velloran::MissingFile::Leave).preferences,
                  inMemory(app()));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

}  // namespace
