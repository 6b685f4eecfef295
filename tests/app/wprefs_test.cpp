// The preferences window: opening, "OK", "Cancel", the connection test, the mapping's stored
// forms, the recognition of a query and the query test.

#include "app_fixture.h"

#include "app/wprefs.h"
#include "export/mysql_mapping.h"
#include "settings/stored_preferences.h"
#include "ui/colon_refusal.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <functional>

using velloran::kColonColumnRefused;
using velloran::kColonRefused;
using velloran::wPrefs;

namespace {

const QString kFirstCheckMessage = QStringLiteral("Please enter a server IP or domain name.");

// Fixture for the preferences window tests. Its helpers open the window through the menu command,
// type connection settings into the six fields, list the mapping choosers and simulate a field
// losing focus.
class PrefsTest : public vtest::AppTest {
protected:
    // Opens the window through the menu command and lets `drive` act in it.
    void openPrefs(const std::function<void(wPrefs &)> &drive)
    {
        // Set only when the hook really ran. An ASSERT failure inside the lambda returns from the
        // lambda alone, so `driven` stays false and the check after the menu command reports it.
        bool driven = false;
        driveDialog = [&](QDialog &dialog) {
            auto *prefs = qobject_cast<wPrefs *>(&dialog);
            ASSERT_NE(prefs, nullptr);
            driven = true;
            drive(*prefs);
        };
        // The menu command runs the dialog, and the fixture hands it to `driveDialog`, which runs
        // `drive` while the window is still open.
        app()._Preferences_Action();
        // Cleared before returning because the lambda holds references to `driven` and `drive`,
        // which end with this call. A later dialog must not reach them.
        driveDialog = nullptr;
        EXPECT_TRUE(driven);
        // Exactly one dialog, the preferences window, is shown per opening. The list is cleared so
        // the next opening starts counting from zero.
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("wPrefs")});
        dialogs.clear();
    }

    // The test server's six settings with `table`; left empty after failing (CI) or skipping.
    static void serverSettings(const QString &table, QStringList &settings)
    {
        QStringList values;
        // The order of the variables is host, port, user, password, database. The table is
        // appended sixth, matching the field order in typeConnection and the order of the stored
        // connection settings.
        for (const char *name :
             {"VELLORAN_MYSQL_HOST", "VELLORAN_MYSQL_PORT", "VELLORAN_MYSQL_USER",
              "VELLORAN_MYSQL_PASSWORD", "VELLORAN_MYSQL_DATABASE"}) {
            if (qEnvironmentVariableIsEmpty(name)) {
                // On CI a missing variable is a failure, not a skip. FAIL() returns from this
                // function, so the skip below is not reached.
                if (!qEnvironmentVariableIsEmpty("CI"))
                    FAIL() << name << " is not set: scripts/test starts the server";
                // GTEST_SKIP() also only leaves this helper. The caller must test for an empty
                // list and return itself.
                GTEST_SKIP() << name << " is not set: run scripts/test";
            }
            values.append(qEnvironmentVariable(name));
        }
        values.append(table);
        // Assigned only once all five variables were found, so a caller never sees a partial list.
        settings = values;
    }

    static void typeConnection(wPrefs &prefs, const QStringList &settings)
    {
        // Same order as serverSettings. value(i) gives an empty string past the list's end, so a
        // shorter list clears the remaining fields.
        QLineEdit *fields[] = {prefs.prefMySQLserver, prefs.prefMySQLport, prefs.prefMySQLuser,
                               prefs.prefMySQLpass,   prefs.prefMySQLdb,   prefs.prefMySQLtable};
        for (int i = 0; i < 6; ++i)
            fields[i]->setText(settings.value(i));
    }

    static QList<QComboBox *> mappingChoosers(wPrefs &prefs)
    {
        // The thirteen choosers that store mapping entries. Popups 0, 2 and 4 to 10 store entries
        // 0, 2 and 4 to 10, popup 11 stores entry 11 together with the unit, and the three extra
        // popups store entries 15 to 17.
        return {prefs.prefPopup0,     prefs.prefPopup2,      prefs.prefPopup4,
                prefs.prefPopup5,     prefs.prefPopup6,      prefs.prefPopup7,
                prefs.prefPopup8,     prefs.prefPopup9,      prefs.prefPopup10,
                prefs.prefPopup11,    prefs.prefExtraPopup1, prefs.prefExtraPopup2,
                prefs.prefExtraPopup3};
    }

    static void loseFocus(QPlainTextEdit *area)
    {
        // Sending the event straight to the widget runs its focus-out handling without showing the
        // window or moving real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(area, &out);
    }
};

TEST_F(PrefsTest, OpensWithNothingStoredAndOkStoresTheNewFileForms)
{
    // Snapshot of the stored entries, so entries that no chooser writes can be expected unchanged
    // after "OK".
    const QStringList matchBefore = app().state().MySQLmatch().entries();
    openPrefs([&](wPrefs &prefs) {
        EXPECT_EQ(prefs.windowTitle(), QStringLiteral("Preferences"));
        EXPECT_EQ(prefs.size(), QSize(600, 442));
        // Equal minimum and maximum sizes make the window not resizable, together with the missing
        // maximize button.
        EXPECT_EQ(prefs.minimumSize(), prefs.maximumSize());
        EXPECT_FALSE(prefs.windowFlags() & Qt::WindowMaximizeButtonHint);
        ASSERT_EQ(prefs.TabPanel1->count(), 4);
        EXPECT_EQ(prefs.TabPanel1->tabText(3), QStringLiteral("Extra Database Fields"));
        EXPECT_EQ(prefs.TabPanel1->currentIndex(), 0);
        // The member and the child found by object name must be the same widget.
        EXPECT_EQ(prefs.findChild<QComboBox *>(QStringLiteral("prefPopup10")), prefs.prefPopup10);
        EXPECT_TRUE(prefs.btnPrefOk->isDefault());

        for (QLineEdit *field : {prefs.prefMySQLserver, prefs.prefMySQLport, prefs.prefMySQLuser,
                                 prefs.prefMySQLpass, prefs.prefMySQLdb, prefs.prefMySQLtable})
            EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
        EXPECT_EQ(prefs.prefMySQLport->placeholderText(), QStringLiteral("3306"));
        EXPECT_EQ(prefs.prefMySQLpass->echoMode(), QLineEdit::Password);
        EXPECT_EQ(prefs.prefDateRangePopup->currentIndex(), 0);
        EXPECT_EQ(prefs.prefDateRangePopup->currentText(), QStringLiteral("Current month"));
        // With no server stored, the label already asks for one on opening, before any test is
        // run.
        EXPECT_EQ(prefs.infoMySQLerror->text(), kFirstCheckMessage);

        for (QComboBox *box : mappingChoosers(prefs)) {
            // With no table columns stored, each chooser holds only its empty row, selected.
            EXPECT_EQ(box->count(), 1) << box->objectName().toStdString();
            EXPECT_EQ(box->currentIndex(), 0) << box->objectName().toStdString();
            EXPECT_TRUE(box->currentText().isEmpty()) << box->objectName().toStdString();
        }
        EXPECT_TRUE(prefs.prefUnit->currentText().isEmpty());
        EXPECT_EQ(prefs.prefUnit->count(), 7);
        EXPECT_FALSE(prefs.prefCheckID->isChecked());
        // The query test buttons are hidden and disabled while the matching data area holds no
        // query.
        for (QPushButton *test : {prefs.prefExtraB1, prefs.prefExtraB2, prefs.prefExtraB3}) {
            EXPECT_TRUE(test->isHidden());
            EXPECT_FALSE(test->isEnabled());
        }

        // White space typed around a setting is not stored.
        prefs.prefMySQLserver->setText(QStringLiteral("  db.example.org \t"));
        // The slot is called directly rather than through a click, so no event loop is needed.
        prefs.btnPrefOk_Action();
        EXPECT_EQ(prefs.result(), QDialog::Accepted);
    });

    // Only the server was typed; the surrounding spaces and tab are gone, and the other five
    // settings are stored empty.
    EXPECT_EQ(app().state().MySQL(),
              (QStringList{QStringLiteral("db.example.org"), {}, {}, {}, {}, {}}));
    QStringList expected = matchBefore;
    // Each entry kind has its own empty form. A plain chooser stores "index:text", entry 11 adds
    // the unit field ("0::"), entry 14 is the check box ("0"), and entries 15 to 17 hold index,
    // column, label and data ("0:::").
    for (int entry : {0, 2, 4, 5, 6, 7, 8, 9, 10})
        expected[entry] = QStringLiteral("0:");
    expected[11] = QStringLiteral("0::");
    expected[14] = QStringLiteral("0");
    for (int entry : {15, 16, 17})
        expected[entry] = QStringLiteral("0:::");
    EXPECT_EQ(app().state().MySQLmatch().entries(), expected);
    EXPECT_TRUE(messages.isEmpty());

    // "OK" saved the file: a fresh reading gives the same settings.
    app().state().setMySQL({});
    app().state().setMySQLmatch({});
    app().Preferences(QStringLiteral("R"));
    EXPECT_EQ(app().state().MySQL().value(0), QStringLiteral("db.example.org"));
    EXPECT_EQ(app().state().MySQLmatch().entry(11), QStringLiteral("0::"));
}

TEST_F(PrefsTest, OkRecomputesTheRangeAndTableOnlyWhenThePresetChanged)
{
    open(writeFile(QStringLiteral("two-months.ics"),
                   "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20240210T090000\n"
                   "DTEND:20240210T100000\nSUMMARY:February\nEND:VEVENT\nBEGIN:VEVENT\n"
                   "DTSTART:20240305T090000\nDTEND:20240305T110000\nSUMMARY:March\nEND:VEVENT\n"
                   "END:VCALENDAR\n"));
    // Of the two events, only one lies in the default preset's range.
    ASSERT_EQ(table().rowCount(), 1);

    // A start picked by hand stays while the preset stays, and the table is not rebuilt.
    const QDateTime handPicked(QDate(2024, 1, 1), QTime(0, 0));
    // Moving the start back to 1 January brings both events into the table.
    app().state().setRange({handPicked, app().state().dateTo()});
    ASSERT_EQ(table().rowCount(), 2);
    // Counts model resets, which is how a rebuild of the table would show.
    const QSignalSpy rebuilt(&window().model(), &QAbstractItemModel::modelReset);
    // "OK" with the preset unchanged must keep the hand-picked start and leave the table as it is.
    openPrefs([](wPrefs &prefs) { prefs.btnPrefOk_Action(); });
    EXPECT_EQ(app().state().dateRange(), 0);
    EXPECT_EQ(app().state().dateFrom(), handPicked);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(table().rowCount(), 2);
    EXPECT_TRUE(QFile::exists(velloran::preferencesFilePath()));

    openPrefs([](wPrefs &prefs) {
        prefs.prefDateRangePopup->setCurrentIndex(1);  // "Last month"
        prefs.btnPrefOk_Action();
    });
    EXPECT_EQ(app().state().dateRange(), 1);
    // "Last month" becomes 1 February 00:00 to 29 February 23:59:59. 2024 is a leap year, so
    // February has 29 days.
    EXPECT_EQ(app().state().dateFrom(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(app().state().dateTo(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    ASSERT_TRUE(headings().contains(QStringLiteral("Summary")));
    // The rebuilt table holds only the February event.
    EXPECT_EQ(column(int(headings().indexOf(QStringLiteral("Summary")))),
              QStringList{QStringLiteral("February")});

    // The next opening shows the stored preset.
    openPrefs([](wPrefs &prefs) {
        EXPECT_EQ(prefs.prefDateRangePopup->currentIndex(), 1);
        prefs.btnPrefCancel_Action();
    });
}

TEST_F(PrefsTest, EnterPressesOkEscapeAndTheCloseBoxStoreNothing)
{
    // Opens the window, shows it so keys and hiding act as for a user, edits the preset and the
    // user, then leaves the way `leave` says. Every way must hide the window.
    const auto editAnd = [this](const std::function<void(wPrefs &)> &leave) {
        openPrefs([&](wPrefs &prefs) {
            prefs.show();
            prefs.prefDateRangePopup->setCurrentIndex(2);
            prefs.prefMySQLuser->setText(QStringLiteral("ann"));
            leave(prefs);
            EXPECT_TRUE(prefs.isHidden());
        });
    };
    // Escape and the close box both discard: the preset stays 0 and the user stays empty.
    editAnd([](wPrefs &prefs) { QTest::keyClick(prefs.prefMySQLuser, Qt::Key_Escape); });
    editAnd([](wPrefs &prefs) { prefs.close(); });
    EXPECT_EQ(app().state().dateRange(), 0);
    EXPECT_EQ(app().state().MySQL().value(2), QString());

    // Return presses the default button, "OK", so both edits are stored.
    editAnd([](wPrefs &prefs) { QTest::keyClick(prefs.prefMySQLuser, Qt::Key_Return); });
    EXPECT_EQ(app().state().dateRange(), 2);
    EXPECT_EQ(app().state().MySQL().value(2), QStringLiteral("ann"));
}

// A colon is kept where the entry's last field holds it, and refused at the field, with the
// reason, where it would split the entry; never dropped behind the user's back.
TEST_F(PrefsTest, ColonsAreKeptOrRefusedVisibly)
{
    // The first column's name holds a colon. The second is the column chosen for entry 11, whose
    // unit follows it.
    app().state().setMySQLtable({QStringLiteral("a:b (int)"), QStringLiteral("unit (varchar(8))")});
    app().state().setMySQLmatchEntry(15, QStringLiteral("0::Client:ACME:10:42::"));
    openPrefs([](wPrefs &prefs) {
        prefs.show();
        // Made active so typed keys and tooltips reach the window's fields.
        QApplication::setActiveWindow(&prefs);
        // Row 1 is "a:b (int)". In entry 0 the column is the last field, so the colon may stay.
        prefs.prefPopup0->setCurrentIndex(1);
        prefs.prefPopup11->setCurrentIndex(2);
        // The unit is entry 11's last field, so "h:mm" is kept whole.
        prefs.prefUnit->setEditText(QStringLiteral("h:mm"));
        prefs.prefPopup2->lineEdit()->setText(QStringLiteral("typed:name"));

        // Hides any earlier tooltip first, so a visible tooltip afterwards can only come from this
        // typing.
        const auto refuses = [](QWidget *field, const QString &typed) {
            field->setFocus();
            QToolTip::hideText();
            QTest::keyClicks(field, typed);
            EXPECT_TRUE(QToolTip::isVisible()) << field->objectName().toStdString();
            EXPECT_EQ(QToolTip::text(), kColonRefused) << field->objectName().toStdString();
        };
        prefs.prefExtraF1->clear();
        refuses(prefs.prefExtraF1, QStringLiteral("Note: here"));
        // Only the colon is refused. The rest of the typing arrives.
        EXPECT_EQ(prefs.prefExtraF1->text(), QStringLiteral("Note here"));
        prefs.prefExtraData1->clear();
        refuses(prefs.prefExtraData1, QStringLiteral("at 10:30"));
        EXPECT_EQ(prefs.prefExtraData1->toPlainText(), QStringLiteral("at 1030"));
        refuses(prefs.prefExtraPopup2->lineEdit(), QStringLiteral("x:"));
        EXPECT_EQ(prefs.prefExtraPopup2->currentText(), QStringLiteral("x"));
        // A pasted text with a colon is refused whole.
        QGuiApplication::clipboard()->setText(QStringLiteral("b:c"));
        prefs.prefExtraData1->paste();
        EXPECT_EQ(prefs.prefExtraData1->toPlainText(), QStringLiteral("at 1030"));

        // A discovered column whose name cannot be stored is offered, but not selectable.
        const auto *rows = qobject_cast<QStandardItemModel *>(prefs.prefPopup11->model());
        ASSERT_NE(rows, nullptr);
        // In entry 11 the column is followed by the unit, so "a:b (int)" would split the entry.
        // Its row is disabled and carries the reason as its tooltip.
        EXPECT_FALSE(rows->item(1)->isEnabled());
        EXPECT_EQ(rows->item(1)->toolTip(), kColonColumnRefused);
        EXPECT_TRUE(rows->item(2)->isEnabled());
        const auto *extraRows = qobject_cast<QStandardItemModel *>(prefs.prefExtraPopup1->model());
        // The extra entries' column is also followed by label and data, so the same row is
        // disabled there.
        EXPECT_FALSE(extraRows->item(1)->isEnabled());
        const auto *columnRows = qobject_cast<QStandardItemModel *>(prefs.prefPopup0->model());
        // Entry 0 ends with its column, so the same name stays selectable in popup 0.
        EXPECT_TRUE(columnRows->item(1)->isEnabled());
        prefs.btnPrefOk_Action();
    });
    // A colon inside the last field is stored as typed.
    EXPECT_EQ(app().state().MySQLmatch().entry(0), QStringLiteral("1:a:b (int)"));
    EXPECT_EQ(app().state().MySQLmatch().entry(2), QStringLiteral("0:typed:name"));
    EXPECT_EQ(app().state().MySQLmatch().entry(11), QStringLiteral("2:unit (varchar(8)):h:mm"));
    // The stored entry's fields past label and data are not written back. The label and data hold
    // the text left after the refused colons.
    EXPECT_EQ(app().state().MySQLmatch().entry(15), QStringLiteral("0::Note here:at 1030"));
    // Read back from the stored form, the column name is the text before " (int)", colon included.
    EXPECT_EQ(app().state().MySQLmatch().columns[0].choice.columnName(), QStringLiteral("a:b"));
    EXPECT_EQ(app().state().MySQLmatch().unit.unit, QStringLiteral("h:mm"));
}

TEST_F(PrefsTest, MappingEntriesKeepTheirStoredForms)
{
    // Three columns give each chooser four rows: the empty one plus one per column.
    app().state().setMySQLtable({QStringLiteral("line_no (int)"),
                                 QStringLiteral("summary (varchar(200))"),
                                 QStringLiteral("start_at (datetime)")});
    struct Case {
        int entry;
        QString stored;
        QString afterOk;
    };
    // Untouched choosers store what was stored, except what the forms themselves normalise.
    const Case cases[] = {
        {0, QStringLiteral("1:line_no (int)"), QStringLiteral("1:line_no (int)")},
        {2, QStringLiteral("3:start_at (datetime)"), QStringLiteral("3:start_at (datetime)")},
        {4, QStringLiteral("0:typed_column"), QStringLiteral("0:typed_column")},
        {5, QStringLiteral("2:my own text"), QStringLiteral("2:my own text")},
        {6, QStringLiteral("9:dropped_column (int)"), QStringLiteral("9:dropped_column (int)")},
        {7, QStringLiteral("-1:left over"), QStringLiteral("-1:")},
        {8, QStringLiteral("-4:odd"), QStringLiteral("-4:odd")},
        {9, QStringLiteral("x"), QStringLiteral("0:")},
        {10, QStringLiteral("0:"), QStringLiteral("0:")},
        {11, QStringLiteral("2:summary (varchar(200)):Hrs"),
         QStringLiteral("2:summary (varchar(200)):Hrs")},
        {14, QStringLiteral("1"), QStringLiteral("1")},
        {15, QStringLiteral("1:line_no (int):Client:select id, text from clients:7::"),
         QStringLiteral("1:line_no (int):Client:select id, text from clients")},
        {16, QStringLiteral("0:project:Project:static value"),
         QStringLiteral("0:project:Project:static value")},
        {17, QStringLiteral("0:"), QStringLiteral("0:::")},
    };
    // Every entry is stored before the window opens, so opening must read each form.
    for (const Case &c : cases)
        app().state().setMySQLmatchEntry(c.entry, c.stored);

    openPrefs([](wPrefs &prefs) {
        EXPECT_EQ(prefs.prefPopup2->count(), 4);
        EXPECT_EQ(prefs.prefPopup2->currentIndex(), 3);
        EXPECT_EQ(prefs.prefPopup2->currentText(), QStringLiteral("start_at (datetime)"));
        // Entry 5's index selects row 2, but the text shown is the stored "my own text", not that
        // row's column.
        EXPECT_EQ(prefs.prefPopup5->currentIndex(), 2);
        EXPECT_EQ(prefs.prefPopup5->currentText(), QStringLiteral("my own text"));
        // Index 9 lies past the four rows, yet the stored text is still shown.
        EXPECT_EQ(prefs.prefPopup6->currentText(), QStringLiteral("dropped_column (int)"));
        // Index -1 shows nothing, and "OK" then stores "-1:" without the old text.
        EXPECT_TRUE(prefs.prefPopup7->currentText().isEmpty());
        EXPECT_EQ(prefs.prefUnit->currentText(), QStringLiteral("Hrs"));
        EXPECT_TRUE(prefs.prefCheckID->isChecked());
        EXPECT_EQ(prefs.prefExtraF1->text(), QStringLiteral("Client"));
        EXPECT_EQ(prefs.prefExtraData2->toPlainText(), QStringLiteral("static value"));
        // Entry 15's data starts like a query, so its test button shows. Entry 16's plain text
        // leaves its button hidden.
        EXPECT_FALSE(prefs.prefExtraB1->isHidden());
        EXPECT_TRUE(prefs.prefExtraB2->isHidden());
        prefs.btnPrefOk_Action();
    });
    // Each entry compared with its form after "OK".
    for (const Case &c : cases)
        EXPECT_EQ(app().state().MySQLmatch().entry(c.entry), c.afterOk) << "entry " << c.entry;

    // Choices made in the window.
    openPrefs([](wPrefs &prefs) {
        prefs.prefPopup0->setCurrentIndex(0);
        prefs.prefPopup4->setCurrentIndex(2);
        // Index 1 now names an existing column again, and its row text is stored.
        prefs.prefPopup6->setCurrentIndex(1);  // a row again for the column that was gone
        prefs.prefCheckID->setChecked(false);
        // The unit stored is the text of item 4, "h".
        prefs.prefUnit->setCurrentIndex(4);
        prefs.prefPopup8->lineEdit()->clear();
        // Typing into the chooser's edit text stores index -1 with the typed text, replacing the
        // stored -4.
        QTest::keyClicks(prefs.prefPopup8->lineEdit(), QStringLiteral("project"));
        prefs.prefExtraF3->clear();
        // The label's surrounding spaces are trimmed before storing.
        QTest::keyClicks(prefs.prefExtraF3, QStringLiteral(" Note here "));
        prefs.prefExtraData3->clear();
        QTest::keyClicks(prefs.prefExtraData3, QStringLiteral("at 1030"));
        prefs.btnPrefOk_Action();
    });
    EXPECT_EQ(app().state().MySQLmatch().entry(0), QStringLiteral("0:"));
    EXPECT_EQ(app().state().MySQLmatch().entry(4), QStringLiteral("2:summary (varchar(200))"));
    EXPECT_EQ(app().state().MySQLmatch().entry(6), QStringLiteral("1:line_no (int)"));
    EXPECT_EQ(app().state().MySQLmatch().entry(8), QStringLiteral("-1:project"));
    EXPECT_EQ(app().state().MySQLmatch().entry(11), QStringLiteral("2:summary (varchar(200)):h"));
    EXPECT_EQ(app().state().MySQLmatch().entry(14), QStringLiteral("0"));
    EXPECT_EQ(app().state().MySQLmatch().entry(17), QStringLiteral("0::Note here:at 1030"));
    // Entries 1 and 3 have no chooser and are stored in the empty "0:" form.
    EXPECT_EQ(app().state().MySQLmatch().entry(1), QStringLiteral("0:"));
    EXPECT_EQ(app().state().MySQLmatch().entry(3), QStringLiteral("0:"));
}

// The check box shows what the export does with the stored entry, and "OK" stores what it shows:
// a hand-edited "1.5" is off in both.
TEST_F(PrefsTest, ImplicitDecimalsShowWhatTheExportUses)
{
    const struct {
        const char *stored;
        bool checked;
        const char *afterOk;
    } cases[] = {{"1", true, "1"},
                 {"1.0", true, "1"},
                 {"1.5", false, "0"},
                 {"2", false, "0"},
                 {"", false, "0"}};
    for (const auto &c : cases) {
        // Labels each failure with the stored text that caused it.
        SCOPED_TRACE(c.stored);
        // "1.0" counts as 1 and is written back as "1". "1.5", "2" and empty leave the box off and
        // become "0".
        app().state().setMySQLmatchEntry(velloran::kImplicitDecimalsEntry,
                                         QString::fromUtf8(c.stored));
        openPrefs([&](wPrefs &prefs) {
            EXPECT_EQ(prefs.prefCheckID->isChecked(), c.checked);
            prefs.btnPrefOk_Action();
        });
        EXPECT_EQ(app().state().MySQLmatch().entry(velloran::kImplicitDecimalsEntry),
                  QString::fromUtf8(c.afterOk));
    }
}

TEST(QueryRecognition, NeedsSelectFromAndFifteenCharacters)
{
    struct Case {
        const char *text;
        bool startsLikeQuery;
        bool query;
    };
    // These rows show the rule. startsLikeQuery needs "select" plus a space at the start, in any
    // case; a tab or "selection" fails. isQuery also needs "from" on the same line, and at least
    // 15 characters in all, as the 13-, 14- and 15-character rows show.
    const Case cases[] = {
        {"select id, text from clients", true, true},
        {"SELECT id, text FROM clients", true, true},
        {"Select id From t", true, true},
        {"select id, text\nfrom clients", true, false},
        {"select from x", true, false},   // 13 characters
        {"select from xy", true, false},  // 14
        {"select from xyz", true, true},  // 15
        {"select 1 + 2 + 3 + 4", true, false},
        {"selection from clients", false, false},
        {"select\tid from clients", false, false},
        {"show tables from db", false, false},
        {"Project Apollo", false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(velloran::startsLikeQuery(text), c.startsLikeQuery) << c.text;
        EXPECT_EQ(velloran::isQuery(text), c.query) << c.text;
    }
}

TEST_F(PrefsTest, LeavingADataAreaTrimsItAndShowsTestOnlyForAQuery)
{
    // On opening only the beginning counts; leaving the area applies the whole rule.
    app().state().setMySQLmatchEntry(15, QStringLiteral("0::One:select x"));
    app().state().setMySQLmatchEntry(16, QStringLiteral("0::Two:select id, text from t"));
    openPrefs([](wPrefs &prefs) {
        // On opening, only the beginning counts, so the button shows for "select x".
        EXPECT_FALSE(prefs.prefExtraB1->isHidden());
        EXPECT_TRUE(prefs.prefExtraB1->isEnabled());
        // Leaving the area applies the full rule, which hides and disables the button.
        loseFocus(prefs.prefExtraData1);
        EXPECT_TRUE(prefs.prefExtraB1->isHidden());
        EXPECT_FALSE(prefs.prefExtraB1->isEnabled());
        EXPECT_FALSE(prefs.prefExtraB2->isHidden());

        // Leading and trailing spaces, tabs and newlines are trimmed on leaving. An inner newline
        // stays, and it keeps "from" off the first line.
        const struct {
            const char *typed;
            const char *kept;
            bool query;
        } cases[] = {
            {"  select id, text from clients \n\n", "select id, text from clients", true},
            {"\tSELECT id FROM projects", "SELECT id FROM projects", true},
            {"select id\nfrom clients", "select id\nfrom clients", false},
            {" select from x ", "select from x", false},
            {"Apollo", "Apollo", false},
        };
        QPlainTextEdit *areas[] = {prefs.prefExtraData1, prefs.prefExtraData2,
                                   prefs.prefExtraData3};
        QPushButton *tests[] = {prefs.prefExtraB1, prefs.prefExtraB2, prefs.prefExtraB3};
        for (const auto &c : cases) {
            // All three areas follow the same rule.
            for (int i = 0; i < 3; ++i) {
                areas[i]->setPlainText(QString::fromUtf8(c.typed));
                loseFocus(areas[i]);
                EXPECT_EQ(areas[i]->toPlainText(), QString::fromUtf8(c.kept)) << i;
                EXPECT_EQ(!tests[i]->isHidden(), c.query) << c.typed << " in field " << i + 1;
                EXPECT_EQ(tests[i]->isEnabled(), c.query) << c.typed << " in field " << i + 1;
            }
        }
        prefs.btnPrefCancel_Action();
    });
}

TEST_F(PrefsTest, FailedConnectionTestReportsInTheLabelAndKeepsTheSettings)
{
    // Server, port and user are stored with an empty password.
    app().state().setMySQL({QStringLiteral("db.example.org"), QStringLiteral("3306"),
                            QStringLiteral("u"), QString(), QString(), QString()});
    const QStringList before = app().state().MySQL();
    app().state().setMySQLtable({QStringLiteral("kept (int)")});
    openPrefs([](wPrefs &prefs) {
        // Opening checks the stored settings and names the first one missing, here the password.
        EXPECT_EQ(prefs.infoMySQLerror->text(),
                  QStringLiteral("Please enter the user's password."));
        prefs.prefMySQLserver->clear();
        prefs.prefPopup5->setEditText(QStringLiteral("summary"));
        prefs.btnMySQLtest_Action();
        // With the server cleared as well, the server message wins, so the server is checked
        // before the password.
        EXPECT_EQ(prefs.infoMySQLerror->text(), kFirstCheckMessage);
        // A typed chooser text survives a failed test.
        EXPECT_EQ(prefs.prefPopup5->currentText(), QStringLiteral("summary"));
        prefs.btnPrefCancel_Action();
    });
    // The cleared server field was not stored, and the failure left the stored column list alone.
    EXPECT_EQ(app().state().MySQL(), before);
    EXPECT_EQ(app().state().MySQLtable(), QStringList{QStringLiteral("kept (int)")});
    // The test stored the mapping, and "Cancel" does not take it back.
    EXPECT_EQ(app().state().MySQLmatch().entry(5), QStringLiteral("0:summary"));
    // The failure is reported only in the label, with no message box.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrefsTest, SuccessfulConnectionTestListsTheColumnsAndCancelKeepsTheStoredSettings)
{
    QStringList server;
    serverSettings(QStringLiteral("work_entries"), server);
    // The helper's skip or failure only ended the helper, so the test stops here.
    if (server.isEmpty())
        return;
    const QStringList before = app().state().MySQL();
    openPrefs([&](wPrefs &prefs) {
        // A preset change made before the test must neither be lost by the test nor stored by
        // "Cancel".
        prefs.prefDateRangePopup->setCurrentIndex(3);
        typeConnection(prefs, server);
        prefs.prefPopup5->setEditText(QStringLiteral("typed"));
        prefs.btnMySQLtest_Action();
        EXPECT_EQ(prefs.infoMySQLerror->text(), QStringLiteral("Connection successful!"));
        // Seven rows: the empty one plus the six columns found.
        ASSERT_EQ(prefs.prefPopup2->count(), 7);
        EXPECT_EQ(prefs.prefPopup2->itemText(1), QStringLiteral("summary (varchar(200))"));
        // Refilling the rows keeps the text typed into the chooser.
        EXPECT_EQ(prefs.prefPopup5->currentText(), QStringLiteral("typed"));
        // The preset chosen before the test is still the one shown.
        EXPECT_EQ(prefs.prefDateRangePopup->currentIndex(), 3);
        prefs.btnPrefCancel_Action();
    });
    // "Cancel" drops the typed connection settings and the preset. The column list and entry 5,
    // stored by the test itself, remain.
    EXPECT_EQ(app().state().MySQL(), before);
    EXPECT_EQ(app().state().MySQLtable().size(), 6);
    EXPECT_EQ(app().state().MySQLtable().value(1), QStringLiteral("start_at (datetime)"));
    EXPECT_EQ(app().state().MySQLmatch().entry(5), QStringLiteral("0:typed"));
    EXPECT_EQ(app().state().dateRange(), 0);

    // Stored working settings: the label stays empty on opening.
    app().state().setMySQL(server);
    openPrefs([](wPrefs &prefs) {
        EXPECT_TRUE(prefs.infoMySQLerror->text().isEmpty());
        EXPECT_EQ(prefs.prefPopup0->count(), 7);
        prefs.btnPrefCancel_Action();
    });
}

TEST_F(PrefsTest, QueryTestReportsItsThreeOutcomes)
{
    QStringList server;
    serverSettings(QStringLiteral("work_entries"), server);
    if (server.isEmpty())
        return;
    app().state().setMySQL(server);
    app().state().setMySQLmatchEntry(
        15, QStringLiteral("0::Entries:select id, summary as text from work_entries"));
    openPrefs([&](wPrefs &prefs) {
        // The button runs its area's text with the stored settings.
        prefs.prefExtraB1->click();
        // The next four runs each produce a "Query error (1): " message, at indexes 1 to 4.
        prefs.execSQL(QStringLiteral("select id from work_entries;"));
        prefs.execSQL(QStringLiteral("select id from work_entries limit 2"));
        prefs.execSQL(QStringLiteral("select id from no_such_table"));
        // A placeholder of the extra-data window is tried as it stands.
        prefs.execSQL(QStringLiteral("select id from work_entries where line_no = %F1%"));

        // What the connection tab shows counts only after "OK".
        QStringList wrong = server;
        // The stored password is made wrong while the field shows the right one. The click then
        // reports the denial, because the run uses the stored settings, not the field.
        wrong[3] = server[3] + QStringLiteral("-wrong");
        app().state().setMySQL(wrong);
        prefs.prefMySQLpass->setText(server[3]);
        prefs.prefExtraB1->click();
        prefs.btnPrefCancel_Action();
    });
    // Six messages: one success, four query errors, and the access denial. On failure they are
    // joined with "|" so all can be read.
    ASSERT_EQ(messages.size(), 6) << messages.join(u'|').toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("Your SQL-query worked!"));
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(messages[i].startsWith(QStringLiteral("Query error (1): ")))
            << messages[i].toStdString();
        // Each error carries a reason after its prefix.
        EXPECT_GT(messages[i].size(), QStringLiteral("Query error (1): ").size());
    }
    // Index 3 is the run against the missing table.
    EXPECT_TRUE(messages[3].contains(QStringLiteral("no_such_table")));
    EXPECT_TRUE(messages[5].startsWith(QStringLiteral("Export to MySQL error (1): ")))
        << messages[5].toStdString();
    EXPECT_TRUE(messages[5].contains(QStringLiteral("Access denied")));
}

}  // namespace
