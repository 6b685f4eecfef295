#pragma once

#include "calendar/table/shown_table.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <string>

namespace velloran {

// One CSV field: the text in double quotes (inner quotes doubled) followed by ";".
void appendCsvField(std::string &line, QByteArrayView utf8);

// Writes the heading line and every row as CSV (UTF-8, no byte-order mark, LF line ends).
// Bytes of the cells that are not valid UTF-8 (a damaged calendar's) are written as U+FFFD and
// NUL bytes are left out, so the file is always UTF-8. Returns false with the device's error
// text when a write fails.
bool writeCsv(const ShownTable &table, QIODevice &device, QString *error = nullptr);

}  // namespace velloran
