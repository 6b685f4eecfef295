/*
 * A read-only date display that turns Alt+Down or a bare F4 into pickerAsked and leaves every
 * other key to QLineEdit.
 */
#include "ui/date_field.h"

#include "calendar/table/date_range.h"

#include <QKeyEvent>

namespace velloran {

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setToolTip(QStringLiteral("Alt+Down or F4 opens the calendar"));
}

void DateField::showDate(QDate date)
{
    setText(abbreviatedDate(date));
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is dropped so the keypad's Down arrow with Alt also counts as Alt+Down.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Down && modifiers == Qt::AltModifier) ||
        (key == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        Q_EMIT pickerAsked();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace velloran
