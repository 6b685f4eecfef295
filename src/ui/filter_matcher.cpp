#include "ui/filter_matcher.h"

#include "calendar/table/event_table.h"

#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace velloran {

FilterJobRunner &filterJobRunner()
{
    static FilterJobRunner runner = [](std::function<void()> job) {
        QThreadPool::globalInstance()->start(std::move(job));
    };
    return runner;
}

// Where a search sends what it found: the matcher while it lives. A search on the matcher's own
// thread hands it over at once; one elsewhere posts it to the matcher's event loop.
struct FilterMatcher::Mailbox {
    QMutex mutex;
    FilterMatcher *matcher = nullptr;

    void deliver(const Found &found)
    {
        QMutexLocker lock(&mutex);
        if (!matcher)
            return;
        FilterMatcher *const to = matcher;
        if (QThread::currentThread() == to->thread()) {
            lock.unlock();
            to->searched(found);
            return;
        }
        QMetaObject::invokeMethod(
            to, [to, found] { to->searched(found); }, Qt::QueuedConnection);
    }
};

FilterMatcher::FilterMatcher(QObject *parent)
    : QObject(parent), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->matcher = this;
}

FilterMatcher::~FilterMatcher()
{
    const QMutexLocker lock(&m_mailbox->mutex);
    m_mailbox->matcher = nullptr;
}

void FilterMatcher::setTable(const EventTable &table)
{
    m_table = &table;
    ++m_tableNumber;
    m_index.reset();
    m_folding = {};  // a fold of the table before ends unseen
    m_searching = false;
    m_waiting = false;
    m_lastFilter = {};
    m_lastRows.reset();
}

void FilterMatcher::prepare()
{
    folding();
}

QFuture<std::shared_ptr<const FilterIndex>> FilterMatcher::folding()
{
    if (!m_index && !m_folding.isValid() && m_table) {
        // The fold reads a copy: the table's cells fill caches as they are made.
        m_folding = QtConcurrent::run(
            [table = *m_table] { return std::make_shared<const FilterIndex>(table); });
    }
    return m_folding;
}

const FilterIndex &FilterMatcher::index()
{
    if (!m_index) {
        // Waits for a fold begun in the background, if there is one.
        m_index = m_folding.isValid() ? m_folding.result()
                                      : std::make_shared<const FilterIndex>(*m_table);
        m_folding = {};
    }
    return *m_index;
}

void FilterMatcher::match(const QString &typed)
{
    m_wanted = typed;
    m_waiting = false;
    const RowFilter filter = parseRowFilter(typed);
    if (filter.isEmpty()) {
        Q_EMIT matched(typed, {});
        return;
    }
    if (m_lastRows && filter == m_lastFilter) {
        Q_EMIT matched(typed, *m_lastRows);
        return;
    }
    if (m_searching) {
        m_waiting = typed != m_searched;
        return;
    }
    search(filter);
}

std::vector<bool> FilterMatcher::matchNow(const RowFilter &filter)
{
    const std::vector<bool> *among = narrowedFrom(filter);
    auto rows = std::make_shared<const std::vector<bool>>(among ? index().matches(filter, *among)
                                                                : index().matches(filter));
    m_lastFilter = filter;
    m_lastRows = rows;
    return *rows;
}

const std::vector<bool> *FilterMatcher::narrowedFrom(const RowFilter &filter) const
{
    return m_lastRows && narrows(filter, m_lastFilter) ? m_lastRows.get() : nullptr;
}

void FilterMatcher::search(const RowFilter &filter)
{
    m_searching = true;
    m_searched = m_wanted;
    Found found{m_tableNumber, m_wanted, filter, m_index, {}};
    auto fold = folding();
    std::shared_ptr<const std::vector<bool>> among;
    if (narrowedFrom(filter))
        among = m_lastRows;
    // Everything the search reads is its own or shared unchanged: it may outlive the table.
    filterJobRunner()([found, fold, among, mailbox = m_mailbox]() mutable {
        if (!found.index)
            found.index = fold.result();
        found.rows = std::make_shared<const std::vector<bool>>(
            among ? found.index->matches(found.filter, *among)
                  : found.index->matches(found.filter));
        mailbox->deliver(found);
    });
}

void FilterMatcher::searched(const Found &found)
{
    if (found.table != m_tableNumber)
        return;
    m_searching = false;
    if (!m_index) {
        m_index = found.index;
        m_folding = {};
    }
    m_lastFilter = found.filter;
    m_lastRows = found.rows;
    if (found.typed == m_wanted) {
        Q_EMIT matched(found.typed, *found.rows);
        return;
    }
    if (m_waiting) {
        m_waiting = false;
        match(m_wanted);
    }
}

}  // namespace velloran
