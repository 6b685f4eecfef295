#pragma once

#include "calendar/table/shown_table.h"

#include <QString>

namespace velloran {

// What saving a CSV file came to: ok, or the step that failed and the system's reason (which
// may be empty when the file could not be created). Each caller names the file in its own words.
struct CsvFileSaved {
    enum class Step { Create, Write };
    bool ok = true;
    Step failedStep = Step::Create;
    QString error;
};

// Saves the table as CSV at path as outputTarget() decides: a file is replaced whole (written
// beside it and put in place at the end, so a failure never leaves half a file where the old one
// was), a device or a FIFO is written to as it is, anything else is refused at the Create step.
CsvFileSaved saveCsvFile(const ShownTable &table, const QString &path);

}  // namespace velloran
