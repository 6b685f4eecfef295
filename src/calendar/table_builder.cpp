#include "calendar/table_builder.h"

#include "calendar/columns.h"
#include "calendar/event_scanner.h"
#include "calendar/event_time.h"
#include "calendar/property_line.h"
#include "calendar/text_forms.h"

#include <cstdlib>

namespace velloran {

namespace {

// Whole minutes between the two moments (seconds below a full minute dropped, toward zero).
qint64 minutesBetween(qint64 startSeconds, qint64 endSeconds)
{
    return (endSeconds - startSeconds) / 60;
}

// Hours with two decimals, rounded to the nearest hundredth, with the chosen separator.
void appendHours(QByteArray &out, qint64 minutes, char separator)
{
    if (minutes < 0)
        out.append('-');
    const qint64 hundredths = (std::llabs(minutes) * 10 + 3) / 6;  // round(|minutes| * 100 / 60)
    appendPadded(out, hundredths / 100, 1);
    out.append(separator);
    appendPadded(out, hundredths % 100, 2);
}

void appendAttendees(QByteArray &out, const std::vector<QByteArrayView> &attendees)
{
    const qsizetype cellStart = out.size();
    for (QByteArrayView line : attendees) {
        const auto name = parameterValue(line, "CN");
        if (!name)
            continue;
        if (out.size() > cellStart)
            out.append(", ");
        out.append(*name);
        if (const auto email = parameterValue(line, "EMAIL")) {
            out.append(" (");
            out.append(*email);
            out.append(')');
        }
    }
}

class Builder {
public:
    Builder(const TableOptions &options, const QList<int> &shown)
        : m_options(options),
          m_table(shown),
          m_from(options.dateFrom.toSecsSinceEpoch()),
          m_to(options.dateTo.toSecsSinceEpoch()),
          m_separator(options.decSep == u'.' ? '.' : ',')
    {
    }

    void add(const RawEvent &event);
    EventTable take() { return std::move(m_table); }

private:
    void appendCell(int column, const RawEvent &event);

    const TableOptions &m_options;
    EventTable m_table;
    const qint64 m_from;
    const qint64 m_to;
    const char m_separator;
    EventTimeReader m_times;
    TextForms m_forms;
    int m_lineNo = 0;
    // The moments of the event being added.
    QDateTime m_start;
    QDateTime m_end;
    qint64 m_minutes = 0;
};

void Builder::add(const RawEvent &event)
{
    m_start = m_times.read(event.start);
    if (!m_start.isValid())
        return;  // an event without a usable start has no place in the table
    const qint64 start = m_start.toSecsSinceEpoch();
    if (start < m_from)
        return;
    m_end = event.end.isEmpty() ? QDateTime() : m_times.read(event.end);
    const bool hasEnd = m_end.isValid();
    const qint64 end = hasEnd ? m_end.toSecsSinceEpoch() : 0;
    if (hasEnd && end > m_to)
        return;
    m_minutes = hasEnd ? minutesBetween(start, end) : 0;
    ++m_lineNo;
    for (int column : m_table.columns()) {
        appendCell(column, event);
        m_table.closeCell();
    }
    m_table.closeRow({start, end, m_minutes, m_lineNo, hasEnd});
}

void Builder::appendCell(int column, const RawEvent &event)
{
    QByteArray &out = m_table.openCell();
    switch (column) {
    case LineNo:
        return appendPadded(out, m_lineNo, 4);
    case FromDate:
        out.append(m_forms.longDate(m_start.date()));
        return;
    case StartAt:
        return m_forms.appendDayAndTime(out, m_start.date(), m_start.time());
    case ToDate:
        if (m_end.isValid())
            out.append(m_forms.longDate(m_end.date()));
        return;
    case EndAt:
        if (m_end.isValid())
            m_forms.appendDayAndTime(out, m_end.date(), m_end.time());
        return;
    case Summary:
        return appendUnescaped(out, propertyValue(event.summary), EscapeStyle::Text);
    case Categories:
        out.append(propertyValue(event.categories));
        return;
    case Description:
        return appendUnescaped(out, propertyValue(event.description), EscapeStyle::Text);
    case Location:
        return appendUnescaped(out, propertyValue(event.location), EscapeStyle::Location);
    case Attendees:
        return appendAttendees(out, event.attendees);
    case Hours:
        if (m_end.isValid())
            appendHours(out, m_minutes, m_separator);
        return;
    }
}

}  // namespace

EventTable buildTable(const CalendarLines &lines, const TableOptions &options)
{
    const QList<int> shown = shownColumns(options.colStatus);
    if (shown.isEmpty())
        return EventTable();
    Builder builder(options, shown);
    EventScanner scanner(lines);
    RawEvent event;
    while (scanner.next(event))
        builder.add(event);
    return builder.take();
}

EventTable emptyTable(const QList<int> &colStatus)
{
    return EventTable(shownColumns(colStatus));
}

int effectiveSortColumn(int sortCol, const EventTable &table)
{
    return sortCol >= 0 && sortCol < table.columnCount() ? sortCol : 0;
}

}  // namespace velloran
