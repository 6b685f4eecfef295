#include "export/mysql_export.h"

#include "calendar/table/columns.h"
#include "calendar/table/shown_table.h"

#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

using Outcome = MySqlExportResult::Outcome;

static_assert(kColumnCount == kMappedColumnCount, "one mapping entry per table column");

// After a stop, a server that answers gets this long to finish the row it has, so that the count
// of inserted rows stays exact; one that does not is left when it is over.
constexpr qint64 kStopGraceMs = 500;

MySqlExportResult ended(Outcome outcome, const QString &message, int rowsInserted = 0)
{
    return {outcome, message, rowsInserted};
}

// A stop while an insert waited for its answer cannot know whether that row went in.
MySqlExportResult stopped(int inserted, int total, bool rowUnanswered)
{
    QString message =
        u"Export to MySQL stopped: %1 of %2 rows were inserted."_s.arg(inserted).arg(total);
    if (rowUnanswered)
        message +=
            u" The server had not answered for row %1, which may still go in."_s.arg(inserted + 1);
    return ended(Outcome::Stopped, message, inserted);
}

// The server's own message counts rows of its statement ("at row 1"); what the user has to
// clean up before trying again is the rows of the export that went in.
MySqlExportResult insertFailed(const QString &reason, int inserted, int total)
{
    return ended(
        Outcome::InsertFailed,
        u"Export to MySQL error (2): %1\n%2 of %3 rows were inserted before the error."_s.arg(
            reason, QString::number(inserted), QString::number(total)),
        inserted);
}

}  // namespace

MySqlExportPlan::MySqlExportPlan(const QList<int> &showFlags, const ColumnMapping &mapping)
    : m_implicitDecimals(mapping.implicitDecimals())
{
    for (int column = 0; column < kColumnCount; ++column) {
        if (mapping.columns.at(column).choice.isMapped() && showFlags.value(column) == 0) {
            m_hiddenColumnError =
                u"Export to MySQL error (0): not all columns for export are "
                u"selected in the data window."_s;
            return;
        }
    }
    // Each shown column of the table is paired with the column it shows, so a mapped column's
    // cells land in its own database column whatever the other columns' flags are.
    const QList<int> shown = shownColumns(showFlags);
    for (int shownColumn = 0; shownColumn < shown.size(); ++shownColumn) {
        const ColumnChoice &choice = mapping.columns.at(shown[shownColumn]).choice;
        if (choice.isMapped())
            m_cells.push_back({shownColumn, shown[shownColumn], choice.columnName()});
    }

    if (mapping.unit.choice.isMapped())
        m_fixedValues.push_back({mapping.unit.choice.columnName(), mapping.unit.unit});
    for (const ExtraField &extra : mapping.extras) {
        if (extra.inUse() && !extra.chosenValue.isEmpty())
            m_fixedValues.push_back({extra.choice.columnName(), extra.chosenValue});
    }
}

ExportRecord MySqlExportPlan::record(const ShownTable &table, int row) const
{
    ExportRecord record;
    for (const MappedCell &cell : m_cells) {
        if (cell.shownColumn >= table.columnCount())
            continue;
        record.join(
            cell.databaseColumn,
            exportedCell(cell.column, table.cellText(row, cell.shownColumn), m_implicitDecimals));
    }
    if (record.isEmpty())
        return record;
    for (const FixedValue &fixed : m_fixedValues)
        record.replace(fixed.databaseColumn, fixed.value);
    return record;
}

MySqlExportResult exportToMySql(const ShownTable &table, const QList<int> &showFlags,
                                const ColumnMapping &mapping, const MySqlSettings &settings,
                                const MySqlExportProgress &progress)
{
    const MySqlExportPlan plan(showFlags, mapping);
    if (!plan.hiddenColumnError().isEmpty())
        return ended(Outcome::ColumnHidden, plan.hiddenColumnError());

    const int total = table.rowCount();
    int inserted = 0;
    QElapsedTimer sinceStop;
    const auto keepGoing = [&] {
        if (!progress || progress(inserted, total))
            return true;
        if (!sinceStop.isValid())
            sinceStop.start();
        return false;
    };
    MySqlConnection connection(settings);
    // Asked while the server is awaited too, so that a stop takes effect whatever it does.
    connection.setWaitCheck([&] { return keepGoing() || !sinceStop.hasExpired(kStopGraceMs); });
    if (!connection.connect()) {
        if (connection.wasStopped())
            return stopped(0, total, false);
        return ended(Outcome::NotConnected,
                     u"Export to MySQL error (1): "_s + connection.lastError());
    }
    if (!plan.mapsAnyColumn()) {
        return ended(Outcome::NothingMapped,
                     u"Export to MySQL unsuccessful!. Please check field mappings."_s);
    }

    QStringList columns;
    QList<MySqlValue> values;
    for (; inserted < total; ++inserted) {
        if (!keepGoing())
            return stopped(inserted, total, false);
        columns.clear();
        values.clear();
        const ExportRecord record = plan.record(table, inserted);
        for (const ExportRecord::Field &field : record.fields()) {
            columns.append(field.column);
            values.append(field.value);
        }
        if (!connection.insert(settings.table, columns, values)) {
            if (connection.wasStopped())
                return stopped(inserted, total, true);
            return insertFailed(connection.lastError(), inserted, total);
        }
    }
    if (total == 0) {
        return ended(Outcome::NothingMapped,
                     u"Export to MySQL unsuccessful!. Please check field mappings."_s);
    }
    return ended(Outcome::Exported, u"Export to MySQL successful!"_s, total);
}

}  // namespace velloran
