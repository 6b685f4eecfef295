#pragma once

#include <QString>

namespace velloran {

// The extra fields' data as the export offers it for choice (the entries themselves are read
// and written by ColumnMapping).

// The value of a row of an extra field's menu: the text before the first " - ", trimmed.
QString choiceValue(const QString &rowText);

// Whether a data text begins like a query: "select " in any letter case.
bool startsLikeQuery(const QString &data);
// Whether an extra field's data is a query rather than a fixed text: it begins like one, holds
// " from " in any letter case and has at least 15 characters.
bool isQuery(const QString &data);

}  // namespace velloran
