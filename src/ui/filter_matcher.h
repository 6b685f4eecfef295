#pragma once

#include "calendar/table/filter_index.h"
#include "calendar/table/row_filter.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace velloran {

class EventTable;

// Runs a filter's search away from the GUI thread. The program's runs it on Qt's thread pool; a
// test may run the searches itself, when and in what order it chooses.
using FilterJobRunner = std::function<void(std::function<void()> job)>;
FilterJobRunner &filterJobRunner();

// Finds the rows a typed filter keeps without holding up the typing: each text is searched in
// the background, one search at a time, and its rows are said (matched) only if it is still the
// text asked for last. Texts typed during a search are not searched; the last of them is, once
// it ends. A text that narrows the one searched before is searched among that one's rows.
class FilterMatcher : public QObject {
    Q_OBJECT

public:
    explicit FilterMatcher(QObject *parent = nullptr);
    ~FilterMatcher() override;

    // The table searched from now on; it must stay in place until the next one is set. What was
    // found in the one before is forgotten, and a search of it still running ends unsaid.
    void setTable(const EventTable &table);
    // Folds the table's cells in the background, so that the first search finds them ready.
    void prepare();
    // The table's cells folded, waiting for them if need be.
    const FilterIndex &index();

    // Asks for a text's rows: matched says them, at once for a text without terms or one whose
    // rows are known, else when the search ends.
    void match(const QString &typed);
    // The rows of a filter found at once, on this thread.
    std::vector<bool> matchNow(const RowFilter &filter);
    const QString &wanted() const { return m_wanted; }

Q_SIGNALS:
    // The rows the text asked for last keeps, per stored row; none for all of them.
    void matched(const QString &typed, const std::vector<bool> &rows);

private:
    struct Found {
        quint64 table = 0;
        QString typed;
        RowFilter filter;
        std::shared_ptr<const FilterIndex> index;
        std::shared_ptr<const std::vector<bool>> rows;
    };
    struct Mailbox;

    void search(const RowFilter &filter);
    void searched(const Found &found);
    QFuture<std::shared_ptr<const FilterIndex>> folding();
    const std::vector<bool> *narrowedFrom(const RowFilter &filter) const;

    const EventTable *m_table = nullptr;
    quint64 m_tableNumber = 0;  // counts the tables set, so that a search knows its own
    std::shared_ptr<const FilterIndex> m_index;
    QFuture<std::shared_ptr<const FilterIndex>> m_folding;
    QString m_wanted;
    bool m_searching = false;
    QString m_searched;      // the text of the running search
    bool m_waiting = false;  // m_wanted waits for the running search to end
    RowFilter m_lastFilter;  // the last filter searched, found or not wanted any longer
    std::shared_ptr<const std::vector<bool>> m_lastRows;
    std::shared_ptr<Mailbox> m_mailbox;
};

}  // namespace velloran
