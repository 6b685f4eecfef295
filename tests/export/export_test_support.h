#pragma once

// What the MySQL export tests share: a shown table of plain texts (the exports read nothing
// else) and stored mapping entries.

#include "calendar/table/shown_table.h"
#include "settings/stored_preferences.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace vtest {

class PlainTable : public velloran::ShownTable {
public:
    explicit PlainTable(QList<QStringList> rows) : rows_(std::move(rows)) {}
    int rowCount() const override { return int(rows_.size()); }
    int columnCount() const override { return rows_.isEmpty() ? 0 : int(rows_[0].size()); }
    QString heading(int column) const override { return QString::number(column); }
    QString cellText(int row, int column) const override { return rows_[row][column]; }

private:
    QList<QStringList> rows_;
};

// The 21 mapping entries with nothing mapped, no implicit decimals and no extra fields, then
// the given entries set, as the preferences window stores them ("row:name (type)"...).
inline velloran::ColumnMapping exportMappingOf(
    std::initializer_list<std::pair<int, QString>> entries)
{
    QStringList match(velloran::kMySqlMatchCount, QStringLiteral("0:"));
    match[velloran::kImplicitDecimalsEntry] = QStringLiteral("0");
    for (int i = 0; i < velloran::kExtraFieldCount; ++i)
        match[velloran::kFirstExtraEntry + i] = QStringLiteral("0::::");
    for (const auto &[index, entry] : entries)
        match[index] = entry;
    return velloran::ColumnMapping::fromEntries(match);
}

// The same with the entries as UTF-8 literals.
inline velloran::ColumnMapping exportMapping(
    std::initializer_list<std::pair<int, const char *>> entries)
{
    velloran::ColumnMapping match = exportMappingOf({});
    for (const auto &[index, entry] : entries)
        match.setEntry(index, QString::fromUtf8(entry));
    return match;
}

}  // namespace vtest
