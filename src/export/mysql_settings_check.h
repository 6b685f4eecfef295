#pragma once

#include <QString>
#include <QStringList>

namespace velloran {

// Checks the six MySQL settings (server, port, user, password, database, table) one after the
// other, connects, makes sure the table can be read and, when `discoverColumns` is set, lists
// the table's columns. Returns the message for the user: the first setting that is missing,
// the client's own message when connecting or reading the table fails, or empty on success.
//
// A successful discovery replaces `tableColumns` with the table's columns other than its
// primary-key columns, in the table's order, each as "name (type)"; anything else leaves it
// as it was.
QString checkMySqlSettings(const QStringList &settings, bool discoverColumns,
                           QStringList &tableColumns);

}  // namespace velloran
