#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <Qt>

class QTabWidget;
class QWidget;

namespace velloran {

// A dialog window with a close box and a minimise box but no maximise box.
inline constexpr Qt::WindowFlags kDialogWithoutMaximise =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The preferences and the extra-data window share their size and their headings' dark blue.
inline constexpr QSize kTabbedDialogSize(600, 442);
inline constexpr QColor kHeadingColour(3, 46, 108);

// The text colour of a label or similar control while it is enabled; disabled, it keeps the
// style's colour for disabled text.
void setTextColour(QWidget *widget, const QColor &colour);

// Makes the widget's text bold, as headings are.
void setBold(QWidget *widget);

// Places of controls on the pages of a tab panel, given in the window's coordinates. A page
// starts below the tab bar, which the style sizes, so the offset is only known once the panel
// has laid itself out: apply() again when the window is shown.
class TabPlaces {
public:
    void add(QWidget *widget, QRect windowRect) { places_.append({widget, windowRect}); }
    void apply(QWidget *window, QTabWidget *panel) const;

private:
    QList<QPair<QWidget *, QRect>> places_;
};

}  // namespace velloran
