#pragma once

#include "export/mysql_result.h"
#include "export/mysql_types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

struct st_mysql;  // MYSQL of Connector/C, kept out of this header

namespace velloran {

class MySqlStatement;

// The six connection settings, in the order the preferences keep them.
struct MySqlSettings {
    QString host;
    QString port;  // as typed; its leading number is the port
    QString user;
    QString password;
    QString database;
    QString table;

    static constexpr int kDefaultPort = 3306;

    // From the preferences' list; entries it lacks are empty.
    static MySqlSettings fromList(const QStringList &settings);
    // The port text's leading number, fraction cut off; 0 (also for an empty or non-numeric
    // text) means the default port. Not checked against the valid range here.
    int portNumber() const;
};

// `name` with inner backticks doubled: a table or column name as an identifier that no text
// can break out of.
QString quoteMySqlIdentifier(const QString &name);

// One MySQL connection over Connector/C: TCP to host and port, utf8mb4, bounded connect, read
// and write time-outs. An operation on a connection that is not open opens one for itself and
// closes it when done; connect() instead keeps one open for a series of operations until close()
// or the object's end, so an operation of the program holds this object and no connection
// outlives it. Values always travel bound, never spliced into a statement. Failures leave the
// client's own message in lastError(). Nothing here logs, least of all the password.
// Connecting and preparing and running an insert wait for the server without blocking inside
// the client, so that a wait check can give up on a server that does not answer at once rather
// than after the time-out.
class MySqlConnection {
public:
    explicit MySqlConnection(MySqlSettings settings);
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection &) = delete;
    MySqlConnection &operator=(const MySqlConnection &) = delete;

    bool connect();
    void close();
    bool isOpen() const { return m_mysql != nullptr; }

    // A query as written when no parameters are given; otherwise a prepared statement with the
    // parameters bound, in order, to its "?" placeholders. No result for a failure; a statement
    // that returns no rows gives an empty result without columns.
    std::optional<MySqlResult> select(const QString &query, const QStringList &parameters = {});
    // One row into `table`, names quoted as identifiers, values bound. While the connection
    // stays open, the statement is prepared once and reused for rows with the same columns.
    bool insert(const QString &table, const QStringList &columns, const QList<MySqlValue> &values);
    // A statement as written, any rows it returns discarded.
    bool execute(const QString &statement);

    // Whether the open connection's server reads backslash escapes in string literals (its SQL
    // mode lacks NO_BACKSLASH_ESCAPES).
    bool backslashEscapes() const;

    // Asked while connecting or inserting waits for the server. When it says no, the operation
    // fails, the connection is closed at once and wasStopped() is true.
    void setWaitCheck(MySqlWaitCheck check) { m_waitCheck = std::move(check); }

    // The message of the last failed operation; empty after a success.
    const QString &lastError() const { return m_error; }
    // Whether the last operation failed because the wait check gave up.
    bool wasStopped() const { return m_stopped; }

private:
    struct Closer {
        void operator()(st_mysql *mysql) const;
    };
    class Scope;

    void clearError();
    bool fail(const QString &message);
    bool failFromClient();
    bool giveUp();

    MySqlSettings m_settings;
    std::unique_ptr<st_mysql, Closer> m_mysql;
    // The insert prepared last, for its table and columns; closed before the connection.
    std::unique_ptr<MySqlStatement> m_insertStatement;
    QString m_insertTable;
    QStringList m_insertColumns;
    MySqlWaitCheck m_waitCheck;
    QString m_error;
    bool m_stopped = false;
};

}  // namespace velloran
