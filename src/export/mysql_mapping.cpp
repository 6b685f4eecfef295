#include "export/mysql_mapping.h"

#include "calendar/leading_number.h"

namespace velloran {

namespace {

constexpr int kChosenValueField = 4;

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

QString mappedColumnName(const QString &entry)
{
    const QString text = mappingFields(entry, 2).at(1).trimmed();
    // The type's parentheses are matched from the end, so a name with blanks stays whole:
    // "work day (date)" is the column `work day`.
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
    const QStringList fields = extraEntry.split(u':');
    return fields.value(kChosenValueField);
}

QString withChosenValue(const QString &extraEntry, const QString &value)
{
    QStringList fields = mappingFields(extraEntry, kChosenValueField + 1);
    fields[kChosenValueField] = value;
    return fields.join(u':');
}

QList<int> extraFieldsWithoutValue(const QStringList &mapping)
{
    QList<int> fields;
    for (int i = 0; i < kExtraFieldCount; ++i) {
        const QString entry = mapping.value(kFirstExtraEntry + i);
        if (!mappedColumnName(entry).isEmpty() && chosenValue(entry).isEmpty())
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
