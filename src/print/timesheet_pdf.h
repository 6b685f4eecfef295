#pragma once

#include <QLocale>
#include <QPageSize>
#include <QString>

class QIODevice;
class QPagedPaintDevice;

namespace velloran {

struct Timesheet;

// The paper of a locale: Letter where the US measures (the US and a few others), else A4.
QPageSize paperSizeFor(const QLocale &locale);

// Draws the timesheet on the device's pages, from the page it is on, with "Page N of M" at
// the foot of each. The device's page size and margins are set already.
void paintTimesheet(const Timesheet &sheet, QPagedPaintDevice &device);

// Writes the timesheet as a PDF file on the paper of the user's locale. The file is replaced as
// a whole or not at all; returns why it could not be written, empty on success.
QString writeTimesheetPdf(const Timesheet &sheet, const QString &path);
// The same to an open device (a pipe, a terminal), written as it goes; returns a file's error,
// empty on success.
QString writeTimesheetPdf(const Timesheet &sheet, QIODevice &device);

}  // namespace velloran
