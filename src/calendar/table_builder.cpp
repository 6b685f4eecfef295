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
void appendHours(std::string &out, qint64 minutes, char separator)
{
    if (minutes < 0)
        out.push_back('-');
    const qint64 hundredths = (std::llabs(minutes) * 10 + 3) / 6;  // round(|minutes| * 100 / 60)
    appendPadded(out, hundredths / 100, 1);
    out.push_back(separator);
    appendPadded(out, hundredths % 100, 2);
}

void appendAttendees(std::string &out, const std::vector<QByteArrayView> &attendees)
{
    const size_t cellStart = out.size();
    for (QByteArrayView line : attendees) {
        std::optional<QByteArrayView> name;
        std::optional<QByteArrayView> email;
        forEachParameter(line, [&](QByteArrayView parameter, QByteArrayView value) {
            if (!name && equalsNoCase(parameter, "CN"))
                name = value;
            else if (!email && equalsNoCase(parameter, "EMAIL"))
                email = value;
            return false;
        });
        if (!name)
            continue;
        if (out.size() > cellStart)
            out.append(", ");
        out.append(name->data(), size_t(name->size()));
        if (email) {
            out.append(" (");
            out.append(email->data(), size_t(email->size()));
            out.push_back(')');
        }
    }
}

class Builder {
public:
    Builder(const TableOptions &options, const QList<int> &shown, const QByteArray &source)
        : m_options(options),
          m_table(shown, source),
          m_from(options.dateFrom.toSecsSinceEpoch()),
          m_to(options.dateTo.toSecsSinceEpoch()),
          m_separator(options.decSep == u'.' ? '.' : ',')
    {
    }

    void add(const RawEvent &event);
    EventTable take() { return std::move(m_table); }

private:
    void addCell(int column, const RawEvent &event);
    void addText(QByteArrayView value, EscapeStyle style);

    const TableOptions &m_options;
    EventTable m_table;
    const qint64 m_from;
    const qint64 m_to;
    const char m_separator;
    EventTimeReader m_times;
    TextForms m_forms;
    int m_lineNo = 0;
    // The event being added.
    LocalMoment m_start;
    std::optional<LocalMoment> m_end;
    qint64 m_minutes = 0;
};

void Builder::add(const RawEvent &event)
{
    const auto start = m_times.read(event.start);
    if (!start)
        return;  // an event without a usable start has no place in the table
    if (start->epoch < m_from)
        return;
    m_end = event.end.isEmpty() ? std::nullopt : m_times.read(event.end);
    if (m_end && m_end->epoch > m_to)
        return;
    m_start = *start;
    m_minutes = m_end ? minutesBetween(m_start.epoch, m_end->epoch) : 0;
    ++m_lineNo;
    for (int column : m_table.columns())
        addCell(column, event);
    m_table.closeRow({m_start.epoch, m_end ? m_end->epoch : 0, m_minutes, m_lineNo, bool(m_end)});
}

void Builder::addCell(int column, const RawEvent &event)
{
    std::string &out = m_table.openCell();
    switch (column) {
    case LineNo:
        appendPadded(out, m_lineNo, 4);
        break;
    case FromDate:
        out.append(m_forms.longDate(m_start.date));
        break;
    case StartAt:
        m_forms.appendDayAndTime(out, m_start.date, m_start.secondOfDay);
        break;
    case ToDate:
        if (m_end)
            out.append(m_forms.longDate(m_end->date));
        break;
    case EndAt:
        if (m_end)
            m_forms.appendDayAndTime(out, m_end->date, m_end->secondOfDay);
        break;
    case Summary:
        return addText(propertyValue(event.summary), EscapeStyle::Text);
    case Categories:
        return m_table.addCell(propertyValue(event.categories));
    case Description:
        return addText(propertyValue(event.description), EscapeStyle::Text);
    case Location:
        return addText(propertyValue(event.location), EscapeStyle::Location);
    case Attendees:
        appendAttendees(out, event.attendees);
        break;
    case Hours:
        if (m_end)
            appendHours(out, m_minutes, m_separator);
        break;
    }
    m_table.closeCell();
}

// A text without escapes is shown as the calendar has it, so the table shares it.
void Builder::addText(QByteArrayView value, EscapeStyle style)
{
    if (value.indexOf('\\') < 0)
        return m_table.addCell(value);
    appendUnescaped(m_table.openCell(), value, style);
    m_table.closeCell();
}

}  // namespace

EventTable buildTable(const CalendarLines &lines, const TableOptions &options)
{
    const QList<int> shown = shownColumns(options.colStatus);
    if (shown.isEmpty())
        return EventTable();
    Builder builder(options, shown, lines.buffer());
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
