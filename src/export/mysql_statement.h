#pragma once

// Internal to the MySQL connection: only its source includes this, so Connector/C stays out of
// everyone else's headers.

#include "export/mysql_result.h"
#include "export/mysql_types.h"

#include <mysql.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velloran {

// Text from the client: UTF-8 (the connection's character set); a null pointer is SQL NULL.
QString clientText(const char *data, unsigned long length);

struct MySqlResultFree {
    void operator()(MYSQL_RES *result) const { mysql_free_result(result); }
};

// One prepared statement on an open connection. Every value is bound as text (NULL when it has
// none) and the server converts it to the column's type; every field is fetched as text.
// Preparing and executing wait for the server through `keepWaiting`, which may give up.
class MySqlStatement {
public:
    explicit MySqlStatement(MYSQL *mysql, MySqlWaitCheck keepWaiting = {});

    bool prepare(const QByteArray &sql);
    bool execute(const QList<MySqlValue> &values);
    // The rows of the statement executed last.
    std::optional<MySqlResult> fetchAll();

    const QString &error() const { return m_error; }
    // Whether the last prepare or execute failed because keepWaiting gave up; the connection
    // is then in the middle of a call and can only be abandoned.
    bool wasStopped() const { return m_stopped; }

private:
    struct Closer {
        void operator()(MYSQL_STMT *statement) const { mysql_stmt_close(statement); }
    };

    bool fail();
    std::nullopt_t noResult();
    bool fail(const QString &message);
    // Carries a call begun with `status` to its end; false when keepWaiting gave up on it.
    bool awaited(int status, const std::function<int(int ready)> &resume);

    MYSQL *m_mysql;
    MySqlWaitCheck m_keepWaiting;
    std::unique_ptr<MYSQL_STMT, Closer> m_statement;
    QString m_error;
    bool m_stopped = false;
};

}  // namespace velloran
