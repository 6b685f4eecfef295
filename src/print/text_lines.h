#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace velloran {

// The text broken into lines no wider than width on the device: at word boundaries, and inside a
// word only when it is wider than a line. Line breaks of the text stay; nothing is left out.
// An empty text is one empty line.
QStringList wrappedLines(const QString &text, const QFont &font, QPaintDevice *device, qreal width);

}  // namespace velloran
