// The MySQL export against the real server: what lands in the table, and how it ends.

#include "mysql_test_server.h"

#include "../export/export_test_support.h"
#include "export/mysql_export.h"
#include "export/query_placeholders.h"

#include <QList>
#include <QStringList>

namespace {

using namespace velloran;
using namespace Qt::Literals::StringLiterals;

// A null pointer gives a null QString; any other text is read as UTF-8.
QString q(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Eleven flags, one per data-window column, all on.
const QList<int> kAllShown(11, 1);

// Eleven cells, as the data window shows them with every column on.
QStringList row(const char *line, const char *start, const char *end, const char *summary,
                const char *hours)
{
    // left(10) takes the date part of a "date time" text. An empty end gives empty to-date and end
    // cells.
    const QString startText = q(start);
    const QString endText = q(end);
    // Cells 6 to 9 are fixed texts with separators, quotes, a backslash and non-ASCII characters,
    // so every row exercises them too.
    return {q(line),           startText.left(10),   startText, endText.left(10),
            endText,           q(summary),           u"Work"_s, u"Notes; \"quoted\" \\ back"_s,
            u"Zürich, 東京"_s, u"Ann (ann@x.org)"_s, q(hours)};
}

class MySqlExportTest : public velloran::testing::MySqlServerTest {
protected:
    // Drops and recreates the table with utf8mb4, so emoji and CJK text fit. The id column gives
    // the insert order that landed() sorts by.
    void createTable(const QString &name, const QString &columns)
    {
        run({u"DROP TABLE IF EXISTS `%1`"_s.arg(name),
             u"CREATE TABLE `%1` (id INT AUTO_INCREMENT PRIMARY KEY, %2) CHARSET=utf8mb4"_s.arg(
                 name, columns)});
    }

    // The rows that landed, oldest first; SQL NULL reads as a null text.
    QList<QStringList> landed(const QString &table, const QString &columns)
    {
        MySqlConnection connection(settings());
        const auto result =
            connection.select(u"SELECT %1 FROM `%2` ORDER BY id"_s.arg(columns, table));
        // A failed select fails the test but still returns, with an empty list.
        EXPECT_TRUE(result) << connection.lastError().toStdString();
        QList<QStringList> rows;
        for (qsizetype i = 0; result && i < result->rowCount(); ++i)
            rows.append(result->row(i));
        return rows;
    }
};

TEST_F(MySqlExportTest, EveryColumnLandsExactlyAsShown)
{
    createTable(
        u"every_column"_s,
        u"line_no INT, from_date DATE, start_at DATETIME, to_date VARCHAR(10), end_at DATETIME "
        "NULL, summary VARCHAR(200), categories VARCHAR(50), description TEXT, location "
        "TEXT, attendees TEXT, hours DECIMAL(10,2), unit VARCHAR(5), customer INT, "
        "project VARCHAR(20)"_s);
    // Keys 0 to 10 are the data-window columns. Each value starts with the target column's
    // position and "name (type)". Key 11 carries the unit text "h" after a colon. Keys 15 and 16
    // are extra fields whose last part is the value that lands.
    const velloran::ColumnMapping match =
        vtest::exportMapping({{0, "1:line_no (int(11))"},
                              {1, "2:from_date (date)"},
                              {2, "3:start_at (datetime)"},
                              {3, "4:to_date (varchar(10))"},
                              {4, "5:end_at (datetime)"},
                              {5, "6:summary (varchar(200))"},
                              {6, "7:categories (varchar(50))"},
                              {7, "8:description (text)"},
                              {8, "9:location (text)"},
                              {9, "10:attendees (text)"},
                              {10, "11:hours (decimal(10,2))"},
                              {11, "12:unit (varchar(5)):h"},
                              {15, "13:customer (int(11)):Customer:select x:1042"},
                              {16, "14:project (varchar(20)):Project:P-7:P-7"}});
    // The first row's hours "1,50" use a comma. The second row has no end and no hours.
    const vtest::PlainTable table(
        {row("1", "2024-03-05 09:30", "2024-03-05 11:00", "O'Brien; review", "1,50"),
         row("2", "2024-03-06 23:15", "", "Back\\slash 🙂", "")});
    const MySqlExportResult result =
        exportToMySql(table, kAllShown, match, settings(u"every_column"_s));
    EXPECT_EQ(result.message, u"Export to MySQL successful!"_s);
    EXPECT_EQ(result.rowsInserted, 2);

    const QList<QStringList> rows =
        landed(u"every_column"_s,
               u"line_no, from_date, start_at, to_date, end_at, summary, categories, "
               "description, location, attendees, hours, unit, customer, project"_s);
    ASSERT_EQ(rows.size(), 2);
    // DATETIME columns read back with seconds appended, and DECIMAL holds "1,50" as 1.50. The unit
    // and both extra values land in every row. to_date is a VARCHAR, so its NULL in the second row
    // is sent by the export, not converted by the server.
    const QStringList expected[] = {
        {u"1"_s, u"2024-03-05"_s, u"2024-03-05 09:30:00"_s, u"2024-03-05"_s,
         u"2024-03-05 11:00:00"_s, u"O'Brien; review"_s, u"Work"_s, u"Notes; \"quoted\" \\ back"_s,
         u"Zürich, 東京"_s, u"Ann (ann@x.org)"_s, u"1.50"_s, u"h"_s, u"1042"_s, u"P-7"_s},
        {u"2"_s, u"2024-03-06"_s, u"2024-03-06 23:15:00"_s, QString(), QString(),
         u"Back\\slash 🙂"_s, u"Work"_s, u"Notes; \"quoted\" \\ back"_s, u"Zürich, 東京"_s,
         u"Ann (ann@x.org)"_s, QString(), u"h"_s, u"1042"_s, u"P-7"_s},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i], expected[i]);
        // No end: NULL for its date, time and hours, not "", ":00" or a refused insert.
        for (const int column : {3, 4, 10})
            EXPECT_EQ(rows[i][column].isNull(), i == 1) << "column " << column;
    }
}

TEST_F(MySqlExportTest, HoursInHundredthsAndColumnsJoined)
{
    // hours is INT, so hours land in hundredths: "1,50" becomes 150, "0.33" becomes 33 and "24.00"
    // becomes 2400.
    createTable(u"hundredths"_s, u"hours INT, `te:xt` VARCHAR(200), unit VARCHAR(5)"_s);
    // Hours hidden, the unit still lands; summary and location share one column, whose name
    // holds a colon, as the unit does.
    QList<int> shown(11, 0);
    shown[5] = shown[8] = shown[10] = 1;
    // Keys 5 and 8 name the same column, so their cells are joined with " | ". An empty cell, as
    // in the second and third rows, leaves the other cell alone without a separator. The unit
    // arrives as "h:mm", colon kept.
    const velloran::ColumnMapping match = vtest::exportMapping({{5, "2:te:xt (varchar(200))"},
                                                                {8, "2:te:xt (varchar(200))"},
                                                                {10, "1:hours (int(11))"},
                                                                {11, "3:unit (varchar(5)):h:mm"},
                                                                {14, "1"}});
    // Each row holds only the three shown columns, in the order 5, 8, 10.
    const vtest::PlainTable table({{u"Team meeting"_s, u"Room 2"_s, u"1,50"_s},
                                   {QString(), u"Room 3"_s, u"0.33"_s},
                                   {u"Call"_s, QString(), u"24.00"_s},
                                   {u"Open"_s, QString(), QString()}});
    EXPECT_EQ(exportToMySql(table, shown, match, settings(u"hundredths"_s)).message,
              u"Export to MySQL successful!"_s);
    const QList<QStringList> expected = {{u"150"_s, u"Team meeting | Room 2"_s, u"h:mm"_s},
                                         {u"33"_s, u"Room 3"_s, u"h:mm"_s},
                                         {u"2400"_s, u"Call"_s, u"h:mm"_s},
                                         {QString(), u"Open"_s, u"h:mm"_s}};
    const QList<QStringList> rows = landed(u"hundredths"_s, u"hours, `te:xt`, unit"_s);
    EXPECT_EQ(rows, expected);
    // An event without an end has no hours, not 0 of them.
    EXPECT_TRUE(rows.value(3).value(0).isNull());
}

TEST_F(MySqlExportTest, AFailingInsertKeepsTheRowsBeforeIt)
{
    // With VARCHAR(5) the server refuses the fifth row, "far too long", as Data too long.
    createTable(u"short_text"_s, u"summary VARCHAR(5)"_s);
    const QList<QStringList> rows = {{u"one"_s},  {u"two"_s},          {u"three"_s},
                                     {u"four"_s}, {u"far too long"_s}, {u"six"_s}};
    QList<int> shown(11, 0);
    shown[5] = 1;
    const MySqlExportResult result = exportToMySql(
        vtest::PlainTable(rows), shown, vtest::exportMapping({{5, "1:summary (varchar(5))"}}),
        settings(u"short_text"_s));
    EXPECT_EQ(result.outcome, MySqlExportResult::Outcome::InsertFailed);
    EXPECT_TRUE(result.message.startsWith(u"Export to MySQL error (2): Data too long"_s))
        << result.message.toStdString();
    // The server counts the rows of its statement ("at row 1"); the user needs the export's.
    EXPECT_TRUE(result.message.endsWith(u"\n4 of 6 rows were inserted before the error."_s))
        << result.message.toStdString();
    // Rows one to four stay in the table and the sixth does not land.
    EXPECT_EQ(result.rowsInserted, 4);
    const QList<QStringList> expected = {{u"one"_s}, {u"two"_s}, {u"three"_s}, {u"four"_s}};
    EXPECT_EQ(landed(u"short_text"_s, u"summary"_s), expected);
}

TEST_F(MySqlExportTest, HowAnExportEnds)
{
    createTable(u"endings"_s, u"summary TEXT"_s);
    const vtest::PlainTable table({QStringList(11, u"x"_s)});
    const velloran::ColumnMapping match = vtest::exportMapping({{5, "1:summary (text)"}});
    const auto message = [&](const QList<int> &shown, const velloran::ColumnMapping &mapping,
                             const MySqlSettings &settings) {
        return exportToMySql(table, shown, mapping, settings).message;
    };
    // With the wrong password the connect fails, which is error (1).
    MySqlSettings wrongPassword = settings(u"endings"_s);
    wrongPassword.password += u"x"_s;
    EXPECT_TRUE(message(kAllShown, match, wrongPassword)
                    .startsWith(u"Export to MySQL error (1): Access denied for user"_s));
    // A mapped column hidden: reported before anything is connected (this port answers nobody).
    MySqlSettings nowhere = settings(u"endings"_s);
    nowhere.port = u"1"_s;
    QList<int> summaryHidden = kAllShown;
    summaryHidden[5] = 0;
    // The message is error (0) even though port 1 would refuse a connection, so the check of shown
    // columns ran first.
    EXPECT_EQ(message(summaryHidden, match, nowhere),
              u"Export to MySQL error (0): not all columns for export are selected in the data "
              "window."_s);
    // An empty mapping gets its own message, without an error number.
    EXPECT_EQ(message(kAllShown, vtest::exportMapping({}), settings(u"endings"_s)),
              u"Export to MySQL unsuccessful!. Please check field mappings."_s);
    // A missing table fails at the first insert with error (2).
    EXPECT_TRUE(message(kAllShown, match, settings(u"no_such_table"_s))
                    .startsWith(u"Export to MySQL error (2): Table"_s));
    // None of the four attempts wrote to the table.
    EXPECT_TRUE(landed(u"endings"_s, u"summary"_s).isEmpty());
}

TEST_F(MySqlExportTest, StoppedOrCutOffBetweenRows)
{
    createTable(u"cut_off"_s, u"summary TEXT"_s);
    QList<QStringList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append(QStringList(11, QString::number(i)));
    const vtest::PlainTable table(rows);
    const velloran::ColumnMapping match = vtest::exportMapping({{0, "1:summary (text)"}});

    // The callback gets the count inserted so far and the total. Returning false once three rows
    // are in stops the export, with that count in the message.
    const MySqlExportResult stopped = exportToMySql(table, kAllShown, match, settings(u"cut_off"_s),
                                                    [](int inserted, int) { return inserted < 3; });
    EXPECT_EQ(stopped.message, u"Export to MySQL stopped: 3 of 10 rows were inserted."_s);
    EXPECT_EQ(landed(u"cut_off"_s, u"summary"_s).size(), 3);

    // The connection dies after the fourth row: the rows before it stay.
    run({u"DELETE FROM cut_off"_s});
    MySqlSettings cut = settings(u"cut_off"_s);
    // A separate user lets the KILL below end the export's connections by user name.
    cut.user = u"velloran_cut"_s;
    const MySqlExportResult lost =
        exportToMySql(table, kAllShown, match, cut, [this](int inserted, int) {
            // The connection is killed once four rows are in. The fifth insert then fails,
            // reported as error (2) with the export's own count.
            if (inserted == 4)
                run({u"KILL CONNECTION USER velloran_cut"_s});
            return true;
        });
    EXPECT_EQ(lost.outcome, MySqlExportResult::Outcome::InsertFailed);
    EXPECT_TRUE(lost.message.startsWith(u"Export to MySQL error (2): "_s));
    EXPECT_TRUE(lost.message.endsWith(u"4 of 10 rows were inserted before the error."_s))
        << lost.message.toStdString();
    EXPECT_GT(lost.message.size(), 74);
    // The four rows inserted before the kill stay.
    EXPECT_EQ(landed(u"cut_off"_s, u"summary"_s).size(), 4);
}

TEST_F(MySqlExportTest, PlaceholderValuesArriveIntactAndChangeNothing)
{
    // The stored names hold an apostrophe and a single backslash, written here with SQL and C++
    // escaping.
    run({u"DROP TABLE IF EXISTS customers"_s,
         u"CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(50))"_s,
         u"INSERT INTO customers VALUES (1, 'O''Brien'), (2, 'Back\\\\slash'), (3, 'Plain')"_s});
    // Fills %F1% for the connection's current escaping mode and returns the matched names. Each
    // call has its own connection, so the session mode set here ends with it.
    const auto names = [this](const QString &query, const QString &value, bool sessionNoBackslash) {
        MySqlConnection connection(settings());
        EXPECT_TRUE(connection.connect());
        if (sessionNoBackslash) {
            // Under NO_BACKSLASH_ESCAPES a backslash is an ordinary character in string literals,
            // so filling must not use it to escape.
            EXPECT_TRUE(connection.execute(u"SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'"_s));
            EXPECT_FALSE(connection.backslashEscapes());
        }
        const QString filled =
            fillPlaceholders(query, {{u"%F1%"_s, value}}, connection.backslashEscapes());
        const auto result = connection.select(filled);
        EXPECT_TRUE(result) << filled.toStdString() << ": " << connection.lastError().toStdString();
        QStringList found;
        for (qsizetype i = 0; result && i < result->rowCount(); ++i)
            found.append(result->field(i, u"text"));
        return found;
    };
    for (const bool noBackslash : {false, true}) {
        // The placeholder stands bare, inside single quotes and inside double quotes. In each
        // position it must be filled so the value stays one string literal.
        for (const char *query : {"select name as text from customers where name = %F1%",
                                  "select name as text from customers where name = '%F1%'",
                                  "select name as text from customers where name = \"%F1%\""}) {
            // Each of the two real names must match exactly itself.
            EXPECT_EQ(names(q(query), u"O'Brien"_s, noBackslash), QStringList{u"O'Brien"_s});
            EXPECT_EQ(names(q(query), u"Back\\slash"_s, noBackslash),
                      QStringList{u"Back\\slash"_s});
            // Values built to close the quote and add a condition must match no name, so nothing
            // changed the query's meaning.
            EXPECT_TRUE(names(q(query), u"x' or '1'='1"_s, noBackslash).isEmpty()) << query;
            EXPECT_TRUE(names(q(query), u"x\" or \"1\"=\"1"_s, noBackslash).isEmpty()) << query;
            EXPECT_TRUE(names(q(query), u"x\\' or 1=1 -- "_s, noBackslash).isEmpty()) << query;
        }
    }
}

}  // namespace
