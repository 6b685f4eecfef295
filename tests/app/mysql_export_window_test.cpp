// "Export to MySQL" from the data window and the extra-data window, against the real server.

#include "app_fixture.h"

#include "../mysql/mysql_test_server.h"
#include "app/wmysql.h"
#include "settings/stored_preferences.h"
#include "settings/value_codec.h"
#include "ui/filter_field.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using namespace velloran;
using namespace Qt::Literals::StringLiterals;

// Each query returns an id and a text column. The popups show them as "id - text", and the id is
// what gets stored and inserted.
const QString kCustomers = u"select cust_no as id, name as text from customers order by cust_no"_s;
// %F1% is replaced with field 1's chosen id. It goes in unquoted because customer ids are INT.
const QString kProjects =
    u"select id, title as text from projects where customer = %F1% order by id"_s;
// %F2% is quoted because project ids are VARCHAR, such as P1.
const QString kTasks =
    u"select id, name as text from tasks where project = '%F2%' and customer = %F1% order by id"_s;

class MySqlExportWindowTest : public vtest::AppTest {
protected:
    // If no test server is found, the test is skipped and setup stops here, before anything
    // touches the database.
    void SetUp() override
    {
        AppTest::SetUp();
        velloran::testing::findTestServer(server_);
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tables are recreated for every test, so billed() sees only rows this test inserted.
        // P2 has an empty title and Q1 contains an ampersand.
        run({u"DROP TABLE IF EXISTS billing, customers, projects, tasks"_s,
             u"CREATE TABLE billing (id INT AUTO_INCREMENT PRIMARY KEY, summary TEXT, "
             "customer VARCHAR(40), project VARCHAR(40), task VARCHAR(40))"_s,
             u"CREATE TABLE customers (cust_no INT PRIMARY KEY, name VARCHAR(40))"_s,
             u"CREATE TABLE projects (id VARCHAR(10) PRIMARY KEY, customer INT, title TEXT)"_s,
             u"CREATE TABLE tasks (id INT PRIMARY KEY, project VARCHAR(10), customer INT, "
             "name TEXT)"_s,
             u"INSERT INTO projects VALUES ('P1', 1, 'Website'), ('P2', 1, ''), "
             "('Q1', 2, 'Audit & review')"_s,
             u"INSERT INTO tasks VALUES (10, 'P1', 1, 'Design'), (11, 'P1', 1, 'Build'), "
             "(20, 'Q1', 2, 'Interviews')"_s});
        // 600 customers, the first two with names worth looking at.
        QStringList values{u"(1, 'Smith & Co')"_s, u"(2, 'O''Brien - Partners')"_s};
        // 600 customers, more than the 500 that field 1's popup keeps.
        for (int number = 3; number <= 600; ++number)
            values.append(u"(%1, 'Customer %1')"_s.arg(number));
        run({u"INSERT INTO customers VALUES "_s + values.join(u", ")});

        // Element 5 of this list is the target table; BrokenSettingsStopBeforeTheWindow overwrites
        // it.
        app().MySQL = {server_.host,     server_.port,     server_.user,
                       server_.password, server_.database, u"billing"_s};
        // Every match entry starts as "0:". The test then sets entry 5 to the summary column, sets
        // entry 14 to "0", and sets entries 15 to 17 as the three extra fields.
        app().MySQLmatch =
            velloran::ColumnMapping::fromEntries(QStringList(velloran::kMySqlMatchCount, u"0:"_s));
        app().MySQLmatch.setEntry(5, u"1:summary (text)"_s);
        app().MySQLmatch.setEntry(14, u"0"_s);
        setExtraFields({u"2:customer (varchar(40)):Customer:"_s + kCustomers,
                        u"3:project (varchar(40)):Project:"_s + kProjects,
                        u"4:task (varchar(40)):Task:"_s + kTasks});
    }

    void TearDown() override
    {
        modalRunnerDrives_ = {};
        AppTest::TearDown();
    }

    // Missing entries become "0::::", so setExtraFields({}) turns all three extra fields off.
    void setExtraFields(const QStringList &entries)
    {
        for (int i = 0; i < 3; ++i)
            app().MySQLmatch.setEntry(15 + i, entries.value(i, u"0::::"_s));
    }

    // Each call opens its own connection and runs the statements in order. A failing ASSERT
    // returns from this helper only.
    void run(const QStringList &statements) const
    {
        MySqlConnection connection(server_);
        ASSERT_TRUE(connection.connect()) << connection.lastError().toStdString();
        for (const QString &statement : statements)
            ASSERT_TRUE(connection.execute(statement)) << connection.lastError().toStdString();
    }

    // Rows come back in id order, which is insertion order. A failed select leaves the list empty.
    QList<QStringList> billed()
    {
        MySqlConnection connection(server_);
        const auto result = connection.select(
            u"SELECT summary, customer, project, task FROM billing ORDER BY id"_s);
        QList<QStringList> rows;
        for (qsizetype i = 0; result && i < result->rowCount(); ++i)
            rows.append(result->row(i));
        return rows;
    }

    static QStringList rowsOf(const QComboBox *popup)
    {
        QStringList rows;
        for (int i = 0; i < popup->count(); ++i)
            rows.append(popup->itemText(i));
        return rows;
    }

    // What the user does in the extra-data window once it is open.
    void inExtraDataWindow(std::function<void(wMySQL &)> drive)
    {
        // The drive is kept in a member, and the runner hook passes it only wMySQL dialogs; any
        // other dialog is left alone.
        modalRunnerDrives_ = std::move(drive);
        driveDialog = [this](QDialog &dialog) {
            if (auto *window = qobject_cast<wMySQL *>(&dialog))
                modalRunnerDrives_(*window);
        };
    }

    void openMarch() { open(copyFixture("cli/four-events.ics", u"work.ics"_s)); }

    // Enough events for the export to show its progress and offer "Stop".
    void openManyEvents()
    {
        // 10,000 events one second apart from 08:00:00. The last one, i = 9999, starts at
        // 10:46:39.
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        for (int i = 0; i < 10000; ++i) {
            ics += QStringLiteral(
                       "BEGIN:VEVENT\r\nDTSTART:20240310T%1\r\nSUMMARY:Event %2\r\n"
                       "END:VEVENT\r\n")
                       .arg(QTime(8, 0).addSecs(i).toString(u"HHmmss"_s))
                       .arg(i)
                       .toUtf8();
        }
        ics += "END:VCALENDAR\r\n";
        open(writeFile(u"many.ics"_s, ics));
    }

    void pressStop()
    {
        // The progress dialog is found by its object name and must be visible. Its first push
        // button is the one clicked as Stop.
        auto *progress = window().findChild<QProgressDialog *>(u"exportProgress"_s);
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(progress->isVisible());
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    }

    MySqlSettings server_;
    std::function<void(wMySQL &)> modalRunnerDrives_;
};

TEST_F(MySqlExportWindowTest, WithoutExtraFieldsTheRowsGoStraightIn)
{
    // No calendar is open yet, so there is nothing to export.
    window().btnExportMySQL->click();
    EXPECT_EQ(messages, QStringList{u"No data to export..."_s});

    // Field 1 has column 0, meaning no database column, so no extra-data window opens and
    // customer, project and task stay empty.
    setExtraFields({u"0::Customer:ACME"_s});
    openMarch();
    messages.clear();
    window().btnExportMySQL->click();
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(messages, QStringList{u"Export to MySQL successful!"_s});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QList<QStringList> expected = {{u"Workshop \"Alpha\""_s, QString(), QString(), QString()},
                                         {u"call with berlin"_s, QString(), QString(), QString()},
                                         {u"Billing day"_s, QString(), QString(), QString()}};
    EXPECT_EQ(billed(), expected);
}

TEST_F(MySqlExportWindowTest, OnlyTheListedRowsGoInInTheShownOrder)
{
    setExtraFields({});
    openMarch();
    window().filterField->setText(u"-billing"_s);
    // The table is already sorted by Line No; sorting by it again reverses the order, and the
    // insert follows that shown order.
    window().Listbox1_SortColumn(0);  // Line No again: last line first
    window().btnExportMySQL->click();
    EXPECT_EQ(messages, QStringList{u"Export to MySQL successful!"_s});
    const QList<QStringList> expected = {
        {u"call with berlin"_s, QString(), QString(), QString()},
        {u"Workshop \"Alpha\""_s, QString(), QString(), QString()}};
    EXPECT_EQ(billed(), expected);
}

TEST_F(MySqlExportWindowTest, BrokenSettingsStopBeforeTheWindow)
{
    openMarch();
    // A table name that does not exist is reported by name before any window opens.
    app().MySQL[5] = u"no_such_table"_s;
    window().btnExportMySQL->click();
    EXPECT_TRUE(dialogs.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"no_such_table"_s)) << messages[0].toStdString();
}

TEST_F(MySqlExportWindowTest, TheMenusFormAChainAndTheChoicesGoIntoEveryRow)
{
    openMarch();
    inExtraDataWindow([this](wMySQL &w) {
        EXPECT_EQ(w.windowTitle(), u"Untitled"_s);
        EXPECT_EQ(w.size(), QSize(600, 442));
        EXPECT_EQ(w.MySQLExtraF1->text(), u"Customer"_s);
        // " limit 500" keeps the first 500; the ampersand shows as itself.
        ASSERT_EQ(w.MySQLExtraPopup1->count(), 500);
        EXPECT_EQ(w.MySQLExtraPopup1->itemText(0), u"1 - Smith & Co"_s);
        EXPECT_EQ(w.MySQLExtraPopup1->currentIndex(), 0);
        // Filled with %F1% = 1; a row without text shows its id alone.
        EXPECT_EQ(rowsOf(w.MySQLExtraPopup2), (QStringList{u"P1 - Website"_s, u"P2"_s}));
        EXPECT_EQ(rowsOf(w.MySQLExtraPopup3), (QStringList{u"10 - Design"_s, u"11 - Build"_s}));

        // Choosing customer 2 refills field 2 with that customer's projects, and field 3 with the
        // tasks of Q1.
        w.MySQLExtraPopup1->setCurrentIndex(1);
        EXPECT_EQ(rowsOf(w.MySQLExtraPopup2), QStringList{u"Q1 - Audit & review"_s});
        EXPECT_EQ(rowsOf(w.MySQLExtraPopup3), QStringList{u"20 - Interviews"_s});
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        w.btnExportMySQL->click();
    });
    window().btnExportMySQL->click();
    EXPECT_EQ(dialogs, QStringList{u"wMySQL"_s});
    EXPECT_EQ(messages, QStringList{u"Export to MySQL successful!"_s});
    // The chosen id is appended to the stored entry after a colon, here ":2".
    EXPECT_EQ(app().MySQLmatch.entry(15),
              u"2:customer (varchar(40)):Customer:"_s + kCustomers + u":2"_s);
    EXPECT_TRUE(app().MySQLmatch.entry(16).endsWith(u":Q1"_s));
    EXPECT_TRUE(app().MySQLmatch.entry(17).endsWith(u":20"_s));
    // The choices are saved as they are made, for velloran-cli --mysql and the next start.
    QCoreApplication::processEvents();
    QFile saved(preferencesFilePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Each of the three entries must appear in the preferences file as a whole line, in its
    // encoded form.
    for (int entry : {15, 16, 17})
        EXPECT_TRUE(
            text.contains('\n' + encodePreferenceValue(app().MySQLmatch.entry(entry)) + '\n'))
            << entry;
    const QList<QStringList> rows = billed();
    ASSERT_EQ(rows.size(), 3);
    // Every exported row gets the same three chosen values.
    for (const QStringList &row : rows)
        EXPECT_EQ(row.mid(1), (QStringList{u"2"_s, u"Q1"_s, u"20"_s}));
}

// A chosen value is kept with its colons; one that ends with a colon, which the stored entry
// cannot keep, is refused with a message before anything goes in.
TEST_F(MySqlExportWindowTest, ChosenValuesKeepTheirColons)
{
    // Both projects belong to customer 3, so they appear once the third customer is chosen. Their
    // ids contain colons.
    run({u"INSERT INTO projects VALUES ('R:1', 3, 'Inside'), ('R:', 3, 'At the end')"_s});
    openMarch();
    // Pass 0 picks "R:", which is refused; pass 1 picks "R:1", which goes in.
    for (const int project : {0, 1}) {
        inExtraDataWindow([project](wMySQL &w) {
            w.MySQLExtraPopup1->setCurrentIndex(2);
            ASSERT_EQ(rowsOf(w.MySQLExtraPopup2),
                      (QStringList{u"R: - At the end"_s, u"R:1 - Inside"_s}));
            w.MySQLExtraPopup2->setCurrentIndex(project);
            w.btnExportMySQL->click();
        });
        window().btnExportMySQL->click();
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
              u"The value \"R:\" of Project ends with a colon, which the settings "
              u"file cannot keep. Choose another value."_s);
    EXPECT_EQ(messages[1], u"Export to MySQL successful!"_s);
    const QList<QStringList> rows = billed();
    ASSERT_EQ(rows.size(), 3);
    // Only the second pass inserted rows, and their project value keeps its inner colon.
    EXPECT_EQ(rows[0].value(2), u"R:1"_s);
}

TEST_F(MySqlExportWindowTest, FixedTextsDisabledFieldsAndFailingQueries)
{
    openMarch();
    // Field 1's text is not a query, so it becomes the popup's only item. Field 2 has an empty
    // label, and field 3's query fails.
    setExtraFields({u"2:customer (varchar(40)):Customer:ACME - the big one"_s,
                    u"3:project (varchar(40))::ignored"_s,
                    u"4:task (varchar(40)):Task:select nothing from nowhere"_s});
    inExtraDataWindow([](wMySQL &w) {
        EXPECT_EQ(rowsOf(w.MySQLExtraPopup1), QStringList{u"ACME - the big one"_s});
        EXPECT_EQ(w.MySQLExtraF2->text(), u"No data"_s);
        EXPECT_FALSE(w.MySQLExtraF2->isEnabled());
        EXPECT_FALSE(w.MySQLExtraPopup2->isEnabled());
        EXPECT_EQ(w.MySQLExtraPopup2->count(), 0);
        EXPECT_EQ(w.MySQLExtraPopup3->count(), 0);
        w.btnExportMySQL->click();
    });
    window().btnExportMySQL->click();
    // Field 2 selects nothing, so field 3 is filled once, after field 1's row.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(u"Error getting data 3: "_s)) << messages[0].toStdString();
    EXPECT_EQ(messages[1], u"Export to MySQL successful!"_s);
    // From "ACME - the big one" only the part before " - ", "ACME", is stored.
    EXPECT_EQ(billed().value(0),
              (QStringList{u"Workshop \"Alpha\""_s, u"ACME"_s, QString(), QString()}));
}

// A field without a database column (its chooser's text cleared, or none chosen) has nowhere to
// put its value: it adds nothing, and the rows still go in.
TEST_F(MySqlExportWindowTest, FieldsWithoutAColumnAddNothing)
{
    openMarch();
    // Field 2's column is 0, and field 3's part after its column number is empty. Neither adds a
    // value.
    setExtraFields(
        {u"2:customer (varchar(40)):Customer:ACME"_s, u"0::Project:P-7"_s, u"5::Task:T-9"_s});
    inExtraDataWindow([](wMySQL &w) {
        EXPECT_EQ(rowsOf(w.MySQLExtraPopup2), QStringList{u"P-7"_s});
        w.btnExportMySQL->click();
    });
    window().btnExportMySQL->click();
    EXPECT_EQ(dialogs, QStringList{u"wMySQL"_s});
    EXPECT_EQ(messages, QStringList{u"Export to MySQL successful!"_s});
    EXPECT_EQ(billed().value(0),
              (QStringList{u"Workshop \"Alpha\""_s, u"ACME"_s, QString(), QString()}));

    // Without a column for field 1 the window is not needed at all.
    setExtraFields({u"2::Customer:ACME"_s});
    dialogs.clear();
    messages.clear();
    window().btnExportMySQL->click();
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(messages, QStringList{u"Export to MySQL successful!"_s});
    // Six rows: three from the first export and three from this one.
    EXPECT_EQ(billed().size(), 6);
}

TEST_F(MySqlExportWindowTest, Field1QueryRulesAndEmptyResults)
{
    openMarch();
    // A limit of its own clashes with " limit 500": nothing is chosen, so nothing is stored.
    setExtraFields({u"2:customer (varchar(40)):Customer:"_s + kCustomers + u" limit 3"_s,
                    u"3:project (varchar(40)):Project:P"_s, u"4:task (varchar(40)):Task:T"_s});
    inExtraDataWindow([](wMySQL &w) {
        EXPECT_EQ(w.MySQLExtraPopup1->count(), 0);
        // Only a choice in field 1 fills the others.
        EXPECT_EQ(w.MySQLExtraPopup2->count(), 0);
        w.btnExportMySQL->click();
    });
    window().btnExportMySQL->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(u"Error getting data 1: "_s)) << messages[0].toStdString();
    EXPECT_EQ(messages[1], u"Export to MySQL successful!"_s);
    // No choice was made, so each entry ends with the bare colon that would otherwise precede a
    // chosen id.
    for (int i = 15; i < 18; ++i)
        EXPECT_TRUE(app().MySQLmatch.entry(i).endsWith(u":"_s))
            << app().MySQLmatch.entry(i).toStdString();
    EXPECT_EQ(billed().value(0).mid(1), (QStringList{QString(), QString(), QString()}));

    // The same query serves field 2; an empty result selects nothing and stores nothing.
    setExtraFields(
        {u"2:customer (varchar(40)):Customer:ACME"_s,
         u"3:project (varchar(40)):Project:"_s + kCustomers + u" limit 3"_s,
         u"4:task (varchar(40)):Task:select id, name as text from tasks where id < 0"_s});
    messages.clear();
    inExtraDataWindow([](wMySQL &w) {
        // Without a limit of its own, the query yields its 3 rows in field 2.
        EXPECT_EQ(w.MySQLExtraPopup2->count(), 3);
        EXPECT_EQ(w.MySQLExtraPopup3->count(), 0);
        EXPECT_EQ(w.MySQLExtraPopup3->currentIndex(), -1);
        w.btnExportMySQL->click();
    });
    window().btnExportMySQL->click();
    EXPECT_EQ(messages, QStringList{u"Export to MySQL successful!"_s});
    // Row 3 is the first row of the second export. Its project is "1", the id of customer 1.
    EXPECT_EQ(billed().value(3).mid(1), (QStringList{u"ACME"_s, u"1"_s, QString()}));
}

TEST_F(MySqlExportWindowTest, CancelExportsNothingAndKeepsTheLastChoices)
{
    openMarch();
    for (int i = 15; i < 18; ++i)
        app().MySQLmatch.setEntry(i, app().MySQLmatch.entry(i) + u":OLD"_s);
    const QStringList before = app().MySQLmatch.entries();
    inExtraDataWindow([](wMySQL &w) {
        w.MySQLExtraPopup1->setCurrentIndex(1);
        // Cancel keeps the ":OLD" entries, though popup 1 was changed, and inserts nothing.
        w.btnPrefCancel->click();
    });
    window().btnExportMySQL->click();
    EXPECT_EQ(app().MySQLmatch.entries(), before);
    EXPECT_TRUE(billed().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MySqlExportWindowTest, ALargeExportCanBeStopped)
{
    openManyEvents();
    ASSERT_EQ(table().rowCount(), 10000);
    setExtraFields({});
    // The timer fires while the export spins the event loop, 20 ms after it starts.
    QTimer::singleShot(20, &app(), [this] { pressStop(); });
    window().btnExportMySQL->click();
    ASSERT_EQ(messages.size(), 1);
    const qsizetype inserted = billed().size();
    EXPECT_GT(inserted, 0);
    EXPECT_LT(inserted, 10000);
    EXPECT_EQ(messages[0],
              u"Export to MySQL stopped: %1 of 10000 rows were inserted."_s.arg(inserted));
    // Once the export ends, its progress dialog is gone.
    EXPECT_EQ(window().findChild<QProgressDialog *>(), nullptr);
}

TEST_F(MySqlExportWindowTest, StopTakesEffectWhileTheServerHoldsARow)
{
    openManyEvents();
    setExtraFields({});
    // Once rows are going in, another session locks the table: the next insert gets no answer,
    // as from a server that hangs. Half a second later the user presses "Stop".
    MySqlConnection locker(server_);
    ASSERT_TRUE(locker.connect());
    QElapsedTimer sinceStop;
    // The zero-delay timer runs only once the export is spinning the event loop. The lock is taken
    // then, and Stop is pressed 500 ms later.
    QTimer::singleShot(0, &app(), [&] {
        EXPECT_TRUE(locker.execute(u"LOCK TABLES billing WRITE"_s));
        QTimer::singleShot(500, &app(), [&] {
            pressStop();
            sinceStop.start();
        });
    });
    window().btnExportMySQL->click();
    // This is the time from pressing Stop until the export's click returns.
    const qint64 stopTook = sinceStop.elapsed();
    // Closing this session releases the table lock.
    locker.close();

    // Far below the 30-second read time-out that ended it before.
    EXPECT_LT(stopTook, 10000);
    ASSERT_EQ(messages.size(), 1);
    static const QRegularExpression stopped(
        u"^Export to MySQL stopped: (\\d+) of 10000 rows were inserted\\. The server had not "
        "answered for row (\\d+), which may still go in\\.$"_s);
    const QRegularExpressionMatch match = stopped.match(messages[0]);
    ASSERT_TRUE(match.hasMatch()) << messages[0].toStdString();
    const int inserted = match.captured(1).toInt();
    // The row the server never answered is the one after the last row inserted.
    EXPECT_EQ(match.captured(2).toInt(), inserted + 1);
    const qsizetype landed = billed().size();
    // That pending row may or may not have landed by the time rows are counted.
    EXPECT_TRUE(landed == inserted || landed == inserted + 1) << landed;
    EXPECT_EQ(window().findChild<QProgressDialog *>(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
