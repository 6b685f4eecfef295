#pragma once

#include "calendar/reading/event_index.h"
#include "calendar/table/text_forms.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>

namespace velloran {

// Whole minutes from start to end: seconds below a full minute are dropped, toward zero.
qint64 minutesBetween(const LocalMoment &start, const LocalMoment &end);
// Hours in hundredths, rounded to the nearest, as the "Hours" column shows them.
qint64 hundredthsOfHours(qint64 minutes);
// Hours as the "Hours" column writes them: at least one digit, the separator, two decimals.
void appendHours(std::string &out, qint64 hundredths, char separator);
QString hoursText(qint64 hundredths, char separator);

// Makes the text of one cell of an event's row, in UTF-8.
class CellFormatter {
public:
    CellFormatter(const EventIndex &events, char separator)
        : m_events(&events), m_separator(separator)
    {
    }

    // The text when the calendar holds it as shown (no escapes to decode), so it can be shared.
    std::optional<QByteArrayView> sharedText(int column, const ScannedEvent &event) const;
    // Appends the cell's text for a row of the event at the given times; lineNo is the row's
    // running number.
    void append(std::string &out, int column, const ScannedEvent &event, const Occurrence &times,
                int lineNo);

private:
    const EventIndex *m_events;
    char m_separator;
    TextForms m_forms;
};

}  // namespace velloran
