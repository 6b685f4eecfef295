/*
 * Makes the UTF-8 text of one cell of an event's row. Summary, description, location and
 * categories come from the event index's raw text, copied as they are or unescaped in the column's
 * style. The other columns are built from the row's Occurrence times through TextForms, from the
 * line number, or from the duration in hours. sharedText hands back the raw bytes of a text column
 * when nothing needs decoding, so callers can copy them without formatting anything. Hours pass
 * through minutesBetween, hundredthsOfHours and appendHours in turn.
 */
#include "calendar/table/cell_formatter.h"

#include "calendar/reading/property_line.h"
#include "calendar/table/columns.h"

#include <cstdlib>

namespace velloran {

namespace {

// A column of the event's own text, and how its escapes are read. Small enough to come back in
// registers: it is asked for on every cell.
struct TextColumn {
    // None means the value is taken byte for byte even if it holds escapes, which is how
    // Categories is read. Text and Location each pick an escape style.
    enum class Escapes { None, Text, Location };
    bool isText = false;
    RawText text;
    Escapes escapes = Escapes::None;

    // Decoding is needed only when the column has an escape style and the raw text actually holds
    // an escape.
    bool isDecoded() const { return escapes != Escapes::None && text.escaped; }
    EscapeStyle style() const
    {
        return escapes == Escapes::Location ? EscapeStyle::Location : EscapeStyle::Text;
    }
};

// Attendees is not among these columns: append has its own case for it, so sharedText gives
// nothing for it. Any other column returns isText false.
TextColumn textColumn(int column, const EventIndex &events, const ScannedEvent &event)
{
    switch (column) {
    case Summary:
        return {true, events.text(event, EventText::Summary), TextColumn::Escapes::Text};
    case Description:
        return {true, events.text(event, EventText::Description), TextColumn::Escapes::Text};
    case Location:
        return {true, events.text(event, EventText::Location), TextColumn::Escapes::Location};
    case Categories:
        return {true, events.text(event, EventText::Categories), TextColumn::Escapes::None};
    default:
        return {};
    }
}

}  // namespace

qint64 minutesBetween(const LocalMoment &start, const LocalMoment &end)
{
    // Integer division truncates toward zero: 119 seconds give 1 minute, and -119 seconds give -1.
    return (end.epoch - start.epoch) / 60;
}

// Adding 3 before dividing by 6 rounds minutes*10/6 to the nearest whole number. 45 minutes give
// 453/6 = 75, that is 0.75 hours; 1 minute gives 13/6 = 2, that is 0.02 hours. Working on the
// magnitude makes a negative duration mirror the positive one.
qint64 hundredthsOfHours(qint64 minutes)
{
    // round(minutes * 100 / 60), away from zero; a whole number of minutes never falls halfway.
    const qint64 magnitude = (std::llabs(minutes) * 10 + 3) / 6;
    return minutes < 0 ? -magnitude : magnitude;
}

void appendHours(std::string &out, qint64 hundredths, char separator)
{
    // The sign is written once, before the magnitude: -5 hundredths become "-0,05" with ','.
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

// nullopt for columns that are not text and for text that must be unescaped. Otherwise the result
// is a view of the raw value the index gave, with no copy.
std::optional<QByteArrayView> CellFormatter::sharedText(int column, const ScannedEvent &event) const
{
    const TextColumn text = textColumn(column, *m_events, event);
    if (!text.isText || text.isDecoded())
        return std::nullopt;
    return text.text.value;
}

void CellFormatter::append(std::string &out, int column, const ScannedEvent &event,
                           const Occurrence &times, int lineNo)
{
    // Text columns end here: an escaped value is decoded, and any other value is copied byte for
    // byte.
    if (const TextColumn text = textColumn(column, *m_events, event); text.isText) {
        const QByteArrayView value = text.text.value;
        if (text.isDecoded())
            appendUnescaped(out, value, text.style());
        else
            out.append(value.data(), size_t(value.size()));
        return;
    }
    const LocalMoment &start = times.start;
    const std::optional<LocalMoment> &end = times.end;
    switch (column) {
    case LineNo:
        // The running number is passed with width 4.
        return appendPadded(out, lineNo, 4);
    case FromDate:
        out.append(m_forms.longDate(start.date));
        return;
    case StartAt:
        return m_forms.appendDayAndTime(out, start.date, start.secondOfDay);
    case ToDate:
        // Without an end, the ToDate, EndAt and Hours cells stay empty.
        if (end)
            out.append(m_forms.longDate(end->date));
        return;
    case EndAt:
        if (end)
            m_forms.appendDayAndTime(out, end->date, end->secondOfDay);
        return;
    // The attendee names are always copied raw and never unescaped.
    case Attendees: {
        const QByteArrayView names = m_events->text(event, EventText::Attendees).value;
        out.append(names.data(), size_t(names.size()));
        return;
    }
    case Hours:
        if (end)
            appendHours(out, hundredthsOfHours(minutesBetween(start, *end)), m_separator);
        return;
    // A column outside the model gives an empty cell.
    default:
        return;
    }
}

}  // namespace velloran
