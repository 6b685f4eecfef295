#pragma once

#include "calendar/table/shown_table.h"

#include <QString>

namespace velloran {

// Writes the table as CSV to standard output, or to path as saveCsvFile() does (a file replaced
// as a whole, never half written; a device or FIFO written to as it is). Returns an error text,
// empty on success.
QString writeTableCsv(const ShownTable &table, const QString &path);

class EventTable;
class TableBilling;

// Writes the listed rows as an Excel workbook at path, as saveXlsxFile() does, with what they
// bill when billing is given. Returns an error text, empty on success.
QString writeTableXlsx(const EventTable &table, const TableBilling *billing, const QString &path);

}  // namespace velloran
