#pragma once

#include "calendar/shown_table.h"

#include <QString>

namespace velloran {

// Writes the table as CSV to standard output, or to path replaced as a whole (never a half
// written file). Returns an error text, empty on success.
QString writeTableCsv(const ShownTable &table, const QString &path);

}  // namespace velloran
