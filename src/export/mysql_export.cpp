#include "export/mysql_export.h"

#include "calendar/columns.h"
#include "calendar/shown_table.h"
#include "export/mysql_mapping.h"

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

using Outcome = MySqlExportResult::Outcome;

constexpr int kUnitField = 2;

MySqlExportResult ended(Outcome outcome, const QString &message, int rowsInserted = 0)
{
    return {outcome, message, rowsInserted};
}

}  // namespace

MySqlExportPlan::MySqlExportPlan(const QList<int> &showFlags, const QStringList &mapping)
    : implicitDecimals_(implicitDecimalsOn(mapping))
{
    for (int column = 0; column < kColumnCount; ++column) {
        if (isMapped(mapping.value(column)) && showFlags.value(column) == 0) {
            hiddenColumnError_ =
                u"Export to MySQL error (0): not all columns for export are "
                u"selected in the data window."_s;
            return;
        }
    }
    // Each shown column of the table is paired with the column it shows, so a mapped column's
    // cells land in its own database column whatever the other columns' flags are.
    const QList<int> shown = shownColumns(showFlags);
    for (int shownColumn = 0; shownColumn < shown.size(); ++shownColumn) {
        const QString &entry = mapping.value(shown[shownColumn]);
        if (isMapped(entry))
            cells_.push_back({shownColumn, shown[shownColumn], mappedColumnName(entry)});
    }

    const QString unit = mapping.value(kUnitEntry);
    if (isMapped(unit))
        fixedValues_.push_back(
            {mappedColumnName(unit), mappingFields(unit, kUnitField + 1).at(kUnitField)});
    for (int i = 0; i < kExtraFieldCount; ++i) {
        const QString extra = mapping.value(kFirstExtraEntry + i);
        if (const QString value = chosenValue(extra); !value.isEmpty())
            fixedValues_.push_back({mappedColumnName(extra), value});
    }
}

ExportRecord MySqlExportPlan::record(const ShownTable &table, int row) const
{
    ExportRecord record;
    for (const MappedCell &cell : cells_) {
        if (cell.shownColumn >= table.columnCount())
            continue;
        record.join(
            cell.databaseColumn,
            exportedCell(cell.column, table.cellText(row, cell.shownColumn), implicitDecimals_));
    }
    if (record.isEmpty())
        return record;
    for (const FixedValue &fixed : fixedValues_)
        record.replace(fixed.databaseColumn, fixed.value);
    return record;
}

MySqlExportResult exportToMySql(const ShownTable &table, const QList<int> &showFlags,
                                const QStringList &mapping, const MySqlSettings &settings,
                                const MySqlExportProgress &progress)
{
    const MySqlExportPlan plan(showFlags, mapping);
    if (!plan.hiddenColumnError().isEmpty())
        return ended(Outcome::ColumnHidden, plan.hiddenColumnError());

    MySqlConnection connection(settings);
    if (!connection.connect())
        return ended(Outcome::NotConnected,
                     u"Export to MySQL error (1): "_s + connection.lastError());
    if (!plan.mapsAnyColumn()) {
        return ended(Outcome::NothingMapped,
                     u"Export to MySQL unsuccessful!. Please check field mappings."_s);
    }

    const int total = table.rowCount();
    QStringList columns;
    QList<MySqlValue> values;
    for (int row = 0; row < total; ++row) {
        if (progress && !progress(row, total)) {
            return ended(
                Outcome::Stopped,
                u"Export to MySQL stopped: %1 of %2 rows were inserted."_s.arg(row).arg(total),
                row);
        }
        columns.clear();
        values.clear();
        const ExportRecord record = plan.record(table, row);
        for (const ExportRecord::Field &field : record.fields()) {
            columns.append(field.column);
            values.append(field.value);
        }
        if (!connection.insert(settings.table, columns, values)) {
            return ended(Outcome::InsertFailed,
                         u"Export to MySQL error (2): "_s + connection.lastError(), row);
        }
    }
    if (total == 0) {
        return ended(Outcome::NothingMapped,
                     u"Export to MySQL unsuccessful!. Please check field mappings."_s);
    }
    return ended(Outcome::Exported, u"Export to MySQL successful!"_s, total);
}

}  // namespace velloran
