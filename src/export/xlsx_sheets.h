#pragma once

#include <QString>

namespace velloran {

class EventTable;
class TableBilling;
class XlsxWorkbook;

// Adds sheet "Events" (and, with billing, sheet "Totals") to the workbook. The reason when the
// sheets cannot be made, empty on success.
QString addXlsxSheets(XlsxWorkbook &workbook, const EventTable &table, const TableBilling *billing);

}  // namespace velloran
