#pragma once

#include "settings/stored_preferences.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

// The entries of the MySQL mapping (their places are named beside the stored preferences).
// Fields: row (in the preferences window's column chooser), column text, and for some entries
// unit, or description, data and chosen value.

// The fields of an entry split at every colon; a hand-edited entry that lacks fields gets empty
// ones, so the list always has at least `count` elements.
QStringList mappingFields(const QString &entry, int count);

// Where a colon can be kept. The entries have no escaping, so a field may hold colons only when
// it is the last one: the text of a table column's entry "row:text" (entries 0 to 10), the unit
// of "row:text:unit", and the chosen value of an extra field except at its end (a read entry
// ends with empty fields). Every other field ends at the next colon.
bool columnTextMayHoldColons(int entryIndex);
// Whether a value can be stored as an extra field's chosen value and read back unchanged.
bool canStoreChosenValue(const QString &value);

// The column chooser's text of entry `entryIndex`: all after the first colon for a table
// column's entry, field 1 for the unit and extra entries.
QString columnText(const QString &entry, int entryIndex);
// The hours unit of the unit entry: all after its second colon.
QString unitText(const QString &unitEntry);

// Whether an entry names a database column: a row above 0 in the column chooser. Row 0 is the
// empty choice, -1 a typed name that matched no column.
bool isMapped(const QString &entry);

// The database column of entry `entryIndex`, whose text is the column's name followed by its
// type in parentheses, "summary (varchar(200))".
QString mappedColumnName(const QString &entry, int entryIndex);

// Whether the hours go to the database in hundredths (1,50 as 150): the switch's leading number
// is exactly 1, so "1" and "1.0" are on, a hand-edited "1.5" is off. The preferences window
// shows and stores what this says.
bool implicitDecimalsOn(const QStringList &mapping);

// Extra field 1 has a database column chosen, so an export first asks for the extra values.
bool extraFieldsWanted(const QStringList &mapping);

// The value chosen for an extra field at the last export, all after the entry's fourth colon
// without the empty fields that end it; empty when none.
QString chosenValue(const QString &extraEntry);
// The entry with its chosen value replaced (missing fields added empty, the empty fields that
// end it kept).
QString withChosenValue(const QString &extraEntry, const QString &value);
// The extra fields, numbered from 1, that name a database column but have no chosen value: an
// export would leave that column NULL in every row.
QList<int> extraFieldsWithoutValue(const QStringList &mapping);

// The value of a row of an extra field's menu: the text before the first " - ", trimmed.
QString choiceValue(const QString &rowText);

// Whether a data text begins like a query: "select " in any letter case.
bool startsLikeQuery(const QString &data);
// Whether an extra field's data is a query rather than a fixed text: it begins like one, holds
// " from " in any letter case and has at least 15 characters.
bool isQuery(const QString &data);

}  // namespace velloran
