/*
 * Restyles one widget at a time: each helper copies the widget's palette or font, changes one
 * setting, and sets the copy back on the widget.
 */
#include "ui/window_look.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace velloran {

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    // The palette is a local copy, so the new colour only takes effect once it is set back on the
    // widget.
    widget->setPalette(palette);
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

}  // namespace velloran
