#include "ui/event_table_model.h"

#include "calendar/table/columns.h"
#include "ui/copying_table_view.h"

#include <vector>

namespace velloran {

namespace {

// A cell is one line a few hundred pixels wide, so a long text is shown cut: laying out a
// calendar's megabyte-long line to elide it, or for a tooltip, freezes the window for minutes.
// Copying and the exports read the whole text from the table.
constexpr qsizetype kLongestShownText = 1000;

QString shownText(const EventTable &table, int row, int column)
{
    std::string utf8;
    table.appendCellUtf8(row, column, utf8);
    // A character takes four bytes at most: only what can be shown is converted, cut at the
    // start of a character.
    qsizetype size = qsizetype(utf8.size());
    if (size > 4 * kLongestShownText) {
        size = 4 * kLongestShownText;
        for (int back = 0; back < 3 && (uchar(utf8[size_t(size)]) & 0xC0) == 0x80; ++back)
            --size;
    }
    QString text = QString::fromUtf8(utf8.data(), size);
    const bool cut = size < qsizetype(utf8.size()) || text.size() > kLongestShownText;
    if (text.size() > kLongestShownText)
        text.truncate(text.at(kLongestShownText - 1).isHighSurrogate() ? kLongestShownText - 1
                                                                       : kLongestShownText);
    if (cut)
        text += u'\u2026';
    return text;
}

}  // namespace

EventTableModel::EventTableModel(QObject *parent) : ShownTableModel(parent)
{
    m_matcher.setTable(m_table);
    connect(&m_matcher, &FilterMatcher::matched, this, &EventTableModel::showRows);
}

void EventTableModel::setTable(EventTable table)
{
    beginResetModel();
    m_table = std::move(table);
    m_matcher.setTable(m_table);
    applyFilter();
    bill();
    endResetModel();
    Q_EMIT listedRowsChanged();
}

void EventTableModel::setFilter(const QString &typed)
{
    if (typed == m_matcher.wanted())
        return;
    m_matcher.match(typed);
}

void EventTableModel::showRows(const QString &typed, const std::vector<bool> &rows)
{
    m_filter = typed;
    m_filtering = !parseRowFilter(typed).isEmpty();
    keepIndexesOnTheirRows([&] { m_table.showOnly(rows); });
    Q_EMIT listedRowsChanged();
}

void EventTableModel::prepareFilter()
{
    m_matcher.prepare();
}

// What the filter last typed lists of a new table.
void EventTableModel::applyFilter()
{
    m_filter = m_matcher.wanted();
    const RowFilter filter = parseRowFilter(m_filter);
    m_filtering = !filter.isEmpty();
    m_table.showOnly(m_filtering ? m_matcher.matchNow(filter) : std::vector<bool>());
}

void EventTableModel::setBillingRules(const QList<BillingRule> &rules)
{
    if (rules == m_rules)
        return;
    m_rules = rules;
    bill();
    Q_EMIT billingChanged();
}

void EventTableModel::bill()
{
    // The rules read the cells folded as the filter reads them: one fold serves both.
    m_billing = m_rules.isEmpty() ? TableBilling(m_table, {})
                                  : TableBilling(m_table, m_matcher.index(), m_rules);
}

QVariant EventTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == kWholeTextRole)
        return m_table.cellText(index.row(), index.column());
    // Hours are numbers: their places line up at the right.
    if (role == Qt::TextAlignmentRole)
        return m_table.columns().value(index.column()) == Hours
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return shownText(m_table, index.row(), index.column());
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return ShownTableModel::headerData(section, orientation, role);
}

void EventTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_table.columnCount())
        return;
    keepIndexesOnTheirRows([&] { m_table.sortBy(column, order); });
}

void EventTableModel::keepIndexesOnTheirRows(const std::function<void()> &change)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> stored;
    stored.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        stored.push_back(m_table.storedRow(index.row()));
    change();
    std::vector<int> shownRowOf(size_t(m_table.storedRowCount()), -1);
    for (int row = 0; row < m_table.rowCount(); ++row)
        shownRowOf[size_t(m_table.storedRow(row))] = row;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = shownRowOf[size_t(stored[size_t(i)])];
        after.append(row < 0 ? QModelIndex() : index(row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velloran
