#pragma once

#include <QByteArray>
#include <QString>

namespace velloran {

// Where the person left the program's windows, kept in the program's own settings file: a
// window's place and size as QWidget::saveGeometry() gives them, under the window's name, and
// the Totals window's grouping by its caption. Nothing kept reads as empty.
QByteArray readWindowPlace(const QString &path, const QString &window);
// Each returns what went wrong, empty on success.
QString writeWindowPlace(const QString &path, const QString &window, const QByteArray &place);
QString readTotalsGrouping(const QString &path);
QString writeTotalsGrouping(const QString &path, const QString &grouping);

}  // namespace velloran
