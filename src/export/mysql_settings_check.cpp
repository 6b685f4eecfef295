#include "export/mysql_settings_check.h"

#include "base/leading_number.h"
#include "export/mysql_connection.h"

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

// The columns outside the primary key. Asked through key_column_usage rather than column_key,
// because the server also marks a unique NOT NULL column "PRI" when a table has no primary key,
// and such a column must still be offered. The schema and table names are bound.
constexpr auto kColumnQuery =
    u"SELECT c.column_name AS column_name, c.column_type AS column_type"
    " FROM information_schema.columns c"
    " WHERE c.table_schema = ? AND c.table_name = ?"
    " AND NOT EXISTS (SELECT 1 FROM information_schema.key_column_usage k"
    " WHERE k.constraint_name = 'PRIMARY' AND k.table_schema = c.table_schema"
    " AND k.table_name = c.table_name AND k.column_name = c.column_name)"
    " ORDER BY c.ordinal_position";

// Why settings cannot work, before any connection is tried; empty when nothing is missing.
QString missingSetting(const MySqlSettings &settings)
{
    if (settings.host.isEmpty())
        return u"Please enter a server IP or domain name."_s;
    // A negative number or one past the last port is as unusable as none.
    const int port = leadingInt(settings.port);
    if (settings.port.isEmpty() || port < 1 || port > 65535)
        return u"Please enter the port number of the MySQL server."_s;
    if (settings.user.isEmpty())
        return u"Please enter a username."_s;
    if (settings.password.isEmpty())
        return u"Please enter the user's password."_s;
    if (settings.database.isEmpty())
        return u"Please enter the name of an existing database."_s;
    if (settings.table.isEmpty())
        return u"Please enter the name of an existing table."_s;
    return QString();
}

}  // namespace

QString checkMySqlSettings(const QStringList &list, bool discoverColumns, QStringList &tableColumns)
{
    const MySqlSettings settings = MySqlSettings::fromList(list);
    if (QString message = missingSetting(settings); !message.isEmpty())
        return message;

    MySqlConnection connection(settings);
    if (!connection.connect())
        return connection.lastError();
    // Only whether the table can be read matters, not the count.
    if (!connection.select(u"SELECT COUNT(*) FROM "_s + quoteMySqlIdentifier(settings.table)))
        return connection.lastError();
    if (!discoverColumns)
        return QString();

    const std::optional<MySqlResult> columns =
        connection.select(QString::fromUtf16(kColumnQuery), {settings.database, settings.table});
    if (!columns)
        return u"Error getting column names: "_s + connection.lastError();
    QStringList discovered;
    discovered.reserve(columns->rowCount());
    for (qsizetype row = 0; row < columns->rowCount(); ++row) {
        discovered.append(columns->field(row, u"column_name") + u" ("_s +
                          columns->field(row, u"column_type") + u')');
    }
    tableColumns = std::move(discovered);
    return QString();
}

}  // namespace velloran
