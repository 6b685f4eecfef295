#include "ui/filter_field.h"

#include <QKeyEvent>

namespace velloran {

FilterField::FilterField(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Filter"));
    setClearButtonEnabled(true);
}

void FilterField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !text().isEmpty()) {
        clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace velloran
