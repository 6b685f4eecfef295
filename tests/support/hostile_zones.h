#pragma once

// Time-zone definitions no calendar program writes, for the tests that such a zone stays
// bounded: observances by the second, minute or hour, and more observances than are read.

#include <QByteArray>

namespace vtest {

// A STANDARD observance from 1601 that repeats by the rule given ("FREQ=MINUTELY").
inline QByteArray observanceByRule(const char *rule, const char *offsetTo = "+0200")
{
    return "BEGIN:STANDARD\nDTSTART:16010101T000000\nTZOFFSETFROM:+0100\nTZOFFSETTO:" +
           QByteArray(offsetTo) + "\nRRULE:" + rule + "\nEND:STANDARD\n";
}

// As many yearly DAYLIGHT observances, starting in the years 1601 to 2000 and the months in turn.
inline QByteArray manyObservances(int count)
{
    QByteArray many;
    for (int i = 0; i < count; ++i)
        many += "BEGIN:DAYLIGHT\nDTSTART:" + QByteArray::number(1601 + i % 400) +
                "0101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nRRULE:FREQ=YEARLY;BYMONTH=" +
                QByteArray::number(i % 12 + 1) + ";BYDAY=-1SU\nEND:DAYLIGHT\n";
    return many;
}

// A calendar defining the zone "Zone" by the observances, with events of an hour at 09:00 on
// the day (YYYYMMDD) in that zone.
inline QByteArray calendarInZone(const QByteArray &observances, int events = 1,
                                 const char *day = "20240304")
{
    QByteArray text =
        "BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:Zone\n" + observances + "END:VTIMEZONE\n";
    for (int i = 0; i < events; ++i)
        text += "BEGIN:VEVENT\nUID:" + QByteArray::number(i) +
                "\nSUMMARY:Work\nDTSTART;TZID=Zone:" + day + "T090000\nDTEND;TZID=Zone:" + day +
                "T100000\nEND:VEVENT\n";
    return text + "END:VCALENDAR\n";
}

}  // namespace vtest
