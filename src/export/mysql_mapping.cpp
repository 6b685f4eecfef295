#include "export/mysql_mapping.h"

#include "base/leading_number.h"

namespace velloran {

namespace {

constexpr int kChosenValueField = 4;

// The position after the `count`-th colon of an entry; the entry's length when it has fewer.
qsizetype afterColons(const QString &entry, int count)
{
    qsizetype position = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype colon = entry.indexOf(u':', position);
        if (colon < 0)
            return entry.size();
        position = colon + 1;
    }
    return position;
}

// The name of a column chooser's text "name (type)". The type's parentheses are matched from
// the end, so a name with blanks stays whole: "work day (date)" is the column `work day`.
QString columnName(const QString &columnText)
{
    const QString text = columnText.trimmed();
    if (text.endsWith(u')')) {
        int depth = 0;
        for (qsizetype i = text.size() - 1; i > 0; --i) {
            if (text[i] == u')')
                ++depth;
            else if (text[i] == u'(' && --depth == 0) {
                if (text[i - 1] == u' ')
                    return text.left(i).trimmed();
                break;
            }
        }
    }
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

}  // namespace

QStringList mappingFields(const QString &entry, int count)
{
    QStringList fields = entry.split(u':');
    while (fields.size() < count)
        fields.append(QString());
    return fields;
}

bool isMapped(const QString &entry)
{
    return leadingInt(mappingFields(entry, 1).constFirst()) > 0;
}

bool columnTextMayHoldColons(int entryIndex)
{
    return entryIndex < kUnitEntry;
}

bool canStoreChosenValue(const QString &value)
{
    return !value.endsWith(u':');
}

QString columnText(const QString &entry, int entryIndex)
{
    if (columnTextMayHoldColons(entryIndex))
        return entry.mid(afterColons(entry, 1));
    return mappingFields(entry, 2).at(1);
}

QString unitText(const QString &unitEntry)
{
    return unitEntry.mid(afterColons(unitEntry, 2));
}

QString mappedColumnName(const QString &entry, int entryIndex)
{
    return columnName(columnText(entry, entryIndex));
}

bool implicitDecimalsOn(const QStringList &mapping)
{
    return leadingNumber(mapping.value(kImplicitDecimalsEntry)) == 1;
}

bool extraFieldsWanted(const QStringList &mapping)
{
    const QString &entry = mapping.value(kFirstExtraEntry);
    return !entry.startsWith(u"-1::") && !entry.startsWith(u"0::");
}

QString chosenValue(const QString &extraEntry)
{
    if (extraEntry.count(u':') < kChosenValueField)
        return {};
    QString value = extraEntry.mid(afterColons(extraEntry, kChosenValueField));
    while (value.endsWith(u':'))
        value.chop(1);
    return value;
}

QString withChosenValue(const QString &extraEntry, const QString &value)
{
    const qsizetype valueStart = afterColons(extraEntry, kChosenValueField);
    QStringList head = mappingFields(extraEntry.left(valueStart), kChosenValueField + 1);
    head.resize(kChosenValueField);
    const QString endingFields(extraEntry.size() - valueStart - chosenValue(extraEntry).size(),
                               u':');
    return head.join(u':') + u':' + value + endingFields;
}

QList<int> extraFieldsWithoutValue(const QStringList &mapping)
{
    QList<int> fields;
    for (int i = 0; i < kExtraFieldCount; ++i) {
        const QString entry = mapping.value(kFirstExtraEntry + i);
        if (!mappedColumnName(entry, kFirstExtraEntry + i).isEmpty() &&
            chosenValue(entry).isEmpty())
            fields.append(i + 1);
    }
    return fields;
}

QString choiceValue(const QString &rowText)
{
    const qsizetype dash = rowText.indexOf(u" - ");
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
