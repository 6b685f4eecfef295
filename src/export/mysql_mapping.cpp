/*
 * Reads the value of an extra field's menu row and tells a query text from a fixed text by plain
 * text checks.
 */
#include "export/mysql_mapping.h"

namespace velloran {

QString choiceValue(const QString &rowText)
{
    const qsizetype dash = rowText.indexOf(u" - ");
    // Example: "12 - Metres" gives "12".
    return (dash < 0 ? rowText : rowText.left(dash)).trimmed();
}

bool startsLikeQuery(const QString &data)
{
    return data.left(7).toLower() == u"select ";
}

bool isQuery(const QString &data)
{
    return startsLikeQuery(data) && data.contains(u" from ", Qt::CaseInsensitive) &&
           data.size() >= 15;
}

}  // namespace velloran
