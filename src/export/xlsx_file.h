#pragma once

#include "export/csv_file.h"

#include <QString>

namespace velloran {

class EventTable;
class TableBilling;

// Saves the listed rows as an Excel workbook (.xlsx) at path, as saveCsvFile() saves CSV: a file
// is replaced whole or not at all, a device or a FIFO is written to as it is, anything else is
// refused at the Create step. Sheet "Events" holds the shown columns and rows in the shown
// order, typed: dates as dates, "Start at" and "End at" as date-times, "Line No" and "Hours" as
// numbers, the rest as text. With billing, the rows' billable hours and client follow, and sheet
// "Totals" sums them per client with the rate and the amount.
CsvFileSaved saveXlsxFile(const EventTable &table, const TableBilling *billing,
                          const QString &path);

// Whether a path names an Excel workbook: it ends in ".xlsx", in any case.
bool isXlsxPath(const QString &path);

}  // namespace velloran
