#include "app/window1.h"

#include "app/app_state.h"
#include "billing/billing_line.h"
#include "billing/table_billing.h"
#include "calendar/table/decimal_separator.h"
#include "calendar/table/row_filter.h"
#include "calendar/table/table_builder.h"
#include "ui/event_table_model.h"

#include <QItemSelectionModel>
#include <QLabel>

#include <vector>

// The status line under the data window's table: the count and hours of the listed rows, what
// they bill when there are rules, and the same of the selected rows while several are selected.

namespace velloran {

namespace {

// The listed rows of the selection, each once, in the listed order.
std::vector<int> selectedRows(const QItemSelection &selection, int rowCount)
{
    std::vector<bool> marked(size_t(rowCount), false);
    for (const QItemSelectionRange &range : selection) {
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < rowCount; ++row)
            marked[size_t(row)] = true;
    }
    std::vector<int> rows;
    for (int row = 0; row < rowCount; ++row) {
        if (marked[size_t(row)])
            rows.push_back(row);
    }
    return rows;
}

QString eventsWord(int count)
{
    return count == 1 ? QStringLiteral("event") : QStringLiteral("events");
}

}  // namespace

void Window1::followBilling()
{
    m_model->setBillingRules(m_state.billing().rules);
    connect(&m_state, &AppState::billingChanged, this,
            [this] { m_model->setBillingRules(m_state.billing().rules); });
    connect(m_model, &EventTableModel::billingChanged, this, &Window1::updateStatusLine);
    // Sorting and filtering keep the selection on its events; the sums follow both.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &Window1::updateStatusLine);
    connect(Listbox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Window1::updateStatusLine);
}

void Window1::updateStatusLine()
{
    const EventTable &table = m_model->table();
    const TableBilling &billing = m_model->billing();
    const char separator = decimalSeparator(m_state.decSep());
    const int rows = table.rowCount();
    const std::vector<int> selected = selectedRows(Listbox1->selectionModel()->selection(), rows);
    QString count;
    BillingSum sum;
    // One selected row is where the user clicked last, and its hours stand in its row: the line
    // keeps the listed rows' sums until several are selected.
    if (selected.size() > 1) {
        // "3 of 20 events selected": the selection's sums.
        count = QStringLiteral("%1 of %2 %3 selected")
                    .arg(QString::number(selected.size()), QString::number(rows), eventsWord(rows));
        for (const int row : selected)
            sum.addRow(table, billing, row);
    } else {
        // "3 of 120 events" while the filter leaves rows out.
        const int all = m_model->isFiltering() ? m_model->unfilteredRowCount() : rows;
        count = all == rows ? QString::number(rows) : QStringLiteral("%1 of %2").arg(rows).arg(all);
        count += u' ' + eventsWord(all);
        for (int row = 0; row < rows; ++row)
            sum.addRow(table, billing, row);
    }
    QString text =
        QStringLiteral("%1 \u00B7 %2 hours").arg(count, hoursText(sum.hundredths, separator));
    if (!billing.rules().isEmpty())
        text += QStringLiteral(" \u00B7 ") +
                billedLineText(sum, billing.rules().first().currency, separator);
    for (const QString &note : listNotes(table))
        text += QStringLiteral(" \u00B7 ") + note;
    if (const QString note = unknownColumnNote(parseRowFilter(m_model->filter())); !note.isEmpty())
        text += QStringLiteral(" \u00B7 ") + note;
    if (!m_sourceNote.isEmpty())
        text += QStringLiteral(" \u00B7 ") + m_sourceNote;
    statusLine->setText(text);
}

}  // namespace velloran
