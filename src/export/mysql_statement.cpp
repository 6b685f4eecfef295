/*
 * Wraps one prepared statement of the client. prepare() and execute() start non-blocking calls and
 * pass their continue step to awaitCall through awaited(), which records a stop when the wait
 * check declines. Every value is bound as text from UTF-8 bytes held in vectors local to
 * execute(). fetchAll() first stores every row on the client, then binds one growable buffer per
 * column and fetches the rows one at a time, fetching a column again when it outgrew its buffer.
 * Errors go to m_error, either the client's statement message or a text of its own.
 */
#include "export/mysql_statement.h"

#include "export/mysql_wait.h"

#include <cstring>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

// Fields start in a buffer of this size; a longer one is fetched again into a larger buffer.
constexpr unsigned long kFieldBuffer = 256;

struct FieldBuffer {
    // The client writes the field's full length into `length` even when the bytes were cut to the
    // buffer's size.
    QByteArray bytes{qsizetype(kFieldBuffer), Qt::Uninitialized};
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
};

MYSQL_BIND textBind()
{
    MYSQL_BIND bind;
    // Every member is zeroed, so fields the code never sets read as zero. The string type makes
    // parameters and results both travel as text.
    std::memset(&bind, 0, sizeof bind);
    bind.buffer_type = MYSQL_TYPE_STRING;
    return bind;
}

}  // namespace

QString clientText(const char *data, unsigned long length)
{
    // A null pointer stands for SQL NULL and gives a null text.
    if (!data)
        return QString();
    // An empty field is an empty text, not the null text that stands for SQL NULL.
    if (length == 0)
        return u""_s;
    return QString::fromUtf8(data, qsizetype(length));
}

MySqlStatement::MySqlStatement(MYSQL *mysql, MySqlWaitCheck keepWaiting)
    : m_mysql(mysql), m_keepWaiting(std::move(keepWaiting)), m_statement(mysql_stmt_init(mysql))
{
    // When init fails, m_statement stays null and prepare() returns false; the client's message is
    // kept here.
    if (!m_statement)
        m_error = QString::fromUtf8(mysql_error(mysql));
}

bool MySqlStatement::fail()
{
    m_error = QString::fromUtf8(mysql_stmt_error(m_statement.get()));
    return false;
}

std::nullopt_t MySqlStatement::noResult()
{
    fail();
    return std::nullopt;
}

bool MySqlStatement::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool MySqlStatement::awaited(int status, const std::function<int(int ready)> &resume)
{
    m_stopped = !awaitCall(m_mysql, status, resume, m_keepWaiting);
    if (m_stopped)
        fail(u"Stopped while waiting for the server."_s);
    return !m_stopped;
}

bool MySqlStatement::prepare(const QByteArray &sql)
{
    if (!m_statement)
        return false;
    MYSQL_STMT *statement = m_statement.get();
    int result = 0;
    const auto resume = [&result, statement](int ready) {
        return mysql_stmt_prepare_cont(&result, statement, ready);
    };
    if (!awaited(mysql_stmt_prepare_start(&result, statement, sql.constData(), ulong(sql.size())),
                 resume))
        return false;
    // `result` comes from the call that completed; a nonzero value takes the statement's own
    // message.
    return result == 0 || fail();
}

bool MySqlStatement::execute(const QList<MySqlValue> &values)
{
    const unsigned long expected = mysql_stmt_param_count(m_statement.get());
    // Example: 3 placeholders and 2 values fail here before anything is bound.
    if (expected != ulong(values.size())) {
        return fail(
            u"The statement has %1 placeholders but %2 values were given."_s.arg(expected).arg(
                values.size()));
    }
    std::vector<QByteArray> bytes(values.size());
    std::vector<unsigned long> lengths(values.size());
    std::vector<my_bool> nulls(values.size());
    std::vector<MYSQL_BIND> binds(values.size(), textBind());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // For an empty value, is_null is set and the buffer stays an empty array with length 0.
        nulls[i] = !values[i].has_value();
        if (values[i])
            bytes[i] = values[i]->toUtf8();
        lengths[i] = ulong(bytes[i].size());
        binds[i].buffer = bytes[i].data();
        binds[i].buffer_length = lengths[i];
        binds[i].length = &lengths[i];
        binds[i].is_null = &nulls[i];
    }
    MYSQL_STMT *statement = m_statement.get();
    // Binding is skipped for a statement without placeholders.
    if (!binds.empty() && mysql_stmt_bind_param(statement, binds.data()))
        return fail();
    int result = 0;
    const auto resume = [&result, statement](int ready) {
        return mysql_stmt_execute_cont(&result, statement, ready);
    };
    if (!awaited(mysql_stmt_execute_start(&result, statement), resume))
        return false;
    return result == 0 || fail();
}

std::optional<MySqlResult> MySqlStatement::fetchAll()
{
    MYSQL_STMT *statement = m_statement.get();
    std::unique_ptr<MYSQL_RES, MySqlResultFree> metadata(mysql_stmt_result_metadata(statement));
    if (!metadata) {
        // No metadata and no error means the statement returns no result set.
        if (mysql_stmt_errno(statement) != 0)
            return noResult();
        return MySqlResult();  // a statement without rows
    }
    const unsigned int count = mysql_num_fields(metadata.get());
    const MYSQL_FIELD *fields = mysql_fetch_fields(metadata.get());
    QStringList names;
    for (unsigned int i = 0; i < count; ++i)
        names.append(clientText(fields[i].name, fields[i].name_length));

    // All rows to the client first, so that nothing is left pending on the connection.
    if (mysql_stmt_store_result(statement) != 0)
        return noResult();
    std::vector<FieldBuffer> buffers(count);
    std::vector<MYSQL_BIND> binds(count, textBind());
    auto bindAll = [&] {
        for (unsigned int i = 0; i < count; ++i) {
            binds[i].buffer = buffers[i].bytes.data();
            binds[i].buffer_length = ulong(buffers[i].bytes.size());
            binds[i].length = &buffers[i].length;
            binds[i].is_null = &buffers[i].isNull;
            binds[i].error = &buffers[i].truncated;
        }
        return mysql_stmt_bind_result(statement, binds.data()) == 0;
    };
    if (count > 0 && !bindAll())
        return noResult();

    QList<QStringList> rows;
    rows.reserve(qsizetype(mysql_stmt_num_rows(statement)));
    for (;;) {
        const int status = mysql_stmt_fetch(statement);
        if (status == MYSQL_NO_DATA)
            break;
        // A status of 1 is an error. A truncation status is not treated as one; each column's
        // length is checked below.
        if (status == 1)
            return noResult();
        bool grown = false;
        QStringList row;
        row.reserve(count);
        for (unsigned int i = 0; i < count; ++i) {
            FieldBuffer &field = buffers[i];
            if (field.isNull) {
                row.append(QString());
                continue;
            }
            // Example: for a 600-byte field in the 256-byte buffer, `length` is 600. The buffer
            // grows to 600 and the column is fetched again from offset 0.
            if (field.length > binds[i].buffer_length) {
                field.bytes.resize(qsizetype(field.length));
                binds[i].buffer = field.bytes.data();
                binds[i].buffer_length = field.length;
                if (mysql_stmt_fetch_column(statement, &binds[i], i, 0) != 0)
                    return noResult();
                grown = true;
            }
            row.append(clientText(field.bytes.constData(), field.length));
        }
        rows.append(std::move(row));
        // Binding again points the next fetch at the resized arrays, whose data may have moved.
        if (grown && !bindAll())
            return noResult();
    }
    return MySqlResult(std::move(names), std::move(rows));
}

}  // namespace velloran
