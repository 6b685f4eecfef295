// The MySQL export when the server does not answer, refuses what it is sent, or is sent names
// and values made to break a statement.

#include "mysql_test_server.h"

#include "../export/export_test_support.h"
#include "export/mysql_export.h"
#include "export/mysql_settings_check.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

using namespace velloran;
using namespace Qt::Literals::StringLiterals;

// Only Summary (column 5) and Location (8) shown.
QList<int> summaryAndLocation()
{
    // PlainTable rows in this file hold two cells, summary then location, matching these flags.
    QList<int> shown(11, 0);
    shown[5] = shown[8] = 1;
    return shown;
}

// A port on the loopback that takes connections into its queue and never answers them; with
// `fillQueue`, its queue is full first, so a new connection's SYN is dropped as if black-holed.
class SilentPort {
public:
    // Binds port 0 on the loopback so the kernel picks a free port, which getsockname() reads
    // back. The listener never accepts, so no server greeting ever arrives.
    explicit SilentPort(bool fillQueue)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(fd_, 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int i = 0; fillQueue && i < 3; ++i) {
            // The connects are non-blocking, so they return at once instead of waiting for the
            // handshake.
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr *>(&address), length);
            clients_.push_back(client);
        }
    }
    // Closes the clients first, then the listener.
    ~SilentPort()
    {
        for (const int client : clients_)
            ::close(client);
        ::close(fd_);
    }
    // Not copyable: a copy would close the same descriptors twice.
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    // Returned as text, for MySqlSettings::port.
    QString port() const { return QString::number(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

class MySqlFailureTest : public velloran::testing::MySqlServerTest {};

TEST_F(MySqlFailureTest, ServersThatNeverAnswerEndWithinTheConnectTimeout)
{
    const vtest::PlainTable table({{u"Standup"_s, u"Room 1"_s}});
    const velloran::ColumnMapping match = vtest::exportMappingOf({{5, u"1:summary (text)"_s}});
    for (const bool blackHoled : {false, true}) {
        const SilentPort silent(blackHoled);
        // Only the port differs from the working settings.
        MySqlSettings settings = this->settings(u"work_entries"_s);
        settings.port = silent.port();
        QElapsedTimer clock;
        clock.start();
        const MySqlExportResult result =
            exportToMySql(table, summaryAndLocation(), match, settings);
        // Five seconds of connect time-out; the bound only tells a hang from an answer.
        EXPECT_LT(clock.elapsed(), 30000) << "black-holed: " << blackHoled;
        // Both kinds end as NotConnected with error (1), not as a hang.
        EXPECT_EQ(result.outcome, MySqlExportResult::Outcome::NotConnected);
        EXPECT_TRUE(result.message.startsWith(u"Export to MySQL error (1): "_s))
            << result.message.toStdString();
    }

    MySqlSettings nowhere = settings(u"work_entries"_s);
    // The reserved .invalid top-level domain never resolves, so the name lookup fails before any
    // connect.
    nowhere.host = u"no-such-host.invalid"_s;
    const MySqlExportResult unknown = exportToMySql(table, summaryAndLocation(), match, nowhere);
    EXPECT_TRUE(unknown.message.startsWith(u"Export to MySQL error (1): Unknown server host"_s))
        << unknown.message.toStdString();
}

// What the user's "Stop" does is a progress callback that answers false from then on.
class StopAfter {
public:
    // Holds the limit in milliseconds. The clock starts at the first keepGoing() call, not here.
    explicit StopAfter(qint64 ms) : ms_(ms) {}
    bool keepGoing()
    {
        if (!clock_.isValid())
            clock_.start();
        // Returns true until ms milliseconds have passed since the first call.
        return !clock_.hasExpired(ms_);
    }

private:
    qint64 ms_;
    QElapsedTimer clock_;
};

TEST_F(MySqlFailureTest, AStopWhileConnectingToAServerThatNeverAnswersEndsTheExport)
{
    const vtest::PlainTable table({{u"Standup"_s, u"Room 1"_s}});
    const velloran::ColumnMapping match = vtest::exportMappingOf({{5, u"1:summary (text)"_s}});
    for (const bool blackHoled : {false, true}) {
        SCOPED_TRACE(blackHoled ? "black-holed" : "silent");
        const SilentPort silent(blackHoled);
        MySqlSettings settings = this->settings(u"work_entries"_s);
        settings.port = silent.port();
        // keepGoing() turns false 200 ms after the first progress call. The expected Stopped with
        // no rows shows the callback is asked while the export is still connecting.
        StopAfter stop(200);
        const MySqlExportResult result = exportToMySql(table, summaryAndLocation(), match, settings,
                                                       [&](int, int) { return stop.keepGoing(); });
        // Without the stop, the connect time-out ends it as error (1).
        EXPECT_EQ(result.outcome, MySqlExportResult::Outcome::Stopped);
        EXPECT_EQ(result.message, u"Export to MySQL stopped: 0 of 1 rows were inserted."_s);
    }
}

TEST_F(MySqlFailureTest, AStopWhileTheServerHoldsAnInsertEndsTheExportAtOnce)
{
    run({u"DROP TABLE IF EXISTS held"_s,
         u"CREATE TABLE held (id INT AUTO_INCREMENT PRIMARY KEY, summary TEXT)"_s});
    QList<QStringList> rows;
    // The second cell is null, since only the summary is mapped.
    for (int i = 1; i <= 10; ++i)
        rows.append({QString::number(i), QString()});
    // Another session locks the table after three rows: the fourth insert gets no answer, as
    // from a server that hangs, until the lock goes (never, for the export's purposes).
    MySqlConnection locker(settings());
    ASSERT_TRUE(locker.connect());
    QElapsedTimer sinceLock;
    StopAfter stop(300);
    const MySqlExportResult result =
        exportToMySql(vtest::PlainTable(rows), summaryAndLocation(),
                      vtest::exportMappingOf({{5, u"1:summary (text)"_s}}), settings(u"held"_s),
                      [&](int inserted, int) {
                          // The lock is taken once, when three rows are in. A valid sinceLock
                          // keeps it from being taken again.
                          if (inserted == 3 && !sinceLock.isValid()) {
                              EXPECT_TRUE(locker.execute(u"LOCK TABLES held WRITE"_s));
                              sinceLock.start();
                          }
                          // Before the lock the export runs on; after it, the stop fires 300 ms
                          // later.
                          return !sinceLock.isValid() || stop.keepGoing();
                      });
    const qint64 heldFor = sinceLock.elapsed();
    // Closing the locker's session releases the lock, so the held insert may then finish.
    locker.close();
    // Far below the 30-second read time-out that ended it before.
    EXPECT_LT(heldFor, 10000);
    EXPECT_EQ(result.outcome, MySqlExportResult::Outcome::Stopped);
    // Only three inserts were answered. The message warns that row 4 may still land, so the count
    // below accepts 3 or 4.
    EXPECT_EQ(result.rowsInserted, 3);
    EXPECT_EQ(result.message,
              u"Export to MySQL stopped: 3 of 10 rows were inserted. The server "
              "had not answered for row 4, which may still go in."_s);
    MySqlConnection connection(settings());
    const auto landed = connection.select(u"SELECT COUNT(*) AS n FROM held"_s);
    ASSERT_TRUE(landed);
    EXPECT_TRUE(landed->field(0, u"n") == u"3"_s || landed->field(0, u"n") == u"4"_s);
}

TEST_F(MySqlFailureTest, RejectedValuesEndWithTheServersReason)
{
    // amount takes integers and note at most four characters.
    run({u"DROP TABLE IF EXISTS typed"_s,
         u"CREATE TABLE typed (id INT AUTO_INCREMENT PRIMARY KEY, amount INT, note VARCHAR(4))"_s});
    const struct {
        const char *summary;
        const char *location;
        const char *reason;
    } cases[] = {
        {"12", "abcde", "Data too long for column 'note'"},
        {"twelve", "ok", "Incorrect integer value: 'twelve' for column"},
    };
    const velloran::ColumnMapping match =
        vtest::exportMappingOf({{5, u"1:amount (int(11))"_s}, {8, u"2:note (varchar(4))"_s}});
    for (const auto &c : cases) {
        // The first row, 7 and "fine", fits. The second breaks one column, so one row is in before
        // the error.
        const vtest::PlainTable table(
            {{u"7"_s, u"fine"_s}, {QString::fromUtf8(c.summary), QString::fromUtf8(c.location)}});
        const MySqlExportResult result =
            exportToMySql(table, summaryAndLocation(), match, settings(u"typed"_s));
        EXPECT_EQ(result.rowsInserted, 1);
        // The server's own reason is kept in the message, between the error prefix and the row
        // count.
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.reason)))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.startsWith(u"Export to MySQL error (2): "_s));
        EXPECT_TRUE(result.message.endsWith(u"\n1 of 2 rows were inserted before the error."_s))
            << result.message.toStdString();
    }
}

TEST_F(MySqlFailureTest, HostileNamesAndValuesChangeOnlyTheirOwnRow)
{
    // Both names hold a backtick, a semicolon and a comment marker. Unquoted, they would end the
    // identifier and start new statements.
    const QString table = u"bill`s; DROP TABLE victims; --"_s;
    const QString column = u"note`) VALUES ('x'); DROP TABLE victims; --"_s;
    // The drop names the hostile table in its quoted form, doubled backtick included.
    run({u"DROP TABLE IF EXISTS victims, `bill``s; DROP TABLE victims; --`"_s,
         u"CREATE TABLE victims (id INT PRIMARY KEY)"_s, u"INSERT INTO victims VALUES (1)"_s,
         u"CREATE TABLE %1 (id INT AUTO_INCREMENT PRIMARY KEY, %2 TEXT, extra TEXT)"_s.arg(
             quoteMySqlIdentifier(table), quoteMySqlIdentifier(column))});
    // The value carries quotes of both kinds, a backslash and a statement. It goes into the mapped
    // column and, as the extra field's stored value, into extra.
    const QString value = u"x'); DROP TABLE victims; -- \\' \" ;"_s;
    const velloran::ColumnMapping match = vtest::exportMappingOf(
        {{5, u"1:%1 (text)"_s.arg(column)}, {15, u"2:extra (text):Extra:data:"_s + value}});
    // A ":" cannot be stored in an entry, so the hostile column name has none.
    ASSERT_FALSE(column.contains(u':'));
    const MySqlExportResult result = exportToMySql(vtest::PlainTable({{value, QString()}}),
                                                   summaryAndLocation(), match, settings(table));
    EXPECT_EQ(result.message, u"Export to MySQL successful!"_s);

    MySqlConnection connection(settings());
    const auto landed = connection.select(u"SELECT %1, extra FROM %2"_s.arg(
        quoteMySqlIdentifier(column), quoteMySqlIdentifier(table)));
    ASSERT_TRUE(landed);
    ASSERT_EQ(landed->rowCount(), 1);
    // Both columns hold the value exactly, so it went in as data.
    EXPECT_EQ(landed->row(0), (QStringList{value, value}));

    // The settings check reads the same table's columns; a hostile schema name only fails.
    QStringList columns;
    QStringList list = settingsList(table);
    // An empty result means the check passed, and columns is filled with "name (type)" texts for
    // this table, the hostile name among them.
    EXPECT_EQ(checkMySqlSettings(list, true, columns), QString());
    EXPECT_EQ(columns, (QStringList{column + u" (text)"_s, u"extra (text)"_s}));
    // Index 4 of the list holds the schema name.
    list[4] = u"velloran_test`; DROP TABLE victims; -- '"_s;
    EXPECT_FALSE(checkMySqlSettings(list, true, columns).isEmpty());

    const auto victims = connection.select(u"SELECT COUNT(*) AS n FROM victims"_s);
    ASSERT_TRUE(victims);
    // victims still has its one row, so no DROP in any name or value ran.
    EXPECT_EQ(victims->field(0, u"n"), u"1"_s);
}

}  // namespace
