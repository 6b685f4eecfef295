/*
 * Reads and writes the colon-separated text entries of a column mapping so that an entry read and
 * written back comes out as it was. Each reader records how many fields the entry had, and the
 * writer keeps that many even when they are empty. ColumnMapping sends each entry index to a
 * mapped column, the unit, the implicit-decimals switch, an extra field or an unread slot kept as
 * plain text; fromFile fills in defaults before reading.
 */
#include "settings/column_mapping.h"

#include "base/leading_number.h"

#include <algorithm>

namespace velloran {

namespace {

// Row, text, description, data and value.
constexpr int kExtraEntryFields = 5;

// The fields of an entry split at its colons, at most `count` of them: the last keeps the rest
// of the entry, colons and all. Joined with colons again they give the entry.
QStringList splitFields(const QString &entry, int count)
{
    // "a:b:c" with count 2 gives "a" and "b:c"; an empty entry gives one empty field, so fields[0]
    // always exists.
    QStringList fields;
    qsizetype start = 0;
    while (fields.size() < count - 1) {
        const qsizetype colon = entry.indexOf(u':', start);
        if (colon < 0)
            break;
        fields.append(entry.mid(start, colon - start));
        start = colon + 1;
    }
    fields.append(entry.mid(start));
    return fields;
}

// The entry of fields: the first `written` of them, and any later one that holds a value.
QString joinFields(QStringList fields, int written)
{
    // At least one field stays: "5", "", "" gives "5" with written 1 and "5::" with written 3.
    while (fields.size() > std::max(written, 1) && fields.constLast().isEmpty())
        fields.removeLast();
    return fields.join(u':');
}

MappedColumn readMappedColumn(const QString &entry)
{
    const QStringList fields = splitFields(entry, 2);
    // "3" reads as one field and writes back as "3"; "3:" reads as two and writes back as "3:".
    return {{fields[0], fields.value(1)}, int(fields.size())};
}

QString writeMappedColumn(const MappedColumn &column)
{
    return joinFields({column.choice.row, column.choice.text}, column.fields);
}

UnitColumn readUnitColumn(const QString &entry)
{
    const QStringList fields = splitFields(entry, 3);
    return {{fields[0], fields.value(1)}, fields.value(2), int(fields.size())};
}

QString writeUnitColumn(const UnitColumn &unit)
{
    return joinFields({unit.choice.row, unit.choice.text, unit.unit}, unit.fields);
}

ExtraField readExtraField(const QString &entry)
{
    const QStringList fields = splitFields(entry, kExtraEntryFields);
    ExtraField extra{{fields[0], fields.value(1)}, fields.value(2), fields.value(3), {}, 0, 0};
    extra.fields = int(fields.size());
    QString value = fields.value(4);
    // Colons ending the value are counted, not kept: "2:a:b:c:v::" gives value "v" and 2 ending
    // fields.
    while (value.endsWith(u':')) {
        value.chop(1);
        ++extra.endingFields;
    }
    extra.chosenValue = value;
    return extra;
}

QString writeExtraField(const ExtraField &extra)
{
    QString value = extra.chosenValue;
    // They are put back when the entry had all five fields or has a value; choose() sets the count
    // to five.
    if (extra.fields >= kExtraEntryFields || !value.isEmpty())
        value += QString(extra.endingFields, u':');
    return joinFields({extra.choice.row, extra.choice.text, extra.description, extra.data, value},
                      extra.fields);
}

// The place of an unread entry in ColumnMapping::unread; -1 for the others.
int unreadSlot(int index)
{
    // Entries 12 and 13 take slots 0 and 1, entries from 18 on slots 2 upward.
    if (index == 12 || index == 13)
        return index - 12;
    if (index >= 18 && index < kMySqlMatchCount)
        return index - 16;
    return -1;
}

}  // namespace

ColumnChoice ColumnChoice::ofRow(int row, const QString &text)
{
    return {QString::number(row), text};
}

int ColumnChoice::rowNumber() const
{
    return leadingInt(row);
}

bool ColumnChoice::isMapped() const
{
    return rowNumber() > 0;
}

QString ColumnChoice::columnName() const
{
    const QString trimmed = text.trimmed();
    // The type's parentheses are matched from the end.
    if (trimmed.endsWith(u')')) {
        // "start (datetime(6))" is scanned from the end to the "(" that opens the last group; a
        // blank before it gives "start". "price(2)" has none, so the first word is taken whole.
        int depth = 0;
        for (qsizetype i = trimmed.size() - 1; i > 0; --i) {
            if (trimmed[i] == u')')
                ++depth;
            else if (trimmed[i] == u'(' && --depth == 0) {
                if (trimmed[i - 1] == u' ')
                    return trimmed.left(i).trimmed();
                break;
            }
        }
    }
    const qsizetype blank = trimmed.indexOf(u' ');
    return blank < 0 ? trimmed : trimmed.left(blank);
}

QString ColumnChoice::shownText() const
{
    // A row of "-1" shows no text.
    return row == u"-1" ? QString() : text;
}

bool ExtraField::inUse() const
{
    return !choice.columnName().isEmpty();
}

void ExtraField::choose(const QString &value)
{
    chosenValue = value;
    fields = kExtraEntryFields;
}

bool ExtraField::canStore(const QString &value)
{
    // readExtraField takes colons ending the value as ending fields, so such a value would not
    // come back as stored.
    return !value.endsWith(u':');
}

ColumnMapping ColumnMapping::fromEntries(const QStringList &entries)
{
    ColumnMapping mapping;
    // Entries past kMySqlMatchCount are ignored; missing ones keep the defaults of a new mapping.
    for (int i = 0; i < std::min(int(entries.size()), kMySqlMatchCount); ++i)
        mapping.setEntry(i, entries[i]);
    return mapping;
}

ColumnMapping ColumnMapping::fromFile(QStringList entries)
{
    // Short files are padded with "0:", an unset unit becomes "H::", and each extra entry is made
    // to end in "::".
    while (entries.size() < kMySqlMatchCount)
        entries.append(QStringLiteral("0:"));
    if (entries[kUnitEntry] == u"0:")
        entries[kUnitEntry] = QStringLiteral("H::");
    for (int i = 0; i < kExtraFieldCount; ++i) {
        QString &extra = entries[kFirstExtraEntry + i];
        if (!extra.endsWith(QStringLiteral("::")))
            extra += QStringLiteral("::");
    }
    return fromEntries(entries);
}

QStringList ColumnMapping::entries() const
{
    QStringList list;
    for (int i = 0; i < kMySqlMatchCount; ++i)
        list.append(entry(i));
    return list;
}

QString ColumnMapping::entry(int index) const
{
    if (index >= 0 && index < kMappedColumnCount)
        return writeMappedColumn(columns.at(index));
    if (index == kUnitEntry)
        return writeUnitColumn(unit);
    if (index == kImplicitDecimalsEntry)
        return implicitDecimalsSwitch;
    if (index >= kFirstExtraEntry && index < kFirstExtraEntry + kExtraFieldCount)
        return writeExtraField(extras.at(index - kFirstExtraEntry));
    // An index with no place gives an empty entry.
    const int slot = unreadSlot(index);
    return slot < 0 ? QString() : unread.at(slot);
}

void ColumnMapping::setEntry(int index, const QString &text)
{
    // An index with no place is ignored.
    if (index >= 0 && index < kMappedColumnCount)
        columns[index] = readMappedColumn(text);
    else if (index == kUnitEntry)
        unit = readUnitColumn(text);
    else if (index == kImplicitDecimalsEntry)
        implicitDecimalsSwitch = text;
    else if (index >= kFirstExtraEntry && index < kFirstExtraEntry + kExtraFieldCount)
        extras[index - kFirstExtraEntry] = readExtraField(text);
    else if (const int slot = unreadSlot(index); slot >= 0)
        unread[slot] = text;
}

const ColumnChoice &ColumnMapping::choice(int entryIndex) const
{
    // Any index from kFirstExtraEntry on is read as an extra, and any other besides the unit as a
    // mapped column, so callers pass only those.
    if (entryIndex == kUnitEntry)
        return unit.choice;
    if (entryIndex >= kFirstExtraEntry)
        return extras.at(entryIndex - kFirstExtraEntry).choice;
    return columns.at(entryIndex).choice;
}

bool ColumnMapping::implicitDecimals() const
{
    // On only when the switch text reads as the number 1.
    return leadingNumber(implicitDecimalsSwitch) == 1;
}

void ColumnMapping::setImplicitDecimals(bool on)
{
    implicitDecimalsSwitch = on ? QStringLiteral("1") : QStringLiteral("0");
}

QList<int> ColumnMapping::extraFieldsWithoutValue() const
{
    QList<int> fields;
    // Fields are numbered from 1.
    for (int field = 1; field <= kExtraFieldCount; ++field) {
        if (extraField(field).inUse() && extraField(field).chosenValue.isEmpty())
            fields.append(field);
    }
    return fields;
}

bool columnTextMayHoldColons(int entryIndex)
{
    // True for each index below kUnitEntry; a mapped column splits at its first colon only, so its
    // text keeps any later ones.
    return entryIndex < kUnitEntry;
}

}  // namespace velloran
