#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

// Which database column each table column goes to in a MySQL export, with the hours unit, the
// implicit-decimals switch and the three extra fields. The file stores it as 21 entries of
// fields separated by colons, without escaping; this is the one place that reads and writes
// that form. Each entry is read once, into the values below, and written back from them exactly
// as it was read, also when a hand-edited file left fields out or wrote an odd row.
inline constexpr int kMySqlMatchCount = 21;
inline constexpr int kMappedColumnCount = 11;  // entries 0 to 10, one per table column
inline constexpr int kUnitEntry = 11;
inline constexpr int kImplicitDecimalsEntry = 14;
inline constexpr int kFirstExtraEntry = 15;
inline constexpr int kExtraFieldCount = 3;

// A database column as a chooser of the preferences window stored it.
struct ColumnChoice {
    // The chooser's row: 1 or more a column of the table, 0 its empty first row, -1 a typed
    // name. Kept as written, as a hand-edited file may hold any text here.
    QString row;
    // The chooser's text: a column of the table, "summary (varchar(200))", or a typed name.
    QString text = {};

    // The choice of the row numbered row, showing text.
    static ColumnChoice ofRow(int row, const QString &text);

    // The leading number of the row; 0 without one.
    int rowNumber() const;
    // Chosen from the table's columns: a row above 0. The export fills such a column.
    bool isMapped() const;
    // The column's name: the text without its type in parentheses, whose last group is the
    // type, so a name with blanks stays whole ("work day (date)" is `work day`).
    QString columnName() const;
    // What the chooser shows: row -1 (nothing chosen) shows no text.
    QString shownText() const;

    bool operator==(const ColumnChoice &) const = default;
};

// Entries 0 to 10, "row:text". The text keeps any colons: it ends the entry.
struct MappedColumn {
    ColumnChoice choice;
    int fields = 2;  // how many fields the entry was written with; 1 in a hand-edited "0"

    bool operator==(const MappedColumn &) const = default;
};

// Entry 11, "row:text:unit": the column that receives the hours unit, and the unit, which keeps
// any colons. The column's text ends at the next colon.
struct UnitColumn {
    ColumnChoice choice;
    QString unit = {};
    int fields = 3;

    bool operator==(const UnitColumn &) const = default;
};

// Entries 15 to 17, "row:text:description:data", and once a value has been chosen for an
// export, ":" and that value, which keeps any colons but a last one (a read entry ends with two
// empty fields). The other fields end at the next colon, so the preferences window refuses
// a colon there.
struct ExtraField {
    ColumnChoice choice;
    QString description = {};
    QString data = {};  // a fixed text or a query giving the values to choose from
    QString chosenValue = {};
    int fields = 4;        // 5 with a chosen value
    int endingFields = 0;  // the empty fields after the chosen value

    // Whether the field is in use: it names a database column. An export asks for its value
    // and writes it there; one that names none has nowhere to put a value.
    bool inUse() const;
    // Stores value as the chosen value, keeping the empty fields that end the entry.
    void choose(const QString &value);
    // Whether value would read back unchanged as a chosen value: a last colon would not.
    static bool canStore(const QString &value);

    bool operator==(const ExtraField &) const = default;
};

// The mapping. As constructed, that of a new file: "0:", "H::" at 11, "0:::" at 15 to 17.
struct ColumnMapping {
    QList<MappedColumn> columns = QList<MappedColumn>(kMappedColumnCount, {{QStringLiteral("0")}});
    UnitColumn unit = {{QStringLiteral("H")}};
    QString implicitDecimalsSwitch = QStringLiteral("0:");  // entry 14 as written
    QList<ExtraField> extras = QList<ExtraField>(kExtraFieldCount, {{QStringLiteral("0")}});
    // Entries 12, 13 and 18 to 20, which no part of the program reads, as written.
    QStringList unread = QStringList(5, QStringLiteral("0:"));

    // The entries as the file holds them, read exactly; missing ones keep the default.
    static ColumnMapping fromEntries(const QStringList &entries);
    // The entries of a file as read, completed: missing ones keep the default, a unit of "0:"
    // is "H::", and the extra fields end with two empty fields.
    static ColumnMapping fromFile(QStringList entries);
    // The 21 entries in the file's form.
    QStringList entries() const;
    QString entry(int index) const;
    void setEntry(int index, const QString &text);

    // Whether the hours go to the database in hundredths (1,50 as 150): the switch's leading
    // number is exactly 1, so "1" and "1.0" are on, a hand-edited "1.5" is off.
    bool implicitDecimals() const;
    void setImplicitDecimals(bool on);

    // The column chooser's choice of entry `entryIndex`: a table column's (0 to 10), the unit's
    // (11) or an extra field's (15 to 17).
    const ColumnChoice &choice(int entryIndex) const;

    // Extra field `field`, numbered from 1.
    const ExtraField &extraField(int field) const { return extras.at(field - 1); }
    // The extra fields in use without a chosen value: an export would leave their columns NULL
    // in every row. Numbered from 1.
    QList<int> extraFieldsWithoutValue() const;

    bool operator==(const ColumnMapping &) const = default;
};

// Whether a column chooser of entry `entryIndex` can store a text holding a colon: only where
// the text ends the entry (entries 0 to 10).
bool columnTextMayHoldColons(int entryIndex);

}  // namespace velloran
