#include "ui/window_look.h"

#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QResizeEvent>
#include <QTabWidget>

namespace velloran {

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

void TabPlaces::apply(QWidget *window, QTabWidget *panel) const
{
    QResizeEvent resize(panel->size(), panel->size());
    QCoreApplication::sendEvent(panel, &resize);
    for (const auto &[widget, rect] : places_)
        widget->setGeometry(rect.translated(-widget->parentWidget()->mapTo(window, QPoint())));
}

}  // namespace velloran
