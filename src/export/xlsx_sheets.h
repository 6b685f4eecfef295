#pragma once

#include <QString>

struct lxw_workbook;

namespace velloran {

class EventTable;
class TableBilling;

// Adds sheet "Events" (and, with billing, sheet "Totals") to the workbook. The reason when a
// cell cannot be written, empty on success.
QString addXlsxSheets(lxw_workbook *workbook, const EventTable &table, const TableBilling *billing);

}  // namespace velloran
