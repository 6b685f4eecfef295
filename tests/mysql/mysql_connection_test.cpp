// The MySQL connection against the real server: connecting and its failures, selects with
// and without bound parameters, inserts whose values arrive exactly as sent, quoted names, and
// how long a connection lives.

#include "export/mysql_connection.h"
#include "mysql_test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace velloran::testing {
namespace {

// Wraps the name in backticks and doubles each backtick inside it. The hostile third name
// therefore stays one identifier instead of ending early.
TEST(MySqlIdentifier, QuotesWithBackticksAndDoublesInnerOnes)
{
    EXPECT_EQ(quoteMySqlIdentifier(u"work_entries"_s), u"`work_entries`"_s);
    EXPECT_EQ(quoteMySqlIdentifier(u"work log"_s), u"`work log`"_s);
    EXPECT_EQ(quoteMySqlIdentifier(u"a`; DROP TABLE x; --"_s), u"`a``; DROP TABLE x; --`"_s);
}

// portNumber() reads the leading digits, so "3307abc" and "3307.9" both give 3307. No digits, or a
// 0, fall back to 3306.
TEST(MySqlSettings, PortIsTheLeadingNumberWithTheDefaultForNone)
{
    const std::vector<std::pair<QString, int>> cases{
        {u"3307"_s, 3307}, {u"3307abc"_s, 3307}, {u"3307.9"_s, 3307},
        {u""_s, 3306},     {u"0"_s, 3306},       {u"abc"_s, 3306},
    };
    for (const auto &[text, port] : cases) {
        MySqlSettings settings;
        settings.port = text;
        EXPECT_EQ(settings.portNumber(), port) << text.toStdString();
    }
}

using MySqlConnectionTest = MySqlServerTest;

TEST_F(MySqlConnectionTest, ConnectsOrReportsTheClientsOwnMessage)
{
    // With the fixture's settings unchanged, connecting succeeds and leaves no error text.
    MySqlConnection good(settings());
    EXPECT_TRUE(good.connect()) << good.lastError().toStdString();
    EXPECT_TRUE(good.lastError().isEmpty());

    struct Case {
        const char *name;
        std::function<void(MySqlSettings &)> change;
        QString messageStart;
    };
    // Each case spoils one setting of a copy. messageStart is the start of the client library's
    // own text, with the fixture's user or host filled in.
    const std::vector<Case> cases{
        {"wrong password", [](MySqlSettings &s) { s.password += u'x'; },
         u"Access denied for user '%1'@"_s.arg(settings().user)},
        {"unknown user", [](MySqlSettings &s) { s.user = u"nobody_here"_s; },
         u"Access denied for user 'nobody_here'@"_s},
        {"no such database", [](MySqlSettings &s) { s.database = u"no_such_db"_s; },
         u"Access denied for user '%1'@'%' to database 'no_such_db'"_s.arg(settings().user)},
        // Port 1 on the loopback: nothing listens there.
        {"nothing listening", [](MySqlSettings &s) { s.port = u"1"_s; },
         u"Can't connect to server on '%1'"_s.arg(settings().host)},
        {"port out of range", [](MySqlSettings &s) { s.port = u"70000"_s; },
         u"Invalid port number: 70000"_s},
    };
    // A failed connect leaves the connection closed. A later select tries again on its own and
    // reports the same cause.
    for (const Case &c : cases) {
        MySqlSettings changed = settings();
        c.change(changed);
        MySqlConnection connection(changed);
        EXPECT_FALSE(connection.connect()) << c.name;
        EXPECT_FALSE(connection.isOpen()) << c.name;
        EXPECT_TRUE(connection.lastError().startsWith(c.messageStart))
            << c.name << ": " << connection.lastError().toStdString();
        // Each operation reports the same when it cannot connect.
        EXPECT_FALSE(connection.select(u"SELECT 1"_s)) << c.name;
        EXPECT_TRUE(connection.lastError().startsWith(c.messageStart)) << c.name;
    }
}

TEST_F(MySqlConnectionTest, BoundParametersAreValuesNeverSql)
{
    MySqlConnection connection(settings());
    // The text mixes single quotes, a comment marker, a backslash and double quotes. Bound as a
    // value, it must come back unchanged.
    const QString hostile = u"x' OR '1'='1; -- \\ \"q\""_s;
    const auto result = connection.select(
        u"SELECT ? AS text, ? + 1 AS number, NULL AS nothing, '' AS empty"_s, {hostile, u"41"_s});
    ASSERT_TRUE(result) << connection.lastError().toStdString();
    ASSERT_EQ(result->rowCount(), 1);
    EXPECT_EQ(result->field(0, u"text"), hostile);
    EXPECT_EQ(result->field(0, u"NUMBER"), u"42"_s);  // names compare without case
    // SQL NULL reads as a null QString and the empty literal as an empty non-null one. An unknown
    // column also reads as null.
    EXPECT_TRUE(result->field(0, u"nothing").isNull());
    EXPECT_FALSE(result->field(0, u"empty").isNull());
    EXPECT_TRUE(result->field(0, u"empty").isEmpty());
    EXPECT_TRUE(result->field(0, u"no_such_column").isNull());

    // A surplus value is refused with a count message instead of being sent.
    EXPECT_FALSE(connection.select(u"SELECT ? AS a"_s, {u"1"_s, u"2"_s}));
    EXPECT_EQ(connection.lastError(),
              u"The statement has 1 placeholders but 2 values were given."_s);
}

TEST_F(MySqlConnectionTest, LongFieldsArriveWholeInBothProtocols)
{
    // Rows of growing length: later rows need more room than the first one got.
    const QString query =
        u"SELECT n, REPEAT(%1, n) AS filler FROM (SELECT 3 AS n UNION ALL SELECT 300"
        " UNION ALL SELECT 5 UNION ALL SELECT 70000) lengths ORDER BY n"_s;
    MySqlConnection connection(settings());
    // The same query runs once with the text bound to a placeholder and once with it written into
    // the SQL.
    const auto prepared = connection.select(query.arg(u"?"_s), {u"ä€"_s});
    const auto plain = connection.select(query.arg(u"'ä€'"_s));
    // A null result is reported and skipped, so rowCount() is never called on it.
    for (const auto &result : {prepared, plain}) {
        EXPECT_TRUE(result) << connection.lastError().toStdString();
        if (!result)
            continue;
        EXPECT_EQ(result->rowCount(), 4);
        for (qsizetype row = 0; row < result->rowCount(); ++row) {
            const int n = result->field(row, u"n").toInt();
            EXPECT_EQ(result->field(row, u"filler"), u"ä€"_s.repeated(n)) << n;
        }
    }
}

TEST_F(MySqlConnectionTest, InsertedValuesArriveExactlyAsSent)
{
    // Empties the table, so reading back in line_no order yields just these three rows.
    ASSERT_NO_FATAL_FAILURE(run({u"TRUNCATE TABLE work_entries"_s}));
    MySqlConnection connection(settings());
    const QStringList columns{u"summary"_s, u"start_at"_s,    u"hours"_s,
                              u"line_no"_s, u"description"_s, u"unit"_s};
    // The rows mix quoting, backslashes, SQL fragments, non-ASCII and four-byte characters,
    // control characters and an empty text. std::nullopt is sent as SQL NULL.
    const std::vector<QList<MySqlValue>> rows{
        {u"It's \"quoted\""_s, u"2026-01-05 09:30:00"_s, u"7.50"_s, u"1"_s,
         u"back\\slash; semi; -- comment"_s, u"H"_s},
        {u"Größe, café, 日本語, 😀"_s, u"2026-12-31 23:59:00"_s, u"0.25"_s, u"2"_s,
         u"line\nbreak\ttab"_s, u"h"_s},
        {u""_s, std::nullopt, std::nullopt, u"3"_s, u"'); DROP TABLE no_key; --"_s, std::nullopt},
    };
    for (const auto &values : rows)
        ASSERT_TRUE(connection.insert(u"work_entries"_s, columns, values))
            << connection.lastError().toStdString();

    // Read back through the plain protocol and through a prepared statement.
    const auto plain = connection.select(u"SELECT * FROM work_entries ORDER BY line_no"_s);
    const auto prepared = connection.select(
        u"SELECT * FROM work_entries WHERE line_no >= ? ORDER BY line_no"_s, {u"1"_s});
    for (const auto &result : {plain, prepared}) {
        EXPECT_TRUE(result) << connection.lastError().toStdString();
        if (!result)
            continue;
        EXPECT_EQ(result->rowCount(), qsizetype(rows.size()));
        // Only rows present in both lists are compared, so a short result fails the count check
        // above without being read past its end.
        const qsizetype compared = std::min(result->rowCount(), qsizetype(rows.size()));
        for (qsizetype row = 0; row < compared; ++row) {
            for (qsizetype column = 0; column < columns.size(); ++column) {
                const MySqlValue &sent = rows[size_t(row)][column];
                const QString got = result->field(row, columns[column]);
                // A value must come back unchanged, and an absent one must come back as null, not
                // as "".
                if (sent)
                    EXPECT_EQ(got, *sent) << columns[column].toStdString();
                else
                    EXPECT_TRUE(got.isNull()) << columns[column].toStdString();
            }
        }
    }
    // no_key still exists after the third row's DROP text was inserted as data.
    EXPECT_TRUE(connection.select(u"SELECT COUNT(*) FROM no_key"_s));
}

TEST_F(MySqlConnectionTest, NamesThatNeedQuotingWork)
{
    ASSERT_NO_FATAL_FAILURE(run({u"TRUNCATE TABLE `work log`"_s}));
    MySqlConnection connection(settings());
    // The table name holds a space, "from" is a reserved word and the second column name holds a
    // backtick. insert() quotes all three.
    ASSERT_TRUE(connection.insert(u"work log"_s, {u"from"_s, u"note`s"_s},
                                  {u"2026-03-01 08:00:00"_s, u"first"_s}))
        << connection.lastError().toStdString();
    const auto result = connection.select(u"SELECT * FROM `work log`"_s);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->rowCount(), 1);
    EXPECT_EQ(result->field(0, u"note`s"), u"first"_s);
    EXPECT_EQ(result->field(0, u"from"), u"2026-03-01 08:00:00"_s);
}

TEST_F(MySqlConnectionTest, FailedInsertsReportWhy)
{
    struct Case {
        const char *name;
        QString table;
        QStringList columns;
        QList<MySqlValue> values;
        QString message;
    };
    // Three messages come from the server, and the count mismatch is refused by insert() itself.
    // The last table text, quoted as one name, appears whole in the server's "doesn't exist".
    const std::vector<Case> cases{
        {"unknown column",
         u"work_entries"_s,
         {u"nope"_s},
         {u"1"_s},
         u"Unknown column 'nope' in "_s},
        {"unknown table",
         u"nope"_s,
         {u"a"_s},
         {u"1"_s},
         u"Table 'velloran_test.nope' doesn't exist"_s},
        {"not a number",
         u"work_entries"_s,
         {u"line_no"_s},
         {u"abc"_s},
         u"Incorrect integer value: 'abc' for column"_s},
        {"counts differ",
         u"work_entries"_s,
         {u"summary"_s, u"unit"_s},
         {u"x"_s},
         u"2 columns but 1 values to insert."_s},
        {"table name is one identifier",
         u"work_entries` (summary) VALUES ('x'); --"_s,
         {u"summary"_s},
         {u"x"_s},
         u"Table 'velloran_test.work_entries` (summary)"_s},
    };
    MySqlConnection connection(settings());
    // One connection serves every case, and each failure overwrites lastError.
    for (const Case &c : cases) {
        EXPECT_FALSE(connection.insert(c.table, c.columns, c.values)) << c.name;
        EXPECT_TRUE(connection.lastError().startsWith(c.message))
            << c.name << ": " << connection.lastError().toStdString();
    }
}

TEST_F(MySqlConnectionTest, ExecuteRunsOneStatementAsWritten)
{
    MySqlConnection connection(settings());
    // execute() accepts both a statement with a result and one without.
    EXPECT_TRUE(connection.execute(u"SELECT 1"_s)) << connection.lastError().toStdString();
    EXPECT_TRUE(connection.execute(u"DO 1"_s)) << connection.lastError().toStdString();
    // Several statements in one text are refused, so nothing can ride along.
    EXPECT_FALSE(connection.execute(u"SELECT 1; DROP TABLE no_key"_s));
    // The server reads the second statement as a syntax error, not as a second command.
    EXPECT_TRUE(connection.lastError().contains(u"SQL syntax"_s))
        << connection.lastError().toStdString();
    EXPECT_TRUE(connection.select(u"SELECT COUNT(*) FROM no_key"_s))
        << connection.lastError().toStdString();
    // A success clears the message of the failure before it.
    EXPECT_TRUE(connection.execute(u"DO 1"_s));
    EXPECT_TRUE(connection.lastError().isEmpty());
}

TEST_F(MySqlConnectionTest, ConnectKeepsOneConnectionUntilClosed)
{
    // CONNECTION_ID() names the server session, so equal ids mean the same connection. A failed
    // select yields an empty id.
    auto connectionId = [](MySqlConnection &connection) {
        const auto result = connection.select(u"SELECT CONNECTION_ID() AS id"_s);
        return result ? result->field(0, u"id") : QString();
    };
    MySqlConnection connection(settings());
    // Without connect(), every operation has a connection of its own.
    EXPECT_NE(connectionId(connection), connectionId(connection));
    EXPECT_FALSE(connection.isOpen());

    ASSERT_TRUE(connection.connect());
    // A temporary table lives only in its session, so the insert and select find it only while the
    // same connection is kept.
    ASSERT_TRUE(connection.execute(u"CREATE TEMPORARY TABLE scratch (n INT)"_s));
    ASSERT_TRUE(connection.insert(u"scratch"_s, {u"n"_s}, {u"5"_s}));
    const auto rows = connection.select(u"SELECT n FROM scratch"_s);
    ASSERT_TRUE(rows) << connection.lastError().toStdString();
    EXPECT_EQ(rows->field(0, u"n"), u"5"_s);
    EXPECT_EQ(connectionId(connection), connectionId(connection));

    connection.close();
    EXPECT_FALSE(connection.isOpen());
    // After close() the next select opens a new session, where scratch does not exist, so it
    // fails.
    EXPECT_FALSE(connection.select(u"SELECT n FROM scratch"_s));
}

}  // namespace
}  // namespace velloran::testing
