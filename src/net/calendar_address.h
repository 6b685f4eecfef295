#pragma once

#include "calendar/reading/calendar_lines.h"

#include <QString>
#include <QUrl>

namespace velloran {

// Whether a location names a calendar on the web (http, https, webcal, webcals) rather than a
// file; the scheme is compared ignoring letter case.
bool isWebAddress(const QString &location);

// The address to fetch for one the user gives: webcal reads as https, webcals too; http and
// https stay. An invalid URL for anything else, or without a host.
QUrl calendarAddress(const QString &typed);

// What a message may show of an address: its scheme and host (with a port that is not the
// scheme's own) and "…". The path and query often hold the calendar's secret token.
QString shownAddress(const QUrl &address);
QString shownAddress(const QString &location);
// The text with every address in it cut down to what shownAddress() shows.
QString withoutAddresses(QString text);

// The window's title for a calendar read from location: for an address, the calendar's own name
// (X-WR-CALNAME), else the address's last part when it names a file ("basic.ics"), else its
// host, since a last part without an extension is often the token itself; for a file, its name.
QString calendarTitle(const QString &location, const CalendarLines &lines);

}  // namespace velloran
