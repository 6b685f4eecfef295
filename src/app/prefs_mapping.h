#pragma once

#include "export/mysql_mapping.h"

#include <QString>
#include <QStringList>

namespace velloran {

// The ":"-separated entries of the MySQL mapping as the preferences window reads and writes
// them. No window here, so the rules are testable on their own.

// A column chooser as an entry describes it: the row to select and the text to show.
struct MappingChoice {
    int row = 0;
    QString text;
};

// Row and text of entry `entryIndex` "row:text...": the row is the leading number of the first
// field (0 when it has none); "-1" (no row chosen) shows an empty text.
MappingChoice mappingChoice(const QString &entry, int entryIndex);

// The entries as the window stores them. The fields that cannot hold a colon (see
// columnTextMayHoldColons) refuse one where it is typed, so none arrives here.

// "row:text" of a column chooser.
QString mappingEntry(int row, const QString &text);
// "row:text:unit" of the hours-unit entry.
QString unitEntry(int row, const QString &text, const QString &unit);
// "row:text:description:data" of an extra field; description and data are trimmed, and any
// chosen value the entry held before is dropped.
QString extraFieldEntry(int row, const QString &text, const QString &description,
                        const QString &data);

}  // namespace velloran
