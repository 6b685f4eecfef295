#include "ui/date_field.h"

#include "calendar/table/date_range.h"
#include "calendar/table/typed_date.h"

#include <QKeyEvent>
#include <QToolTip>

#include <utility>

namespace velloran {

DateField::DateField(Clock clock, QWidget *parent) : QLineEdit(parent), m_clock(std::move(clock))
{
    setToolTip(QStringLiteral("Type a date (%1 or YYYY-MM-DD) and press Enter; Alt+Down opens "
                              "the calendar")
                   .arg(locale().dateFormat(QLocale::ShortFormat).toUpper()));
}

void DateField::showDate(QDate date)
{
    m_shown = date;
    m_refusal.clear();
    setText(abbreviatedDate(date));
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        takeTypedDate();
        return;
    }
    if ((key == Qt::Key_Down && modifiers == Qt::AltModifier) ||
        (key == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        Q_EMIT pickerAsked();
        return;
    }
    // Escape with nothing to undo goes on to the window.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && isModified()) {
        restore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    // A typed date counts only with Enter; switching to another window keeps the typing.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        restore();
    QLineEdit::focusOutEvent(event);
}

void DateField::takeTypedDate()
{
    const TypedDate typed = readTypedDate(text(), locale(), m_clock().date());
    if (!typed.date.isValid()) {
        m_refusal = typed.reason;
        QToolTip::showText(mapToGlobal(QPoint(0, height())), m_refusal, this);
        selectAll();
        return;
    }
    showDate(typed.date);
    Q_EMIT dateTyped(typed.date);
}

void DateField::restore()
{
    if (m_refusal.isEmpty() && !isModified())
        return;
    QToolTip::hideText();
    showDate(m_shown);
}

}  // namespace velloran
