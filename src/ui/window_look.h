#pragma once

#include <QColor>
#include <Qt>

class QWidget;

namespace velloran {

// A dialog window with a close box and a minimise box but no maximise box.
inline constexpr Qt::WindowFlags kDialogWithoutMaximise =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The text colour of a label or similar control while it is enabled; disabled, it keeps the
// style's colour for disabled text.
void setTextColour(QWidget *widget, const QColor &colour);

// Makes the widget's text bold, as headings are.
void setBold(QWidget *widget);

}  // namespace velloran
