#include "calendar/table/cell_formatter.h"

#include "calendar/reading/property_line.h"
#include "calendar/table/columns.h"

#include <cstdlib>

namespace velloran {

namespace {

// Each attendee with a name gives it, then its address in parentheses when it has one.
void appendAttendees(std::string &out, const EventIndex &events, const ScannedEvent &event)
{
    const size_t cellStart = out.size();
    for (size_t i = event.firstAttendee; i < event.firstAttendee + event.attendeeCount; ++i) {
        std::optional<QByteArrayView> name;
        std::optional<QByteArrayView> email;
        forEachParameter(events.attendee(i), [&](QByteArrayView parameter, QByteArrayView value) {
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

struct TextColumn {
    const RawText *text;
    std::optional<EscapeStyle> escapes;  // nothing: shown as written
};

std::optional<TextColumn> textColumn(int column, const ScannedEvent &event)
{
    switch (column) {
    case Summary:
        return TextColumn{&event.summary, EscapeStyle::Text};
    case Description:
        return TextColumn{&event.description, EscapeStyle::Text};
    case Location:
        return TextColumn{&event.location, EscapeStyle::Location};
    case Categories:
        return TextColumn{&event.categories, std::nullopt};
    default:
        return std::nullopt;
    }
}

}  // namespace

qint64 minutesBetween(const LocalMoment &start, const LocalMoment &end)
{
    return (end.epoch - start.epoch) / 60;
}

qint64 hundredthsOfHours(qint64 minutes)
{
    // round(minutes * 100 / 60), away from zero; a whole number of minutes never falls halfway.
    const qint64 magnitude = (std::llabs(minutes) * 10 + 3) / 6;
    return minutes < 0 ? -magnitude : magnitude;
}

void appendHours(std::string &out, qint64 hundredths, char separator)
{
    if (hundredths < 0)
        out.push_back('-');
    appendPadded(out, std::llabs(hundredths) / 100, 1);
    out.push_back(separator);
    appendPadded(out, std::llabs(hundredths) % 100, 2);
}

QString hoursText(qint64 hundredths, char separator)
{
    std::string text;
    appendHours(text, hundredths, separator);
    return QString::fromStdString(text);
}

std::optional<QByteArrayView> CellFormatter::sharedText(int column, const ScannedEvent &event) const
{
    const auto text = textColumn(column, event);
    if (!text || (text->escapes && text->text->escaped))
        return std::nullopt;
    return text->text->value;
}

void CellFormatter::append(std::string &out, int column, const ScannedEvent &event,
                           const Occurrence &times, int lineNo)
{
    if (const auto text = textColumn(column, event)) {
        const QByteArrayView value = text->text->value;
        if (text->escapes && text->text->escaped)
            appendUnescaped(out, value, *text->escapes);
        else
            out.append(value.data(), size_t(value.size()));
        return;
    }
    const LocalMoment &start = times.start;
    const std::optional<LocalMoment> &end = times.end;
    switch (column) {
    case LineNo:
        return appendPadded(out, lineNo, 4);
    case FromDate:
        out.append(m_forms.longDate(start.date));
        return;
    case StartAt:
        return m_forms.appendDayAndTime(out, start.date, start.secondOfDay);
    case ToDate:
        if (end)
            out.append(m_forms.longDate(end->date));
        return;
    case EndAt:
        if (end)
            m_forms.appendDayAndTime(out, end->date, end->secondOfDay);
        return;
    case Attendees:
        return appendAttendees(out, *m_events, event);
    case Hours:
        if (end)
            appendHours(out, hundredthsOfHours(minutesBetween(start, *end)), m_separator);
        return;
    default:
        return;
    }
}

}  // namespace velloran
