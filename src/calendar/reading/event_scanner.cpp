#include "calendar/reading/event_scanner.h"

#include "calendar/reading/line_unfolder.h"
#include "calendar/reading/property_line.h"

namespace velloran {

namespace {

// The line's property is name: the name is followed by parameters or the value.
bool isProperty(QByteArrayView line, QByteArrayView name)
{
    return startsWithNoCase(line, name) &&
           (line.size() == name.size() || line[name.size()] == ':' || line[name.size()] == ';');
}

// A second SUMMARY or DESCRIPTION line is glued to the first, name and all. The first one
// shares the calendar's memory; gluing copies.
void glue(QByteArray &text, QByteArrayView line)
{
    if (text.isNull())
        text = QByteArray::fromRawData(line.data(), line.size());
    else
        text.append(line);
}

char upperFirst(QByteArrayView line)
{
    const char c = line.isEmpty() ? '\0' : line[0];
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// A property the table uses, and where its line is kept. The names the scanner has always
// matched as the start of the property name (DTSTART, SUMMARY...) take any longer name too; the
// others must be the whole name. None holds a ":" or a quote, so testing the line itself gives
// the same answer without finding where the name ends.
struct KeptProperty {
    QByteArrayView name;
    bool wholeName;
    void (*keep)(RawEvent &event, QByteArrayView line);
};

// clang-format off
constexpr KeptProperty kKeptProperties[] = {
    {"DTSTART", false, [](RawEvent &e, QByteArrayView line) { e.start = line; }},
    {"DTEND", false, [](RawEvent &e, QByteArrayView line) { e.end = line; }},
    {"DESCRIPTION", false, [](RawEvent &e, QByteArrayView line) { glue(e.description, line); }},
    {"DURATION", true, [](RawEvent &e, QByteArrayView line) { e.duration = line; }},
    {"RRULE", true, [](RawEvent &e, QByteArrayView line) { e.rules.push_back(line); }},
    {"RDATE", true, [](RawEvent &e, QByteArrayView line) { e.dates.push_back(line); }},
    {"RECURRENCE-ID", true, [](RawEvent &e, QByteArrayView line) { e.recurrenceId = line; }},
    {"EXDATE", true, [](RawEvent &e, QByteArrayView line) { e.exdates.push_back(line); }},
    {"UID", true, [](RawEvent &e, QByteArrayView line) { e.uid = line; }},
    {"SUMMARY", false, [](RawEvent &e, QByteArrayView line) { glue(e.summary, line); }},
    {"LOCATION", false, [](RawEvent &e, QByteArrayView line) { e.location = line; }},
    {"CATEGORIES", false, [](RawEvent &e, QByteArrayView line) { e.categories = line; }},
    {"ATTENDEE", false, [](RawEvent &e, QByteArrayView line) { e.attendees.push_back(line); }},
};
// clang-format on

}  // namespace

void RawEvent::clear()
{
    // The lists keep their memory from one event to the next.
    start = end = location = categories = {};
    summary = description = QByteArray();
    uid = duration = recurrenceId = {};
    attendees.clear();
    rules.clear();
    dates.clear();
    exdates.clear();
}

bool EventScanner::next(QByteArrayView lines, qsizetype &offset, RawEvent &event)
{
    bool inEvent = false;
    qsizetype eventStart = 0;
    bool alarmAtStart = false;
    QByteArrayView line;
    for (qsizetype lineStart = offset; nextLine(lines, offset, line); lineStart = offset) {
        const char first = upperFirst(line);
        if (first == 'B' && equalsNoCase(line, "BEGIN:VEVENT")) {
            inEvent = true;
            eventStart = lineStart;
            alarmAtStart = m_inAlarm;
            event.clear();
        } else if (!inEvent) {
            continue;
        } else if (first == 'B' && equalsNoCase(line, "BEGIN:VALARM")) {
            m_inAlarm = true;
        } else if (first == 'E' && equalsNoCase(line, "END:VALARM")) {
            m_inAlarm = false;
        } else if (first == 'E' && equalsNoCase(line, "END:VEVENT")) {
            return true;
        } else if (!m_inAlarm) {
            keepProperty(line, event);
        }
    }
    if (inEvent) {
        offset = eventStart;
        m_inAlarm = alarmAtStart;
    }
    return false;
}

void keepProperty(QByteArrayView line, RawEvent &event)
{
    const char first = upperFirst(line);
    for (const KeptProperty &property : kKeptProperties) {
        // The first letter, already upper case, rules out nearly every name at once.
        if (property.name[0] != first)
            continue;
        if (property.wholeName ? isProperty(line, property.name)
                               : startsWithNoCase(line, property.name))
            return property.keep(event, line);
    }
}

}  // namespace velloran
