#pragma once

#include "export/mysql_connection.h"
#include "export/mysql_values.h"
#include "settings/column_mapping.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velloran {

class ShownTable;

// What an export of an empty table says instead of connecting.
inline QString noDataToExportMessage()
{
    return QStringLiteral("No data to export...");
}

// What goes where: worked out once per export from the show flags and the mapping, since every
// row has the same columns.
class MySqlExportPlan {
public:
    MySqlExportPlan(const QList<int> &showFlags, const ColumnMapping &mapping);

    // Message (0) when a mapped column is hidden in the data window; empty otherwise.
    const QString &hiddenColumnError() const { return m_hiddenColumnError; }
    // Whether any shown column is mapped; without one no row is inserted.
    bool mapsAnyColumn() const { return !m_cells.empty(); }
    // The database row of a table row.
    ExportRecord record(const ShownTable &table, int row) const;

private:
    struct MappedCell {
        int shownColumn;  // in the table as shown
        int column;       // in the column model
        QString databaseColumn;
    };
    struct FixedValue {
        QString databaseColumn;
        QString value;
    };

    QString m_hiddenColumnError;
    std::vector<MappedCell> m_cells;
    bool m_implicitDecimals = false;
    std::vector<FixedValue> m_fixedValues;  // the unit, then the extra values, in that order
};

struct MySqlExportResult {
    enum class Outcome {
        Exported,
        NothingMapped,
        ColumnHidden,
        NotConnected,
        InsertFailed,
        Stopped
    };
    Outcome outcome;
    QString message;  // for the user, one of the export's end messages
    int rowsInserted = 0;

    bool succeeded() const { return outcome == Outcome::Exported; }
};

// Asked with the rows inserted so far between rows and, while the server is awaited, at least
// every 50 ms. False stops the export: between rows at once; during an insert when the server
// has answered it, or half a second later without waiting for it any longer.
using MySqlExportProgress = std::function<bool(int inserted, int total)>;

// Inserts every row of the table as shown into the table the settings name, one insert per row
// over one connection, without a transaction: a failing insert ends the export and the rows
// before it stay. The end messages of a failed or stopped export say how many rows went in.
// `showFlags` and `mapping` are the data window's show flags and the stored field mapping.
MySqlExportResult exportToMySql(const ShownTable &table, const QList<int> &showFlags,
                                const ColumnMapping &mapping, const MySqlSettings &settings,
                                const MySqlExportProgress &progress = {});

}  // namespace velloran
