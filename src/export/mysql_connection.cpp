/*
 * Opens, uses and closes one MySQL connection through the client's non-blocking calls. connect()
 * sets the options, then hands the start call's status and its continue step to awaitCall together
 * with the wait check. select, insert and execute each run inside a Scope, which opens a
 * connection when none is open and closes it again on return. Failures pass through fail, which
 * stores the message; giveUp also closes the connection and marks the stop. insert keeps its
 * prepared statement for the table and columns it was made for, until close() drops it ahead of
 * the handle.
 */
#include "export/mysql_connection.h"

#include "base/leading_number.h"
#include "calendar/limits.h"
#include "export/mysql_statement.h"
#include "export/mysql_wait.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

// Empty settings leave the choice to the client (its default host, no default database).
const char *orNull(const QByteArray &text)
{
    return text.isEmpty() ? nullptr : text.constData();
}

}  // namespace

MySqlSettings MySqlSettings::fromList(const QStringList &settings)
{
    auto at = [&settings](qsizetype i) { return settings.value(i); };
    // QStringList::value gives an empty text past the list's end, so a list of four entries leaves
    // the database and the table empty.
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

int MySqlSettings::portNumber() const
{
    const int number = leadingInt(port);
    // Example: a port text of "3307" gives 3307; "" or "abc" gives 0 and so 3306. A number such as
    // 70000 passes through and is rejected by connect().
    return number == 0 ? kDefaultPort : number;
}

QString quoteMySqlIdentifier(const QString &name)
{
    QString quoted = name;
    // Example: the name a`b becomes `a``b`.
    quoted.replace(u'`', u"``"_s);
    return u'`' + quoted + u'`';
}

void MySqlConnection::Closer::operator()(st_mysql *mysql) const
{
    mysql_close(mysql);
}

// Opens a connection for one operation when none is open, and closes it again afterwards.
class MySqlConnection::Scope {
public:
    // Ownership is decided before connect(). On an already open connection, connect() only clears
    // the error and returns true, and that connection is left open.
    explicit Scope(MySqlConnection &connection)
        : m_connection(connection), m_ownsConnection(!connection.isOpen())
    {
        m_open = connection.connect();
    }
    ~Scope()
    {
        // Only a connection this scope opened is closed. When opening failed, close() only clears
        // the cached insert.
        if (m_ownsConnection)
            m_connection.close();
    }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    bool isOpen() const { return m_open; }
    // The connection keeps owning the handle. It is null when opening failed, so callers check
    // isOpen() first.
    MYSQL *mysql() const { return m_connection.m_mysql.get(); }

private:
    MySqlConnection &m_connection;
    bool m_ownsConnection;
    bool m_open = false;
};

MySqlConnection::MySqlConnection(MySqlSettings settings) : m_settings(std::move(settings)) {}

MySqlConnection::~MySqlConnection()
{
    close();
}

void MySqlConnection::clearError()
{
    m_error.clear();
    // The stop flag is cleared with the message, so wasStopped() speaks only of the latest
    // operation.
    m_stopped = false;
}

bool MySqlConnection::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool MySqlConnection::failFromClient()
{
    return fail(QString::fromUtf8(mysql_error(m_mysql.get())));
}

bool MySqlConnection::giveUp()
{
    // This runs when the wait check said no. The handle and any cached insert are dropped at once,
    // so the next operation has to connect again.
    if (m_mysql)
        abandonSocket(m_mysql.get());
    close();
    m_stopped = true;
    return fail(u"Stopped while waiting for the server."_s);
}

bool MySqlConnection::connect()
{
    // The error is cleared before the early return, so an operation on an open connection starts
    // with an empty lastError().
    clearError();
    if (m_mysql)
        return true;
    const int port = m_settings.portNumber();
    // Example: "70000" gives 70000 and fails here before any handle is made.
    if (port < 1 || port > 65535)
        return fail(u"Invalid port number: %1"_s.arg(port));
    // The handle stays in this local owner until the connection succeeds, so every early return
    // closes it through Closer.
    std::unique_ptr<st_mysql, Closer> mysql(mysql_init(nullptr));
    if (!mysql)
        return fail(u"Out of memory"_s);
    MYSQL *handle = mysql.get();
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &kMySqlConnectTimeoutSeconds);
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &kMySqlReadTimeoutSeconds);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &kMySqlWriteTimeoutSeconds);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // TCP always: the port setting counts even for "localhost", which the client would
    // otherwise take as its local socket.
    const unsigned int protocol = MYSQL_PROTOCOL_TCP;
    mysql_options(handle, MYSQL_OPT_PROTOCOL, &protocol);
    // The server must not be able to ask for the user's files (LOAD DATA LOCAL).
    const unsigned int localInfile = 0;
    mysql_options(handle, MYSQL_OPT_LOCAL_INFILE, &localInfile);
    // The client never blocks inside a call: awaitCall waits, within the time-outs above, and
    // asks the wait check meanwhile.
    mysql_options(handle, MYSQL_OPT_NONBLOCK, nullptr);

    // The UTF-8 copies are locals that live through the start call and every continue step. Host
    // and database go as null when empty; user and password are passed even when empty.
    const QByteArray host = m_settings.host.toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray database = m_settings.database.toUtf8();
    MYSQL *connected = nullptr;
    const int status = mysql_real_connect_start(&connected, handle, orNull(host), user.constData(),
                                                password.constData(), orNull(database),
                                                unsigned(port), nullptr, 0);
    // awaitCall calls this with the readiness it saw until the connect finishes; `connected` is
    // set only by the call that completes.
    const auto resume = [&connected, handle](int ready) {
        return mysql_real_connect_cont(&connected, handle, ready);
    };
    // m_mysql is still empty here, so the local handle is abandoned directly. giveUp then skips
    // its own abandon, and the local owner closes the handle on return.
    if (!awaitCall(handle, status, resume, m_waitCheck)) {
        abandonSocket(handle);
        return giveUp();
    }
    // The message is read from the local handle before its owner closes it on return.
    if (!connected)
        return fail(QString::fromUtf8(mysql_error(handle)));
    m_mysql = std::move(mysql);
    return true;
}

void MySqlConnection::close()
{
    // The statement was made on this handle, so it is reset first.
    m_insertStatement.reset();
    m_insertTable.clear();
    m_insertColumns.clear();
    m_mysql.reset();
}

bool MySqlConnection::backslashEscapes() const
{
    // With no connection open, the answer is true.
    return !m_mysql || !(m_mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES);
}

std::optional<MySqlResult> MySqlConnection::select(const QString &query,
                                                   const QStringList &parameters)
{
    const Scope scope(*this);
    if (!scope.isOpen())
        return std::nullopt;
    const QByteArray sql = query.toUtf8();

    if (!parameters.isEmpty()) {
        // No wait check is passed, unlike in insert.
        MySqlStatement statement(scope.mysql());
        // Each parameter becomes a present value, so none is bound as NULL.
        QList<MySqlValue> values(parameters.begin(), parameters.end());
        std::optional<MySqlResult> result;
        if (statement.prepare(sql) && statement.execute(values))
            result = statement.fetchAll();
        if (!result)
            fail(statement.error());
        return result;
    }

    if (mysql_real_query(scope.mysql(), sql.constData(), ulong(sql.size())) != 0) {
        failFromClient();
        return std::nullopt;
    }
    const std::unique_ptr<MYSQL_RES, MySqlResultFree> result(mysql_store_result(scope.mysql()));
    if (!result) {
        // A field count of zero means the statement has no result set, such as an UPDATE. A
        // nonzero count means reading the rows failed.
        if (mysql_field_count(scope.mysql()) == 0)
            return MySqlResult();  // a statement without rows
        failFromClient();
        return std::nullopt;
    }
    const unsigned int count = mysql_num_fields(result.get());
    const MYSQL_FIELD *fields = mysql_fetch_fields(result.get());
    QStringList names;
    for (unsigned int i = 0; i < count; ++i)
        names.append(clientText(fields[i].name, fields[i].name_length));
    QList<QStringList> rows;
    rows.reserve(qsizetype(mysql_num_rows(result.get())));
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        // The lengths let fields that hold NUL bytes come through whole. A null row[i] becomes a
        // null text for SQL NULL.
        const unsigned long *lengths = mysql_fetch_lengths(result.get());
        QStringList texts;
        texts.reserve(count);
        for (unsigned int i = 0; i < count; ++i)
            texts.append(clientText(row[i], lengths[i]));
        rows.append(std::move(texts));
    }
    return MySqlResult(std::move(names), std::move(rows));
}

bool MySqlConnection::insert(const QString &table, const QStringList &columns,
                             const QList<MySqlValue> &values)
{
    // The error is cleared here because a count mismatch fails before Scope's connect() would
    // clear it.
    clearError();
    if (columns.size() != values.size())
        return fail(
            u"%1 columns but %2 values to insert."_s.arg(columns.size()).arg(values.size()));
    const Scope scope(*this);
    if (!scope.isOpen())
        return false;
    // Example: rows with the same table and columns reuse one prepared statement; a row with other
    // columns prepares a new one.
    if (!m_insertStatement || m_insertTable != table || m_insertColumns != columns) {
        m_insertStatement.reset();
        QStringList names;
        QStringList placeholders;
        for (const QString &column : columns) {
            names.append(quoteMySqlIdentifier(column));
            // One placeholder per column, so values never enter the SQL text.
            placeholders.append(u"?"_s);
        }
        const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            quoteMySqlIdentifier(table), names.join(u", "), placeholders.join(u", "));
        auto statement = std::make_unique<MySqlStatement>(scope.mysql(), m_waitCheck);
        if (!statement->prepare(sql.toUtf8()))
            return statement->wasStopped() ? giveUp() : fail(statement->error());
        m_insertStatement = std::move(statement);
        m_insertTable = table;
        m_insertColumns = columns;
    }
    if (!m_insertStatement->execute(values)) {
        if (m_insertStatement->wasStopped())
            return giveUp();
        fail(m_insertStatement->error());
        // After a failed execute the statement is dropped, and the next insert prepares it anew. A
        // stop instead closes the whole connection through giveUp.
        m_insertStatement.reset();
        return false;
    }
    return true;
}

bool MySqlConnection::execute(const QString &statement)
{
    const Scope scope(*this);
    if (!scope.isOpen())
        return false;
    const QByteArray sql = statement.toUtf8();
    if (mysql_real_query(scope.mysql(), sql.constData(), ulong(sql.size())) != 0)
        return failFromClient();
    // Rows it returns are read and dropped, so the connection is ready for the next statement.
    const std::unique_ptr<MYSQL_RES, MySqlResultFree> result(mysql_store_result(scope.mysql()));
    // No result while the field count is nonzero means rows were expected but could not be read.
    if (!result && mysql_field_count(scope.mysql()) != 0)
        return failFromClient();
    return true;
}

}  // namespace velloran
